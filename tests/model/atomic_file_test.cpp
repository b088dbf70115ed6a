// Saving a whole file atomically: the old file stays whole until the new one is complete.

#include "AtomicFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qem::test::readFile;
using qem::test::writeFile;

class AtomicFileTest : public ::testing::Test
{
protected:
    void TearDown() override { qem::setFileWriter({}); }

    /// The names in the folder, to see that no temporary file was left behind.
    std::vector<std::string> names() const
    {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            all.push_back(entry.path().filename().string());
        std::sort(all.begin(), all.end());
        return all;
    }

    qem::test::TempDir dir;
};

TEST_F(AtomicFileTest, WritesANewFileAndReplacesAnOldOneKeepingItsPermissions)
{
    const fs::path file = dir / "Show.qem";
    qem::writeFileAtomically(file.string(), "first");
    EXPECT_EQ(readFile(file), "first");

    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    qem::writeFileAtomically(file.string(), std::string("second\0with a nul", 17));
    EXPECT_EQ(readFile(file), std::string("second\0with a nul", 17));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), std::vector<std::string>{"Show.qem"});
}

TEST_F(AtomicFileTest, AWriteFailingHalfWayLeavesTheOldFileWholeAndNoTemporaryFile)
{
    const fs::path file = dir / "Show.qem";
    ASSERT_TRUE(writeFile(file, "the old document"));
    qem::setFileWriter([](int descriptor, std::string_view bytes) {
        if (::write(descriptor, bytes.data(), bytes.size() / 2) < 0)
            return false;
        errno = ENOSPC;
        return false;
    });

    try {
        qem::writeFileAtomically(file.string(), "a new document, twice as long as the old one");
        FAIL() << "the failed write was not reported";
    } catch (const std::runtime_error& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find(file.string()), std::string::npos) << text;
        EXPECT_NE(text.find(std::strerror(ENOSPC)), std::string::npos) << text;
    }
    EXPECT_EQ(readFile(file), "the old document");
    EXPECT_EQ(names(), std::vector<std::string>{"Show.qem"});
}

TEST_F(AtomicFileTest, AFolderThatIsNotThereIsReported)
{
    EXPECT_THROW(qem::writeFileAtomically((dir / "missing/Show.qem").string(), "x"), std::runtime_error);
    // A folder standing where the file should be is not replaced.
    fs::create_directory(dir / "Show.qem");
    EXPECT_THROW(qem::writeFileAtomically((dir / "Show.qem").string(), "x"), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(dir / "Show.qem"));
    EXPECT_EQ(names(), std::vector<std::string>{"Show.qem"});
}

} // namespace
