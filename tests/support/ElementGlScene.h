#pragma once

// Display fixture of the element, item and document tests: a fresh scene on the GL renderer root with the
// runtime's cameras (RuntimeScene.h), the collision world emptied after each test, an exhibition folder
// "Show" in a temporary folder, the errors reported to the user, and the resource groups a test makes
// destroyed after it.

#include "ExhibitionFiles.h"
#include "FolderWriter.h"
#include "GlOgre.h"
#include "LoaderTestSupport.h"
#include "RuntimeScene.h"
#include "TempDir.h"

#include "RuntimeState.h"

#include "MgrIntersectionTest.h"

#include <filesystem>
#include <memory>
#include <string>

namespace qem::test {

class ElementGlTest : public GlOgreTest
{
protected:
    void SetUp() override
    {
        GlOgreTest::SetUp();
        sweeper = std::make_unique<NewGroupSweeper>();
        setUpRuntimeScene(sm);
        errors =
            std::make_unique<ReportedErrors>(); // after the runtime state is fresh, which drops a reporter
        if (!MgrIntersectionTest::GetCollisionWorld())
            MgrIntersectionTest::Init();
        std::filesystem::create_directories(dir / "Show");
        sm->setAmbientLight(Ogre::ColourValue(0.6f, 0.6f, 0.6f));
    }
    void TearDown() override
    {
        MgrIntersectionTest::Reset();
        errors.reset();
        qem::runtime() = qem::RuntimeState();
        sweeper.reset();
        GlOgreTest::TearDown();
    }

    /// The exhibition folder, with no separator at the end.
    std::string exhibition() const { return (dir / "Show").string(); }
    /// A plain writer of the exhibition folder (it keeps nothing).
    qem::FolderWriter& files() { return mFiles; }

    TempDir dir;
    std::unique_ptr<ReportedErrors> errors;
    qem::FolderWriter mFiles{(dir / "Show").string()};
    std::unique_ptr<NewGroupSweeper> sweeper;
};

} // namespace qem::test
