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
        EXPECT_EQ(std::string(e.what()),
                  "There is no room left on the disk to write \"" + file.string() + "\".");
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

/// A writer that fails as a full disk does once `written` bytes are on it.
qem::FileWriter fullAfter(std::size_t written)
{
    return [left = written](int descriptor, std::string_view bytes) mutable {
        const std::size_t now = std::min(left, bytes.size());
        if (now > 0 && ::write(descriptor, bytes.data(), now) < 0)
            return false;
        left -= now;
        if (now == bytes.size())
            return true;
        errno = ENOSPC;
        return false;
    };
}

// A copy takes the bytes and the permissions of its source; one that fails says which side failed and why,
// and leaves no part of the copy behind.
TEST_F(AtomicFileTest, ACopyTellsWhetherItsSourceOrItsWriteFailed)
{
    const fs::path source = dir / "model.dae";
    ASSERT_TRUE(writeFile(source, std::string(3000, 'x')));
    fs::permissions(source, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(qem::copyFile(source.string(), (dir / "copy.dae").string()));
    EXPECT_EQ(readFile(dir / "copy.dae"), readFile(source));
    EXPECT_EQ(fs::status(dir / "copy.dae").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);

    qem::WriteFailure failure;
    EXPECT_FALSE(qem::copyFile((dir / "gone.dae").string(), (dir / "never.dae").string(), &failure));
    EXPECT_EQ(failure.file, (dir / "gone.dae").string());
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_TRUE(failure.reading);

    qem::setFileWriter(fullAfter(1000));
    EXPECT_FALSE(qem::copyFile(source.string(), (dir / "full.dae").string(), &failure));
    EXPECT_EQ(failure.file, (dir / "full.dae").string());
    EXPECT_EQ(failure.error, ENOSPC);
    EXPECT_FALSE(failure.reading);
    EXPECT_FALSE(fs::exists(dir / "full.dae"));
}

// What the author is told of a write or a copy that failed: the disk's want of room, the user's want of
// rights, a name the disk does not take, each said as what it is; a missing file only for a source that is.
TEST(WriteFailureText, SaysWhyInTheAuthorsWords)
{
    struct Case
    {
        qem::WriteFailure failure;
        bool copying;
        std::string says;
    };
    const Case cases[] = {
        {{"/m/a.dae", ENOSPC, false}, true, "There is no room left on the disk to copy \"/m/a.dae\"."},
        {{"/m/a.dae", EDQUOT, false}, false, "There is no room left on the disk to write \"/m/a.dae\"."},
        {{"/m/a.dae", EACCES, false}, true, "The file \"/m/a.dae\" cannot be written: permission denied."},
        {{"/m/a.dae", EROFS, false},
         true,
         "The file \"/m/a.dae\" cannot be written: the disk can only be read."},
        {{"/m/a.dae", ENAMETOOLONG, false},
         true,
         "The file \"/m/a.dae\" cannot be written: its name is too long."},
        {{"/m/a.dae", EINVAL, false},
         true,
         "The file \"/m/a.dae\" cannot be written: the disk does not take its name."},
        {{"/m/a.dae", EIO, false}, true, "The file \"/m/a.dae\" cannot be written: input/output error."},
        {{"/m/a.dae", ENOENT, true}, true, "The file \"/m/a.dae\" is not there."},
        {{"/m/a.dae", EACCES, true}, true, "The file \"/m/a.dae\" cannot be read: permission denied."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qem::writeFailureText(c.failure, c.copying), c.says);
    EXPECT_EQ(qem::writeFailureText({"/x/.copy/a.dae", ENOSPC, false}, true, "/m/a.dae"),
              "There is no room left on the disk to copy \"/m/a.dae\".");
}

} // namespace
