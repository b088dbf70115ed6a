#pragma once

// The names of what the pixel measures render with, in the caller's scene manager and texture manager. The
// material scripts use them, and the program keeps the off-screen camera out of the scene's own cameras.

namespace scopelet {

/// The names the pixel measures share with the material scripts and with one another.
namespace offscreen {
inline constexpr const char* CAMERA = "ZOVOffScreenCamera";
inline constexpr const char* CAMERA_NODE = "offScreenCameraNode";
inline constexpr const char* COLOR_TARGET = "ZOV_OSR_Color_RenderTarget";
inline constexpr const char* COLOR_PASS_ZERO_TARGET = "ZOV_OSR_Color_RenderTarget_PassZero";
inline constexpr const char* COLOR_CUBE_TARGET = "ZOV_OSR_ColorCube_RenderTarget";
inline constexpr const char* DEPTH_TARGET = "ZOV_OSR_Depth_RenderTarget";
inline constexpr const char* LUMINANCE_TARGET = "ZOV_OSR_Luminance_RenderTarget";
/// Nothing draws but the targets, in their off-screen materials.
inline constexpr const char* NULL_SCHEME = "ZOV_OSR_Null_Scheme";
/// Other opaque objects add a faint cyan where they are nearer than, or level with, what lies behind them.
inline constexpr const char* BLUE_SCHEME = "ZOV_OSR_Blue_Scheme";
/// The resource group of the measures' material scripts and shaders. The caller declares it; the first
/// measure made initialises it (see loadOffScreenMaterials), so that a program that never measures in pixels
/// never compiles their shaders.
inline constexpr const char* MEDIA_GROUP = "Scopelet";
} // namespace offscreen

} // namespace scopelet
