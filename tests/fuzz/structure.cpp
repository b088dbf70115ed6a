// The author's "structure.xml": cells with their occupancy grids, connections and the avatar, read into an
// environment with no geometry.

#include "FuzzStructure.h"
#include "FuzzSupport.h"

#include "Connectivity.h"
#include "MgrIntersectionTest.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ogre::SceneManager* sm = qem::fuzz::scene();
    // Runs only for the first input: the collision world is set up once, and the "Environment"
    // node is made once, since a second node of that name could not be made.
    static Ogre::SceneNode* environment = [sm] {
        MgrIntersectionTest::Init();
        return sm->getRootSceneNode()->createChildSceneNode("Environment");
    }();
    TiXmlDocument document;
    const TiXmlElement* root = qem::fuzz::parse(document, qem::fuzz::text(data, size));
    // Inputs that are not XML, or whose grids would take too long to compute, are dropped before
    // any file is written.
    if (!root || !qem::fuzz::smallStructure(root))
        return 0;
    const std::string path = qem::fuzz::writeInput(qem::fuzz::text(data, size), "structure.xml");
    std::string error;
    std::unique_ptr<Connectivity> structure =
        qem::readStructureFile(path.substr(0, path.rfind('/')), environment, error);
    return 0;
}
