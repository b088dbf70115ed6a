// A stop's "viewpoint" element (pose, thumbnail, camera problem) and its "description" element, each written
// again after it is read.

#include "FuzzRuntime.h"

#include "StopDescription.h"
#include "StopViewpoint.h"

#include <OgreSceneNode.h>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ogre::SceneManager* sm = qem::fuzz::runtimeScene();
    static Ogre::SceneNode* stops = sm->getRootSceneNode()->createChildSceneNode("Stops");
    TiXmlDocument document;
    const TiXmlElement* root = qem::fuzz::parse(document, qem::fuzz::text(data, size));
    if (!root)
        return 0;
    // Read for a stop, as the document reads it: the thumbnail stays inside the exhibition folder.
    std::unique_ptr<StopViewpoint> viewpoint =
        StopViewpoint::fromXml(root, stops, qem::fuzz::freshFolder(), "Stops/Hall");
    std::unique_ptr<TiXmlElement> written(viewpoint->toXml());
    viewpoint.reset();

    const TiXmlElement* description =
        root->ValueStr() == "description" ? root : root->FirstChildElement("description");
    std::unique_ptr<StopDescription> read = StopDescription::fromXml(description);
    std::unique_ptr<TiXmlElement> writtenDescription(read->toXml());
    read->getUrl(qem::fuzz::freshFolder());
    return 0;
}
