/*
 * Renders one off-screen preview. render reuses or creates a free node and the preview camera,
 * replaces the render texture, places the node at the pose and renders once. It then copies the
 * pixels into a malloc'd buffer that a wxImage takes over. renderPreview wraps render so that any
 * std::exception becomes a log line and an invalid image.
 */
#include "RenderPreview.h"

#include "Cameras.h"
#include "ErrorReport.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

const char* const kNode = "Off-Screen Node";
const char* const kTexture = "Off-Screen Rendering";

struct FreeBuffer
{
    // Releases with free to match the malloc below.
    void operator()(unsigned char* data) const { std::free(data); }
};

wxImage render(Ogre::SceneManager* sm, const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
               float nearClip, float farClip, float fovY)
{
    if (!sm)
        throw std::invalid_argument("there is no scene to render");

    // A free node, outside the scene graph, so that the scene's own traversals never meet it.
    Ogre::SceneNode* node = sm->hasSceneNode(kNode) ? sm->getSceneNode(kNode) : sm->createSceneNode(kNode);
    Ogre::Camera* camera = nullptr;
    // An existing camera is reused where it already hangs; only a newly created one is attached to
    // the node.
    if (sm->hasCamera(qem::kPreviewCamera)) {
        camera = sm->getCamera(qem::kPreviewCamera);
    } else {
        camera = sm->createCamera(qem::kPreviewCamera);
        node->attachObject(camera);
    }
    camera->setFOVy(Ogre::Radian(fovY));
    camera->setAspectRatio(4.0f / 3.0f);

    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // The texture from an earlier preview is removed first, because createManual cannot make a
    // second resource under the same name.
    if (textures.resourceExists(kTexture, Ogre::RGN_DEFAULT))
        textures.remove(kTexture, Ogre::RGN_DEFAULT);
    Ogre::TexturePtr texture = textures.createManual(
        kTexture, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, qem::kPreviewWidth, qem::kPreviewHeight, 0,
        Ogre::PF_R8G8B8A8, Ogre::TU_RENDERTARGET, nullptr, false, 0);
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    // With auto-update off, the texture renders only at the explicit update() below, not with
    // every frame.
    target->setAutoUpdated(false);
    if (target->getNumViewports() == 0)
        target->addViewport(camera, 0, 0.0f, 0.0f, 1.0f, 1.0f);

    node->setPosition(position);
    node->setOrientation(orientation);
    camera->setNearClipDistance(nearClip);
    camera->setFarClipDistance(farClip);

    target->update();
    // The buffer holds 128 x 96 pixels at 3 bytes each, which is 36864 bytes.
    const size_t size = size_t(qem::kPreviewWidth) * size_t(qem::kPreviewHeight) * 3;
    // The toolkit image takes over a buffer made with malloc.
    std::unique_ptr<unsigned char, FreeBuffer> data(static_cast<unsigned char*>(std::malloc(size)));
    if (!data)
        throw std::bad_alloc();
    const Ogre::PixelBox pixels(qem::kPreviewWidth, qem::kPreviewHeight, 1, Ogre::PF_BYTE_RGB, data.get());
    // The pixel box asks for PF_BYTE_RGB, so the RGBA target is converted to three bytes per
    // pixel, the layout wxImage expects.
    target->copyContentsToMemory(Ogre::Box(0, 0, qem::kPreviewWidth, qem::kPreviewHeight), pixels);
    // release() passes ownership to the image, so the unique_ptr no longer frees the buffer.
    return wxImage(qem::kPreviewWidth, qem::kPreviewHeight, data.release());
}

} // namespace

wxImage renderPreview(Ogre::SceneManager* sceneManager, float x, float y, float z, float qw, float qx,
                      float qy, float qz, float nearClip, float farClip, float fovY)
{
    try {
        return render(sceneManager, Ogre::Vector3(x, y, z), Ogre::Quaternion(qw, qx, qy, qz), nearClip,
                      farClip, fovY);
    } catch (const std::exception& e) {
        qem::logMessage(std::string("The viewpoint preview cannot be made: ") + e.what());
    }
    // A default wxImage is invalid (IsOk() is false), so callers can tell that the preview failed.
    return wxImage();
}
