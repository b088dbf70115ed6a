#pragma once

#include "HeadlessOgre.h"

namespace qem::test {

/// Starts the runtime state afresh on `sceneManager` with the first-person camera, avatar and headlight and
/// the map camera made as scene set-up makes them (without a render window); the avatar's body is a stand-in
/// shape when the program's media are not there. Clear it again with `qem::runtime() = RuntimeState()`.
void setUpRuntimeScene(Ogre::SceneManager* sceneManager);

/// A stand-in for the program's viewpoint marker mesh "VOI.mesh", made again when a test took it away.
void ensureMarkerMesh();

/// A headless scene with the runtime's cameras: the runtime state starts fresh on the test's scene manager,
/// with the first-person camera, avatar and headlight and the map camera made as scene set-up makes them
/// (there is no render window). The state is cleared again after the test.
class RuntimeSceneTest : public HeadlessOgreTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace qem::test
