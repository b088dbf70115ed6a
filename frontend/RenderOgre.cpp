#include "RenderOgre.h"

#include "ClickTarget.h"
#include "OverlayLayout.h"
#include "PlayerInput.h"
#include "VisitorFile.h"

#include "Manipulation.h"
#include "VisitEngine.h"

#include "Exhibition.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "ErrorReport.h"
#include "Picking.h"
#include "RendererConfig.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "Screenshot.h"
#include "Walking.h"

#include "MgrIntersectionTest.h"
#include "NaviManager.h"
#include "Process.h"
#include "SceneHelpers.h"

#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreStringConverter.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayElement.h>
#include <Overlay/OgreOverlayManager.h>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/choicdlg.h>
#include <wx/config.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

/// The product's name, the window's title and the dialogs' caption.
const char* const kProduct = "QEM";

/// The frame statistics' panel, and its distance from the window's edges, pixels.
const char* const kStatisticsPanel = "Core/StatsPanel";
constexpr float kStatisticsMargin = 6.0f;
/// The statistics' status text: its element, which holds as many lines as the text needs of this many
/// characters (the overlays' font takes about 8 pixels a character, the element 250), each this high.
const char* const kStatusText = "Core/DebugText";
constexpr std::size_t kStatusColumns = 30;
constexpr float kStatusLineHeight = 18.0f;

/// The runtime's errors while the player runs: a message box, and standard error.
void showError(const std::string& title, const std::string& text)
{
    std::cerr << title << ": " << text << std::endl;
    wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(title), wxOK | wxICON_ERROR);
}

} // namespace

namespace qem {

void runPlayer(ListenerClose& owner, const std::string& appFolder, const std::string& file,
               PlayerOptions options)
{
    // Refused before the renderer starts: it would first ask for its configuration and open its window.
    const std::string path = canonicalPath(file);
    if (const std::string problem = visitorFileProblem(path); !problem.empty())
        endVisitorsWithError(cannotShowMessage(path, problem));
    try {
        RenderOgre player(owner, appFolder, file, std::move(options));
    } catch (const RendererStartError& e) {
        endVisitorsWithError(e.what());
    }
}

} // namespace qem

RenderOgre::RenderOgre(ListenerClose& owner, const std::string& appFolder, const std::string& file,
                       qem::PlayerOptions options)
    : RenderPanel(appFolder), mOwner(owner), mOptions(std::move(options)),
      mFrameClock(mOptions.frameClock ? mOptions.frameClock : qem::MillisecondClock(qem::steadyMilliseconds))
{
    run(file);
}

void RenderOgre::run(const std::string& file)
{
    if (!createRenderWindow()) {
        mOwner.closeApplication();
        return;
    }
    createSceneManager();
    setupScene();
    initInput();
    setCursor(qem::ViewCursor::Busy);

    const std::string path = qem::canonicalPath(file);
    std::string reason;
    bool shown = false;
    {
        qem::ReportCollector reports;
        try {
            shown = loadScene(path);
            if (!shown)
                reason = qem::visitorFileProblem(path);
        } catch (const std::exception& e) {
            reason = e.what();
        }
        if (!reports.text().empty())
            reason = reports.text() + (reason.empty() ? "" : "\n" + reason);
    }
    if (!shown)
        qem::endVisitorsWithError(qem::cannotShowMessage(path, reason));
    qem::setErrorReporter(showError);
    if (!reason.empty()) // the document loaded without some of its models
        showError(kProduct, reason);

    openVisitLog();
    if (mDocument)
        startDocument();
    else
        startBareScene();

    getRoot()->addFrameListener(this);
    getRenderWindow()->setActive(true);
    renderLoop();

    setCursor(qem::ViewCursor::Normal);
    Ogre::LogManager::getSingleton().logMessage(
        "Scene nodes: " +
        Ogre::StringConverter::toString(getSceneManager()->getRootSceneNode()->numChildren()));
}

RenderOgre::~RenderOgre()
{
    qem::setErrorReporter({});
    qem::runtime().visit.notice = {};
    mVisitLog.reset();
    if (Ogre::RenderWindow* window = getRenderWindow()) {
        OgreBites::WindowEventUtilities::removeWindowEventListener(window, this);
        OgreBites::WindowEventUtilities::_removeRenderWindow(window);
        if (!mClosed)
            windowClosed(window);
    }
    if (getRoot())
        getRoot()->removeFrameListener(this);
    qem::RuntimeState& state = qem::runtime();
    if (state.visit.visitListener == this)
        state.visit.visitListener = nullptr;
    if (state.description.linkListener == this)
        state.description.linkListener = nullptr;
    if (mDocument) {
        // The visit points into the document, which goes before the scene does.
        resetVisit();
        state.visit.active = false;
        mDocument.reset();
    }
}

bool RenderOgre::createRenderWindow()
{
    Ogre::Root* root = getRoot();
    // Vertical sync is offered unless the saved configuration says otherwise: the player is not throttled
    // otherwise. A render system is offered too, so that accepting the dialog as it comes up starts the
    // player.
    for (Ogre::RenderSystem* system : root->getAvailableRenderers())
        if (system->getConfigOptions().count("VSync"))
            system->setConfigOption("VSync", "Yes");
    qem::preselectRenderSystem(*root);
    if (!qem::rendererConfigProvider().configure(*root))
        return false;
    Ogre::RenderWindow* window = root->initialise(true, kProduct);
    setRenderWindow(window);
    if (!window)
        return false;
    // The window's own events (its close box, a new size) reach the player only through the renderer's
    // pump, which reads those of the windows it is told of.
    OgreBites::WindowEventUtilities::_addRenderWindow(window);
    // The configuration's video mode may be the whole screen, which leaves no room for the window's frame.
    qem::fitToScreen(window);
    return true;
}

void RenderOgre::initInput()
{
    auto& overlays = Ogre::OverlayManager::getSingleton();
    mStatisticsOverlay = overlays.getByName("Core/DebugOverlay");
    mStatisticsOn = false;
    if (overlays.hasOverlayElement(kStatisticsPanel))
        mStatisticsHeight = overlays.getOverlayElement(kStatisticsPanel)->getHeight();
    if (mStatisticsOverlay)
        mStatisticsOverlay->hide();
    Ogre::LogManager::getSingleton().logMessage("*** Initializing OIS ***");
    Ogre::RenderWindow* window = getRenderWindow();
    mInput = mOptions.input;
    if (!mInput) {
        unsigned long id = 0;
        window->getCustomAttribute("WINDOW", &id);
        try {
            mInput = std::make_shared<qem::OisInput>(id, int(window->getWidth()), int(window->getHeight()));
        } catch (const std::runtime_error& e) {
            qem::endVisitorsWithError(e.what());
        }
    }
    windowResized(window);
    mKeyboardFocus = qem::keyboardFocus(window);
    OgreBites::WindowEventUtilities::addWindowEventListener(window, this);
}

bool RenderOgre::loadScene(const std::string& file)
{
    return qem::loadVisitorFile(*this, file, mDocument);
}

void RenderOgre::openVisitLog()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!config || !config->ReadBool("log", false))
        return;
    if (config->Exists("sampleRate"))
        mSampleRate = config->ReadDouble("sampleRate", mSampleRate);
    mSampler = qem::LogSampler(mSampleRate);
    // A log names the document it follows: a bare scene keeps none. Nor does a user data folder that cannot
    // be written, as start-up has said.
    if (!mDocument || !qem::canWriteIn(qem::userDataDir()))
        return;
    try {
        mVisitLog = std::make_unique<qem::VisitLog>(qem::userDataDir() + "logs", qem::fileTimeStamp(now()),
                                                    mDocument->getFilePath());
    } catch (const std::runtime_error& e) {
        qem::reportError(kProduct, e.what());
        return;
    }
    // What the visit does that the samples would not explain goes into the log too.
    qem::runtime().visit.notice = [this](const std::string& text) {
        if (!mVisitLog)
            return;
        try {
            mVisitLog->note(qem::epochMilliseconds(now()), text);
        } catch (const std::runtime_error& e) {
            Ogre::LogManager::getSingleton().logError(e.what());
        }
    };
}

void RenderOgre::startDocument()
{
    qem::RuntimeState& state = qem::runtime();
    mDocument->getStops().showMarkers(false);
    state.description.linkListener = this;
    if (mDocument->getTours().size() > 0) {
        state.visit.visitListener = this;
        startVisit(mDocument.get());
    }
}

void RenderOgre::startBareScene()
{
    MgrIntersectionTest::Add(getSceneManager()->getRootSceneNode());
    MgrIntersectionTest::Remove("Avatar");
    const std::vector<std::string> cameras = listCameras();
    if (cameras.size() == 1) {
        goToCamera(cameras.front(), true);
    } else if (cameras.size() > 1 && !getRenderWindow()->isFullScreen()) {
        wxArrayString names;
        for (const std::string& name : cameras)
            names.Add(wxString::FromUTF8(name));
        const int chosen = wxGetSingleChoiceIndex(_("Select the Camera:"), kProduct, names, nullptr,
                                                  wxDefaultCoord, wxDefaultCoord, true, 200, 150);
        mInput->resetKeyboard();
        if (chosen >= 0)
            goToCamera(cameras[std::size_t(chosen)], true);
    }
}

void RenderOgre::renderLoop()
{
    Ogre::Root* root = getRoot();
    Ogre::RenderWindow* window = getRenderWindow();
    root->clearEventTimes();
    setCursor(qem::ViewCursor::Normal);
    // The toolkit's own loop does not run while the player's does: a dialog the player showed would stay on
    // the screen after it closed, drawn but dead, until the toolkit read its events. They are read here.
    std::unique_ptr<wxEventLoopBase> toolkitEvents;
    std::unique_ptr<wxEventLoopActivator> activeToolkitEvents;
    if (wxTheApp && wxTheApp->IsGUI() && !wxEventLoopBase::GetActive()) {
        toolkitEvents.reset(wxTheApp->GetTraits()->CreateEventLoop());
        activeToolkitEvents = std::make_unique<wxEventLoopActivator>(toolkitEvents.get());
    }
    // The renderer's dialog and the loading are no part of the visit.
    mFrameClock.restart();
    const qem::ModalBoxesRestart modalBoxes(mFrameClock);
    while (!window->isClosed()) {
        if (wxEventLoopBase* events = wxEventLoopBase::GetActive())
            events->YieldFor(wxEVT_CATEGORY_ALL);
        // The renderer's loop does not read the window's events on this platform: closing and resizing
        // arrive through here.
        OgreBites::WindowEventUtilities::messagePump();
        if (window->isClosed())
            break;
        if (mCloseRequested) {
            mCloseRequested = false;
            closeWindow();
            mFrameClock.restart(); // the question's time
            continue;
        }
        if (!window->isActive() || !window->isVisible()) {
            // Minimised or hidden: nothing is drawn, and no time passes for the visit until it shows again.
            mFrameClock.restart();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        const double seconds =
            mOptions.frameSeconds > 0.0 ? mOptions.frameSeconds : mFrameClock.frame() / 1000.0;
        // The renderer's own statistics count every pause of the loop as a frame's time.
        mFrameStatistics.frame(int(std::lround(seconds * 1000.0)));
        if (!root->renderOneFrame(Ogre::Real(seconds)))
            break;
        ++mFrames;
        if (mOptions.afterFrame)
            mOptions.afterFrame(*this);
    }
}

void RenderOgre::closeWindow()
{
    Ogre::RenderWindow* window = getRenderWindow();
    if (!windowClosing(window))
        return;
    windowClosed(window);
    window->destroy();
}

std::chrono::system_clock::time_point RenderOgre::now() const
{
    if (mOptions.frameSeconds <= 0.0)
        return std::chrono::system_clock::now();
    const auto elapsed = std::chrono::duration<double>(mOptions.frameSeconds * mFrames);
    return mOptions.clockStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

bool RenderOgre::frameStarted(const Ogre::FrameEvent& event)
{
    Ogre::RenderWindow* window = getRenderWindow();
    if (!window || window->isClosed())
        return false;
    mInput->capture([this](const qem::PointerEvent& pointer) {
        switch (pointer.action) {
        case qem::PointerAction::Press:
            mousePressed(pointer);
            break;
        case qem::PointerAction::Release:
            mouseReleased(pointer);
            break;
        default:
            mouseMoved(pointer);
            break;
        }
    });
    if (!processKeys(event))
        mCloseRequested = true; // the loop closes the window before the next frame

    const int ms = int(event.timeSinceLastFrame * 1000.0f);
    updateWalking(ms);
    updateVisit(ms);
    updateDescriptionDisplay();
    if (mStatisticsOn)
        placeStatistics();
    else
        qem::layOutInset(float(window->getWidth()), float(window->getHeight()));
    updateCameraAnimation(ms);
    updateFallingAnimation(ms);

    sampleVisitLog(event.timeSinceLastFrame);
    updateHoverCursor();
    return true;
}

bool RenderOgre::frameEnded(const Ogre::FrameEvent&)
{
    if (mStatisticsOn)
        updateStats();
    return true;
}

void RenderOgre::placeStatistics()
{
    auto& overlays = Ogre::OverlayManager::getSingleton();
    if (!overlays.hasOverlayElement(kStatisticsPanel))
        return;
    Ogre::OverlayElement* panel = overlays.getOverlayElement(kStatisticsPanel);
    const float width = float(getRenderWindow()->getWidth());
    const float height = float(getRenderWindow()->getHeight());
    // The panel is as high as its status text needs.
    const float extraLines = float(qem::wrapLines(mDebugText, kStatusColumns).size() - 1);
    panel->setHeight(mStatisticsHeight + extraLines * kStatusLineHeight);
    if (overlays.hasOverlayElement(kStatusText))
        overlays.getOverlayElement(kStatusText)->setHeight((1.0f + extraLines) * kStatusLineHeight);
    // The statistics take a corner the guidance and the page leave, then the inset a place all of them
    // leave. On a window too small for that the statistics may have to cover the guidance or the page, never
    // the map.
    const std::vector<qem::ScreenArea> text = qem::shownTextAreas(width, height);
    qem::ScreenArea corner =
        qem::freeCorner(panel->getWidth(), panel->getHeight(), width, height, kStatisticsMargin, text);
    qem::layOutInset(width, height, {corner});
    const std::vector<qem::ScreenArea> inset = qem::shownInsetArea(width, height);
    if (!inset.empty() && qem::overlaps(corner, inset.front()))
        corner = qem::freeCorner(panel->getWidth(), panel->getHeight(), width, height, kStatisticsMargin,
                                 qem::shownViewAreas(width, height), inset);
    panel->setPosition(corner.x, corner.y);
}

void RenderOgre::sampleVisitLog(double frameSeconds)
{
    if (!mVisitLog || !mSampler.frame(frameSeconds))
        return;
    try {
        mVisitLog->sample(qem::epochMilliseconds(now()), getAvatarPosition(), getViewOrientation());
    } catch (const std::runtime_error& e) {
        Ogre::LogManager::getSingleton().logError(e.what());
    }
}

void RenderOgre::updateHoverCursor()
{
    if (mHoveredItem)
        setCursor(qem::isClickTarget(mHoveredItem) ? qem::ViewCursor::Hand : qem::ViewCursor::Normal);
}

bool RenderOgre::processKeys(const Ogre::FrameEvent& event)
{
    return qem::processPlayerKeys(mInput->keyboard(), event.timeSinceLastFrame, mKeyGuard,
                                  qem::runtime().navigation.keys, *this);
}

void RenderOgre::updateStats()
{
    auto& overlays = Ogre::OverlayManager::getSingleton();
    const char* const rates[] = {"Core/AverageFps", "Core/CurrFps", "Core/BestFps", "Core/WorstFps"};
    for (const char* name : rates)
        if (!overlays.hasOverlayElement(name))
            return;
    const Ogre::RenderTarget::FrameStats& stats = getRenderWindow()->getStatistics();
    const qem::FrameStatistics& frames = mFrameStatistics;
    using Ogre::StringConverter;
    const std::pair<const char*, std::string> texts[] = {
        {"Core/AverageFps", "Average FPS: " + StringConverter::toString(frames.averageFps())},
        {"Core/CurrFps", "Current FPS: " + StringConverter::toString(frames.lastFps())},
        {"Core/BestFps", "Best FPS: " + StringConverter::toString(frames.bestFps()) + " " +
                             StringConverter::toString(frames.bestFrameTime()) + " ms"},
        {"Core/WorstFps", "Worst FPS: " + StringConverter::toString(frames.worstFps()) + " " +
                              StringConverter::toString(frames.worstFrameTime()) + " ms"},
        {"Core/NumTris", "Triangle Count: " + StringConverter::toString(stats.triangleCount)},
        {"Core/NumBatches", "Batch Count: " + StringConverter::toString(stats.batchCount)},
        {kStatusText, statusText()},
    };
    for (const auto& [name, text] : texts) {
        if (!overlays.hasOverlayElement(name))
            return;
        overlays.getOverlayElement(name)->setCaption(text);
    }
}

std::string RenderOgre::statusText() const
{
    std::string text;
    for (const std::string& line : qem::wrapLines(mDebugText, kStatusColumns))
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

void RenderOgre::windowResized(Ogre::RenderWindow* window)
{
    // The player's window is a top-level one: the X server knows its size.
    window->windowMovedOrResized();
    if (mInput)
        mInput->setWindowSize(int(window->getWidth()), int(window->getHeight()));
    updateAspectRatio();
}

bool RenderOgre::windowClosing(Ogre::RenderWindow* window)
{
    if (window->isFullScreen())
        return true;
    const bool yes =
        mOptions.askYesNo ? mOptions.askYesNo(_("Quit"), _("Do you want to close the application?")) : true;
    // The dialog took the key releases meant for the window.
    if (mInput)
        mInput->resetKeyboard();
    return yes;
}

void RenderOgre::windowClosed(Ogre::RenderWindow* window)
{
    if (mClosed)
        return;
    mClosed = true;
    // "log" and "sampleRate" are the user's: the player changes neither, so it writes neither back. A log
    // that could not be kept, or a bare scene that keeps none, leaves the setting as the user wrote it.
    if (window == getRenderWindow())
        mInput.reset();
    mOwner.closeApplication();
}

void RenderOgre::windowFocusChange(Ogre::RenderWindow* window)
{
    // The renderer tells of its window's visibility by the same notice: only a change of the keyboard's
    // focus lets go of the keys.
    if (window != getRenderWindow() || !mInput)
        return;
    const unsigned long focus = qem::keyboardFocus(window);
    if (focus == mKeyboardFocus)
        return;
    mKeyboardFocus = focus;
    mInput->resetKeyboard();
}

void RenderOgre::mouseMoved(const qem::PointerEvent& event)
{
    if (qem::routeDescriptionMouse(qem::playerDescriptionMouse(event)))
        return;
    qem::NavigationState& navigation = qem::runtime().navigation;
    if (navigation.mode == 2) {
        if (event.leftHeld) {
            navigation.move.z += float(event.dy) / 150.0f;
        } else {
            navigation.move.x += -float(event.dx) / 150.0f;
            navigation.move.y += float(event.dy) / 150.0f;
        }
        return;
    }
    Ogre::RenderWindow* window = getRenderWindow();
    const double x = double(event.x) / double(window->getWidth());
    const double y = double(event.y) / double(window->getHeight());
    if (event.leftHeld) {
        rotateView(-0.13f * float(event.dx), -0.13f * float(event.dy));
        qem::setBorderFlags(navigation.border, x, y);
        return;
    }
    if (event.wheel >= 1) {
        zoomMapIn();
    } else if (event.wheel < 0) {
        zoomMapOut();
    } else if (mDocument) {
        mHoveredItem = mDocument->getItems().findByNode(pickItemAt(x, y));
        if (!mHoveredItem)
            setCursor(qem::ViewCursor::Normal);
    }
}

void RenderOgre::mousePressed(const qem::PointerEvent& event)
{
    if (qem::routeDescriptionMouse(qem::playerDescriptionMouse(event)))
        return;
    if (event.leftHeld) {
        Ogre::RenderWindow* window = getRenderWindow();
        pickVisitItem(double(event.x) / double(window->getWidth()),
                      double(event.y) / double(window->getHeight()));
    }
}

void RenderOgre::mouseReleased(const qem::PointerEvent& event)
{
    qem::RuntimeState& state = qem::runtime();
    qem::clearBorderFlags(state.navigation.border);
    const qem::DescriptionPanelState& panel = state.description;
    if (panel.manager && panel.panel && panel.descriptionShown)
        panel.manager->injectMouseUp(event.button == qem::PointerButton::Right ? 1 : 0);
}

void RenderOgre::itemSelected(Ogre::SceneNode* itemNode)
{
    visitItemNodeClicked(mDocument.get(), itemNode);
}

void RenderOgre::linkSelected(std::string link)
{
    visitLinkSelected(link);
}

void RenderOgre::runAction(std::string action)
{
    runActionText(action);
}

void RenderOgre::setCursor(qem::ViewCursor cursor)
{
    if (mCursor == cursor)
        return;
    mCursor = cursor;
    mCursorChanges.push_back(cursor);
    qem::setWindowCursor(getRenderWindow(), cursor);
}

void RenderOgre::switchNavigationMode()
{
    const qem::NavigationSwitch next = qem::nextNavigationMode(qem::runtime().navigation.mode);
    if (next.stopTracking)
        setAvatarTracking(false, nullptr);
    setNavigationMode(next.mode);
    mDebugText = next.text;
}

void RenderOgre::nextSpeedLevel()
{
    const qem::SpeedSwitch next = qem::nextSpeedLevel(qem::runtime().navigation.settings.speedLevel);
    qem::setSpeedLevel(next.level);
    mDebugText = next.text;
}

void RenderOgre::setViewMode(int mode)
{
    ::setViewMode(mode);
}

void RenderOgre::toggleStatistics()
{
    mStatisticsOn = !mStatisticsOn;
    if (mStatisticsOverlay) {
        if (mStatisticsOn) {
            placeStatistics();
            mStatisticsOverlay->show();
        } else {
            mStatisticsOverlay->hide();
        }
    }
}

void RenderOgre::toggleHeadlight()
{
    ::toggleHeadlight();
    mDebugText = qem::headlightText(qem::runtime().view.headlightOn);
}

void RenderOgre::takeScreenshot()
{
    const std::filesystem::path folder = std::filesystem::path(getAppFolder()) / "screenshot";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = (folder / (qem::fileTimeStamp(now()) + ".png")).string();
    std::string reason;
    if (error)
        reason = "the folder \"" + folder.string() + "\" cannot be made: " + error.message() + ".";
    else if (saveScreenshot(path, &reason))
        mDebugText = "Screenshot saved: " + path;
    if (!reason.empty()) {
        // One sentence: the reason, which names the file or folder, goes on from the words before it.
        reason[0] = char(std::tolower(static_cast<unsigned char>(reason[0])));
        mDebugText = "Screenshot not saved: " + reason;
    }
}
