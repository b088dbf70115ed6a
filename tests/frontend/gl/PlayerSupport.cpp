/*
 * Builds what the display tests share: a throwaway application folder, a fixture that starts the
 * GUI with the renderer's configuration accepted in advance, and options for a player run that
 * ends itself. It also reads the window's picture back and checks it, looks for a link on the
 * description panel, and keeps local time at UTC for a scope.
 */
#include "PlayerSupport.h"

#include "GuiHarness.h"

#include "Configuration.h"
#include "DescriptionPanel.h"
#include "Navi.h"
#include "NaviManager.h"
#include "PlayerInput.h"
#include "Process.h"
#include "RendererConfig.h"
#include "RuntimeState.h"

#include <OgreRenderWindow.h>
#include <OgreRoot.h>

#include <cstdlib>
#include <ctime>

namespace qem::test {

namespace fs = std::filesystem;

// The lists, media and templates are only read, so they are linked; the sample is copied so the
// run can write beside it. std::filesystem throws if a link or copy fails.
PlayerFolder::PlayerFolder()
{
    const fs::path bin = qem::applicationDir();
    for (const char* name : {"plugins.cfg", "resources.cfg", "media", "empty.html", "empty.xml"})
        fs::create_symlink(bin / name, mDir / name);
    fs::copy(bin / "Samples" / "Sample Exhibition", mDir / "Sample Exhibition", fs::copy_options::recursive);
}

fs::path PlayerFolder::sample() const
{
    return mDir / "Sample Exhibition" / "Sample Exhibition.qem";
}

// A renderer already made in this process skips the test rather than make a second; the renderer's
// configuration is accepted before the program's opens.
void RendererRunTest::SetUp()
{
    startGuiTests();
    if (Ogre::Root::getSingletonPtr())
        GTEST_SKIP() << "a renderer ran in this process already: run each test alone (CTest does)";
    acceptRendererConfiguration(kWindowWidth, kWindowHeight);
    qem::openConfiguration();
    viewerMode = true;
}

void acceptRendererConfiguration(unsigned width, unsigned height)
{
    qem::setRendererConfigProvider(std::make_unique<qem::AutoAcceptConfig>(
        "OpenGL Rendering Subsystem",
        Ogre::NameValuePairList{{"Full Screen", "No"},
                                {"VSync", "No"},
                                {"Video Mode", std::to_string(width) + " x " + std::to_string(height)}}));
}

void RendererRunTest::TearDown()
{
    viewerMode = false;
}

// Frames of 1/64 s, and the close question always answered yes, so that Esc ends the run.
qem::PlayerOptions shortRunOptions()
{
    auto input = std::make_shared<qem::ScriptedInput>();
    input->hold(qem::Key::Escape, 3, 4);
    qem::PlayerOptions options;
    options.input = input;
    options.frameSeconds = 1.0 / 64.0;
    options.askYesNo = [](const wxString&, const wxString&) { return true; };
    return options;
}

std::string RendererRunTest::userFolder() const
{
    return qem::userDataDir();
}

// update(false) renders without swapping, so the bytes read back are the frame just drawn; the
// swap then shows it.
Ogre::Image grabWindow(Ogre::RenderWindow* window)
{
    window->update(false);
    Ogre::Image image(Ogre::PF_BYTE_RGB, window->getWidth(), window->getHeight());
    window->copyContentsToMemory(Ogre::Box(0, 0, window->getWidth(), window->getHeight()),
                                 image.getPixelBox());
    window->swapBuffers();
    return image;
}

// Each byte is checked against the byte at the same place in the first pixel: with 3-byte RGB
// pixels, byte 7 against byte 1, the green. An empty or one-pixel image counts as flat.
bool isFlat(const Ogre::Image& image)
{
    const Ogre::uchar* data = image.getData();
    const std::size_t bytes = image.getSize();
    const std::size_t pixel = Ogre::PixelUtil::getNumElemBytes(image.getFormat());
    for (std::size_t i = pixel; i < bytes; ++i)
        if (data[i] != data[i % pixel])
            return false;
    return true;
}

std::optional<std::pair<int, int>> linkOnPanel(const std::function<bool(const std::string&)>& wanted)
{
    const qem::DescriptionPanelState& description = qem::runtime().description;
    if (!description.panel || !description.manager || !description.descriptionShown)
        return std::nullopt;
    const NaviOverlay panel = description.panel->getOverlay();
    for (int y = panel.y; y < panel.y + panel.height; y += 2)
        for (int x = panel.x; x < panel.x + panel.width; x += 2) {
            const std::string link = description.manager->linkAt(x, y);
            if (!link.empty() && (!wanted || wanted(link)))
                return std::make_pair(x, y);
        }
    return std::nullopt;
}

// tzset makes the C library read TZ again; the old value, or its absence, is kept for the
// destructor to restore.
UtcZone::UtcZone()
{
    if (const char* zone = std::getenv("TZ"))
        mOld = zone;
    setenv("TZ", "UTC", 1);
    tzset();
}

UtcZone::~UtcZone()
{
    if (mOld)
        setenv("TZ", mOld->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

} // namespace qem::test
