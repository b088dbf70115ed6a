#pragma once

#include "TestPanel.h"

#include <gtest/gtest.h>

#include <OgreColourValue.h>
#include <OgreImage.h>
#include <OgreSceneManager.h>

#include <filesystem>
#include <vector>

namespace qem::test {

/// Test fixture over the started runtime: solid boxes made by a test are removed after it, and the view is
/// back in mode 0 at the origin. When the runtime cannot start, the set-up fails and `sm` stays null;
/// fixtures deriving from this one then have nothing of theirs to tear down.
class RuntimeGlTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A box of the given size centred at `centre`, drawn in one flat colour whatever the lights.
    Ogre::SceneNode* addBox(const Ogre::Vector3& centre, const Ogre::Vector3& size,
                            const Ogre::ColourValue& colour);

    /// Renders the window's viewports and reads them back (RGB).
    Ogre::Image grabWindow();

    Ogre::SceneManager* sm = nullptr;

private:
    std::vector<Ogre::SceneNode*> mBoxes;
};

/// The colour at a point of an image given as fractions of its size.
Ogre::ColourValue colourAt(const Ogre::Image& image, double x, double y);
/// Whether two colours are alike (each channel within `tolerance`), alpha ignored.
bool alike(const Ogre::ColourValue& a, const Ogre::ColourValue& b, float tolerance = 0.05f);
/// Reads an image file whatever its name says.
Ogre::Image readImage(const std::filesystem::path& file, const std::string& format = "png");

} // namespace qem::test
