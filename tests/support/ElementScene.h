#pragma once

// Headless fixture of the element and item tests: the runtime's cameras on the test's scene (RuntimeScene.h),
// the collision world emptied after each test, the loading overlay the oFusion loader draws, an exhibition
// folder "Show" in a temporary folder, and the resource groups a test makes destroyed after it.

#include "ExhibitionFiles.h"
#include "FolderWriter.h"
#include "LoaderTestSupport.h"
#include "RuntimeScene.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qem::test {

class ElementTest : public RuntimeSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The exhibition folder, with no separator at the end.
    std::string exhibition() const { return (dir / "Show").string(); }
    /// A plain writer of the exhibition folder (it keeps nothing).
    qem::FolderWriter& files() { return mFiles; }

    /// The errors reported to the user during the test (title, text).
    const std::vector<std::pair<std::string, std::string>>& reported() const { return mErrors->list; }

    TempDir dir;

private:
    qem::FolderWriter mFiles{(dir / "Show").string()};
    std::unique_ptr<NewGroupSweeper> mSweeper;
    std::unique_ptr<ReportedErrors> mErrors; // after the runtime state is fresh, which drops any reporter
};

} // namespace qem::test
