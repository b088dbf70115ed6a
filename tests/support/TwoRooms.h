#pragma once

// The two-room environment of the structure tests. Room A spans x 0 to 6, room B x 6.2 to 12.2, both z 0 to 4
// on a floor at y = 0 under walls 3 m high; the wall between them has a door 1 m wide (z 1.5 to 2.5), and a
// pillar stands in room A between its west side and the door (x 3 to 3.5, z 1 to 3). The structure file of
// the fixture folder makes one cell per room at 0.25 m and one connection through the door.

#include <filesystem>

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

namespace qem::test {

/// The rooms as one entity on a new node "Environment" below the root, drawn in flat colours.
Ogre::SceneNode* buildTwoRooms(Ogre::SceneManager* sceneManager);

/// The fixture folder: "structure.xml" and the images the structure computes and renders for it.
std::filesystem::path twoRoomsFixture();

/// Copies the fixture's "structure.xml" and, with `images`, its images into `folder`.
void copyTwoRooms(const std::filesystem::path& folder, bool images = true);

/// The rooms as a model an exhibition can take as its environment: "two-rooms.scene" with the mesh
/// "two-rooms.mesh" in `folder`, beside the fixture's "structure.xml" and its images.
std::filesystem::path writeTwoRoomsModel(Ogre::SceneManager* sceneManager,
                                         const std::filesystem::path& folder);

/// The images of the fixture.
inline const char* const twoRoomsImages[] = {"Room A.bmp", "Room B.bmp", "Room A.png", "Room B.png",
                                             "Environment.png"};

} // namespace qem::test
