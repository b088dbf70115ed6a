/*
 * Keeps the tours of an exhibition as an ordered list of Tour objects, each owning its
 * StopInstance objects in tour order, and reads and writes them as "tours", "tour" and "stop" XML
 * elements. Tours resolves stop names through the document's Stops. It tells the listener of each
 * added or removed tour or stop only after the list has changed. After each tour is added or
 * removed it also rewrites the entry stop's page as the menu of tours. toursPagePath decides
 * whether that page exists; writeToursPage and toursPageFollows both go through it, and the latter
 * compares the tours the page links with getNames().
 */
#include "Tours.h"

#include "ErrorReport.h"
#include "ExhibitionPath.h"
#include "FolderWriter.h"
#include "Listener.h"
#include "NameCheck.h"
#include "NamedList.h"
#include "NaviLink.h"
#include "NaviText.h"
#include "SceneHelpers.h"
#include "Stops.h"

#include <tinyxml.h>
#include <wx/translation.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <stdexcept>

namespace {

/// The lines of the tours page: a fixed style and one large link per tour, each running the action that
/// changes to the tour. Names go into the link as script text and into the page as HTML text, escaped, so
/// that a name can neither end the script string nor add markup.
std::vector<std::string> toursPageLines(const std::vector<std::string>& tourNames)
{
    std::vector<std::string> lines = {
        "<html>",
        "<head>",
        "<style type=\"text/css\">",
        "body {",
        "padding:25px 25px 25px 25px;",
        "background-color: #293C24;",
        "font-size: 14px;",
        "color: #EAECA4;",
        "font-family: Verdana, Arial, Helvetica, sans-serif;",
        "text-align: center;",
        "}",
        "h1 {",
        "font-size: 28px;",
        "}",
        "a {",
        "text-decoration: none;",
        "color: #EAECA4;",
        "}",
        "a:hover {",
        "color: #FFFFFF;",
        "border-bottom: 1px solid #FFFFFF;",
        "border-top: 1px solid #FFFFFF;",
        "}",
        "</style>",
        "</head>",
        "<body>",
    };
    for (const std::string& name : tourNames) {
        // The link calls Client.linkSelected with "link" and the tour's ATour encoding;
        // linkedTours reads back exactly this form.
        const qem::ScriptCall call{"Client", "linkSelected", {"link", ATour(name).encode()}};
        lines.push_back("<h1><a href=\"" + qem::escapeHtml(qem::scriptCallAddress(call), false) + "\">" +
                        qem::escapeHtml(name, false) + "</a></h1>");
    }
    lines.push_back("</body>");
    lines.push_back("</html>");
    return lines;
}

/// The tours the links of a page change to, in the page's order: each link whose address runs the action that
/// changes the tour. A page written by hand counts as the program's when it links the same tours.
std::vector<std::string> linkedTours(const std::string& page)
{
    const std::string attribute = "href=\"";
    // The encoding of an empty tour name serves as the prefix every tour link's argument starts
    // with; what follows it is taken as the tour name.
    const std::string changeTour = ATour("").encode();
    std::vector<std::string> tours;
    for (std::size_t at = page.find(attribute); at != std::string::npos; at = page.find(attribute, at)) {
        at += attribute.size();
        const std::size_t end = page.find('"', at);
        // An attribute without its closing quote ends the scan; links found before it are kept.
        if (end == std::string::npos)
            break;
        const std::optional<qem::ScriptCall> call =
            qem::parseScriptCall(qem::unescapeHtml(page.substr(at, end - at)));
        // Only two-argument Client.linkSelected calls whose second argument carries the prefix
        // count, so other links or text in a hand-written page are ignored.
        if (call && call->object == "Client" && call->function == "linkSelected" &&
            call->arguments.size() == 2 && call->arguments[1].compare(0, changeTour.size(), changeTour) == 0)
            tours.push_back(call->arguments[1].substr(changeTour.size()));
        // The next search starts at the closing quote, so each href is read once and in page
        // order.
        at = end;
    }
    return tours;
}

/// The tours page as it is written: its lines, each ended by CR LF.
std::string toursPageText(const std::vector<std::string>& tourNames)
{
    std::string text;
    for (const std::string& line : toursPageLines(tourNames))
        text += line + "\r\n";
    return text;
}

} // namespace

Tour::Tour(std::string name) : mName(std::move(name))
{
}

Tour::~Tour() = default;

std::unique_ptr<Tour> Tour::fromXml(const TiXmlElement& element, const Stops& stops)
{
    auto tour = std::make_unique<Tour>(qem::attributeText(&element, "name"));
    for (const TiXmlElement* child = element.FirstChildElement("stop"); child;
         child = child->NextSiblingElement("stop")) {
        // A "stop" child whose name no stop has is dropped without a report, so the tour may come
        // out shorter than its element.
        if (Stop* stop = stops.find(qem::attributeText(child, "name")))
            tour->mInstances.push_back(std::make_unique<StopInstance>(*child, *stop));
    }
    // Successors are linked in a second pass, once every instance exists, so each instance is
    // given the complete list, including the stops after it.
    const std::vector<StopInstance*> instances = tour->getInstances();
    for (StopInstance* instance : instances)
        instance->linkSuccessors(instances);
    return tour;
}

std::vector<std::string> Tour::getStopNames() const
{
    return qem::namesOf(mInstances, std::mem_fn(&StopInstance::getStopName));
}

int Tour::indexOf(const std::string& stopName) const
{
    return qem::indexOfName(mInstances, stopName, std::mem_fn(&StopInstance::getStopName));
}

StopInstance* Tour::findInstance(const std::string& stopName) const
{
    // An unknown stop gives index -1, which getInstance turns into none.
    return getInstance(indexOf(stopName));
}

StopInstance* Tour::getInstance(int index) const
{
    return qem::entryAt(mInstances, index);
}

bool Tour::contains(const std::string& stopName) const
{
    return indexOf(stopName) >= 0;
}

// The pointers are not owning; they stay valid only while their instances remain in this tour.
std::vector<StopInstance*> Tour::getInstances() const
{
    std::vector<StopInstance*> instances;
    instances.reserve(mInstances.size());
    for (const auto& instance : mInstances)
        instances.push_back(instance.get());
    return instances;
}

std::vector<Tour::StrayCondition> Tour::conditionsOnStopsOutside() const
{
    std::vector<StrayCondition> stray;
    // Only NearStop and FarFromStop conditions name a stop to be near or far from; a null
    // condition, any other type, or one that is not a TargetName is skipped.
    const auto check = [&](const StopInstance& instance, const Condition* condition) {
        if (!condition ||
            (condition->getType() != Condition::NearStop && condition->getType() != Condition::FarFromStop))
            return;
        const auto* named = dynamic_cast<const qem::TargetName*>(condition);
        if (named && !contains(named->getName()))
            stray.push_back({instance.getStopName(), condition});
    };
    for (const auto& instance : mInstances) {
        check(*instance, instance->getEntry());
        check(*instance, instance->getExit());
        const BehaviorList& transitions = instance->getTransitions();
        // Transitions whose condition is null pass through check and are ignored there.
        for (std::size_t i = 0; i < transitions.size(); ++i)
            check(*instance, transitions.at(i).condition.get());
    }
    return stray;
}

bool Tour::addStop(const Stops& stops, const std::string& stopName, const qem::RandomRange& random)
{
    // A stop already in the tour is refused, so addStop never creates a second instance of it.
    if (contains(stopName))
        return false;
    Stop* stop = stops.find(stopName);
    if (!stop)
        return false;
    auto instance = std::make_unique<StopInstance>(*stop, random);
    // Placement happens before the push_back, so clear() never compares the new instance with
    // itself.
    placeApart(*instance, random);
    mInstances.push_back(std::move(instance));
    return true;
}

void Tour::placeApart(StopInstance& instance, const qem::RandomRange& random) const
{
    // Every stop's circle in the graph is as large as a thumbnail makes it, whether the stop has one yet or
    // not (its viewpoint may be set later); the circles keep room between them for the names under them and
    // the arrows at their corners, so that no circle hides another or its labels.
    const int halfWidth = static_cast<int>(StopViewpoint::thumbnailWidth / 2);
    const int halfHeight = static_cast<int>(StopViewpoint::thumbnailHeight / 2);
    // The minimum distance between centres is twice the circle radius (half the thumbnail diagonal
    // plus 2) plus 40 for labels; for a 160 x 120 thumbnail: sqrt(80*80 + 60*60) = 100, so 2 * 102
    // + 40 = 244.
    const double apart = 2 * (std::sqrt(double(halfWidth * halfWidth + halfHeight * halfHeight)) + 2) + 40;
    const auto clear = [&] {
        return std::none_of(mInstances.begin(), mInstances.end(), [&](const auto& other) {
            const double dx = other->x - instance.x, dy = other->y - instance.y;
            // Squared distances are compared, so no square root is taken per pair.
            return dx * dx + dy * dy < apart * apart;
        });
    };
    // Drawn again where it lies on another; where the square holds no free place, the first free place of a
    // grid over the square's width, row after row, below it when need be.
    for (int draw = 1; draw < 50 && !clear(); ++draw)
        instance.drawPlace(random);
    // The grid step is the distance rounded up, so neighbouring grid places never collide with
    // each other.
    const int step = static_cast<int>(std::ceil(apart));
    // Columns run while x stays within 500; with step 244 they are x = 25 and 269. Rows go on
    // downwards without end until a place is clear, which happens once the row lies below every
    // other instance.
    for (int row = 0; !clear(); ++row)
        for (int column = 0; 25 + column * step <= 500 && !clear(); ++column) {
            instance.x = 25 + column * step;
            instance.y = 25 + row * step;
        }
}

std::unique_ptr<StopInstance> Tour::takeStop(const std::string& stopName)
{
    const int index = indexOf(stopName);
    if (index < 0)
        return nullptr;
    // The instance is moved out before its slot is erased, so its pointer stays valid while the
    // other instances drop their transitions to it.
    std::unique_ptr<StopInstance> taken = std::move(mInstances[static_cast<std::size_t>(index)]);
    mInstances.erase(mInstances.begin() + index);
    for (const auto& instance : mInstances)
        instance->removeSuccessor(taken.get());
    return taken;
}

bool Tour::removeStop(const std::string& stopName)
{
    return takeStop(stopName) != nullptr;
}

TiXmlElement* Tour::toXml() const
{
    // The element is allocated with new and returned unlinked; the caller's tree takes ownership.
    auto* element = new TiXmlElement("tour");
    element->SetAttribute("name", mName);
    for (const auto& instance : mInstances)
        element->LinkEndChild(instance->toXml());
    return element;
}

Tours::Tours(Stops& stops, Listener* listener) : mStops(stops), mListener(listener)
{
}

Tours::~Tours() = default;

std::unique_ptr<Tours> Tours::fromXml(Stops& stops, const TiXmlElement* element, Listener* listener)
{
    auto tours = std::make_unique<Tours>(stops, listener);
    if (!element)
        return tours;
    for (const TiXmlElement* child = element->FirstChildElement("tour"); child;
         child = child->NextSiblingElement("tour")) {
        tours->mTours.push_back(Tour::fromXml(*child, stops));
        // Each tour is reported as soon as it is in the list, before the next one is read.
        if (listener)
            listener->tourAdded(tours->mTours.back()->getName());
    }
    return tours;
}

Tour* Tours::find(const std::string& name) const
{
    return getTour(indexOf(name));
}

int Tours::indexOf(const std::string& name) const
{
    return qem::indexOfName(mTours, name, std::mem_fn(&Tour::getName));
}

Tour* Tours::getTour(int index) const
{
    return qem::entryAt(mTours, index);
}

std::vector<std::string> Tours::getNames() const
{
    return qem::namesOf(mTours, std::mem_fn(&Tour::getName));
}

bool Tours::add(const std::string& name, Stop* entryStop, qem::FolderWriter& files)
{
    // An invalid name is reported to the user before anything changes, and the list stays as it
    // was.
    if (!qem::isValidName(name)) {
        qem::reportError(_("Error").utf8_string(), qem::invalidNameMessage(name));
        return false;
    }
    mTours.push_back(std::make_unique<Tour>(name));
    // writeToursPage's result is not checked; a page that cannot be written is reported there, and
    // the tour stays added.
    writeToursPage(files, entryStop);
    if (mListener)
        mListener->tourAdded(name);
    return true;
}

bool Tours::remove(const std::string& name, Stop* entryStop, qem::FolderWriter& files)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    // Destroyed only once the listener has let go of it: the editor's graph may show its instances.
    std::unique_ptr<Tour> removed = std::move(mTours[static_cast<std::size_t>(index)]);
    mTours.erase(mTours.begin() + index);
    // The page is rewritten without the tour before the listener hears of the removal.
    writeToursPage(files, entryStop);
    if (mListener)
        mListener->tourRemoved(removed->getName());
    return true;
}

bool Tours::addStopToTour(const std::string& tourName, const std::string& stopName)
{
    Tour* tour = find(tourName);
    // The listener is told nothing when the tour is missing or Tour::addStop refuses the stop.
    if (!tour || !tour->addStop(mStops, stopName, mRandom))
        return false;
    if (mListener)
        mListener->tourStopAdded(tourName, stopName);
    return true;
}

bool Tours::removeStopFromTour(const std::string& tourName, const std::string& stopName)
{
    Tour* tour = find(tourName);
    if (!tour)
        return false;
    // The instance is held until after the listener call, so the listener can still reach it
    // during tourStopRemoved.
    const std::unique_ptr<StopInstance> removed = tour->takeStop(stopName);
    if (!removed)
        return false;
    if (mListener)
        mListener->tourStopRemoved(tourName, stopName);
    return true;
}

void Tours::removeStopEverywhere(const std::string& stopName)
{
    // removeStopFromTour does not change mTours, so the loop is safe. Tours without the stop
    // simply return false.
    for (const auto& tour : mTours)
        removeStopFromTour(tour->getName(), stopName);
}

std::optional<std::string> Tours::toursPagePath(const std::string& exhibitionFolder, const Stop* entryStop)
{
    if (!entryStop)
        return std::nullopt;
    const StopDescription& description = entryStop->getDescription();
    // A description given as an address is never a local page, so no tours page is written for it.
    if (description.source == StopDescription::SourceUrl)
        return std::nullopt;
    // The page named by the document, and only inside the exhibition folder.
    const std::optional<std::string> page = qem::pathInsideFolder(exhibitionFolder, description.url);
    std::error_code error;
    // With the error_code overload, a path that cannot be checked counts as no page.
    if (!page || !std::filesystem::is_regular_file(*page, error))
        return std::nullopt;
    return page;
}

bool Tours::writeToursPage(qem::FolderWriter& files, const Stop* entryStop) const
{
    // Having no page to write counts as success.
    if (!toursPagePath(files.getFolder(), entryStop))
        return true;
    try {
        // The page is written under the description's url relative to the writer's folder, so the
        // path checked above and the file written agree.
        files.writeFile(entryStop->getDescription().url, toursPageText(getNames()));
    } catch (const std::runtime_error& e) {
        qem::reportError(_("Error").utf8_string(), e.what());
        return false;
    }
    return true;
}

bool Tours::toursPageFollows(const std::string& exhibitionFolder, const Stop* entryStop) const
{
    const std::optional<std::string> page = toursPagePath(exhibitionFolder, entryStop);
    // With no page to keep in step, the list counts as matching.
    if (!page)
        return true;
    // u8path treats the stored path as UTF-8.
    std::ifstream in(std::filesystem::u8path(*page), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A read error counts as out of step, and so does a page whose tour links differ in names or
    // order. For example, links to "B", "A" do not match tours named "A", "B".
    return !in.bad() && linkedTours(text) == getNames();
}

TiXmlElement* Tours::toXml() const
{
    // The element is allocated with new and returned unlinked, with one "tour" child per tour in
    // list order.
    auto* element = new TiXmlElement("tours");
    for (const auto& tour : mTours)
        element->LinkEndChild(tour->toXml());
    return element;
}
