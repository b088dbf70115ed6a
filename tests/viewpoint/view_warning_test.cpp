// What the stop-viewpoint dialog tells the author of a computed view, from how each included item shows in
// it; no display.

#include "ViewCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every warning text ends with advice that begins with these words. The first test compares only
// up to them, and the second compares the advice that follows.
const std::string kAdviceBegins = "You may still use this view. ";

TEST(ViewWarning, NamesEachItemHiddenOrCutAndHowMuchOfItIsHidden)
{
    using Items = std::vector<qem::ItemInView>;
    const struct
    {
        const char* name;
        Items items;
        std::string text; ///< without the advice, which follows whenever there is a text
    } cases[] = {
        {"every item whole and unhidden", {{"Vase", 0.0f, 1.0f}, {"Bust", 0.05f, 0.99f}}, ""},
        {"a sliver hidden, a sliver cut", {{"Vase", 0.099f, 0.98f}}, ""},
        {"a tenth hidden", {{"Vase", 0.1f, 1.0f}}, "10% of \"Vase\" is hidden behind other things."},
        {"mostly hidden", {{"Duck", 0.846f, 1.0f}}, "85% of \"Duck\" is hidden behind other things."},
        {"wholly hidden", {{"Urn", 1.0f, 1.0f}}, "All of \"Urn\" is hidden behind other things."},
        {"cut, by the geometric measure",
         {{"Picture", 0.0f, 0.5f}},
         "Part of \"Picture\" lies outside the view."},
        {"cut and hidden",
         {{"Lamp", 0.3f, 0.9f}},
         "30% of \"Lamp\" is hidden behind other things.\nPart of \"Lamp\" lies outside the view."},
        {"outside the view", {{"Column", 0.0f, 0.0f}}, "\"Column\" is not in this view."},
        {"nothing of it in the pictures", {{"Column", -1.0f, -1.0f}}, "\"Column\" is not in this view."},
        {"only the items that do not show whole, in their order",
         {{"Vase", 0.6f, 1.0f}, {"Column", 0.0f, 1.0f}, {"Bust", 0.0f, 0.0f}},
         "60% of \"Vase\" is hidden behind other things.\n\"Bust\" is not in this view."},
        {"names as the author gave them",
         {{"Cigno \xC3\xA8", 1.0f, 1.0f}},
         "All of \"Cigno \xC3\xA8\" is hidden behind other things."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Converting to UTF-8 lets the accented name compare byte for byte with the expected text.
        const std::string said = qem::viewWarning(c.items).utf8_string();
        if (c.text.empty()) {
            EXPECT_EQ(said, "");
        } else {
            // The advice follows, whatever it names (below).
            EXPECT_EQ(said.substr(0, c.text.size() + 1 + kAdviceBegins.size()),
                      c.text + "\n" + kAdviceBegins);
        }
        // showsWhole must be false exactly for the items the text names in quotes, which ties the
        // two functions to each other.
        for (const qem::ItemInView& item : c.items)
            EXPECT_EQ(qem::showsWhole(item), c.text.find("\"" + item.name + "\"") == std::string::npos)
                << item.name;
    }
}

// The advice names only what would run differently: another zone where the dialog has others, fewer items
// where there were several, moving what hides an item where one is hidden, more particles, and the
// pixel-accurate evaluator only where the geometric one ran; what expert mode alone changes is said to be
// there, except in expert mode.
TEST(ViewWarning, AdvisesOnlyWhatDiffersFromWhatRan)
{
    // This sentence leads the warning when no standing place was found; the last check requires it
    // at the start exactly when stands is false.
    const std::string noPlace =
        "No place where a visitor can stand was found for this view: in the camera's range, no place at a "
        "visitor's eye height keeps the avatar's radius from everything and is reached by a walk from the "
        "entry "
        "stop.";
    // hidden brings in the advice to move the item away from what hides it. outside, with no
    // pixels at all, adds no advice of its own. whole shows whole.
    const qem::ItemInView hidden{"Vase", 0.6f, 1.0f}, outside{"Duck", -1.0f, -1.0f},
        whole{"Bust", 0.0f, 1.0f};
    // The runs differ only in otherZones, pixelAccurate and expert; oneZone leaves all three at
    // their defaults.
    qem::ComputationRun zones, zonesPixel, expert, expertPixel, oneZone;
    zones.otherZones = zonesPixel.otherZones = true;
    zonesPixel.pixelAccurate = expertPixel.pixelAccurate = true;
    expert.expert = expertPixel.expert = true;
    // In the first case, the zones give "Another zone" and the hidden item gives the move. The run
    // was neither expert nor pixel-accurate, so both more particles and the pixel-accurate
    // evaluator come after "in expert mode".
    const struct
    {
        const char* name;
        std::vector<qem::ItemInView> items;
        bool stands;
        qem::ComputationRun ran;
        std::string advice;
    } cases[] = {
        {"zones, geometric, an item hidden",
         {hidden},
         true,
         zones,
         "Another zone or the item moved away from what hides it may give a better one; in expert mode, so "
         "may "
         "more particles or the pixel-accurate evaluator."},
        {"zones, pixel-accurate, two items",
         {whole, outside},
         true,
         zonesPixel,
         "Another zone or fewer items may give a better one; in expert mode, so may more particles."},
        {"one zone, geometric, one item outside",
         {outside},
         true,
         oneZone,
         "In expert mode, more particles or the pixel-accurate evaluator may give a better one."},
        {"expert, geometric, three items, one hidden",
         {hidden, whole, whole},
         true,
         expert,
         "Fewer items, the item moved away from what hides it, more particles or the pixel-accurate "
         "evaluator "
         "may give a better one."},
        {"expert, pixel-accurate, no place found",
         {outside},
         false,
         expertPixel,
         "A camera range where a visitor can stand or more particles may give a better one."},
        {"zones, pixel-accurate, no place found, the item whole",
         {whole},
         false,
         zonesPixel,
         "Another zone may give a better one; in expert mode, so may a camera range where a visitor can "
         "stand "
         "or more particles."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string said = qem::viewWarning(c.items, c.stands, c.ran).utf8_string();
        // The advice is the last line, and +1 starts after the last newline. With no newline at
        // all, npos + 1 wraps to 0 and the whole text is taken.
        const std::size_t advice = said.rfind('\n') + 1;
        EXPECT_EQ(said.substr(advice), kAdviceBegins + c.advice);
        // rfind with position 0 matches only at the start, so this checks that the text begins
        // with the no-place sentence.
        EXPECT_EQ(said.rfind(noPlace, 0) == 0, !c.stands) << said;
    }
}

} // namespace
