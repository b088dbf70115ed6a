/*
 * Builds the headless element fixture on top of the runtime scene, and tears it down in reverse
 * order.
 */
#include "ElementScene.h"

#include "MgrIntersectionTest.h"

#include <filesystem>

namespace qem::test {

void ElementTest::SetUp()
{
    RuntimeSceneTest::SetUp();
    HeadlessOgre::instance().loadImageCodecs(); // the structure's images
    mSweeper = std::make_unique<NewGroupSweeper>();
    mErrors = std::make_unique<ReportedErrors>();
    ensureLoadingOverlay();
    // The world is made once and reused by later tests; TearDown only empties it.
    if (!MgrIntersectionTest::GetCollisionWorld())
        MgrIntersectionTest::Init();
    std::filesystem::create_directories(dir / "Show");
}

void ElementTest::TearDown()
{
    MgrIntersectionTest::Reset();
    mErrors.reset();
    mSweeper.reset();
    RuntimeSceneTest::TearDown();
}

} // namespace qem::test
