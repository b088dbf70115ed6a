/*
 * Renders a scene off screen into RGBA images and writes them as PNG. renderImage does the work
 * for every public entry point: it reuses or makes a free node, a camera and a render texture in
 * the given scene manager, renders at twice the requested size, then halves the result.
 * snapshotBox and renderBoxImage first turn a box into a pose and clip planes through
 * boxSnapshotView. renderBoxImage also makes whatever lies outside the box's proportions
 * transparent before its single write.
 */
#include "Snapshot.h"

#include "ImageFile.h"

#include <OgreAxisAlignedBox.h>
#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreRenderTexture.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <algorithm>
#include <stdexcept>

namespace {

const std::string kNode = "Off-Screen Node";
const std::string kCamera = "Vorel QEM Off-Screen Camera";
const std::string kTexture = "Off-Screen Rendering";

bool isTopView(const Ogre::Vector3& direction)
{
    // The comparison is exact: only a direction equal to -Y is a top view, and any other is framed
    // from the front.
    return direction == Ogre::Vector3::NEGATIVE_UNIT_Y;
}

/// Halves an RGBA image in both directions, each pixel the mean of the four it covers.
Ogre::Image halve(const Ogre::Image& full)
{
    // An odd size loses its last column or row: 5 x 3 halves to 2 x 1.
    const Ogre::uint32 width = full.getWidth() / 2;
    const Ogre::uint32 height = full.getHeight() / 2;
    Ogre::Image half(Ogre::PF_BYTE_RGBA, width, height);
    const Ogre::uchar* src = full.getData();
    Ogre::uchar* dst = half.getData();
    const size_t row = size_t(full.getWidth()) * 4;
    for (Ogre::uint32 y = 0; y < height; ++y) {
        for (Ogre::uint32 x = 0; x < width; ++x) {
            // p is the top-left pixel of its 2 x 2 block; +4 bytes reaches its right neighbour and
            // +row the pixel below.
            const Ogre::uchar* p = src + 2 * y * row + 2 * x * 4;
            for (int c = 0; c < 4; ++c)
                *dst++ = Ogre::uchar((p[c] + p[c + 4] + p[row + c] + p[row + c + 4] + 2) / 4);
        }
    }
    return half;
}

} // namespace

namespace qem {

BoxImageMargins boxImageMargins(float across, float along, int width, int height)
{
    BoxImageMargins margins;
    // The negated tests also refuse NaN extents, since every comparison with NaN is false.
    if (!(across > 0.0f) || !(along > 0.0f))
        return margins; // a flat box has no proportions to keep
    // A box narrower than tall fills the full height: across 1, along 2 on 200 x 100 gives inner
    // 100 / 2 = 50 columns and margin (200 - 50) / 2 = 75.
    if (across < along) {
        margins.columns = true;
        margins.inner = int(double(across) * height / along);
        margins.margin = std::max(0, (width - margins.inner) / 2);
    } else {
        // Otherwise the box fills the full width: across 2, along 1 on 100 x 100 gives inner 50
        // rows and margin 25. Equal extents on a square image give margin 0.
        margins.inner = int(double(width) * along / across);
        margins.margin = std::max(0, (height - margins.inner) / 2);
    }
    return margins;
}

void clearBoxImageMargins(Ogre::Image& image, const BoxImageMargins& margins)
{
    // Without an alpha channel there is nowhere to store transparency.
    if (margins.margin <= 0 || !Ogre::PixelUtil::hasAlpha(image.getFormat()))
        return;
    const int width = int(image.getWidth());
    const int height = int(image.getHeight());
    const int extent = margins.columns ? width : height;
    const auto clear = [&](int from, int to) {
        // The loop is clamped to the image, so neither range can index past it.
        for (int i = std::max(from, 0); i < std::min(to, extent); ++i) {
            for (int j = 0; j < (margins.columns ? height : width); ++j) {
                const size_t x = size_t(margins.columns ? i : j);
                const size_t y = size_t(margins.columns ? j : i);
                // Going through ColourValue changes only alpha and works for any format with
                // alpha, not only byte RGBA.
                Ogre::ColourValue colour = image.getColourAt(x, y, 0);
                colour.a = 0.0f;
                image.setColourAt(colour, x, y, 0);
            }
        }
    };
    clear(0, margins.margin);
    clear(margins.margin + margins.inner, 2 * margins.margin + margins.inner);
}

BoxSnapshotView boxSnapshotView(Ogre::Radian fovY, const Ogre::Vector3& centre, const Ogre::Vector3& size,
                                const Ogre::Vector3& direction, unsigned width, unsigned height)
{
    // The vertical angle is scaled linearly by the aspect ratio: 45 degrees at 200 x 100 gives 90.
    const Ogre::Radian horizontal = fovY * float(width) / float(height);
    BoxSnapshotView view;
    view.pose = frameBox(horizontal, fovY, centre, size, direction);
    // This is the box's depth along the view: its Y extent seen from above, its Z extent from the
    // front.
    const float halfDepth = (isTopView(direction) ? size.y : size.z) * 0.5f;
    const float distance = view.pose.position.distance(centre);
    // The planes sit 0.1 beyond the half depth on each side of the centre: distance 5 and half
    // depth 1 give near 3.9 and far 6.1.
    view.nearClip = std::max(distance - (halfDepth + 0.1f), kMinSnapshotNearClip);
    view.farClip = distance + (halfDepth + 0.1f);
    return view;
}

bool canRenderOffScreen(const Ogre::SceneManager* sceneManager)
{
    Ogre::Root* root = Ogre::Root::getSingletonPtr();
    // These are what the render texture below needs; the check only reads singletons and makes
    // nothing.
    return root && root->getRenderSystem() && Ogre::TextureManager::getSingletonPtr() && sceneManager;
}

} // namespace qem

namespace {

/// The rendering of renderOffScreen, without the file: the scene from a pose at twice the size, halved.
Ogre::Image renderImage(Ogre::SceneManager* sm, const Ogre::Vector3& position, float nearClip, float farClip,
                        Ogre::Radian fovY, unsigned width, unsigned height, bool skies, bool shadows,
                        const Ogre::Quaternion& orientation)
{
    // These checks run before anything is made in the scene manager, so a refused call leaves it
    // untouched.
    if (!sm)
        throw std::invalid_argument("An off-screen snapshot needs a scene to render.");
    if (width == 0 || height == 0)
        throw std::invalid_argument("An off-screen snapshot needs a width and a height.");
    if (!qem::canRenderOffScreen(sm))
        throw std::runtime_error("There is no renderer to take an off-screen snapshot with.");

    // A free node, outside the scene graph, so that the scene's own traversals never meet it.
    Ogre::SceneNode* node = sm->hasSceneNode(kNode) ? sm->getSceneNode(kNode) : sm->createSceneNode(kNode);
    Ogre::Camera* camera = nullptr;
    // A camera found by name is not attached again; only a camera made here goes onto the node.
    if (sm->hasCamera(kCamera)) {
        camera = sm->getCamera(kCamera);
    } else {
        camera = sm->createCamera(kCamera);
        node->attachObject(camera);
    }
    camera->setFOVy(fovY);
    camera->setAspectRatio(float(width) / float(height));

    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    // The texture is made anew on each call because its size follows width and height; the old one
    // goes first since the name can be held only once.
    if (textures.resourceExists(kTexture, Ogre::RGN_DEFAULT))
        textures.remove(kTexture, Ogre::RGN_DEFAULT);
    Ogre::TexturePtr texture =
        textures.createManual(kTexture, Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D, 2 * width, 2 * height, 0,
                              Ogre::PF_R8G8B8A8, Ogre::TU_RENDERTARGET);
    Ogre::RenderTexture* target = texture->getBuffer()->getRenderTarget();
    // Without auto-update the frame loop never renders this target; it renders only at
    // target->update below.
    target->setAutoUpdated(false);
    Ogre::Viewport* viewport =
        target->getNumViewports() ? target->getViewport(0) : target->addViewport(camera, 0);
    viewport->setSkiesEnabled(skies);
    viewport->setShadowsEnabled(shadows);
    // A transparent background gives empty space alpha 0.
    viewport->setBackgroundColour(Ogre::ColourValue(0, 0, 0, 0));

    node->setPosition(position);
    node->setOrientation(orientation);
    camera->setNearClipDistance(nearClip);
    camera->setFarClipDistance(farClip);

    // Overlays are switched off for this render only, and their setting is put back afterwards.
    const bool overlays = viewport->getOverlaysEnabled();
    viewport->setOverlaysEnabled(false);
    Ogre::Image full(Ogre::PF_BYTE_RGBA, 2 * width, 2 * height);
    target->update();
    target->copyContentsToMemory(Ogre::Box(0, 0, 2 * width, 2 * height), full.getPixelBox());
    viewport->setOverlaysEnabled(overlays);
    return halve(full);
}

/// The rendering of snapshotBox, without the file.
Ogre::Image renderBox(Ogre::SceneManager* sm, Ogre::Radian fovY, const Ogre::Vector3& centre,
                      const Ogre::Vector3& size, const Ogre::Vector3& direction, unsigned width,
                      unsigned height)
{
    const qem::BoxSnapshotView view = qem::boxSnapshotView(fovY, centre, size, direction, width, height);
    // Box renders have no skies and no shadows.
    return renderImage(sm, view.pose.position, view.nearClip, view.farClip, fovY, width, height, false, false,
                       view.pose.orientation);
}

} // namespace

Ogre::Image renderOffScreen(Ogre::SceneManager* sceneManager, const std::string& path,
                            const Ogre::Vector3& position, float nearClip, float farClip, Ogre::Radian fovY,
                            unsigned width, unsigned height, bool skies, bool shadows,
                            const Ogre::Quaternion& orientation)
{
    Ogre::Image image = renderImage(sceneManager, position, nearClip, farClip, fovY, width, height, skies,
                                    shadows, orientation);
    // The data is PNG whatever the path's extension.
    qem::writeImageFile(image, path, "png");
    return image;
}

Ogre::Image snapshotBox(Ogre::SceneManager* sceneManager, const std::string& path, Ogre::Radian fovY,
                        const Ogre::Vector3& centre, const Ogre::Vector3& size,
                        const Ogre::Vector3& direction, unsigned width, unsigned height)
{
    Ogre::Image image = renderBox(sceneManager, fovY, centre, size, direction, width, height);
    qem::writeImageFile(image, path, "png");
    return image;
}

Ogre::Image renderBoxImage(Ogre::SceneManager* sceneManager, const std::string& path, Ogre::Radian fovY,
                           const Ogre::AxisAlignedBox& box, const Ogre::Vector3& direction, unsigned width,
                           unsigned height)
{
    // isFinite is false for both null and infinite boxes.
    if (!box.isFinite())
        throw std::invalid_argument("A box image needs a finite, non-empty box.");
    const Ogre::Vector3 size = box.getSize();
    // Written once, with its margins: the file never holds the picture without them.
    Ogre::Image image = renderBox(sceneManager, fovY, box.getCenter(), size, direction, width, height);
    const float across = size.x;
    // This is the box's vertical extent in the image: Z seen from above, Y from the front.
    const float along = isTopView(direction) ? size.z : size.y;
    qem::clearBoxImageMargins(image, qem::boxImageMargins(across, along, int(width), int(height)));
    qem::writeImageFile(image, path, "png");
    return image;
}
