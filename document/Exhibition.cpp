#include "Exhibition.h"

#include "Cameras.h"
#include "Connectivity.h"
#include "DefaultEngine.h"
#include "ErrorReport.h"
#include "ExhibitionPath.h"
#include "NameCheck.h"
#include "NaviText.h"
#include "ProblemTargets.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"
#include "UnsavedFiles.h"
#include "StandingGround.h"
#include "Walking.h"
#include "XmlRead.h"

#include <OgreSceneManager.h>
#include <OgreException.h>
#include <tinyxml.h>
#include <wx/translation.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kFrame = "********************************";
const char* const kLongFrame = "***************************************";

void banner(const char* text, const char* frame = kFrame)
{
    qem::logMessage(frame);
    qem::logMessage(text);
    qem::logMessage(frame);
}

using qem::translated;

void reportError(const std::string& text)
{
    qem::reportError(_("Error").utf8_string(), text);
}

/// The name of the first element of XML text (after its declaration, comments and blanks); empty when it has
/// none.
std::string firstElementName(const std::string& text)
{
    std::size_t at = text.find('<');
    while (at != std::string::npos && at + 1 < text.size() && (text[at + 1] == '?' || text[at + 1] == '!'))
        at = text.find('<', at + 1);
    if (at == std::string::npos)
        return {};
    const std::size_t end = text.find_first_of(" \t\r\n/>", at + 1);
    return text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
}

/// Why text that does not parse is no document, in words an author reads: text that is no exhibition
/// document at all, a document cut short (its root never closed), or else the parser's own words.
std::string parseFailure(const std::string& text, const TiXmlDocument& document)
{
    if (firstElementName(text) != "scene")
        return _("it is not an exhibition file").utf8_string();
    const std::string close = "</scene>";
    const std::size_t end = text.find_last_not_of(" \t\r\n") + 1; // 0 for blanks alone
    if (end < close.size() || text.compare(end - close.size(), close.size(), close) != 0) {
        const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n') + 1;
        return translated(_("the file ends early at line %s"), std::to_string(line));
    }
    std::string detail = document.ErrorDesc();
    if (!detail.empty() && detail.back() == '.')
        detail.pop_back();
    if (document.ErrorRow() > 0)
        detail += translated(_(", line %s"), std::to_string(document.ErrorRow()));
    return translated(_("it is not a well-formed XML document (%s)"), detail);
}

/// Reads the document file into `document`; false, with the reason in `reason`, when there is no such file,
/// it is empty or not well-formed, or its root is not "scene".
bool readDocument(const std::string& path, TiXmlDocument& document, std::string& reason)
{
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        reason = _("there is no such file").utf8_string();
        return false;
    }
    if (fs::file_size(path, error) == 0) {
        reason = _("the file is empty").utf8_string();
        return false;
    }
    // The parser steps over a UTF-8 sequence by its lead byte alone: an ill-formed one would swallow the
    // quote or the NUL after it, and what was read would be saved as a document that no longer reads. The
    // document is UTF-8, so such bytes read as U+FFFD.
    std::ifstream in(path, std::ios::binary);
    const std::string text =
        qem::sanitizeUtf8(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    if (!in) {
        reason = _("the file cannot be read").utf8_string();
        return false;
    }
    if (!scopelet::parseXmlText(document, text, TIXML_ENCODING_UTF8)) {
        reason = parseFailure(text, document);
        return false;
    }
    const TiXmlElement* root = document.RootElement();
    if (!root || std::string(root->Value()) != "scene") {
        reason = _("it is not an exhibition file").utf8_string();
        return false;
    }
    return true;
}

/// A document or a part of it as the printer writes it.
std::string printed(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    node.Accept(&printer);
    return std::string(printer.CStr(), printer.Size());
}

/// What the author must hear of the stops' stored problems after a load, in the stops' order: the problems
/// reset because an item they looked at has gone, and those kept as stored because they could not be read;
/// empty when every one was read.
std::string storedProblemsText(const Stops& stops, const std::vector<qem::StrayTarget>& strays)
{
    std::vector<std::string> lines;
    bool reset = false;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const Stop& stop = *stops.getStop(static_cast<int>(i));
        const std::string& name = stop.getName();
        bool told = false;
        for (const qem::StrayTarget& stray : strays) {
            if (stray.stop != name)
                continue;
            if (stray.itemGone) {
                lines.push_back(
                    translated(_("The stop '%s' looked at the item '%s', which is no longer in the "
                                 "exhibition: its computed settings were reset."),
                               name, stray.name));
                reset = true;
            } else if (!stop.getViewpoint().problemFailure().empty()) {
                lines.push_back(translated(_("The stop '%s' looks at '%s', which no item of the exhibition "
                                             "has: its computed settings are kept as they are stored until "
                                             "its viewpoint is computed again."),
                                           name, stray.name));
            }
            told = true;
        }
        const std::string& failure = stop.getViewpoint().problemFailure();
        if (!told && !failure.empty())
            lines.push_back(
                translated(_("The computed settings of the stop '%s' cannot be read (%s): they are "
                             "kept as they are stored until its viewpoint is computed again."),
                           name, failure));
    }
    if (reset)
        lines.push_back(_("Saving the exhibition stores the settings as they are now.").utf8_string());
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n\n") + line;
    return text;
}

std::string unreadableText(const std::string& path, const std::string& reason)
{
    return translated(_("The exhibition \"%s\" cannot be loaded: %s."), path, reason);
}

void reportUnreadable(const std::string& path, const std::string& reason)
{
    reportError(unreadableText(path, reason));
}

/// Why the editor cannot open the document at `path` while the program `process` holds its folder's keep
/// (what that program wrote since its last save, which it alone may put back).
std::string heldText(const std::string& path, long process)
{
    return unreadableText(path,
                          translated(_("it is open in another editor (process %s): close it there first"),
                                     std::to_string(process)));
}

/// heldText when another program that still runs holds the keep of the document at `path`; empty otherwise
/// (this program's own document is closed before another is opened).
std::string heldElsewhere(const std::string& path)
{
    const qem::LeftKeep keep = qem::UnsavedFiles::inspect(fs::path(path).parent_path().string());
    if (keep.state != qem::LeftKeep::Held || keep.process == static_cast<long>(::getpid()))
        return {};
    return heldText(path, keep.process);
}

} // namespace

Exhibition::Exhibition(Ogre::SceneManager* sceneManager, Ogre::Root* root, Ogre::RenderWindow* window,
                       std::string path, Listener* listener, Opening opening)
    : qem::FolderWriter(fs::path(path).parent_path().string(), path, opening == Opening::ToEdit),
      mSceneManager(sceneManager), mRoot(root), mWindow(window), mFilePath(std::move(path)),
      mListener(listener)
{
}

Exhibition::~Exhibition()
{
    destroy();
}

std::unique_ptr<Exhibition> Exhibition::make(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                             Ogre::RenderWindow* window, const std::string& path,
                                             Listener* listener, Opening opening)
{
    try {
        return std::unique_ptr<Exhibition>(
            new Exhibition(sceneManager, root, window, path, listener, opening));
    } catch (const std::runtime_error&) {
        // Taken since it was asked, or held by another document of this program.
        reportError(
            heldText(path, qem::UnsavedFiles::inspect(fs::path(path).parent_path().string()).process));
        return nullptr;
    }
}

std::unique_ptr<Exhibition> Exhibition::create(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                               Ogre::RenderWindow* window, const std::string& name,
                                               const std::string& templateFolder,
                                               const std::string& parentFolder, Listener* listener)
{
    banner("**  Create a New Exhibition   **");
    if (!qem::isValidName(name)) {
        reportError(qem::invalidNameMessage(name));
        return nullptr;
    }
    const std::string folder = qem::joinPath(parentFolder, name);
    std::error_code error;
    // The exhibition's own folder is made in its parent, before it has a writer.
    fs::create_directory(folder, error); // in the parent, outside the exhibition folder
    if (!fs::is_directory(folder, error)) {
        reportError(translated(_("The folder \"%s\" cannot be made for the new exhibition."), folder));
        return nullptr;
    }
    const std::string path = folder + "/" + name + ".qem";
    if (const std::string held = heldElsewhere(path); !held.empty()) {
        reportError(held);
        return nullptr;
    }
    // The camera engine's settings of an exhibition open before are not this one's.
    qem::useDefaultEngineSettings();
    std::unique_ptr<Exhibition> exhibition =
        make(sceneManager, root, window, path, listener, Opening::ToEdit);
    if (!exhibition)
        return nullptr;
    exhibition->mItems = std::make_unique<Items>(listener, sceneManager);
    exhibition->mStops = std::make_unique<Stops>(sceneManager, templateFolder, *exhibition, listener);
    exhibition->mTours = std::make_unique<Tours>(*exhibition->mStops, listener);
    banner("**   New Exhibition created   **");
    if (!exhibition->save())
        return nullptr;
    return exhibition;
}

std::unique_ptr<Exhibition> Exhibition::load(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                             Ogre::RenderWindow* window, const std::string& path,
                                             Listener* listener, Opening opening)
{
    banner("**       Load Exhibition      **");
    qem::logMessage(path);
    const auto refuse = [&path](const std::string& reason) {
        reportUnreadable(path, reason);
        return nullptr;
    };

    TiXmlDocument document;
    std::string reason;
    if (!readDocument(path, document, reason))
        return refuse(reason);
    // The viewer and the player, which write nothing, show a document another editor holds as it stands.
    if (const std::string held = opening == Opening::ToEdit ? heldElsewhere(path) : std::string();
        !held.empty()) {
        reportError(held);
        return nullptr;
    }
    const TiXmlElement* scene = document.RootElement();
    // The engine settings first: they are the only part that can refuse the document, which then leaves
    // nothing changed. The engine takes them once the whole document has loaded.
    qem::EngineSettings engineSettings;
    reason = qem::engineFailure(
        [&] { engineSettings = qem::readEngineSettings(scene->FirstChildElement("zov")); });
    if (!reason.empty())
        return refuse(reason);
    readNavigation(scene->FirstChildElement("navigation"));

    // What the commands of a program that ended without closing the document wrote after its last save is
    // put back before anything is read: the editor's writer does it as it takes the keep, a viewer, which
    // keeps nothing, here.
    const std::string folder = fs::path(path).parent_path().string();
    const bool recovered = opening == Opening::ToShow && qem::UnsavedFiles::recoverLeftKeep(folder, path);
    std::unique_ptr<Exhibition> exhibition = make(sceneManager, root, window, path, listener, opening);
    if (!exhibition)
        return nullptr;
    Exhibition& e = *exhibition;
    if (recovered || e.recovered())
        qem::reportError(
            _("Virtual Exhibition").utf8_string(),
            _("The exhibition was not closed properly: the changes made after its last save were "
              "undone.")
                .utf8_string());
    std::vector<qem::StrayTarget> strays;
    try {
        if (const TiXmlElement* environment = scene->FirstChildElement("environment"))
            e.mEnvironment = std::make_unique<Env>(sceneManager, root, window, folder, environment);
        e.mItems = std::make_unique<Items>(scene->FirstChildElement("items"), root, sceneManager, window,
                                           folder, listener);
        // The problems' targets are read as the items' entities are called now.
        std::unique_ptr<TiXmlElement> stops;
        if (const TiXmlElement* stored = scene->FirstChildElement("stops")) {
            stops.reset(static_cast<TiXmlElement*>(stored->Clone()));
            strays = qem::readTargetsAsItems(*stops, *e.mItems, *sceneManager);
        }
        e.mStops = Stops::fromXml(sceneManager, folder, stops.get(), listener);
        e.mTours = Tours::fromXml(*e.mStops, scene->FirstChildElement("tours"), listener);
    } catch (const Ogre::Exception& failure) {
        // What was made goes with the document.
        exhibition.reset();
        return refuse(failure.getDescription());
    } catch (const std::exception& failure) {
        exhibition.reset();
        return refuse(failure.what());
    }

    qem::useEngineSettings(std::move(engineSettings));
    if (const Stop* entry = e.getEntryStop(); entry && qem::runtime().view.avatarNode) {
        const qem::Pose pose = entry->getViewpoint().getPose();
        goToPose(pose.position, true, pose.orientation);
    }
    const std::string mended = storedProblemsText(*e.mStops, strays);
    // What the load reset differs from the file, which holds it as it was until the author saves.
    const bool reset = std::any_of(strays.begin(), strays.end(), [](const auto& s) { return s.itemGone; });
    e.mSavedText = reset ? printed(document) : e.toText();
    e.markSaved();
    // A folder that a crash left ahead of its file (a tour's link on the entry page that the file lacks) is
    // put right by the next save; until then the document counts as changed. Nothing is written here.
    if (reset || !e.derivedFilesFollow())
        e.noteChange();
    banner("**           Exhibition loaded       **", kLongFrame);
    if (!mended.empty())
        qem::reportError(_("Stop viewpoints").utf8_string(), mended);
    return exhibition;
}

bool Exhibition::isReadable(const std::string& path)
{
    std::string failure = readFailure(path);
    if (failure.empty())
        failure = heldElsewhere(path);
    if (!failure.empty())
        reportError(failure);
    return failure.empty();
}

std::string Exhibition::readFailure(const std::string& path)
{
    TiXmlDocument document;
    std::string reason;
    return readDocument(path, document, reason) ? std::string() : unreadableText(path, reason);
}

std::string Exhibition::missingEnvironmentModel(const std::string& path)
{
    TiXmlDocument document;
    std::string reason;
    if (!readDocument(path, document, reason))
        return {};
    const TiXmlElement* environment = document.RootElement()->FirstChildElement("environment");
    const std::string file = qem::attributeText(environment, "file");
    if (!environment || file.empty())
        return {};
    // Read as the environment reads it: the file relative to the document's folder.
    const std::string model = qem::joinPath(fs::path(path).parent_path().string(), file);
    std::error_code error;
    return fs::is_regular_file(model, error) ? std::string() : model;
}

std::string Exhibition::missingToursPage(const std::string& path)
{
    TiXmlDocument document;
    std::string reason;
    if (!readDocument(path, document, reason))
        return {};
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* tours = root->FirstChildElement("tours");
    const TiXmlElement* first = tours ? tours->FirstChildElement("tour") : nullptr;
    if (!first || !first->NextSiblingElement("tour"))
        return {}; // no visit, or one that enters its tour at once
    const TiXmlElement* stops = root->FirstChildElement("stops");
    const TiXmlElement* entry = stops ? stops->FirstChildElement("stop") : nullptr;
    if (!entry)
        return {};
    // Read as the entry stop reads its description: an address is loaded as it stands, and a stop without a
    // page shows none.
    const std::unique_ptr<StopDescription> description =
        StopDescription::fromXml(entry->FirstChildElement("description"));
    if (description->source != StopDescription::SourceOwn &&
        description->source != StopDescription::SourceChosenFile)
        return {};
    const std::string page = description->getFilePath(fs::path(path).parent_path().string(), false, false);
    std::error_code error;
    if (fs::is_regular_file(fs::u8path(page), error) && std::ifstream(fs::u8path(page)).good())
        return {};
    return page;
}

bool Exhibition::save()
{
    banner("**    Save the Exhibition     **");
    try {
        updateStructure();
    } catch (const std::runtime_error& failure) {
        // Its images could not be kept (a full disk): the structure stays as it was, out of date, and the
        // document is written all the same.
        qem::logMessage(failure.what());
    }
    std::string text = toText();
    try {
        // What the folder holds that is made from the document follows it at every save, whatever left it
        // otherwise; kept like an edit's write until the file is written.
        if (!derivedFilesFollow())
            mTours->writeToursPage(*this, getEntryStop());
        // The document, then nothing kept any more: a folder removed since the last save goes now.
        commit(text);
    } catch (const std::runtime_error& failure) {
        reportError(failure.what());
        return false;
    }
    mSavedText = std::move(text);
    markSaved();
    banner("**       Exhibition saved     **");
    return true;
}

std::string Exhibition::toText() const
{
    TiXmlDocument document;
    auto* scene = new TiXmlElement("scene");
    document.LinkEndChild(scene);
    scene->LinkEndChild(writeNavigation());
    scene->LinkEndChild(writeEngineXml());
    if (mEnvironment)
        scene->LinkEndChild(mEnvironment->toXml());
    if (mItems)
        scene->LinkEndChild(mItems->toXml());
    if (mStops) {
        TiXmlElement* stops = mStops->toXml();
        if (mItems)
            qem::writeTargetsAsItems(*stops, *mItems);
        scene->LinkEndChild(stops);
    }
    if (mTours)
        scene->LinkEndChild(mTours->toXml());
    return printed(document);
}

std::string Exhibition::partText(TiXmlElement* part)
{
    const std::unique_ptr<TiXmlElement> owned(part);
    return printed(*owned);
}

bool Exhibition::isModified() const
{
    return toText() != mSavedText || changed() || !derivedFilesFollow();
}

bool Exhibition::derivedFilesFollow() const
{
    return !mTours || mTours->toursPageFollows(getFolder(), getEntryStop());
}

bool Exhibition::hasChanges() const
{
    return mChanges != mSavedChanges || qem::runtime().editing.undoPosition() != mSavedMoves;
}

void Exhibition::markSaved()
{
    mSavedChanges = mChanges;
    mSavedMoves = qem::runtime().editing.undoPosition();
    announceChange();
}

void Exhibition::noteChange()
{
    ++mChanges;
    announceChange();
}

void Exhibition::noteMoves()
{
    announceChange();
}

void Exhibition::announceChange() const
{
    if (mChangeNotice)
        mChangeNotice();
}

namespace {

/// The avatar of the navigation settings: radius, height, step.
Ogre::Vector3 avatarOfVisitor()
{
    const qem::NavigationSettings& avatar = qem::runtime().navigation.settings;
    return Ogre::Vector3(avatar.radius, avatar.height, avatar.step);
}

/// Where a visitor enters: the entry stop's viewpoint, or the view's eye before there is one.
Ogre::Vector3 entryPointOf(const Stop* entry)
{
    if (entry)
        return entry->getViewpoint().getPose().position;
    const Ogre::SceneNode* avatar = qem::runtime().view.avatarNode;
    return avatar ? avatar->getPosition() : Ogre::Vector3::ZERO;
}

std::vector<Ogre::AxisAlignedBox> itemBoxes(const Items& items)
{
    std::vector<Ogre::AxisAlignedBox> boxes;
    for (const std::unique_ptr<Item>& item : items.getItems())
        boxes.push_back(getNodeBoundingBox(item->getNode()));
    return boxes;
}

} // namespace

void Exhibition::updateStructure()
{
    // The structure stands where a visitor entering at the first stop stands; without a stop it stays as it
    // is.
    const Stop* entry = getEntryStop();
    if (!mEnvironment || !entry)
        return;
    mEnvironment->updateStructure(*this, avatarOfVisitor(), entry->getViewpoint().getPose().position,
                                  itemBoxes(*mItems));
}

Connectivity* Exhibition::structure(bool refreshed)
{
    if (!mEnvironment)
        return nullptr;
    if (refreshed)
        updateStructure();
    return mEnvironment->getConnectivity(*this, avatarOfVisitor(), entryPointOf(getEntryStop()),
                                         itemBoxes(*mItems));
}

Ogre::AxisAlignedBox Exhibition::standingRange() const
{
    Ogre::AxisAlignedBox range;
    if (!mEnvironment)
        return range;
    const float height = qem::runtime().navigation.settings.height;
    const Connectivity* defined = mEnvironment->structureDefined ? mEnvironment->getStructure() : nullptr;
    if (defined) {
        for (std::uint32_t i = 0; i < defined->getCellCount(); ++i)
            range.merge(qem::standingSlab(defined->getCell(i)->getBox(), height));
        return range;
    }
    // The automatic structure's one cell, as it stands or as it will be made.
    return qem::standingSlab(qem::automaticCellBox(mEnvironment->getNode(), entryPointOf(getEntryStop()),
                                                   itemBoxes(*mItems), height),
                             height);
}

void Exhibition::destroy()
{
    mTours.reset();
    mStops.reset();
    mItems.reset();
    mEnvironment.reset();
    putBack();
}

Stop* Exhibition::getEntryStop() const
{
    return mStops ? mStops->getStop(0) : nullptr;
}

bool Exhibition::changeEnvironment(const std::string& modelFile)
{
    return placeEnvironment(modelFile, _("The environment has not been changed.").utf8_string());
}

bool Exhibition::setFirstEnvironment(const std::string& modelFile)
{
    return placeEnvironment(modelFile, {});
}

bool Exhibition::placeEnvironment(const std::string& modelFile, const std::string& refusedTail)
{
    const std::string folder = getFolder();
    // The new environment is imported and loaded beside the old one, which goes only once the new one
    // stands: a model that does not load leaves the folder, the scene and the document as they were. The
    // old folder is still there while the new model is copied, even when the model was chosen inside it.
    std::unique_ptr<Env> next;
    try {
        next = std::make_unique<Env>(mSceneManager, mRoot, mWindow, *this, modelFile);
    } catch (const qem::ImportRefused& refused) {
        reportError(refused.what() + (refusedTail.empty() ? "" : "\n" + refusedTail));
        return false;
    }
    std::unique_ptr<Env> previous = std::exchange(mEnvironment, std::move(next));
    if (previous) {
        // Out of the scene at once; its folder waits in the keep for the first save that no longer names it.
        qem::forgetTargets(*mStops, previous->getEntities());
        previous->removeFiles(*this);
    }
    if (!save()) {
        noteChange();
        return false;
    }
    return true;
}

void Exhibition::markStructureOutdated()
{
    if (mEnvironment)
        mEnvironment->structureOutdated = true;
}

Item* Exhibition::addItem(const std::string& name, const std::string& modelFile)
{
    Item* item = mItems->add(mRoot, mSceneManager, mWindow, name, *this, modelFile, landing());
    if (item)
        markStructureOutdated();
    return noted(item);
}

void Exhibition::removeItem(const std::string& name)
{
    const Item* item = mItems->find(name);
    if (!item)
        return;
    // The stops' problems let go of the item before its entities go.
    qem::forgetTargets(*mStops, item->getEntities());
    mItems->remove(name, *this);
    markStructureOutdated();
    noteChange();
}

Item* Exhibition::cloneItem(const std::string& name, const Item& item)
{
    Item* clone = mItems->clone(mRoot, mWindow, name, item, *this, landing());
    if (clone)
        markStructureOutdated();
    return noted(clone);
}

Item* Exhibition::findItem(const std::string& name) const
{
    return mItems->find(name);
}

qem::Landing Exhibition::landing()
{
    qem::Landing landing;
    landing.environment = mEnvironment.get();
    const Stop* entry = getEntryStop();
    if (!mEnvironment || !entry)
        return landing;
    landing.walkways.reach = qem::bodyOfVisitor().radius;
    if (const Connectivity* structure = mEnvironment->getStructure())
        for (std::uint32_t i = 0; i < structure->getConnectionCount(); ++i)
            if (const Polyline* doorway = structure->getConnection(i)->getPolyline())
                landing.walkways.doorways.push_back(doorway->getPoints());
    const Ogre::Vector3 start = entry->getViewpoint().getPose().position;
    std::vector<Ogre::Vector3> stops;
    for (std::size_t i = 1; i < mStops->size(); ++i)
        stops.push_back(mStops->getStop(int(i))->getViewpoint().getPose().position);
    // One search from the entry reaches every stop; without a structure, the straight ways a body passes.
    std::vector<std::unique_ptr<Polyline>> routes;
    if (Connectivity* structure = mEnvironment->getStructure())
        routes = structure->routesFrom(start, stops);
    else
        for (const Ogre::Vector3& stop : stops)
            routes.push_back(qem::findPath(*mEnvironment, start, stop));
    for (const std::unique_ptr<Polyline>& route : routes)
        if (route)
            landing.walkways.routes.push_back(route->getPoints());
    return landing;
}

Stop* Exhibition::addStop(const std::string& name)
{
    // Its view is sought in the environment's box and where a visitor's eye stands (above that box over a
    // floor whose things are all lower than a visitor, say). The items standing there, however large, widen
    // it only across the ground of an environment without a floor, where visitors walk around them.
    Ogre::AxisAlignedBox range =
        mEnvironment ? getNodeBoundingBox(mEnvironment->getNode()) : Ogre::AxisAlignedBox();
    range.merge(standingRange());
    Stop* stop = mStops->createStop(name, *this, range);
    return noted(stop);
}

void Exhibition::setViewpoint(Stop& stop, const qem::Pose& pose)
{
    StopViewpoint& viewpoint = stop.getViewpoint();
    const qem::Pose before = viewpoint.getPose();
    const auto picture = [&viewpoint] {
        const Ogre::Image& image = viewpoint.getImage();
        return image.getSize() ? std::string(reinterpret_cast<const char*>(image.getData()), image.getSize())
                               : std::string();
    };
    const std::string pictureBefore = picture();
    // The pose is taken even when its picture cannot be written; a picture taken anew counts as a change
    // even at the same pose, for the scene around it may have changed since.
    const auto taken = [&] {
        noted(viewpoint.getPose().position != before.position ||
              viewpoint.getPose().orientation != before.orientation || picture() != pictureBefore);
        if (&stop == getEntryStop() && mEnvironment && !mEnvironment->structureDefined)
            mEnvironment->structureOutdated = true;
    };
    try {
        // A picture outside the folder is refused once the pose is taken.
        viewpoint.setPose(*this, pose);
    } catch (...) {
        taken();
        throw;
    }
    taken();
}

void Exhibition::removeStop(const std::string& name)
{
    mTours->removeStopEverywhere(name);
    noted(mStops->remove(name, *this));
}

Stop* Exhibition::findStop(const std::string& name) const
{
    return mStops->find(name);
}

bool Exhibition::addTour(const std::string& name)
{
    return noted(mTours->add(name, getEntryStop(), *this));
}

void Exhibition::removeTour(const std::string& name)
{
    noted(mTours->remove(name, getEntryStop(), *this));
}

Tour* Exhibition::findTour(const std::string& name) const
{
    return mTours->find(name);
}

bool Exhibition::addTourStop(const std::string& tour, const std::string& stop)
{
    return noted(mTours->addStopToTour(tour, stop));
}

bool Exhibition::removeTourStop(const std::string& tour, const std::string& stop)
{
    return noted(mTours->removeStopFromTour(tour, stop));
}

bool Exhibition::refuseRename(const std::string& newName, bool taken) const
{
    if (!qem::isValidName(newName)) {
        reportError(qem::invalidNameMessage(newName));
        return true;
    }
    if (taken) {
        reportError(translated(_("The name \"%s\" is taken already."), newName));
        return true;
    }
    return false;
}

void Exhibition::renameEverywhere(qem::TargetKind kind, const std::string& oldName,
                                  const std::string& newName)
{
    for (const std::string& name : mTours->getNames()) {
        for (StopInstance* instance : mTours->find(name)->getInstances()) {
            for (Condition* condition : {instance->getEntry(), instance->getExit()})
                if (condition)
                    qem::renameTarget(*condition, kind, oldName, newName);
            qem::renameTargets(instance->getTransitions(), kind, oldName, newName);
        }
    }
    for (std::size_t i = 0; i < mStops->size(); ++i)
        qem::renameTargets(mStops->getStop(static_cast<int>(i))->getBehaviors(), kind, oldName, newName);
}

template <class Named>
bool Exhibition::rename(Named* thing, const Named* holder, qem::TargetKind kind, const std::string& oldName,
                        const std::string& newName)
{
    if (!thing || refuseRename(newName, holder && holder != thing))
        return false;
    // The old name may be the very string the thing holds (a caller passing getName()), which setName
    // replaces: the references are found by a copy.
    const std::string previous = oldName;
    thing->setName(newName);
    renameEverywhere(kind, previous, newName);
    noteChange();
    return true;
}

bool Exhibition::renameItem(const std::string& oldName, const std::string& newName)
{
    return rename<Element>(mItems->find(oldName), mItems->find(newName), qem::TargetKind::Item, oldName,
                           newName);
}

bool Exhibition::renameStop(const std::string& oldName, const std::string& newName)
{
    return rename(mStops->find(oldName), mStops->find(newName), qem::TargetKind::Stop, oldName, newName);
}

bool Exhibition::renameTour(const std::string& oldName, const std::string& newName)
{
    if (!rename(mTours->find(oldName), mTours->find(newName), qem::TargetKind::Tour, oldName, newName))
        return false;
    mTours->writeToursPage(*this, getEntryStop());
    return true;
}
