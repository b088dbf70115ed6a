// Renaming an item, a stop or a tour renames it in every condition and action that names it, and nowhere
// else.

#include "Behavior.h"
#include "TargetRenaming.h"

#include <gtest/gtest.h>

namespace {

using qem::TargetKind;

struct RenameCase
{
    std::string text; ///< a condition or an action in the text form
    bool condition;   ///< read as a condition, else as an action
    std::string item; ///< the text after renaming the item "Vase" to "Urn"
    std::string stop; ///< ... the stop "Vase" to "Urn"
    std::string tour; ///< ... the tour "Vase" to "Urn"
};

// Everything is called "Vase" here: only the kind that is renamed may change.
const RenameCase kCases[] = {
    {"2#Vase", true, "2#Urn", "2#Vase", "2#Vase"},
    {"3#Vase#2.5", true, "3#Urn#2.5", "3#Vase#2.5", "3#Vase#2.5"},
    {"4#Vase#1.0", true, "4#Urn#1.0", "4#Vase#1.0", "4#Vase#1.0"},
    {"5#Vase#2.0", true, "5#Vase#2.0", "5#Urn#2.0", "5#Vase#2.0"},
    {"6#Vase#3.0", true, "6#Vase#3.0", "6#Urn#3.0", "6#Vase#3.0"},
    {"7#Vase", true, "7#Vase", "7#Vase", "7#Vase"}, // a link keeps its name
    {"1#12.0", true, "1#12.0", "1#12.0", "1#12.0"},
    {"0", true, "0", "0", "0"},
    {"2#vase", true, "2#vase", "2#vase", "2#vase"}, // names are compared exactly
    {"2#Vase2", true, "2#Vase2", "2#Vase2", "2#Vase2"},
    {"1#Vase", false, "1#Urn", "1#Vase", "1#Vase"},
    {"2#Vase", false, "2#Urn", "2#Vase", "2#Vase"},
    {"3#Vase", false, "3#Urn", "3#Vase", "3#Vase"},
    {"4#Vase", false, "4#Urn", "4#Vase", "4#Vase"},
    {"5#Vase", false, "5#Vase", "5#Urn", "5#Vase"},
    {"6#Vase", false, "6#Vase", "6#Urn", "6#Vase"},
    {"7#Vase", false, "7#Vase", "7#Urn", "7#Vase"},
    {"8#Vase", false, "8#Vase", "8#Vase", "8#Urn"},
    {"0#Vase", false, "0", "0", "0"},
};

std::string renamed(const RenameCase& c, TargetKind kind)
{
    if (c.condition) {
        auto condition = Condition::fromString(c.text);
        qem::renameTarget(*condition, kind, "Vase", "Urn");
        return condition->encode();
    }
    auto action = Action::fromString(c.text);
    qem::renameTarget(*action, kind, "Vase", "Urn");
    return action->encode();
}

TEST(TargetRenaming, RenamesOnlyReferencesToAThingOfTheRenamedKind)
{
    for (const RenameCase& c : kCases) {
        SCOPED_TRACE((c.condition ? "condition " : "action ") + c.text);
        EXPECT_EQ(renamed(c, TargetKind::Item), c.item);
        EXPECT_EQ(renamed(c, TargetKind::Stop), c.stop);
        EXPECT_EQ(renamed(c, TargetKind::Tour), c.tour);
    }
}

TEST(TargetRenaming, RenamesConditionsAndActionsOfAListAndCountsThem)
{
    BehaviorList list;
    list.add(std::make_unique<Behavior>(Condition::fromString("3#Vase#2.0"), Action::fromString("1#Vase")));
    list.add(std::make_unique<Behavior>(Condition::fromString("7#Vase"), nullptr));
    list.add(std::make_unique<Behavior>(Condition::fromString("2#Lamp"), Action::fromString("4#Vase")));
    EXPECT_EQ(qem::renameTargets(list, TargetKind::Item, "Vase", "Urn"), 3u);
    EXPECT_EQ(list.describe().size(), 3u);
    EXPECT_EQ(list.at(0).condition->encode(), "3#Urn#2.0");
    EXPECT_EQ(list.at(0).action->encode(), "1#Urn");
    EXPECT_EQ(list.at(1).condition->encode(), "7#Vase");
    EXPECT_EQ(list.at(2).action->encode(), "4#Urn");
    EXPECT_EQ(qem::renameTargets(list, TargetKind::Item, "Vase", "Urn"), 0u);
}

} // namespace
