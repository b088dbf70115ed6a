// Overwriting an exhibition from the editor's New command: what the author agrees to happens when the new
// exhibition is made, and only once it stands. Cancelled, the old exhibition is whole; created, the folder
// holds the new exhibition alone; a create that fails puts the old one back; the exhibition open in the
// editor is never overwritten and stays on screen with every file.

#include "EditorTest.h"

#include "AtomicFile.h"
#include "Exhibition.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

using qem::test::DialogAnswer;
using qem::test::treeOf;
using qem::test::WizardDriver;

class OverwriteTest : public qem::test::EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        chosen = temp / "exhibitions";
        environment = qem::test::fixturesDir() / "player" / "one-camera.dae";
    }

    /// An exhibition "Expo" in the chosen folder (a copy of the sample, with a photo the author keeps in a
    /// stop's folder), not open.
    void writeOldExhibition()
    {
        fs::create_directories(chosen);
        const fs::path copy = qem::test::copyOfSample(chosen);
        fs::rename(copy.parent_path(), chosen / "Expo");
        qem::test::writeFile(chosen / "Expo" / "Stops" / "Hall" / "photo.jpg", "the author's photo");
    }

    /// writeOldExhibition, and the editor started with none open.
    void makeOldExhibition()
    {
        writeOldExhibition();
        ASSERT_NE(startEmpty(), nullptr);
        dialogs.reset();
    }

    /// File > New with the wizard driven by `drive`, and the answers to the dialogs that follow.
    void newExhibition(std::function<void(WizardDriver&)> drive, std::initializer_list<DialogAnswer> after)
    {
        dialogs = std::make_unique<qem::test::ScriptedDialogs>();
        if (frame->exhibition)
            dialogs->answer(DialogAnswer::yes().titled("Virtual Exhibition"));
        dialogs->answer(DialogAnswer::run([drive](wxDialog& wizard) {
            WizardDriver driver(wizard);
            drive(driver);
        }));
        for (const DialogAnswer& answer : after)
            dialogs->answer(DialogAnswer(answer));
        qem::test::menuCommand(frame, WxQEMCMS::IdNewExhibition);
        qem::test::pumpEvents(100);
    }

    /// The disk is full for the copies of COLLADA documents alone: the new exhibition's own files fit.
    static void fullDiskForModels()
    {
        qem::setFileWriter([](int descriptor, std::string_view bytes) {
            const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
            if (file.extension() == ".dae") {
                errno = ENOSPC;
                return false;
            }
            return ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        });
    }

    fs::path chosen;
    fs::path environment;
};

// Yes to the overwrite question, then Cancel: the old exhibition is whole, byte for byte.
TEST_F(OverwriteTest, YesThenCancelLeavesTheOldExhibitionWhole)
{
    makeOldExhibition();
    const auto before = treeOf(chosen);
    newExhibition(
        [this](WizardDriver& driver) {
            driver.toEnvironmentPage(chosen, "Expo");
            ASSERT_EQ(driver.page(), driver.wizard.pageSelectEnvironment);
            driver.cancel();
        },
        {DialogAnswer::yes().titled("Not allowed"), DialogAnswer::yes().titled("Question"),
         DialogAnswer::no().titled("Quit")});
    EXPECT_EQ(frame->exhibition, nullptr);
    EXPECT_EQ(treeOf(chosen), before);
}

// Yes, then Finish: the folder holds the new exhibition alone, nothing of the old one is left beside it.
TEST_F(OverwriteTest, YesThenCreateLeavesTheNewExhibitionAlone)
{
    makeOldExhibition();
    newExhibition([this](WizardDriver& driver) { driver.create(chosen, "Expo", environment); },
                  {DialogAnswer::yes().titled("Not allowed")});
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(fs::path(frame->exhibition->getFilePath()), chosen / "Expo" / "Expo.qem");
    EXPECT_EQ(frame->exhibition->getStops().getNames(), std::vector<std::string>{qem::test::kEntryStop});
    EXPECT_EQ(frame->GetTitle(), "Expo - QEM");
    const auto after = treeOf(chosen);
    EXPECT_EQ(after.count("Expo/Sample Exhibition.qem"), 0u);
    EXPECT_EQ(after.count("Expo/Stops/Hall/"), 0u);
    EXPECT_EQ(after.count("Expo/Stops/Hall/photo.jpg"), 0u);
    for (const auto& entry : fs::directory_iterator(chosen))
        EXPECT_EQ(entry.path().filename(), "Expo") << "nothing beside the new exhibition";
}

// Yes, then Finish with an environment that does not load: the create fails, says why, and the old
// exhibition comes back whole.
TEST_F(OverwriteTest, ACreateThatFailsPutsTheOldExhibitionBack)
{
    makeOldExhibition();
    const auto before = treeOf(chosen);
    const fs::path broken = temp / "broken.dae";
    qem::test::writeFile(broken, "no COLLADA document at all");
    newExhibition([&](WizardDriver& driver) { driver.create(chosen, "Expo", broken); },
                  {DialogAnswer::yes().titled("Not allowed"), DialogAnswer::ok()});
    EXPECT_EQ(frame->exhibition, nullptr);
    EXPECT_EQ(treeOf(chosen), before);
}

// With another exhibition open, a create that fails, whether its environment cannot be copied (the disk is
// full) or does not load, leaves that exhibition open with every file as it was; the folder the new one was
// to take is put back before the one box says why, in words that fit a creation.
TEST_F(OverwriteTest, ACreateThatFailsLeavesTheExhibitionOpenBeforeOpen)
{
    writeOldExhibition();
    const fs::path open = openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    dialogs.reset();
    const auto openBefore = treeOf(open.parent_path());
    const auto chosenBefore = treeOf(chosen);
    const fs::path broken = temp / "broken.dae";
    qem::test::writeFile(broken, "no COLLADA document at all");
    struct Case
    {
        fs::path environment;
        std::string says;
    };
    const Case cases[] = {
        {environment, "There is no room left on the disk to copy \"" + environment.string() + "\"."},
        {broken,
         "Error in loading the 3D model.\nThe file \"" + broken.string() + "\" is not a COLLADA document."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        if (&c == &cases[0])
            fullDiskForModels();
        else
            qem::setFileWriter({});
        std::map<std::string, std::string> whileTold;
        newExhibition([&](WizardDriver& driver) { driver.create(chosen, "Expo", c.environment); },
                      {DialogAnswer::yes().titled("Not allowed"),
                       DialogAnswer::ok().titled("Error").then([&] { whileTold = treeOf(chosen); })});
        ASSERT_EQ(dialogs->shown().size(), 4u);
        EXPECT_EQ(dialogs->shown()[3].text, c.says + "\nThe exhibition \"Expo\" has not been created.");
        EXPECT_EQ(whileTold, chosenBefore) << "the folder is put back before the box";
        ASSERT_NE(frame->exhibition, nullptr);
        EXPECT_EQ(fs::path(frame->exhibition->getFilePath()), open);
        EXPECT_EQ(frame->GetTitle(), "Sample Exhibition - QEM");
        EXPECT_EQ(treeOf(open.parent_path()), openBefore);
        EXPECT_EQ(treeOf(chosen), chosenBefore);
    }
    qem::setFileWriter({});
    takeScreenshot("the exhibition open before, after a create that failed", frame);
}

// The exhibition open in the editor cannot be overwritten: the wizard says so, and the exhibition stays open
// with every file and an unchanged title.
TEST_F(OverwriteTest, TheOpenExhibitionIsRefusedAndStaysWhole)
{
    const fs::path document = openCopyOfSample();
    ASSERT_NE(frame->exhibition, nullptr);
    const fs::path folder = document.parent_path();
    const auto before = treeOf(folder);
    newExhibition(
        [&](WizardDriver& driver) {
            driver.toNamePage(folder.parent_path());
            driver.typeName(folder.filename().string());
            driver.next();
            EXPECT_EQ(driver.page(), driver.wizard.pageDefineName);
            driver.cancel();
        },
        {DialogAnswer::ok().titled("Not allowed"), DialogAnswer::yes().titled("Question"),
         DialogAnswer::no().titled("Quit")});
    ASSERT_EQ(dialogs->shown().size(), 5u);
    EXPECT_EQ(
        dialogs->shown()[2].text,
        "The virtual exhibition 'Sample' cannot be overwritten: the exhibition open in the editor is in "
        "its folder, or holds it. Specify a different virtual exhibition name.");
    ASSERT_NE(frame->exhibition, nullptr);
    EXPECT_EQ(fs::path(frame->exhibition->getFilePath()), document);
    EXPECT_EQ(frame->GetTitle(), "Sample Exhibition - QEM");
    EXPECT_EQ(treeOf(folder), before);
}

} // namespace
