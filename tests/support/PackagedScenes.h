#pragma once

// New exhibitions on environments made by other programs (the COLLADA models of Debian's assimp-testmodels
// package, PackagedModels.h), opened as the editor's wizard leaves them, and what an author then imports into
// them: the package's models, a dotScene model a hundred metres tall whose mesh stands away from its origin
// (as Ogre's example robot is), and two pictures. The tables of environments and imports are shared by every
// test that runs on real files: item placement, the computation of stops' views.

#include "PackagedModels.h"

#include <OgreAxisAlignedBox.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class Exhibition;

namespace Ogre {
class Root;
class SceneManager;
} // namespace Ogre

namespace qem::test {

/// An environment of the package, relative to its folder ("Collada/COLLADA.dae"), with what it shows.
struct PackagedEnvironment
{
    const char* name;
    const char* file;
    /// What sets it apart: its size, units, up axis, camera and floor.
    const char* about;
};

inline void PrintTo(const PackagedEnvironment& environment, std::ostream* out)
{
    *out << environment.name;
}

/// Environments of different sizes, units and up axes, with and without cameras and floors.
inline const PackagedEnvironment kPackagedEnvironments[] = {
    {"letters", "Collada/COLLADA.dae",
     "centimetres, Y up: a floor 8 m by 4 m, letters 1.08 m tall; two cameras 4.4 m beyond the floor's end"},
    {"teapots", "Collada/teapots.DAE",
     "centimetres written with a decimal comma, Z up: teapots on no floor; no camera"},
    {"duck", "Collada/duck.dae", "centimetres, Y up: the duck alone, no floor; a camera"},
    {"cinema", "Collada/Cinema4D.dae", "metres, Y up: shapes on no floor, some tiny; no camera"},
    {"vertex colours", "Collada/kwxport_test_vcolors.dae", "inches, Z up: one box; no camera"},
    {"lights", "Collada/lights.dae", "metres, Z up: a plane under a few shapes, lights; a camera"},
    {"house", "Collada/regr01.dae",
     "centimetres scaled by a tenth, Z up: a house on a foundation; no camera"},
};

/// What an author imports into a new exhibition, in this order.
enum class Import
{
    Duck,           ///< Collada/duck.dae: centimetres, its origin away from its middle
    ZippedDuck,     ///< Collada/duck.zae: the same, zipped
    Human,          ///< Collada/human.zae
    ConcavePolygon, ///< Collada/ConcavePolygon.dae: one flat polygon 3.3 m from its origin
    Robot,          ///< a dotScene 100 m tall, its mesh on a node away from the model's origin
    Poster,         ///< a picture wider than tall
    Sign,           ///< a picture taller than wide
};

inline const Import kImports[] = {Import::Duck,  Import::ZippedDuck, Import::Human, Import::ConcavePolygon,
                                  Import::Robot, Import::Poster,     Import::Sign};

/// The name an author gives the item of `import` ("duck", "duck.zae", ...).
std::string importName(Import import);

/// The file of `import`: the package's model, or the stand-in or picture written below `scratch`.
std::string importFile(Import import, const std::filesystem::path& scratch);

/// Writes a dotScene model as modelling programs write one into `folder`: "<stem>.scene" with its mesh on a
/// node of its own, away from the model's origin, `height` metres tall and a fifth as wide and deep. The
/// path of the ".scene".
std::string writeOffsetScene(const std::filesystem::path& folder, const std::string& stem, float height);

/// The width over the height of the editor's 3-D view as its frame first opens: taller than wide.
constexpr float kEditorViewAspect = 0.93f;

/// A new exhibition "Show" below `folder` on `environmentFile`, as the editor's wizard makes it: the view at
/// the scene's first camera (the wizard's offer when there are several), or where the editor puts it in a
/// scene without one (the middle of the environment's box, looking along -Z), as wide as the editor's view
/// (kEditorViewAspect); the entry stop's viewpoint there. None, with a failure of the running test, when the
/// environment does not load. The runtime's cameras must stand (RuntimeScene.h).
std::unique_ptr<Exhibition> newExhibitionAsWizardLeavesIt(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                                          const std::filesystem::path& folder,
                                                          const std::string& environmentFile,
                                                          const std::string& templateFolder);

/// The box of the environment in the world.
Ogre::AxisAlignedBox environmentBox(const Exhibition& exhibition);

} // namespace qem::test
