// Image files written whole or not at all, with a clear error when they cannot be.

#include "HeadlessOgre.h"
#include "ImageFile.h"
#include "TempDir.h"

#include <OgreImage.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {

using qem::test::readFile;
using qem::test::TempDir;

// Each case first writes "old" into shot.xyz. In the first case that file is the target itself, so
// the failed write must leave its content unchanged. In both cases no ".partial" file may remain.
TEST(ImageFile, AFileThatCannotBeWrittenIsAClearErrorAndKeepsTheOldOne)
{
    // Codecs are loaded so that in the second case PNG can be encoded and only the missing folder
    // makes the write fail.
    qem::test::HeadlessOgre::instance().loadImageCodecs();
    const struct
    {
        const char* name;
        const char* file;
        const char* format;
    } cases[] = {
        {"a format no codec writes", "shot.xyz", "xyz"},
        {"a folder that is not there", "missing/shot.png", "png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir folder;
        const auto file = folder / c.file;
        const bool old = qem::test::writeFile(folder / "shot.xyz", "old");
        try {
            qem::writeImageFile(Ogre::Image(Ogre::PF_BYTE_RGBA, 4, 3), file.string(), c.format);
            ADD_FAILURE() << "written";
        } catch (const std::runtime_error& e) {
            // The error text must name the full path that was being written.
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
        EXPECT_TRUE(old);
        EXPECT_EQ(readFile(folder / "shot.xyz"), "old");
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));
    }
}

} // namespace
