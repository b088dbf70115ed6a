// The blank description templates laid next to the binary: the page and its twin in the toolkit's rich-text
// format, from which the description editor starts a stop's page.

#include "GuiApplication.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtexthtml.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

#include <filesystem>

namespace {

std::filesystem::path besideTheBinary(const char* name)
{
    return std::filesystem::canonical("/proc/self/exe").parent_path() / name;
}

TEST(DescriptionTemplate, TheRichTextTwinLoadsAsOneEmptyParagraphThatCanBeTypedIn)
{
    qem::test::startGuiApplication();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "template");
    auto* editor = new wxRichTextCtrl(frame, wxID_ANY);
    editor->WriteText("left over");

    wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler); // the description editor's handler, as it adds it
    const std::filesystem::path twin = besideTheBinary("empty.xml");
    ASSERT_TRUE(std::filesystem::exists(twin));
    EXPECT_TRUE(editor->LoadFile(twin.string(), wxRICHTEXT_TYPE_XML));
    EXPECT_EQ(editor->GetValue(), "");
    EXPECT_EQ(editor->GetBuffer().GetParagraphCount(), 1u);

    editor->SetInsertionPoint(0);
    editor->WriteText("Hall");
    EXPECT_EQ(editor->GetValue(), "Hall");
    wxRichTextHTMLHandler html;
    wxStringOutputStream page;
    EXPECT_TRUE(html.SaveFile(&editor->GetBuffer(), page));
    EXPECT_NE(page.GetString().Find("Hall"), wxNOT_FOUND);

    frame->Destroy();
    wxRichTextBuffer::CleanUpHandlers();
}

TEST(DescriptionTemplate, ThePageIsAnEmptyHtmlPage)
{
    const std::string page = qem::test::readFile(besideTheBinary("empty.html"));
    EXPECT_NE(page.find("<body>"), std::string::npos);
    EXPECT_NE(page.find("</html>"), std::string::npos);
    EXPECT_NE(page.find("utf-8"), std::string::npos);
}

} // namespace
