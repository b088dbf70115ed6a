// What the stop-viewpoint dialog tells the author of a computed view, from how each included item shows in
// it; no display.

#include "ViewCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kAdvice =
    "You may still use this view. Another zone, fewer items, or the item moved away from what hides it may "
    "give a better one; in expert mode, so may a higher camera, more particles or the pixel-accurate "
    "evaluator.";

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
        const std::string expected = c.text.empty() ? "" : c.text + "\n" + kAdvice;
        EXPECT_EQ(qem::viewWarning(c.items).utf8_string(), expected);
        for (const qem::ItemInView& item : c.items)
            EXPECT_EQ(qem::showsWhole(item), expected.find("\"" + item.name + "\"") == std::string::npos)
                << item.name;
    }
}

} // namespace
