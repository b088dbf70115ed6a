#include "VisitScene.h"

#include "Manipulation.h"
#include "SceneServices.h"
#include "VisitFixture.h"
#include "VisitEngine.h"

#include "DescriptionPanel.h"
#include "ErrorReport.h"
#include "RuntimeState.h"

#include "MgrIntersectionTest.h"

#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>

namespace qem::test {

namespace {

/// The guidance text's overlay as the media make it: a panel holding a text area, in pixels. Made once per
/// process (overlays outlive the scene managers).
void ensureTourOverlay()
{
    // The overlay system must exist before the manager singleton is used; the name check makes
    // every later call return early.
    ensureOverlaySystem();
    auto& overlays = Ogre::OverlayManager::getSingleton();
    if (overlays.getByName("QEM/TourOverlay"))
        return;
    auto* panel =
        static_cast<Ogre::OverlayContainer*>(overlays.createOverlayElement("Panel", "QEM/TourPanel"));
    panel->setMetricsMode(Ogre::GMM_PIXELS);
    panel->setVerticalAlignment(Ogre::GVA_BOTTOM);
    Ogre::OverlayElement* text = overlays.createOverlayElement("TextArea", "QEM/Text");
    text->setMetricsMode(Ogre::GMM_PIXELS);
    panel->addChild(text);
    overlays.create("QEM/TourOverlay")->add2D(panel);
}

} // namespace

// Each call is recorded before it is forwarded. With no document loaded, or a node that is none of
// its items, the click is only recorded.
void FrontEndStandIn::itemSelected(Ogre::SceneNode* node)
{
    RecordingVisitListener::itemSelected(node);
    if (Item* item = document ? document->getItems().findByNode(node) : nullptr)
        visitItemClicked(item);
}

void FrontEndStandIn::linkSelected(std::string link)
{
    RecordingVisitListener::linkSelected(link);
    visitLinkSelected(link);
}

void FrontEndStandIn::runAction(std::string action)
{
    RecordingVisitListener::runAction(action);
    // An action text that does not parse is recorded but not executed.
    if (std::unique_ptr<Action> parsed = Action::fromString(action))
        parsed->execute();
}

void VisitSceneTest::SetUp()
{
    RuntimeSceneTest::SetUp();
    HeadlessOgre::instance().loadImageCodecs(); // the structure's images
    ensureMarkerMesh();
    ensureTourOverlay();
    mSweeper = std::make_unique<NewGroupSweeper>();
    // The collision world is made only when none exists yet; TearDown calls Reset on it rather
    // than Init again.
    if (!MgrIntersectionTest::GetCollisionWorld())
        MgrIntersectionTest::Init();
    qem::setErrorReporter(
        [this](const std::string& title, const std::string& text) { errors.push_back(title + ": " + text); });

    qem::RuntimeState& state = qem::runtime();
    state.view.windowWidth = 1024;
    state.view.windowHeight = 768;
    // The panel's clock is the fixture's now, so time passes for it only through frame.
    state.description.manager =
        new NaviManager(std::make_unique<StandInBackend>(documents), [this] { return now; });
    state.description.border = 4;
    state.description.titleHeight = 20;
    state.description.linkListener = &frontEnd;
    state.visit.visitListener = &frontEnd;
    state.editing.editorListener = &editor;
    // Scene set-up's own services.
    initEditing(sm);
    createTourOverlay(sm);
    // Clearing here drops what the editor heard during scene set-up, so takeEditorCalls starts
    // with the test's own calls.
    editor.calls.clear();
}

void VisitSceneTest::TearDown()
{
    Action::setExecutor({});
    exhibition.reset();
    qem::destroyDescriptionDisplay();
    MgrIntersectionTest::Reset();
    qem::setErrorReporter({});
    // The overlay outlives the scene manager, so it is hidden for the next test rather than
    // destroyed.
    Ogre::OverlayManager::getSingleton().getByName("QEM/TourOverlay")->hide();
    RuntimeSceneTest::TearDown();
    mSweeper.reset();
}

Exhibition& VisitSceneTest::loadFixture(const std::function<void(std::string& document)>& edit)
{
    // A null render window keeps the load headless.
    exhibition = loadVisitFixture(sm, &HeadlessOgre::instance().root(), nullptr, dir.path(), edit);
    if (!exhibition) {
        for (const std::string& error : errors)
            ADD_FAILURE() << error;
        // Every reported error is added as a failure before the throw, so the reason shows next to
        // the exception.
        throw std::runtime_error("the fixture exhibition does not load");
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Setting document lets FrontEndStandIn::itemSelected map a picked node to its item.
    frontEnd.document = exhibition.get();
    return *exhibition;
}

void VisitSceneTest::frame(int milliseconds)
{
    // now advances before the updates, so the panel reads this frame's time.
    now += std::uint64_t(milliseconds);
    updateVisit(milliseconds);
    updateDescriptionDisplay();
    updateFallingAnimation(milliseconds);
}

void VisitSceneTest::frames(int count, int milliseconds)
{
    for (int i = 0; i < count; ++i)
        frame(milliseconds);
}

void VisitSceneTest::followLink(const std::string& name, const std::string& action)
{
    // The link goes through the same routing as a click on the page and reaches frontEnd through
    // linkListener.
    qem::routeDescriptionLink(qem::runtime().description.linkListener, {name, action});
}

std::string VisitSceneTest::guidance() const
{
    const Ogre::Overlay* overlay = qem::runtime().visit.tourOverlay;
    // A missing or hidden overlay gives an empty string, even though the text area may still hold
    // a caption.
    if (!overlay || !overlay->isVisible())
        return std::string();
    return Ogre::OverlayManager::getSingleton().getOverlayElement("QEM/Text")->getCaption();
}

Ogre::OverlayElement* VisitSceneTest::tourPanel() const
{
    return Ogre::OverlayManager::getSingleton().getOverlayElement("QEM/TourPanel");
}

std::vector<std::string> VisitSceneTest::takeVisitCalls()
{
    std::vector<std::string> calls;
    // The swap leaves frontEnd.calls empty, so the next take returns only later calls.
    calls.swap(frontEnd.calls);
    return calls;
}

std::vector<std::string> VisitSceneTest::takeEditorCalls()
{
    std::vector<std::string> calls;
    calls.swap(editor.calls);
    return calls;
}

Item& VisitSceneTest::item(const std::string& name) const
{
    // Without a loaded exhibition this throws like any unknown name.
    Item* found = exhibition ? exhibition->findItem(name) : nullptr;
    if (!found)
        throw std::runtime_error("no item " + name);
    return *found;
}

StopInstance& VisitSceneTest::tourStop(const std::string& tour, const std::string& stop) const
{
    Tour* found = exhibition ? exhibition->findTour(tour) : nullptr;
    // A missing tour and a missing stop throw the same message.
    StopInstance* instance = found ? found->findInstance(stop) : nullptr;
    if (!instance)
        throw std::runtime_error("no stop " + stop + " in " + tour);
    return *instance;
}

} // namespace qem::test
