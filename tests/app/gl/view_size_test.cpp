// The editor's and the viewer's 3-D views draw over their whole windows after the first layout, after the
// frame is made smaller and larger and after it is maximised (under a window manager, as on a desktop). The
// editor opens two ways: empty, the exhibition loaded afterwards, and on the sample at once, as a first start
// offers it. The view looks level from high above the sample's rooms: the sky fills its top, and the test
// gives the sky a colour the scene draws nowhere else. A view drawn at a size its window no longer has leaves
// a band along its top or its right in another colour (the window's own black, or the toolkit's grey).

#include "EditorSupport.h"
#include "GuiHarness.h"
#include "TempDir.h"
#include "WindowManager.h"

#include "DORODI.h"
#include "Process.h"
#include "QEMCMS.h"
#include "RenderView.h"
#include "RenderWeb.h"
#include "RenderWx.h"
#include "ScriptedDialogs.h"
#include "WizardDriver.h"

#include "Cameras.h"

#include <OgreRenderWindow.h>
#include <OgreViewport.h>

#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/weakref.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace {

using qem::test::DialogAnswer;
using qem::test::ScriptedDialogs;

const Ogre::ColourValue kSky(0.2f, 0.4f, 0.6f);
/// High above the sample's rooms, which stand 3 m high.
const Ogre::Vector3 kAboveTheRooms(10, 20, 3);

bool isSky(const wxImage& picture, int x, int y)
{
    return std::abs(picture.GetRed(x, y) - 51) <= 2 && std::abs(picture.GetGreen(x, y) - 102) <= 2 &&
           std::abs(picture.GetBlue(x, y) - 153) <= 2;
}

enum class FrontEnd
{
    Editor,
    EditorOnTheSample,
    Viewer
};

const char* nameOf(FrontEnd frontEnd)
{
    switch (frontEnd) {
    case FrontEnd::Editor:
        return "Editor";
    case FrontEnd::EditorOnTheSample:
        return "EditorOnTheSample";
    case FrontEnd::Viewer:
        return "Viewer";
    }
    return "";
}

void PrintTo(FrontEnd frontEnd, std::ostream* out)
{
    *out << nameOf(frontEnd);
}

class ViewSizeTest : public ::testing::TestWithParam<FrontEnd>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(manager.running());
        qem::test::prepareEditorTests();
        const std::filesystem::path sample = qem::test::copyOfSample(temp.path());
        if (GetParam() == FrontEnd::Editor) {
            ScriptedDialogs start{
                DialogAnswer::run([](wxDialog& wizard) { qem::test::WizardDriver(wizard).cancel(); }),
                DialogAnswer::yes(), DialogAnswer::no()};
            auto* editor =
                dynamic_cast<QEMCMS*>(qem::programFrontEnds(noClose).editor(qem::applicationDir(), false));
            ASSERT_NE(editor, nullptr);
            frame = editor;
            editor->loadExhibition(sample.string());
            view = editor->renderView;
        } else if (GetParam() == FrontEnd::EditorOnTheSample) {
            // As a first start opens it when the author takes the sample: the program's own, loaded while the
            // frame is made; nothing is written to it.
            auto* editor = dynamic_cast<QEMCMS*>(qem::programFrontEnds(noClose).editor(
                qem::test::applicationFolderOfItsOwn(temp.path()), true));
            ASSERT_NE(editor, nullptr);
            ASSERT_NE(editor->exhibition, nullptr);
            frame = editor;
            view = editor->renderView;
        } else {
            viewerMode = true;
            auto* viewer = dynamic_cast<DORODI*>(
                qem::programFrontEnds(noClose).viewer(qem::applicationDir(), sample.string()));
            ASSERT_NE(viewer, nullptr);
            frame = viewer;
            view = viewer->renderView;
        }
        Ogre::RenderWindow* window = view->getRenderWindow();
        for (unsigned short i = 0; i < window->getNumViewports(); ++i)
            window->getViewport(i)->setBackgroundColour(kSky);
    }

    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        qem::test::pumpEvents(100);
        viewerMode = false;
    }

    /// The view as the screen shows it, after some frames at its present size: its top rows are sky from the
    /// left edge to the right one.
    void expectDrawnWhole(const std::string& name)
    {
        qem::test::pumpEvents(600);
        // The view fills the pane it stands alone in; a view left at the toolkit's first size would pass the
        // sky check on its few pixels.
        const wxSize pane = view->GetParent()->GetClientSize();
        EXPECT_EQ(view->GetSize().x, pane.x) << name;
        EXPECT_EQ(view->GetSize().y, pane.y) << name;
        jumpToPose(kAboveTheRooms, Ogre::Quaternion::IDENTITY);
        view->renderFrame();
        qem::test::pumpEvents(200);
        const std::filesystem::path shot = qem::test::screenshot(name, view);
        wxImage picture;
        ASSERT_TRUE(picture.LoadFile(shot.string(), wxBITMAP_TYPE_PNG)) << shot;
        ASSERT_EQ(picture.GetSize(), view->GetScreenRect().GetSize()) << name;
        int notSky = 0;
        for (int y = 0; y < picture.GetHeight() / 20; ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
                notSky += !isSky(picture, x, y);
        EXPECT_EQ(notSky, 0) << name << ": pixels of the view's top rows that are not the sky, " << shot;
    }

    qem::test::WindowManager manager;
    qem::test::TempDir temp;
    qem::test::NoClose noClose;
    wxWeakRef<wxFrame> frame;
    qem::RenderView* view = nullptr;
};

TEST_P(ViewSizeTest, TheViewDrawsOverItsWholeWindowAtEverySize)
{
    expectDrawnWhole("first layout");
    frame->SetSize(800, 600);
    expectDrawnWhole("smaller");
    frame->SetSize(1200, 900);
    expectDrawnWhole("larger");
    frame->Maximize();
    qem::test::pumpEvents(300);
    EXPECT_TRUE(frame->IsMaximized());
    expectDrawnWhole("maximised");
}

// The window manager gives the frame's borders their own size, which the frame's size takes in while its
// client area stays: that is no change of the author's, and closing the frame writes no size, where a size
// written then would grow the frame at every start. (A size the author gives is written: the editor's and
// the viewer's close tests.)
TEST_P(ViewSizeTest, AFrameNotResizedWritesNoSize)
{
    qem::test::pumpEvents(600);
    {
        ScriptedDialogs quit{DialogAnswer::yes().titled("Quit")};
        EXPECT_TRUE(frame->Close());
    }
    qem::test::pumpEvents(100);
    const std::string ini = qem::test::readFile(std::filesystem::path(qem::userDataDir()) / "qem.ini");
    EXPECT_EQ(ini.find("width="), std::string::npos) << ini;
    EXPECT_EQ(ini.find("height="), std::string::npos) << ini;
}

INSTANTIATE_TEST_SUITE_P(FrontEnds, ViewSizeTest,
                         ::testing::Values(FrontEnd::Editor, FrontEnd::EditorOnTheSample, FrontEnd::Viewer),
                         [](const ::testing::TestParamInfo<FrontEnd>& info) { return nameOf(info.param); });

} // namespace
