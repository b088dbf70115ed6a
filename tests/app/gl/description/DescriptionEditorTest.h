#pragma once

// The description editor's display tests: the GUI harness and the started runtime (the description panel
// draws in the renderer's window), with the fixture exhibition (tests/fixtures/describe) copied into a
// temporary folder and loaded. The editor is driven as the toolkit drives it: tools clicked on the tool bar,
// the text control edited through its own calls, tool states through its user-interface update.

#include "FrameHTML.h"
#include "GuiHarness.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TestPanel.h"

#include "DescriptionPanel.h"
#include "Exhibition.h"
#include "RuntimeState.h"
#include "SceneServices.h"
#include "VisitEngine.h"

#include <OgreImage.h>
#include <OgreRenderWindow.h>

#include <wx/richtext/richtextctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace qem::test {

/// A colour of the renderer's window, in bytes.
struct Rgb
{
    int r, g, b;
};

class DescriptionEditorTest : public ::testing::Test
{
    /// The toolkit runs before the fixture's dialog hook is made.
    struct Started
    {
        Started() { startGuiTests(); }
    } mStarted;

protected:
    static constexpr unsigned kWidth = 640;
    static constexpr unsigned kHeight = 480;

    void SetUp() override
    {
        panel = &startedRuntime(kWidth, kHeight);
        namespace fs = std::filesystem;
        folder = dir.path() / "Expo";
        fs::copy(fixturesDir() / "describe" / "Expo", folder, fs::copy_options::recursive);
        for (const char* name : {"empty.xml", "empty.html"})
            fs::copy_file(fs::u8path(qem::applicationDir()) / name, folder / "Stops" / name);
        exhibition = Exhibition::load(panel->getSceneManager(), panel->getRoot(), panel->getRenderWindow(),
                                      (folder / "Expo.qem").string(), nullptr);
        ASSERT_TRUE(exhibition) << "the fixture exhibition loads";
        stopA = exhibition->findStop("A");
        ASSERT_NE(stopA, nullptr);
    }

    void TearDown() override
    {
        if (editor)
            editor->Destroy();
        pumpEvents(20);
        hideDescriptionDisplay(false);
        showDescription("", "", nullptr);
        runtime().description.linkListener = nullptr;
        runtime().visit.visitListener = nullptr;
        exhibition.reset();
        resetScene();
    }

    /// Opens the editor on a stop as the Stops page does.
    FrameHTML& open(Stop* stop, wxWindow* parent = nullptr)
    {
        editor = new FrameHTML(parent, *exhibition, stop);
        pumpEvents(50);
        return *editor;
    }

    wxRichTextCtrl& text() { return *editor->m_richText; }

    /// A click on a tool, as the tool bar sends it.
    void click(int id)
    {
        wxCommandEvent event(wxEVT_TOOL, id);
        event.SetEventObject(editor->m_toolBar);
        editor->m_toolBar->ProcessWindowEvent(event);
    }

    /// The tool states after the text's user-interface update.
    void update() { text().UpdateWindowUI(); }
    bool enabled(int id) { return editor->m_toolBar->GetToolEnabled(id); }
    bool pressed(int id) { return editor->m_toolBar->GetToolState(id); }

    /// Replaces the text by `content` and selects the first occurrence of `selected` in it.
    void write(const std::string& content, const std::string& selected = {})
    {
        text().Clear();
        text().WriteText(wxString::FromUTF8(content));
        if (!selected.empty())
            select(selected);
    }
    void select(const std::string& part, std::size_t occurrence = 0)
    {
        const wxString all = text().GetValue();
        const wxString wanted = wxString::FromUTF8(part);
        std::size_t at = all.find(wanted);
        while (occurrence-- > 0)
            at = all.find(wanted, at + 1);
        ASSERT_NE(at, wxString::npos) << part;
        text().SetSelection(static_cast<long>(at), static_cast<long>(at + wanted.length()));
    }

    /// The link address of the text at a position (empty: no link).
    std::string linkAt(long position)
    {
        wxRichTextAttr attributes;
        text().GetStyle(position, attributes);
        return attributes.HasURL() ? attributes.GetURL().utf8_string() : std::string();
    }

    /// Closes the editor as its close box does; true when it is gone afterwards.
    bool closeEditor()
    {
        wxWeakRef<FrameHTML> alive(editor);
        editor->Close();
        pumpEvents(50);
        if (alive)
            return false;
        editor = nullptr;
        return true;
    }

    std::string pageText() const { return read(folder / "Stops" / "A" / "description.html"); }
    static std::string read(const std::filesystem::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// Frames of the front end's loop for `milliseconds` of real time (the panel's fades run on it).
    void frames(int milliseconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        do {
            updateVisit(20);
            updateDescriptionDisplay();
            panel->getRoot()->renderOneFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < end);
    }

    /// The window's picture, kept as a test artefact under `name`.
    Ogre::Image grab(const std::string& name)
    {
        Ogre::Image image = grabWindow(*panel->getRenderWindow());
        std::filesystem::create_directories(artefactsDir());
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        image.save((artefactsDir() /
                    (std::string(test->test_suite_name()) + "." + test->name() + "." + name + ".png"))
                       .string());
        return image;
    }

    /// The centre of the pixels of the picture that `matches`, or nothing when none does.
    static std::optional<std::pair<int, int>> find(const Ogre::Image& image,
                                                   const std::function<bool(const Rgb&)>& matches)
    {
        long sumX = 0, sumY = 0, count = 0;
        for (int y = 0; y < int(image.getHeight()); ++y)
            for (int x = 0; x < int(image.getWidth()); ++x) {
                const Ogre::ColourValue c = image.getColourAt(size_t(x), size_t(y), 0);
                if (matches({int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)})) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        if (count == 0)
            return std::nullopt;
        return std::pair{int(sumX / count), int(sumY / count)};
    }

    TestPanel* panel = nullptr;
    TempDir dir;
    std::filesystem::path folder;
    std::unique_ptr<Exhibition> exhibition;
    Stop* stopA = nullptr;
    FrameHTML* editor = nullptr;
    /// Answers the dialogs of the test; one that it does not answer fails the test, never waits.
    ScriptedDialogs dialogs;
};

} // namespace qem::test
