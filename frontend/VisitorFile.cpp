#include "VisitorFile.h"

#include "Exhibition.h"

#include "DAEScene.h"
#include "ModelLoaders.h"
#include "OSMScene.h"
#include "RenderPanel.h"
#include "SceneLighting.h"
#include "Walking.h"

#include "SceneHelpers.h"

#include <OgreException.h>
#include <OgreSceneManager.h>

#include <wx/intl.h>

#include <filesystem>
#include <stdexcept>

namespace qem {

bool loadVisitorFile(RenderPanel& view, const std::string& file, std::unique_ptr<Exhibition>& document)
{
    Ogre::SceneManager* sm = view.getSceneManager();
    Ogre::SceneNode* root = sm->getRootSceneNode();
    const int type = modelTypeOf(file);
    const bool known =
        type == ModelOsm || type == ModelDotScene || type == ModelDocument || type == ModelCollada;
    if (!known)
        return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        throw std::runtime_error(_("The file does not exist or cannot be read.").utf8_string());
    try {
        switch (type) {
        case ModelOsm:
            OSMScene::createScene(file, root, view.getRenderWindow());
            break;
        case ModelDotScene:
            loadDotSceneModel(file, root, view.getRenderWindow(), "dotScene");
            break;
        case ModelCollada:
            loadColladaScene(view.getRoot(), sm, root, file);
            break;
        default:
            break;
        }
    } catch (const Ogre::Exception& e) {
        throw std::runtime_error(e.getDescription());
    }
    if (type != ModelDocument) {
        // A bare scene is walked through as it is, lit by the default light when it brings none.
        lightModel(root, file);
        setNavigationMode(1);
        return true;
    }
    document = Exhibition::load(sm, view.getRoot(), view.getRenderWindow(), file, nullptr);
    if (!document) // the document has reported why
        throw std::runtime_error(std::string());
    return true;
}

} // namespace qem
