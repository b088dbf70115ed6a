// Where the start-up's sample question finds the sample exhibition: below the application folder, joined with
// one separator whether or not the folder is given with its trailing one.

#include "FrontEnds.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleExhibitionPath, JoinsTheApplicationFolderWithOneSeparator)
{
    const std::string expected = "/opt/qem/Samples/Sample Exhibition/Sample Exhibition.qem";
    for (const std::string folder : {"/opt/qem/", "/opt/qem"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(qem::sampleExhibitionPath(folder), expected);
    }
}

} // namespace
