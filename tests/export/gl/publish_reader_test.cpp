// What the export and the publication write, read by the independent VRML97 and X3D reader (ExportScene.h):
// the small exhibition, with its pictures, its awkward names and its prototypes, published in each format
// and exported in the two scene forms that name no model file.

#include "ExhibitionExportGlTest.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

namespace qem::test {
namespace {

struct Written
{
    std::string name;
    bool publish;       ///< published, or exported
    std::string format; ///< the format text given
};

void PrintTo(const Written& written, std::ostream* out)
{
    *out << written.name;
}

const Written kWritten[] = {
    {"published VRML97", true, "VRML 97"},
    {"published X3D", true, "X3D"},
    {"exported VRML97", false, "VRML"},
    {"exported X3D", false, "X3D"},
};

class ReaderAcceptsTest : public ExhibitionExportGlTest, public ::testing::WithParamInterface<Written>
{
};

TEST_P(ReaderAcceptsTest, EveryScenesReadsCleanlyAndNamesFilesThatAreThere)
{
    if (!haveReader())
        GTEST_FAIL() << "tovrmlx3d is not installed: run scripts/setup.sh (package view3dscene)";
    builder->buildSmallExhibition();
    const std::string folder = destination.path().string();
    const qem::ExportStatus status = GetParam().publish
                                         ? doc().publish(folder, binFolder().string(), GetParam().format)
                                         : doc().exportScene(folder, GetParam().format);
    EXPECT_TRUE(status.done()) << status.text();
    expectReaderAccepts(destination.path());
}

INSTANTIATE_TEST_SUITE_P(Written, ReaderAcceptsTest, ::testing::ValuesIn(kWritten), CaseName());

} // namespace
} // namespace qem::test
