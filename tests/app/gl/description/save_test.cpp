// Saving a description: the editor document and the page written, the page's first paragraph framed, the
// stop's link behaviours rebuilt from the page's command links, and the page with its picture shown in the
// 3-D view's description panel.

#include "DescriptionEditorTest.h"

#include "AtomicFile.h"
#include "Behavior.h"
#include "Condition.h"
#include "DescriptionPage.h"

#include <wx/image.h>

#include <cerrno>
#include <sstream>
#include <vector>

namespace {

using qem::test::DialogAnswer;
using qem::test::Rgb;

/// Each behaviour of the stop as "condition -> action" in the behaviours' text form.
std::vector<std::string> behaviours(const Stop& stop)
{
    std::vector<std::string> lines;
    const BehaviorList& list = stop.getBehaviors();
    for (std::size_t i = 0; i < list.size(); ++i)
        lines.push_back(list.at(i).condition->encode() + " -> " + list.at(i).action->encode());
    return lines;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

bool magenta(const Rgb& c)
{
    return c.r > 230 && c.g < 30 && c.b > 230;
}

class DescriptionSave : public qem::test::DescriptionEditorTest
{
protected:
    /// A page with an indented first paragraph, two command links of one text, an address link and a
    /// magenta picture chosen with the Image tool.
    void writePage()
    {
        write("Introduction\nsee l'opera here and l'opera there\nthe web\n");
        text().SetInsertionPoint(0);
        click(dHTMLEditor::ID_INDENT_MORE);
        select("l'opera", 0);
        click(dHTMLEditor::ID_ACTION);
        select("l'opera", 1);
        click(dHTMLEditor::ID_ACTION);

        wxImage picture(60, 40);
        picture.SetRGB(wxRect(0, 0, 60, 40), 255, 0, 255);
        const std::filesystem::path file = dir.path() / "picture.png";
        ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(file.string()), wxBITMAP_TYPE_PNG));
        dialogs.answer(DialogAnswer::text("example.org").titled("Insert URL"));
        dialogs.answer(DialogAnswer::file(file).titled("Choose the Image"));
        select("web");
        click(dHTMLEditor::ID_LINK);
        text().SetInsertionPointEnd();
        click(dHTMLEditor::ID_IMAGE);
    }
};

TEST_F(DescriptionSave, WritesBothFilesAndPutsTheLinkBehavioursFirst)
{
    open(stopA);
    writePage();
    click(dHTMLEditor::ID_SAVE);

    const std::string page = pageText();
    const std::vector<std::string> rows = lines(page);
    ASSERT_GE(rows.size(), 3U);
    EXPECT_EQ(rows[0], "<html><head></head><body>");
    EXPECT_NE(rows[1].find("<table border=1 cellpadding=5 cellspacing=0 width=\"100%\">"), std::string::npos)
        << rows[1];
    EXPECT_NE(rows[1].find("Introduction"), std::string::npos);
    EXPECT_NE(page.find("href=\"javascript:Client.linkSelected('open','http://example.org')\""),
              std::string::npos);
    EXPECT_NE(page.find("<img src=\"data:image/png;base64,"), std::string::npos);
    EXPECT_EQ(qem::commandLinkNames(page), (std::vector<std::string>{"l'opera", "l'opera"}));

    // The editor document reads back as the text just saved.
    wxRichTextCtrl copy(editor, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 200));
    ASSERT_TRUE(copy.LoadFile(wxString::FromUTF8(editor->editorDocumentPath()), wxRICHTEXT_TYPE_XML));
    EXPECT_EQ(copy.GetValue(), text().GetValue());

    EXPECT_EQ(behaviours(*stopA), (std::vector<std::string>{"7#l'opera -> 0", "7#l'opera -> 0",
                                                            "1#5.0 -> 3#Vase", "2#Vase -> 4#Vase"}));
    update();
    EXPECT_FALSE(enabled(dHTMLEditor::ID_SAVE)) << "nothing is left to save";
    EXPECT_TRUE(text().CanUndo()) << "the undo history stays";

    // Every command link gone, saving again leaves only the other behaviours.
    text().SelectAll();
    text().DeleteSelection();
    text().WriteText("nothing to follow");
    click(dHTMLEditor::ID_SAVE);
    EXPECT_EQ(behaviours(*stopA), (std::vector<std::string>{"1#5.0 -> 3#Vase", "2#Vase -> 4#Vase"}));
}

TEST_F(DescriptionSave, TheDescriptionPanelShowsTheSavedPageWithItsPicture)
{
    showDescriptionDisplay(false);
    open(stopA);
    writePage();
    frames(50);
    EXPECT_FALSE(find(grab("before"), magenta));

    click(dHTMLEditor::ID_SAVE);
    frames(qem::kDescriptionFadeMs + 200);
    const Ogre::Image shown = grab("saved");
    const auto picture = find(shown, magenta);
    ASSERT_TRUE(picture) << "the picture held in the page shows";
    // The panel of 360 x 260 pixels stands in the middle of the window.
    EXPECT_GT(picture->first, int(kWidth) / 2 - 180);
    EXPECT_LT(picture->first, int(kWidth) / 2 + 180);
    EXPECT_TRUE(find(shown, [](const Rgb& c) { return c.b > 200 && c.r < 60 && c.g < 60; }))
        << "the blue links show";
}

// A page that cannot be written is reported and leaves the old page and the stop's behaviours as they were.
TEST_F(DescriptionSave, APageThatCannotBeWrittenKeepsTheOldPageAndBehaviours)
{
    const std::string before = pageText();
    const std::vector<std::string> kept = behaviours(*stopA);
    open(stopA);
    writePage();

    qem::setFileWriter([](int, std::string_view) {
        errno = ENOSPC;
        return false;
    });
    dialogs.answer(DialogAnswer::ok().titled("Description editor"));
    click(dHTMLEditor::ID_SAVE);
    qem::setFileWriter({});

    ASSERT_EQ(dialogs.shown().size(), 3U) << "the address, the picture and the error";
    EXPECT_NE(dialogs.shown()[2].text.find("The stop's links are kept as they were."), std::string::npos);
    EXPECT_EQ(pageText(), before);
    EXPECT_EQ(behaviours(*stopA), kept);

    // Closing after a failed save that was asked for keeps the edits open; No then discards them.
    dialogs.answer(DialogAnswer::yes());
    qem::setFileWriter([](int, std::string_view) {
        errno = EIO;
        return false;
    });
    dialogs.answer(DialogAnswer::ok());
    EXPECT_FALSE(closeEditor());
    qem::setFileWriter({});
    dialogs.answer(DialogAnswer::no());
    EXPECT_TRUE(closeEditor());
    EXPECT_EQ(pageText(), before);
}

// A document naming a page outside the exhibition folder never makes the editor read or write there.
TEST_F(DescriptionSave, APageOutsideTheExhibitionIsNeitherReadNorWritten)
{
    const std::filesystem::path outside = dir.path() / "outside.html";
    ASSERT_TRUE(qem::test::writeFile(outside, "<html>mine</html>\n"));
    stopA->getDescription().url = "../outside.html";
    open(stopA);
    EXPECT_EQ(editor->pagePath(), "");
    EXPECT_EQ(text().GetValue(), "");
    text().WriteText("edited");
    dialogs.answer(DialogAnswer::ok());
    click(dHTMLEditor::ID_SAVE);
    ASSERT_EQ(dialogs.shown().size(), 1U);
    EXPECT_NE(dialogs.shown()[0].text.find("does not lie inside the exhibition folder"), std::string::npos);
    EXPECT_EQ(read(outside), "<html>mine</html>\n");
    EXPECT_EQ(behaviours(*stopA).size(), 3U);
}

} // namespace
