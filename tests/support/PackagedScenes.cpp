/*
 * Turns each Import into the name and file an author would use, writes the files that do not come
 * from the package, and opens an exhibition as the wizard leaves it. importFile sends Robot
 * through writeOffsetScene and the two pictures through writePicture; for the packaged imports it
 * only checks that the model is installed.
 */
#include "PackagedScenes.h"

#include "ExhibitionFiles.h"
#include "LoaderTestSupport.h"

#include "Cameras.h"
#include "RuntimeState.h"
#include "Env.h"
#include "Exhibition.h"
#include "SceneHelpers.h"

#include <OgreCamera.h>

#include <sstream>

namespace fs = std::filesystem;

namespace qem::test {

std::string importName(Import import)
{
    switch (import) {
    case Import::Duck:
        return "duck";
    case Import::ZippedDuck:
        return "duck.zae";
    case Import::Human:
        return "human";
    case Import::ConcavePolygon:
        return "ConcavePolygon";
    case Import::Robot:
        return "robot";
    case Import::Poster:
        return "poster";
    case Import::Sign:
        return "sign";
    }
    // Reached only for a value outside the enum, which gets an empty name.
    return {};
}

std::string importFile(Import import, const fs::path& scratch)
{
    switch (import) {
    case Import::Duck:
        // packagedModel records a test failure when the file is missing but still returns the
        // path, so the load that follows fails as well.
        return packagedModel("Collada/duck.dae").string();
    case Import::ZippedDuck:
        return packagedModel("Collada/duck.zae").string();
    case Import::Human:
        return packagedModel("Collada/human.zae").string();
    case Import::ConcavePolygon:
        return packagedModel("Collada/ConcavePolygon.dae").string();
    case Import::Robot:
        return writeOffsetScene(scratch / "robot", "robot", 100.0f);
    case Import::Poster:
    case Import::Sign: {
        const bool poster = import == Import::Poster;
        const fs::path file = scratch / "pictures" / (poster ? "poster.png" : "sign.png");
        // The poster is 64 by 48 and the sign 48 by 64. Red rises with x as x/64, reaching 63/64
        // across the poster and 47/64 across the sign, over a constant green of 0.5 and blue of
        // 0.2.
        writePicture(file, poster ? 64 : 48, poster ? 48 : 64,
                     [](unsigned x, unsigned) { return Ogre::ColourValue(float(x) / 64.0f, 0.5f, 0.2f); });
        return file.string();
    }
    }
    return {};
}

std::string writeOffsetScene(const fs::path& folder, const std::string& stem, float height)
{
    fs::create_directories(folder);
    writeBoxMesh(folder / (stem + ".mesh"), "Wood", 1.0f);
    std::ostringstream scene;
    // Applied to the unit box, height 100 gives a node at (10, 55, 10.5) scaled (20, 100, 20). The
    // mesh then spans x 0 to 20, y 5 to 105 and z 0.5 to 20.5, so it stands beside the origin
    // rather than on it.
    scene << "<scene formatVersion=\"1.1\"><nodes><node name=\"" << stem << "\"><position x=\""
          << 0.1f * height << "\" y=\"" << 0.55f * height << "\" z=\"" << 0.105f * height << "\"/><scale x=\""
          << 0.2f * height << "\" y=\"" << height << "\" z=\"" << 0.2f * height << "\"/><entity name=\""
          << stem << "\" meshFile=\"" << stem << ".mesh\"/></node></nodes></scene>";
    writeFile(folder / (stem + ".scene"), scene.str());
    return (folder / (stem + ".scene")).string();
}

std::unique_ptr<Exhibition> newExhibitionAsWizardLeavesIt(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                                          const fs::path& folder,
                                                          const std::string& environmentFile,
                                                          const std::string& templateFolder)
{
    std::unique_ptr<Exhibition> exhibition =
        Exhibition::create(sceneManager, root, nullptr, "Show", templateFolder, folder.string(), nullptr);
    // changeEnvironment is tried only when create returned an exhibition; either failure ends here
    // with no exhibition.
    if (!exhibition || !exhibition->changeEnvironment(environmentFile)) {
        ADD_FAILURE() << "No exhibition on " << environmentFile;
        return nullptr;
    }
    // As the editor goes on after the wizard: to the scene's camera (the first one offered when it has
    // several), or into the middle of the environment.
    const std::vector<std::string> cameras = listCameras();
    if (!cameras.empty())
        goToCamera(cameras.front(), true);
    else if (const Ogre::AxisAlignedBox box = environmentBox(*exhibition); !box.isNull())
        goToPose(box.getCenter(), true, Ogre::Quaternion::IDENTITY);
    // The aspect is set after the move and before the entry stop takes the view's pose below.
    if (Ogre::Camera* camera = runtime().view.firstPersonCamera)
        camera->setAspectRatio(kEditorViewAspect);
    // The entry stop's viewpoint is taken only after the view has moved, so it records the camera
    // pose or the pose at the box centre.
    if (Stop* entry = exhibition->getEntryStop())
        exhibition->setViewpoint(*entry, currentView().pose);
    return exhibition;
}

Ogre::AxisAlignedBox environmentBox(const Exhibition& exhibition)
{
    const Env* environment = exhibition.getEnvironment();
    // An empty box when no environment is loaded, which is why the caller checks isNull.
    return environment ? getNodeBoundingBox(environment->getNode()) : Ogre::AxisAlignedBox();
}

} // namespace qem::test
