#pragma once

// The loaders that read a model's material scripts with its resource group, each with a scene of one entity
// "Box" on "box.mesh" in its own form: the tests of what a model's scripts may do run through every one.

#include <ModelLoaders.h>

#include <functional>
#include <ostream>
#include <string>

namespace qem::test {

struct BoxSceneLoader
{
    const char* name;
    const char* file;    ///< the scene's file name
    const char* content; ///< the scene
    std::function<void(const std::string&, Ogre::SceneNode*)> load;
};

inline void PrintTo(const BoxSceneLoader& loader, std::ostream* out)
{
    *out << loader.name;
}

inline const BoxSceneLoader kBoxSceneLoaders[] = {
    {"osm", "model.osm",
     R"(<oe_scene><entities><entity name="Box" filename="box.mesh"/></entities></oe_scene>)",
     [](const std::string& path, Ogre::SceneNode* node) { OSMScene::createScene(path, node, nullptr); }},
    {"dotScene", "model.scene",
     R"(<scene formatVersion="1.1"><nodes><node name="Box"><entity name="Box" meshFile="box.mesh"/></node>
        </nodes></scene>)",
     [](const std::string& path, Ogre::SceneNode* node) { qem::loadDotSceneModel(path, node, nullptr); }},
};

} // namespace qem::test
