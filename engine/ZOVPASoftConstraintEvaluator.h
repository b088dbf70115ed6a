#pragma once

#include "OffScreenNames.h"
#include "PAPixelScan.h"
#include "ScopeletExport.h"
#include "ZOVCameraEvaluator.h"

#include <OgreImage.h>
#include <OgreMaterial.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Camera;
class Entity;
class RenderTarget;
class SceneManager;
class SubEntity;
class Viewport;
} // namespace Ogre

namespace scopelet {

/// The technique each material gets for a measure's scheme (see
/// ZOVPASoftConstraintEvaluator::setupMaterialScheme).
enum class SchemeVariant
{
    Null,             ///< draws nothing: depth test always fails, lighting off
    NullNoDepthWrite, ///< draws nothing, and writes no depth
    Blue ///< additive cyan where nearer than or level with what lies behind; transparent ones nothing
};

/// Gives every material the material manager holds a technique of the variant's scheme, unless it already has
/// one (its own, from its script, or one added by an earlier measure): Ogre draws with the first technique of
/// the active scheme, so a second one would never be used. Each technique added is remembered until
/// removeSchemeTechniques takes it away again.
SCOPELET_EXPORT void addSchemeTechniques(SchemeVariant variant);

/// Takes every technique addSchemeTechniques added out of its material again, so that each material is as its
/// script or its maker left it: whoever reads a material's techniques afterwards (an export that writes its
/// last one) finds none of the measures'. The last pixel measure to go calls it. Materials that have gone
/// meanwhile are passed over.
SCOPELET_EXPORT void removeSchemeTechniques();

/// The number of pixel measures alive in the process. While there is one, the materials hold the techniques
/// the measures draw with; when the last one goes, they are taken away (removeSchemeTechniques).
SCOPELET_EXPORT int liveMeasures();

/// Initialises the resource group offscreen::MEDIA_GROUP when it is declared and not yet initialised, which
/// parses the measures' material scripts and compiles their shaders. Every measure calls it as it is made;
/// a caller that keeps the materials in another group, already initialised, loses nothing by it.
SCOPELET_EXPORT void loadOffScreenMaterials();

/// The shared off-screen camera of the scene manager, on its node: the existing one when there is one (put
/// back on its node, or a new one of that name, when a scene reset has taken it off), else a new one. Its
/// node stands outside the scene graph, so that nothing that walks the scene (an export of the whole scene,
/// the editor's own view) ever meets it.
SCOPELET_EXPORT Ogre::Camera* offScreenCamera(Ogre::SceneManager* sceneManager);

/// A render texture the measures draw into, with its one viewport and a memory copy of its size and format.
struct SCOPELET_EXPORT RenderSurface
{
    Ogre::RenderTarget* target = nullptr; ///< owned by the texture manager
    Ogre::Viewport* viewport = nullptr;   ///< owned by the target
    std::unique_ptr<Ogre::Image> image;
};

/// The render texture of that name: the existing one, with the size and format it was made with ("Restored
/// old texture: " on standard output), its viewport showing `camera`; or a new one of the given size and
/// format
/// ("Created new texture: "): manual, not updated automatically, one viewport over the whole of it showing
/// `camera` on black, with no skies, shadows or overlays.
SCOPELET_EXPORT RenderSurface renderSurface(const std::string& name, int width, int height,
                                            Ogre::PixelFormat format, Ogre::Camera* camera);

} // namespace scopelet

/// The base of every pixel measure: renders the caller's scene from the evaluated camera into a small render
/// texture, with the target entities drawn in off-screen materials and everything else suppressed by a
/// material scheme, and reads the pixels back. The measure owns its memory copy; the texture, its viewport
/// and the off-screen camera are shared by all measures and stay in the caller's scene manager and texture
/// manager.
class SCOPELET_EXPORT ZOVPASoftConstraintEvaluator : public ZOVSoftConstraintEvaluator
{
public:
    /// Writes "Cleaning up."; the memory copy goes with the measure. The last measure alive takes the scheme
    /// techniques out of the materials again (scopelet::removeSchemeTechniques).
    ~ZOVPASoftConstraintEvaluator() override;
    ZOVPASoftConstraintEvaluator(const ZOVPASoftConstraintEvaluator&) = delete;
    ZOVPASoftConstraintEvaluator& operator=(const ZOVPASoftConstraintEvaluator&) = delete;

    /// Finds or makes the off-screen camera and the measure's render texture.
    virtual void setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height) = 0;
    /// Gives every material a technique of the measure's scheme.
    virtual void setupMaterialScheme() = 0;

    Ogre::Image* getImage() const { return image.get(); }
    Ogre::RenderTarget* getRenderTexture() const { return renderTexture; }
    Ogre::Viewport* getViewport() const { return viewport; }
    Ogre::Camera* getCamera() const { return camera; }

protected:
    /// Counts the measure among those alive (scopelet::liveMeasures).
    ZOVPASoftConstraintEvaluator();

    /// The targets of one rendering, given back as they were however the rendering ends: every entity that
    /// `take` saved and hid gets its materials and its shown box back when the scope goes (a rendering that
    /// fails on the way included).
    class Rendering
    {
    public:
        explicit Rendering(ZOVPASoftConstraintEvaluator& measure) : measure(measure) {}
        ~Rendering();
        Rendering(const Rendering&) = delete;
        Rendering& operator=(const Rendering&) = delete;

        /// Saves the entity's materials and hides its box (saveAndHide).
        void take(Ogre::Entity* entity);
        /// Gives every entity taken back now (restore), in the order taken.
        void giveBack();

    private:
        ZOVPASoftConstraintEvaluator& measure;
        std::vector<Ogre::Entity*> taken;
    };

    /// The two set-up steps, in the constructor of each measure: the render target, then the scheme.
    void setUp(Ogre::SceneManager* sceneManager, int width, int height);

    /// Takes the surface as the measure's render texture, viewport and memory copy.
    void adopt(scopelet::RenderSurface surface);

    /// Remembers the entity's materials and hides its bounding box when its node shows it; an entity whose
    /// box is not shown now is not shown by restore either.
    void saveAndHide(Ogre::Entity* entity);
    /// Gives the whole entity the named off-screen material (looked up in every resource group).
    void setOffScreenMaterial(Ogre::Entity* entity, const std::string& material);
    /// Gives each sub-entity its remembered material back and shows the box again when it was hidden.
    void restore(Ogre::Entity* entity);
    /// The off-screen camera takes the evaluated camera's world pose, aspect ratio, field of view and clip
    /// distances, and perspective projection.
    void follow(ZOVCamera* evaluated);
    /// One update of a render target through its viewport under a scheme.
    static void render(Ogre::RenderTarget* target, Ogre::Viewport* viewport, const char* scheme);
    /// Copies the measure's render texture into its memory copy and returns a view of the pixels.
    scopelet::PixelImage readPixels();
    /// The whole frame for one target: its materials saved and its box hidden, the off-screen material given,
    /// the camera following, one update under the scheme, the target restored, the pixels read.
    scopelet::PixelImage renderAlone(ZOVCamera* evaluated, Ogre::Entity* entity, const std::string& material,
                                     const char* scheme);

    std::map<Ogre::SubEntity*, Ogre::MaterialPtr> savedMaterials; ///< during one rendering only
    std::map<Ogre::Entity*, bool>
        hiddenBoxes;                    ///< entities whose shown box the measure hides while it renders
    std::unique_ptr<Ogre::Image> image; ///< the memory copy of the render texture
    Ogre::RenderTarget* renderTexture = nullptr;
    Ogre::Viewport* viewport = nullptr;
    Ogre::Camera* camera = nullptr; ///< the shared off-screen camera
};

/// Measures on the 24-bit colour texture "ZOV_OSR_Color_RenderTarget" (width x height).
class SCOPELET_EXPORT ZOVPAColorEvaluator : public ZOVPASoftConstraintEvaluator
{
public:
    void setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height) override;
    /// The null scheme, then its variant without depth writes.
    void setupMaterialScheme() override;
};

/// Measures on the 16-bit luminance texture "ZOV_OSR_Depth_RenderTarget" (width x height).
class SCOPELET_EXPORT ZOVPADepthEvaluator : public ZOVPASoftConstraintEvaluator
{
public:
    void setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height) override;
    /// The null scheme.
    void setupMaterialScheme() override;
};

/// Measures on the 8-bit luminance texture "ZOV_OSR_Luminance_RenderTarget" (width x height).
class SCOPELET_EXPORT ZOVPALuminanceEvaluator : public ZOVPASoftConstraintEvaluator
{
public:
    void setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height) override;
    /// The null scheme.
    void setupMaterialScheme() override;
};
