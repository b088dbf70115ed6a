#include "NameCheck.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(NameCheckTest, RefusesNamesThatWouldLeaveTheirFolderOrSplitTheBehaviourText)
{
    // Blanks are the author's business; dots are plain file-name characters unless they make a path step.
    for (const char* name : {"Vase", "Vase (0)", "Città d'arte", " ", "...", "v.1", "..Hall", "Hall."})
        EXPECT_TRUE(qem::isValidName(name)) << '"' << name << '"';
    for (const char* name : {"", ".", "..", "a/b", "/", "a\\b", "\\", "Hall#2", "#", "../x", "x/.."})
        EXPECT_FALSE(qem::isValidName(name)) << '"' << name << '"';
}

// A name offered for a new thing is one it can take as it stands: free, and a name at all.
TEST(NameCheckTest, AnOfferedNameIsFreeAndValid)
{
    const std::set<std::string> taken = {"duck", "duck 2", "Vase", "a_b"};
    const auto isTaken = [&taken](const std::string& name) { return taken.count(name) > 0; };
    const struct
    {
        const char* wanted;
        const char* offered;
    } cases[] = {
        {"Poster", "Poster"}, {"duck", "duck 3"}, {"Vase", "Vase 2"}, {"a#b", "a_b 2"},
        {"x/y\\z", "x_y_z"},  {".", ""},          {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qem::offeredName(c.wanted, isTaken), c.offered) << '"' << c.wanted << '"';
}

} // namespace
