// The author's "structure.xml": cells with their occupancy grids, connections and the avatar, read into an
// environment with no geometry.

#include "FuzzSupport.h"

#include "Connectivity.h"
#include "MgrIntersectionTest.h"
#include "NumberText.h"
#include "SceneHelpers.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <cmath>
#include <memory>

namespace {

/// Whether every cell's grid is small: a grid is computed square by square from collision queries, and the
/// reader allows millions of squares, far too slow to fuzz (its limit is the structure tests' concern).
bool smallGrids(const TiXmlElement* root)
{
    const TiXmlElement* cells = root->FirstChildElement("cells");
    for (const TiXmlElement* cell = cells ? cells->FirstChildElement("cell") : nullptr; cell;
         cell = cell->NextSiblingElement("cell")) {
        const Ogre::Vector3 min = vectorFromXml(cell->FirstChildElement("min"));
        const Ogre::Vector3 max = vectorFromXml(cell->FirstChildElement("max"));
        const double accuracy = qem::parseReal(qem::attributeText(cell, "accuracy"));
        const double squares = (std::abs(double(max.x) - min.x) / accuracy + 1) *
                               (std::abs(double(max.z) - min.z) / accuracy + 1);
        if (!(squares <= 4096))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ogre::SceneManager* sm = qem::fuzz::scene();
    static Ogre::SceneNode* environment = [sm] {
        MgrIntersectionTest::Init();
        return sm->getRootSceneNode()->createChildSceneNode("Environment");
    }();
    TiXmlDocument document;
    const TiXmlElement* root = qem::fuzz::parse(document, qem::fuzz::text(data, size));
    if (!root || !smallGrids(root))
        return 0;
    const std::string path = qem::fuzz::writeInput(qem::fuzz::text(data, size), "structure.xml");
    std::string error;
    std::unique_ptr<Connectivity> structure =
        qem::readStructureFile(path.substr(0, path.rfind('/')), environment, error);
    return 0;
}
