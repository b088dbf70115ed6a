// The editor's File commands from the keyboard, typed through the X server as a person types them, so that
// the keys take their real way through the toolkit: the menu shows each command's key and takes it whether
// the pointer is over the 3-D view, whose plain keys walk, or over a page, whose list has the keys.

#include "CaseNames.h"
#include "EditorTest.h"
#include "Exhibition.h"
#include "ServerInput.h"

#include "Cameras.h"
#include "RenderWx.h"

#include <OgreSceneNode.h>

#include <wx/menu.h>

#include <X11/keysym.h>

#include <memory>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

/// A File command, the key it shows and the key typed with Ctrl.
struct FileKey
{
    int command;
    const char* shown;
    unsigned long key;
};

// In the order typed: the save first, while the document has changes, then those that only ask.
const FileKey kFileKeys[] = {
    {WxQEMCMS::IdSaveExhibition, "Ctrl+S", XK_s},
    {WxQEMCMS::IdNewExhibition, "Ctrl+N", XK_n},
    {WxQEMCMS::IdLoadExhibition, "Ctrl+O", XK_o},
    {WxQEMCMS::IdExit, "Ctrl+Q", XK_q},
};

/// Where the pointer stands while the keys are typed.
struct Place
{
    const char* name;
    bool view; ///< over the 3-D view; else over the Items page's list, clicked first
};

std::ostream& operator<<(std::ostream& out, const Place& c)
{
    return out << c.name;
}

/// Where `window` lies on the screen, as its parent places it: the 3-D view's own window reports the place of
/// the frame's client area instead of its own, which would put the pointer over the page beside it.
wxRect screenRectOf(const wxWindow& window)
{
    return wxRect(window.GetParent()->ClientToScreen(window.GetPosition()), window.GetSize());
}

/// How far the view stands from `from` across the floor (the height may settle as the avatar stands).
float walkedFrom(const Ogre::Vector3& from)
{
    const Ogre::Vector3 now = getAvatarPosition();
    return Ogre::Vector2(now.x - from.x, now.z - from.z).length();
}

class FileKeys : public qem::test::EditorTest, public ::testing::WithParamInterface<Place>
{
};

TEST_P(FileKeys, TakeTheirCommandsAndPlainKeysStillWalk)
{
    const Place& c = GetParam();
    const fs::path document = openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    for (const FileKey& key : kFileKeys) {
        const std::unique_ptr<wxAcceleratorEntry> shown(frame->m_menubar->FindItem(key.command)->GetAccel());
        ASSERT_NE(shown, nullptr) << key.shown;
        EXPECT_EQ(shown->ToRawString(), key.shown);
    }

    qem::test::ServerInput person;
    wxWindow* place = c.view ? static_cast<wxWindow*>(frame->renderView) : frame->m_listItems;
    const wxRect area = screenRectOf(*place);
    person.moveTo(area.x + area.width / 2, area.y + area.height / 2);
    if (!c.view)
        person.click();
    qem::test::pumpEvents(300);
    if (!c.view) {
        ASSERT_EQ(wxWindow::FindFocus(), frame->m_listItems);
    }

    qem::test::drag(*frame->exhibition->getItems().getItems().front(), 0.5f);
    ASSERT_EQ(frame->GetTitle(), "*Sample Exhibition - QEM");
    fs::remove(document);
    const Ogre::Vector3 before = getAvatarPosition();
    dialogs = std::make_unique<ScriptedDialogs>(std::initializer_list<DialogAnswer>{
        DialogAnswer::no().titled("Virtual Exhibition"), DialogAnswer::no().titled("Virtual Exhibition"),
        DialogAnswer::no().titled("Quit")});
    for (const FileKey& key : kFileKeys) {
        person.chord({XK_Control_L, key.key});
        qem::test::pumpEvents(300);
    }
    EXPECT_TRUE(fs::exists(document)) << "Ctrl+S saved nothing";
    EXPECT_EQ(frame->GetTitle(), "Sample Exhibition - QEM");
    EXPECT_EQ(shownDialogs(),
              (std::vector<std::string>{
                  "Virtual Exhibition: Do you really want to create a new virtual exhibition?",
                  "Virtual Exhibition: Do you really want to load a new virtual exhibition?",
                  "Quit: Do you want to close the application?"}));
    EXPECT_LT(walkedFrom(before), 0.01f) << "a key typed with Ctrl walked";

    // A key with Ctrl that no menu shows reaches the frame as well: the expert mode's switch.
    ASSERT_FALSE(frame->expertMode);
    person.chord({XK_Control_L, XK_Shift_L, XK_e});
    EXPECT_TRUE(qem::test::pumpEventsUntil([this] { return frame->expertMode; }));

    if (c.view) {
        // W held with Ctrl is no walking key: the view passes it on, and nothing walks.
        person.press(XK_Control_L);
        person.press(XK_w);
        qem::test::pumpEvents(500);
        person.release(XK_w);
        person.release(XK_Control_L);
        qem::test::pumpEvents(100);
        EXPECT_LT(walkedFrom(before), 0.01f) << "W held with Ctrl walked";

        const Ogre::Vector3 standing = getAvatarPosition();
        person.press(XK_s);
        qem::test::pumpEventsUntil([&] { return walkedFrom(standing) > 0.1f; });
        person.release(XK_s);
        qem::test::pumpEvents(100);
        EXPECT_GT(walkedFrom(standing), 0.1f) << "S held over the view did not walk";
        EXPECT_FALSE(qem::runtime().navigation.keys.backward) << "S let go still walks";
    }
}

const Place kPlaces[] = {{"OverTheView", true}, {"OverAPage", false}};
INSTANTIATE_TEST_SUITE_P(Table, FileKeys, ::testing::ValuesIn(kPlaces), qem::test::CaseName());

} // namespace
