#pragma once

#include "HeadlessOgre.h"

namespace qem::test {

/// A headless scene with the runtime's cameras: the runtime state starts fresh on the test's scene manager,
/// with the first-person camera, avatar and headlight and the map camera made as scene set-up makes them
/// (there is no render window). The state is cleared again after the test.
/// A stand-in for the program's viewpoint marker mesh "VOI.mesh", made again when a test took it away.
void ensureMarkerMesh();

class RuntimeSceneTest : public HeadlessOgreTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace qem::test
