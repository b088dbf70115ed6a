// The guidance text: the hints of conditions, how they join and break into lines, and the panel that shows
// them, sized to the text and kept clear of a description panel at the bottom.

#include "VisitScene.h"

#include "VisitEngine.h"

#include "RuntimeState.h"

#include <Overlay/OgreOverlayElement.h>

#include <wx/intl.h>

#include <clocale>

namespace {

using qem::runtime;

class GuidanceText : public qem::test::VisitSceneTest
{
protected:
    void SetUp() override
    {
        VisitSceneTest::SetUp();
        loadFixture();
    }

    /// In Gallery of the tour "Main", its transitions and exit condition replaced.
    void inGallery(const std::vector<std::string>& transitions, const char* exit)
    {
        StopInstance& gallery = tourStop("Main", "Gallery");
        StopInstance& door = tourStop("Main", "Door");
        while (!gallery.getTransitions().empty())
            gallery.removeTransition(&gallery.getTransitions().at(0));
        for (const std::string& condition : transitions)
            gallery.addTransition(Condition::fromString(condition), Action::fromString("5#Door"), &door);
        gallery.setExit(exit ? Condition::fromString(exit) : nullptr);
        startPreview(exhibition.get(), exhibition->findTour("Main"), &gallery);
    }
};

TEST_F(GuidanceText, HintsOfEachCondition)
{
    const std::pair<const char*, const char*> cases[] = {
        {"0", ""},
        {"1#2.5", "wait 2.5 seconds"},
        {"2#Vase", "click on \"Vase\""},
        {"3#Vase#1.0", "go near to \"Vase\""},
        {"4#Vase#1.0", "walk away from \"Vase\""},
        {"5#Hall#1.0", "go near to \"Hall\""},
        {"6#Hall#1.0", "walk away from \"Hall\""},
        {"7#more", "click on \"more\""},
    };
    for (const auto& [condition, hint] : cases) {
        SCOPED_TRACE(condition);
        const std::unique_ptr<Condition> parsed = Condition::fromString(condition);
        EXPECT_EQ(qem::conditionHint(parsed.get(), false), hint);
        std::string capitalised = hint;
        if (!capitalised.empty())
            capitalised[0] = char(std::toupper(capitalised[0]));
        EXPECT_EQ(qem::conditionHint(parsed.get(), true), capitalised);
    }
    EXPECT_EQ(qem::conditionHint(nullptr, true), "");
}

// An Italian interface writes the seconds with its decimal comma, though the program keeps the C library's
// numbers in the C locale for its files.
TEST_F(GuidanceText, SecondsTakeTheInterfacesDecimalSeparator)
{
    const std::unique_ptr<Condition> wait = Condition::fromString("1#2.5");
    EXPECT_EQ(qem::conditionHint(wait.get(), false), "wait 2.5 seconds");
    {
        wxLocale italian;
        if (!italian.Init(wxLANGUAGE_ITALIAN, wxLOCALE_DONT_LOAD_DEFAULT))
            GTEST_SKIP() << "no Italian locale on this system";
        std::setlocale(LC_NUMERIC, "C");
        EXPECT_EQ(qem::conditionHint(wait.get(), false), "wait 2,5 seconds");
        EXPECT_EQ(qem::shownNumber(15), "15,0");
    }
    EXPECT_EQ(qem::conditionHint(wait.get(), false), "wait 2.5 seconds");
}

TEST_F(GuidanceText, TransitionHintsJoinIntoLinesOfAtMostSixtyCharacters)
{
    // Three hints fit on one line of 54 characters.
    inGallery({"1#5.0", "2#Vase", "5#Hall#1.0"}, nullptr);
    EXPECT_EQ(guidance(),
              "You are at: Gallery\n"
              "Wait 5.0 seconds, click on \"Vase\" or go near to \"Hall\" to advance in the tour.\n");

    // A line breaks once it grows past 60 characters, after the joining text.
    inGallery({"3#Statue#1.0", "4#Statue#1.0", "5#Hall#1.0", "6#Door#1.0", "7#more"}, nullptr);
    EXPECT_EQ(guidance(), "You are at: Gallery\n"
                          "Go near to \"Statue\", walk away from \"Statue\", go near to \"Hall\", \n"
                          "walk away from \"Door\" or click on \"more\" to advance in the tour.\n");
}

TEST_F(GuidanceText, ExitHints)
{
    // Without transitions and exit, the stop's name alone.
    inGallery({}, nullptr);
    EXPECT_EQ(guidance(), "You are at: Gallery\n");

    // An unconditional exit has no hint of its own.
    inGallery({}, "0");
    EXPECT_EQ(guidance(), "You are at: Gallery\n to exit from the current stop.\n");

    inGallery({"2#Lamp"}, "4#Lamp#3.0");
    EXPECT_EQ(guidance(), "You are at: Gallery\nClick on \"Lamp\" to advance in the tour.\n"
                          "Walk away from \"Lamp\" to exit from the current stop.\n");
}

TEST_F(GuidanceText, ThePanelFitsTheLinesEndingInABreak)
{
    // Three lines, the longest of 20 characters; a last line without a break counts for nothing.
    const std::string lines = std::string(19, 'a') + "\n" + std::string(9, 'b') + "\n" +
                              std::string(14, 'c') + "\n" + std::string(30, 'd');
    showTourText(lines);
    Ogre::OverlayElement* panel = tourPanel();
    EXPECT_EQ(panel->getWidth(), 160);
    EXPECT_EQ(panel->getHeight(), 66);
    EXPECT_EQ(guidance(), lines);

    // Characters, not bytes: "è" is one.
    showTourText("\xc3\xa8\n");
    EXPECT_EQ(panel->getWidth(), 16);
    EXPECT_EQ(panel->getHeight(), 22);

    showTourText("");
    EXPECT_EQ(guidance(), "");
}

TEST_F(GuidanceText, ThePanelMovesToTheTopAboveADescriptionAtTheBottom)
{
    StopDescription& description = tourStop("Main", "Gallery").getStop().getDescription();
    for (int alignment = 0; alignment <= 8; ++alignment) {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        description.alignment = alignment;
        inGallery({"2#Lamp"}, nullptr);
        const Ogre::OverlayElement* panel = tourPanel();
        ASSERT_EQ(panel->getHeight(), 44);
        const bool atTop = alignment >= 5 && alignment <= 7;
        EXPECT_EQ(panel->getVerticalAlignment(), atTop ? Ogre::GVA_TOP : Ogre::GVA_BOTTOM);
        EXPECT_EQ(panel->getTop(), atTop ? 5 : -(44 + 5));
    }
}

TEST_F(GuidanceText, EntryHintsNameEachStopWithAnEntryCondition)
{
    tourStop("Main", "Door").setEntry(nullptr);
    startVisit(exhibition.get());
    followLink("Main", "8#Main");
    EXPECT_EQ(guidance(),
              "Go near to \"Vase\" to visit \"Hall\".\nClick on \"Statue\" to visit \"Gallery\".\n");
}

} // namespace
