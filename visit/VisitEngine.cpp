#include "VisitEngine.h"

#include "Transport.h"

#include "Cameras.h"
#include "AvatarBody.h"
#include "Connectivity.h"
#include "Env.h"
#include "DescriptionPanel.h"
#include "DrawPolyline.h"
#include "ErrorReport.h"
#include "NumberText.h"
#include "Exhibition.h"
#include "Listener.h"
#include "Picking.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "structure/Polyline.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <wx/intl.h>
#include <wx/string.h>
#include <wx/uilocale.h>

using qem::runtime;

namespace {

/// Squared distance below which a visitor heading for a shown path's stop is close enough to be carried
/// there (2 m).
constexpr float kArrivalDistanceSquared = 4.0f;
/// A hint line that grows longer than this (in characters) breaks.
constexpr std::size_t kHintLineLength = 60;
constexpr int kPixelsPerCharacter = 8;
constexpr int kPixelsPerLine = 22;
constexpr int kTextMargin = 5;
/// The shown path: a band this wide (metres), seen across a room, this high above the floor.
constexpr float kPathWidth = 0.3f;
constexpr float kPathAboveFloor = 0.02f;

const char* const kTourPanel = "QEM/TourPanel";
const char* const kTourText = "QEM/Text";

std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

/// Characters (code points) of UTF-8 text.
std::size_t characters(const std::string& text)
{
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string quoted(const std::string& name)
{
    return "\"" + name + "\"";
}

std::string capitalised(const std::string& text)
{
    if (text.empty())
        return text;
    wxString wide = wxString::FromUTF8(text.c_str(), text.size());
    wide[0] = wxToupper(wide[0]);
    return wide.utf8_string();
}

const std::string& targetName(const Condition& condition)
{
    static const std::string none;
    const auto* named = dynamic_cast<const qem::TargetName*>(&condition);
    return named ? named->getName() : none;
}

float distanceOf(const Condition& condition)
{
    if (const auto* item = dynamic_cast<const qem::DistanceCondition<CItem>*>(&condition))
        return item->getDistance();
    if (const auto* stop = dynamic_cast<const qem::DistanceCondition<CStop>*>(&condition))
        return stop->getDistance();
    return 0.0f;
}

Item* findItem(const std::string& name)
{
    const Items* items = runtime().visit.items;
    return items ? items->find(name) : nullptr;
}

/// The visit's record of an item its actions touch, made with how the item stands the first time.
qem::ItemInVisit& touch(const Item& item)
{
    const auto [entry, made] = runtime().visit.touchedItems.try_emplace(item.getName());
    if (made)
        entry->second = {item.isHidden(), item.isColliding(), item.highlighted};
    return entry->second;
}

/// The current tour's stop of that name.
StopInstance* findTourStop(const std::string& name)
{
    const Tour* tour = runtime().visit.currentTour;
    return tour ? tour->findInstance(name) : nullptr;
}

Ogre::Vector3 viewpointOf(const StopInstance& stop)
{
    return stop.getStop().getViewpoint().getPose().position;
}

ListenerVisit* visitListener()
{
    return runtime().visit.visitListener;
}

/// Whether a click or link condition waits for the event `type` on `name`.
bool waitsFor(const Condition* condition, int type, const std::string& name)
{
    return condition && condition->getType() == type && targetName(*condition) == name;
}

/// Runs the action of a behaviour, when it has one.
void run(const Behavior& behavior)
{
    if (behavior.action)
        behavior.action->execute();
}

/// The click and the link events: inside a stop the first transition waiting for the event runs, or the stop
/// is left when its exit condition waits for it; otherwise the first stop of the tour that the event enters
/// is entered.
void visitEvent(int type, const std::string& name)
{
    qem::VisitState& visit = runtime().visit;
    if (!visit.active)
        return;
    if (BehaviorList* behaviours = visit.currentBehaviours) {
        for (std::size_t i = 0; i < behaviours->size(); ++i) {
            if (waitsFor(behaviours->at(i).condition.get(), type, name)) {
                run(behaviours->at(i));
                return;
            }
        }
        if (visit.currentStop && waitsFor(visit.currentStop->getExit(), type, name))
            enterStop(nullptr);
        return;
    }
    if (const Tour* tour = visit.currentTour) {
        for (std::size_t i = 0; i < tour->size(); ++i) {
            StopInstance* stop = tour->getInstance(int(i));
            if (waitsFor(stop->getEntry(), type, name)) {
                enterStop(stop);
                return;
            }
        }
    }
}

/// The visit works on the document's lists and folder from now on.
void takeDocument(Exhibition& document)
{
    qem::VisitState& visit = runtime().visit;
    visit.environment = document.getEnvironment();
    // The way of every carry is planned on the structure's walkable squares and its legs between doors, which
    // ask the scene where the grids cannot tell: worked out now, with the scene whole, rather than by the
    // visit's first carry.
    if (visit.environment && visit.environment->getStructure())
        visit.environment->getStructure()->prepareRoutes();
    visit.items = &document.getItems();
    visit.tours = &document.getTours();
    visit.exhibitionFolder = document.getFolder();
    Action::setExecutor(qem::runVisitAction);
}

void jumpToViewpoint(const Stop* stop)
{
    if (!stop || !runtime().view.avatarNode)
        return;
    const qem::Pose pose = stop->getViewpoint().getPose();
    jumpToPose(pose.position, pose.orientation);
}

/// Whether the current stop's description panel sits at the bottom of the window (bottom right, centre or
/// left), where the guidance text would cover it.
bool descriptionAtBottom()
{
    const StopInstance* stop = runtime().visit.currentStop;
    if (!stop)
        return false;
    const int alignment = stop->getStop().getDescription().alignment;
    return alignment == BottomRight || alignment == BottomCenter || alignment == BottomLeft;
}

/// What the guidance says where the visit stands: inside a stop, where the visitor is and what to do next;
/// otherwise the entry hints.
std::string guidanceText()
{
    const qem::VisitState& visit = runtime().visit;
    if (visit.currentStop && visit.currentBehaviours)
        return utf8(_("You are at: ")) + visit.currentStop->getStopName() + "\n" + qem::behaviourHints() +
               qem::exitHint();
    return qem::entryHints();
}

/// A visitor who stands inside something solid (walking's body overlaps it, as after it was made solid
/// around the visitor) goes to the nearest place on the walkable squares where the body stands clear, at
/// the same height: walking would push the body out upwards, over the walls. Nothing without a walkable
/// structure, or where no clear place lies near.
void standClear()
{
    const qem::VisitState& visit = runtime().visit;
    Connectivity* structure = visit.environment ? visit.environment->getStructure() : nullptr;
    if (!structure || !runtime().view.avatarNode)
        return;
    const Ogre::Vector3 eye = getAvatarPosition();
    if (qem::bodyPasses(qem::Body::Walking, eye, eye, structure->bodySize()))
        return;
    if (const std::optional<Ogre::Vector3> clear = structure->clearPlaceNear(eye))
        jumpToPose(*clear, getViewOrientation());
}

} // namespace

void endVisit()
{
    qem::VisitState& visit = runtime().visit;
    for (const auto& [name, state] : visit.touchedItems) {
        Item* item = visit.items ? visit.items->find(name) : nullptr;
        if (!item)
            continue;
        if (item->isColliding() != state.collidedBefore)
            item->setColliding(state.collidedBefore);
        if (item->highlighted != state.highlightedBefore) {
            item->highlighted = state.highlightedBefore;
            Element::setHighlight(item->getNode(), state.highlightedBefore);
        }
    }
    resetVisit();
}

void startVisit(Exhibition* document)
{
    qem::VisitState& visit = runtime().visit;
    endVisit();
    if (!document) {
        visit.active = false;
        return;
    }
    takeDocument(*document);
    Stop* entry = document->getEntryStop();
    Tours& tours = document->getTours();
    if (tours.size() == 0) {
        visit.active = false;
        return;
    }
    if (tours.size() == 1) {
        visit.currentTour = tours.getTour(0);
        enterStop(nullptr);
        jumpToViewpoint(entry);
        visit.active = true;
        if (ListenerVisit* listener = visitListener())
            listener->tourChanged(visit.currentTour->getName());
        return;
    }
    // The entry stop's page lists the tours; its links change to a tour, which starts the visit.
    if (entry) {
        showDescription(utf8(_("LIST OF TOURS:")), visit.exhibitionFolder, &entry->getDescription());
        showDescriptionDisplay(true);
    }
    jumpToViewpoint(entry);
    visit.active = false;
}

void startPreview(Exhibition* document, Tour* tour, StopInstance* stop)
{
    qem::VisitState& visit = runtime().visit;
    endVisit();
    if (!document)
        return;
    takeDocument(*document);
    visit.currentTour = tour;
    jumpToViewpoint(stop ? &stop->getStop() : nullptr);
    visit.active = true;
    visit.currentStop = stop;
    enterStop(stop);
}

void updateVisit(int milliseconds)
{
    qem::VisitState& visit = runtime().visit;
    if (!visit.active)
        return;
    visit.visitTime += float(milliseconds) / 1000.0f;
    if (visit.carried()) {
        updateTransport();
        return;
    }
    if (BehaviorList* behaviours = visit.currentBehaviours) {
        for (std::size_t i = 0; i < behaviours->size(); ++i) {
            if (checkCondition(behaviours->at(i).condition.get())) {
                run(behaviours->at(i));
                return;
            }
        }
        if (visit.currentStop && checkCondition(visit.currentStop->getExit()))
            enterStop(nullptr);
        return;
    }
    if (StopInstance* target = visit.currentStop) {
        // Heading for a stop whose path is shown: near enough, the visitor is carried the rest of the way
        // (and, while no path can be found, asked again every frame).
        Ogre::SceneManager* sm = visit.sceneManager;
        if (sm && sm->hasSceneNode(qem::kPathLineNode) &&
            getAvatarPosition().squaredDistance(viewpointOf(*target)) < kArrivalDistanceSquared) {
            sm->getSceneNode(qem::kPathLineNode)->setVisible(false, true);
            transportToStop(target);
        }
        return;
    }
    if (const Tour* tour = visit.currentTour) {
        for (std::size_t i = 0; i < tour->size(); ++i) {
            StopInstance* stop = tour->getInstance(int(i));
            if (checkCondition(stop->getEntry())) {
                enterStop(stop);
                return;
            }
        }
    }
}

bool pickVisitItem(double x, double y)
{
    const qem::VisitState& visit = runtime().visit;
    if (!visit.active || !visit.sceneManager || !visit.visitListener)
        return false;
    Ogre::SceneNode* node = qem::pickNodeBelow(visit.sceneManager, getViewRay(x, y), "Items", false);
    if (!node)
        return false;
    visit.visitListener->itemSelected(node);
    return true;
}

void visitItemClicked(Item* item)
{
    if (item)
        visitEvent(Condition::ItemClicked, item->getName());
}

void visitItemNodeClicked(const Exhibition* document, const Ogre::SceneNode* itemNode)
{
    if (document)
        visitItemClicked(document->getItems().findByNode(itemNode));
}

void runActionText(const std::string& text)
{
    if (std::unique_ptr<Action> action = Action::fromString(text))
        action->execute();
}

void visitLinkSelected(const std::string& link)
{
    visitEvent(Condition::LinkSelected, link);
}

void enterStop(StopInstance* stop)
{
    qem::VisitState& visit = runtime().visit;
    if (stop && stop != visit.currentStop) {
        transportToStop(stop);
        // Heading for the stop, carried or not; a stop no walkable way leads to was entered at once.
        if (!visit.currentBehaviours)
            qem::hideTourText();
        return;
    }
    // Entering the stop the visitor is being carried to, or leaving, ends the carrying here and now: the
    // transport's own end would otherwise enter the stop a second time, and the view would keep following
    // the gaze point.
    qem::endTransport();
    visit.currentStop = stop;
    visit.noWaySaid.clear();
    if (stop) {
        Stop& place = stop->getStop();
        jumpToViewpoint(&place);
        showDescription(place.getName(), visit.exhibitionFolder, &place.getDescription());
        showDescriptionDisplay(true);
        visit.currentBehaviours = &stop->getTransitions();
    } else {
        hideDescriptionDisplay(true);
        visit.currentBehaviours = nullptr;
    }
    if (ListenerVisit* listener = visitListener())
        listener->stopChanged(stop ? stop->getStopName() : std::string());
    visit.visitTime = 0.0f;
    showTourText(guidanceText());
}

bool checkCondition(const Condition* condition)
{
    if (!condition)
        return false;
    const qem::VisitState& visit = runtime().visit;
    switch (condition->getType()) {
    case Condition::Always:
        return true;
    case Condition::TimeSpent: {
        const auto* time = dynamic_cast<const CETime*>(condition);
        return time && visit.visitTime > time->getSeconds();
    }
    case Condition::NearItem:
    case Condition::FarFromItem: {
        const Item* item = findItem(targetName(*condition));
        if (!item || !item->getNode())
            return false;
        const float distance = distanceOf(*condition);
        const float squared = getAvatarPosition().squaredDistance(item->getNode()->_getDerivedPosition());
        return condition->getType() == Condition::NearItem ? squared < distance * distance
                                                           : squared > distance * distance;
    }
    case Condition::NearStop:
    case Condition::FarFromStop: {
        const StopInstance* stop = findTourStop(targetName(*condition));
        if (!stop)
            return false;
        const float distance = distanceOf(*condition);
        const float squared = getAvatarPosition().squaredDistance(viewpointOf(*stop));
        return condition->getType() == Condition::NearStop ? squared < distance * distance
                                                           : squared > distance * distance;
    }
    default: // clicks and links are decided by their events
        return false;
    }
}

void showPathToStop(StopInstance* stop)
{
    qem::VisitState& visit = runtime().visit;
    Ogre::SceneManager* sm = visit.sceneManager;
    const bool asked = sm && stop && visit.environment && runtime().view.avatarNode;
    std::string noWay;
    std::unique_ptr<Polyline> path =
        asked ? qem::findPath(*visit.environment, getAvatarPosition(), viewpointOf(*stop), &noWay) : nullptr;
    if (asked && !path) {
        // Nothing to follow: the visitor stays where the visit stands (inside the stop, free to leave it as
        // the guidance says) and is told why. Its time counts anew, so that a transition that waited for it
        // does not ask again at every frame, leaving no frame for the exit condition.
        visit.visitTime = 0.0f;
        qem::tellNoWay(*stop, false, noWay);
        return;
    }
    visit.currentStop = stop;
    visit.currentBehaviours = nullptr;
    visit.noWaySaid.clear();
    if (!sm)
        return;
    Ogre::SceneNode* line = nullptr;
    if (sm->hasSceneNode(qem::kPathLineNode)) {
        line = sm->getSceneNode(qem::kPathLineNode);
        line->detachAllObjects();
    } else {
        line = sm->getRootSceneNode()->createChildSceneNode(qem::kPathLineNode);
    }
    // A route runs at eye height, from the visitor's eyes to the stop's: lowered by the eye height it lies on
    // the floor, where a visitor looks for a way, just above it so that the floor does not cover it.
    line->setPosition(0.0f, kPathAboveFloor - runtime().navigation.settings.height, 0.0f);
    if (path) {
        hideDescriptionDisplay(false);
        drawPolylineBand(*path, line, "Path pline", kPathWidth, 1.0f, 1.0f, 1.0f);
        // The page and its links are gone with the panel: the guidance says where the way now leads.
        showTourText(utf8(wxString::Format(_("Follow the path on the floor to \"%s\".\n"),
                                           wxString::FromUTF8(stop->getStopName()))));
    }
    line->setVisible(true, true);
}

void showTourText(const std::string& text)
{
    const qem::VisitState& visit = runtime().visit;
    if (text.empty()) {
        qem::hideTourText();
        return;
    }
    std::size_t lines = 0;
    std::size_t longest = 0;
    std::size_t lineStart = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', lineStart)) {
        ++lines;
        longest = std::max(longest, characters(text.substr(lineStart, at - lineStart + 1)));
        lineStart = at + 1;
    }
    qem::logMessage("DISPLAY SIZE");
    qem::logMessage(std::to_string(lines));

    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (!visit.tourOverlay || !overlays || !overlays->hasOverlayElement(kTourPanel) ||
        !overlays->hasOverlayElement(kTourText))
        return;
    Ogre::OverlayElement* panel = overlays->getOverlayElement(kTourPanel);
    Ogre::OverlayElement* caption = overlays->getOverlayElement(kTourText);
    caption->setCaption(Ogre::DisplayString(text));
    const float width = float(kPixelsPerCharacter * longest);
    const float height = float(kPixelsPerLine * lines);
    panel->setDimensions(width, height);
    caption->setDimensions(width, height);
    if (descriptionAtBottom()) {
        panel->setVerticalAlignment(Ogre::GVA_TOP);
        panel->setTop(float(kTextMargin));
    } else {
        panel->setVerticalAlignment(Ogre::GVA_BOTTOM);
        panel->setTop(-(height + float(kTextMargin)));
    }
    visit.tourOverlay->show();
}

namespace qem {

void runVisitAction(const Action& action)
{
    VisitState& visit = runtime().visit;
    const auto* named = dynamic_cast<const TargetName*>(&action);
    const std::string name = named ? named->getName() : std::string();
    switch (action.getType()) {
    case Action::Highlight:
    case Action::Unhighlight: {
        Item* item = findItem(name);
        const bool on = action.getType() == Action::Highlight;
        if (item && item->highlighted != on) {
            touch(*item);
            item->highlighted = on;
            Element::setHighlight(item->getNode(), on);
        }
        break;
    }
    case Action::ShowItem:
    case Action::HideItem:
        if (Item* item = findItem(name)) {
            const bool hidden = action.getType() == Action::HideItem;
            qem::ItemInVisit& state = touch(*item);
            if (state.hidden != hidden) {
                state.hidden = hidden;
                item->setColliding(!hidden);
                if (!hidden)
                    standClear();
            }
        }
        break;
    case Action::ShowPath:
        showPathToStop(findTourStop(name));
        break;
    case Action::Transport:
        transportToStop(findTourStop(name));
        break;
    case Action::Teleport: {
        StopInstance* stop = findTourStop(name);
        visit.currentStop = stop;
        enterStop(stop);
        break;
    }
    case Action::ChangeTour: {
        visit.currentTour = visit.tours ? visit.tours->find(name) : nullptr;
        enterStop(nullptr);
        visit.active = true;
        if (ListenerVisit* listener = visitListener())
            listener->tourChanged(visit.currentTour ? visit.currentTour->getName() : std::string());
        break;
    }
    default: // the plain action does nothing
        break;
    }
}

std::string shownNumber(double value)
{
    // Data files keep the C library's numbers in the C locale: the interface's own separator is asked for.
    std::string text = formatFixed(value, 1);
    const wxString point = wxUILocale::GetCurrent().GetInfo(wxLOCALE_DECIMAL_POINT, wxLOCALE_CAT_NUMBER);
    const std::size_t at = text.find('.');
    if (at != std::string::npos && !point.empty())
        text.replace(at, 1, point.utf8_string());
    return text;
}

std::string conditionHint(const Condition* condition, bool capitalise)
{
    if (!condition)
        return std::string();
    std::string hint;
    switch (condition->getType()) {
    case Condition::TimeSpent: {
        const auto* time = dynamic_cast<const CETime*>(condition);
        hint = utf8(_("wait ")) + shownNumber(time ? double(time->getSeconds()) : 0.0) + utf8(_(" seconds"));
        break;
    }
    case Condition::ItemClicked:
    case Condition::LinkSelected:
        hint = utf8(_("click on ")) + quoted(targetName(*condition));
        break;
    case Condition::NearItem:
    case Condition::NearStop:
        hint = utf8(_("go near to ")) + quoted(targetName(*condition));
        break;
    case Condition::FarFromItem:
    case Condition::FarFromStop:
        hint = utf8(_("walk away from ")) + quoted(targetName(*condition));
        break;
    default:
        break;
    }
    return capitalise ? capitalised(hint) : hint;
}

std::string behaviourHints()
{
    const BehaviorList* behaviours = runtime().visit.currentBehaviours;
    if (!behaviours || behaviours->empty())
        return std::string();
    const std::size_t count = behaviours->size();
    std::string result;
    std::string line;
    for (std::size_t i = 0; i < count; ++i) {
        line += conditionHint(behaviours->at(i).condition.get(), i == 0);
        if (count >= 2 && i + 1 < count)
            line += i + 2 < count ? std::string(", ") : utf8(_(" or "));
        if (characters(line) > kHintLineLength) {
            result += line + "\n";
            line.clear();
        }
    }
    return result + line + utf8(_(" to advance in the tour.\n"));
}

std::string exitHint()
{
    const StopInstance* stop = runtime().visit.currentStop;
    if (!stop || !stop->getExit())
        return std::string();
    return conditionHint(stop->getExit(), true) + utf8(_(" to exit from the current stop.\n"));
}

std::string entryHints()
{
    const Tour* tour = runtime().visit.currentTour;
    if (!tour)
        return std::string();
    std::string hints;
    for (const StopInstance* stop : tour->getInstances())
        if (const Condition* entry = stop->getEntry())
            hints += conditionHint(entry, true) + utf8(_(" to visit ")) + quoted(stop->getStopName()) + ".\n";
    return hints;
}

void tellNoWay(const StopInstance& stop, bool takenAtOnce, const std::string& why)
{
    VisitState& visit = runtime().visit;
    const std::string name = stop.getStopName();
    const std::string note = (takenAtOnce ? "The visitor is taken to the stop \"" + name + "\" at once"
                                          : "No path to the stop \"" + name + "\" is shown") +
                             ", since no carry reaches its viewpoint: " + why;
    // A transition that holds frame after frame asks again and again: the visitor has been told.
    if (note == visit.noWaySaid)
        return;
    visit.noWaySaid = note;
    logMessage(note);
    if (visit.notice)
        visit.notice(note);
    const wxString shown = wxString::FromUTF8(name);
    const wxString said =
        takenAtOnce
            ? wxString::Format(_("No way leads from here to \"%s\": you are taken there at once.\n"), shown)
            : wxString::Format(_("No way leads from here to \"%s\": no path can be shown.\n"), shown);
    showTourText(utf8(said) + guidanceText());
}

void hideTourText()
{
    Ogre::Overlay* overlay = runtime().visit.tourOverlay;
    if (overlay && overlay->isVisible())
        overlay->hide();
}

} // namespace qem
