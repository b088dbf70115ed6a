#include "NameCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(NameCheckTest, RefusesNamesThatWouldLeaveTheirFolderOrSplitTheBehaviourText)
{
    struct Case
    {
        const char* name;
        bool valid;
    };
    const Case cases[] = {
        {"Vase", true},
        {"Vase (0)", true},
        {"Città d'arte", true},
        {" ", true},       // blanks are the author's business
        {"...", true},     // a plain file name, not a path step
        {"v.1", true},
        {"..Hall", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/", false},
        {"a\\b", false},
        {"Hall#2", false},
        {"#", false},
        {"../x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qem::isValidName(c.name), c.valid) << '"' << c.name << '"';
}

} // namespace
