#include "NameCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(NameCheckTest, RefusesNamesThatWouldLeaveTheirFolderOrSplitTheBehaviourText)
{
    // Blanks are the author's business; dots are plain file-name characters unless they make a path step.
    for (const char* name : {"Vase", "Vase (0)", "Città d'arte", " ", "...", "v.1", "..Hall", "Hall."})
        EXPECT_TRUE(qem::isValidName(name)) << '"' << name << '"';
    for (const char* name : {"", ".", "..", "a/b", "/", "a\\b", "\\", "Hall#2", "#", "../x", "x/.."})
        EXPECT_FALSE(qem::isValidName(name)) << '"' << name << '"';
}

} // namespace
