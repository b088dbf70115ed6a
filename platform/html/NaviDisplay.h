#pragma once

#include "NaviBackend.h"

namespace qem {

/// The backend of a NaviManager made on a viewport: pages are laid out and drawn by the toolkit's HTML
/// renderer into a memory bitmap and shown as a texture on a renderer overlay panel of their own (lighting
/// and depth off, alpha blended, one texel a pixel). Pages fetch nothing but local files.
///
/// Needs the toolkit's GUI application, a render system and the overlay system; the constructor throws
/// std::runtime_error when one is missing or the viewport is null.
class NaviDisplayBackend : public NaviBackend
{
public:
    explicit NaviDisplayBackend(Ogre::Viewport* viewport);

    std::unique_ptr<NaviPageView> createPageView() override;
    std::unique_ptr<NaviSurface> createSurface(const std::string& name, unsigned char tier) override;
    void viewportSize(Ogre::Viewport* viewport, int& width, int& height) override;

private:
    Ogre::Viewport* mViewport;
};

} // namespace qem
