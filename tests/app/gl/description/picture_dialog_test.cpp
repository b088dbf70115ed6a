// The description editor's picture dialog lists the pictures it can insert, whatever the case of their
// extensions, as the toolkit's own file chooser shows them.

#include "DescriptionEditorTest.h"

namespace {

using qem::test::DialogAnswer;

class PictureDialog : public qem::test::DescriptionEditorTest
{
};

TEST_F(PictureDialog, ListsPicturesWhateverTheCaseOfTheirExtensions)
{
    open(stopA);
    std::vector<std::string> listed;
    dialogs.answer(DialogAnswer::listing({"a.png", "a.PNG", "a.JPG", "a.jpeg", "a.txt"}, listed));
    click(dHTMLEditor::ID_IMAGE);
    EXPECT_EQ(listed, (std::vector<std::string>{"a.png", "a.PNG", "a.JPG", "a.jpeg"}));
}

} // namespace
