#pragma once

#include "ScopeletExport.h"
#include "ZOVConstraint.h"
#include "ZOVPASoftConstraintEvaluator.h"

// The nine pixel measures of the pixel-accurate evaluator, one per constraint kind but Orientation. Each is
// built with the caller's scene manager and the image size; its constructor finds or makes its render
// texture and the off-screen camera and gives every material a technique of its scheme. `evaluate` renders
// the constraint's target (or two) from the evaluated camera, in the off-screen materials of the scripts
// under media/scopelet, and counts pixels (PAPixelScan.h). A target that does not appear gives -1 (Size: 0).

/// The share of the target inside the evaluated camera's view volume, looking all around from the camera:
/// six views of 90 degrees into the square texture "ZOV_OSR_ColorCube_RenderTarget" (width x width), the
/// target red, and the view volume drawn as an object that adds blue where the target lies inside it.
class SCOPELET_EXPORT PAInViewVolumeEvaluator : public ZOVPAColorEvaluator
{
public:
    PAInViewVolumeEvaluator(Ogre::SceneManager* sceneManager, int width, int height);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
    /// The colour texture, then the square one, which becomes the measure's.
    void setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height) override;

protected:
    Ogre::SceneManager* sceneManager;
};

/// The mean distance from the camera to the target's visible surface: the distance material writes distance /
/// 1000 into the 16-bit texture. Each value is also written to standard output ("Distance: ").
class SCOPELET_EXPORT PADistanceEvaluator : public ZOVPADepthEvaluator
{
public:
    PADistanceEvaluator(Ogre::SceneManager* sceneManager, int width, int height);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
};

/// The share of the image the target covers.
class SCOPELET_EXPORT PASizeEvaluator : public ZOVPALuminanceEvaluator
{
public:
    PASizeEvaluator(Ogre::SceneManager* sceneManager, int width, int height);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
};

/// The share of the target's visible pixels that other objects cover: the target is drawn red and, under the
/// blue scheme, every opaque object in front of it adds cyan, which makes a pixel white. The other parts of
/// the target's object (scopelet::otherParts) are not drawn: in front of the target they are the object seen.
class SCOPELET_EXPORT PAOcclusionEvaluator : public ZOVPAColorEvaluator
{
public:
    PAOcclusionEvaluator(Ogre::SceneManager* sceneManager, int width, int height);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
    /// The blue scheme.
    void setupMaterialScheme() override;
};

/// The target's extent across the image, as a share of its width.
class SCOPELET_EXPORT PAWidthEvaluator : public ZOVPALuminanceEvaluator
{
public:
    PAWidthEvaluator(Ogre::SceneManager* sceneManager, int width, int height);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
};

/// The target's extent down the image, as a share of its height.
class SCOPELET_EXPORT PAHeightEvaluator : public ZOVPALuminanceEvaluator
{
public:
    PAHeightEvaluator(Ogre::SceneManager* sceneManager, int width, int height);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
};

/// The smallest on-screen gap between two targets (first red, second green), as a share of the image width;
/// 0 when they overlap. Renders a first pass into "ZOV_OSR_Color_RenderTarget_PassZero", then the pass it
/// reads.
class SCOPELET_EXPORT PAScreenSeparationEvaluator : public ZOVPAColorEvaluator
{
public:
    PAScreenSeparationEvaluator(Ogre::SceneManager* sceneManager, int width, int height);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;
    /// The colour texture, then the first pass's texture beside it.
    void setupRenderTarget(Ogre::SceneManager* sceneManager, int width, int height) override;

protected:
    Ogre::RenderTarget* passZeroTexture = nullptr;
    Ogre::Viewport* passZeroViewport = nullptr;
    Ogre::SceneManager* sceneManager;
};

/// The share of the first target (red) that lies beyond the whole second target (blue) on the side the
/// descriptor names. Left and right are read across the image; for above and below the materials turn the
/// image's vertical onto its horizontal, and for in front and behind the camera looks at the pair in an
/// orthographic view whose depth the materials turn onto the horizontal. The odd descriptors (right, below,
/// behind) read the image mirrored. The off-screen camera is back in perspective afterwards.
class SCOPELET_EXPORT PARelativeSpatialLocationEvaluator : public ZOVPAColorEvaluator
{
public:
    PARelativeSpatialLocationEvaluator(Ogre::SceneManager* sceneManager, int width, int height,
                                       RelativeSpatialDescriptor descriptor);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;

protected:
    Ogre::SceneManager* sceneManager;
    RelativeSpatialDescriptor descriptor;
};

/// The share of the target's pixels inside a screen rectangle given in fractions of the image (upper-left
/// corner ux, uy; lower-right corner lx, ly), its pixel bounds included.
class SCOPELET_EXPORT PAFramingEvaluator : public ZOVPALuminanceEvaluator
{
public:
    PAFramingEvaluator(Ogre::SceneManager* sceneManager, int width, int height, float ux, float uy, float lx,
                       float ly);
    float evaluate(ZOVCamera* camera, std::vector<ZOVTarget*>* targets) override;

protected:
    float ux;
    float uy;
    float lx;
    float ly;
};
