// What the export and the publication write, read by the independent VRML97 and X3D reader (ExportScene.h):
// the small exhibition (with its pictures, its awkward names and its prototypes) and the sample exhibition
// that the build lays beside the program ("Samples/Sample Exhibition"), each published in each format and
// exported in the two scene forms that name no model file. Every scene written must read cleanly and name
// only files that are there.

#include "ExhibitionExportGlTest.h"

#include "CaseNames.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qem::test {
namespace {

namespace fs = std::filesystem;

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
protected:
    qem::ExportStatus write(const Exhibition& exhibition)
    {
        const std::string folder = destination.path().string();
        return GetParam().publish ? exhibition.publish(folder, binFolder().string(), GetParam().format)
                                  : exhibition.exportScene(folder, GetParam().format);
    }
};

TEST_P(ReaderAcceptsTest, TheSmallExhibitionReadsCleanly)
{
    if (!haveReader())
        GTEST_FAIL() << "tovrmlx3d is not installed: run scripts/setup.sh (package view3dscene)";
    builder->buildSmallExhibition();
    const qem::ExportStatus status = write(doc());
    EXPECT_TRUE(status.done()) << status.text();
    expectReaderAccepts(destination.path());
}

TEST_P(ReaderAcceptsTest, TheSampleExhibitionReadsCleanly)
{
    const fs::path sample = binFolder() / "Samples" / "Sample Exhibition";
    if (!fs::is_regular_file(sample / "Sample Exhibition.qem"))
        GTEST_SKIP() << "the build has laid no sample exhibition in " << sample;
    if (!haveReader())
        GTEST_FAIL() << "tovrmlx3d is not installed: run scripts/setup.sh (package view3dscene)";
    // A copy, so that nothing a load may write lands in the build's sample.
    fs::copy(sample, dir / "Sample Exhibition", fs::copy_options::recursive);
    const std::unique_ptr<Exhibition> exhibition =
        Exhibition::load(sm, &GlOgre::instance().root(), nullptr,
                         (dir / "Sample Exhibition" / "Sample Exhibition.qem").string(), nullptr);
    ASSERT_TRUE(exhibition);
    ASSERT_TRUE(errors->list.empty()) << errors->list.front().second;

    const qem::ExportStatus status = write(*exhibition);
    EXPECT_TRUE(status.done()) << status.text();
    expectReaderAccepts(destination.path());
}

INSTANTIATE_TEST_SUITE_P(Written, ReaderAcceptsTest, ::testing::ValuesIn(kWritten), CaseName());

} // namespace
} // namespace qem::test
