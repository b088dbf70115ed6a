// A new stop's viewpoint takes the current view and renders its thumbnail into the stop's folder.

#include "RuntimeGl.h"

#include "Cameras.h"
#include "DescriptionPanel.h"
#include "FolderWriter.h"
#include "Navi.h"
#include "RuntimeState.h"
#include "StopDescription.h"
#include "StopViewpoint.h"
#include "TempDir.h"

#include <OgreCodec.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

#include <filesystem>

namespace {

using qem::test::alike;
using qem::test::colourAt;

// Pure green is far from the grey and other colours used for markers and the panel, so alike can
// tell the wall apart from them.
const Ogre::ColourValue kGreen(0, 1, 0);

class ViewpointThumbnailTest : public qem::test::RuntimeGlTest
{
protected:
    // Every viewpoint's marker is created under the "Stops" node. Only the Porch and Hall folders
    // exist; "Stops/Garden" is left missing for the last test.
    void SetUp() override
    {
        RuntimeGlTest::SetUp();
        stops = sm->getRootSceneNode()->createChildSceneNode("Stops");
        std::filesystem::create_directories(folder / "Stops/Porch");
        std::filesystem::create_directories(folder / "Stops/Hall");
        // A green wall 10 m ahead of a visitor at (3000, 1.7, 0) looking along -Z.
        addBox({3000, 1.7f, -10}, {40, 40, 1}, kGreen);
    }
    void TearDown() override
    {
        // When there is no scene manager, none of this fixture's objects can exist, so only the
        // base cleanup runs.
        if (!sm)
            return RuntimeGlTest::TearDown();
        // The description display is hidden and cleared before the viewpoints are dropped. The
        // viewpoints are dropped before their parent node "Stops" is destroyed.
        hideDescriptionDisplay(false);
        showDescription("", "", nullptr);
        porch.reset();
        hall.reset();
        sm->destroySceneNode(stops);
        RuntimeGlTest::TearDown();
    }

    Ogre::SceneNode* stops = nullptr;
    qem::test::TempDir folder;
    // The writer is rooted at the temporary folder. Stop folder names such as "Stops/Hall" are
    // given relative to it.
    qem::FolderWriter files{folder.path().string()};
    std::unique_ptr<StopViewpoint> porch, hall;
};

TEST_F(ViewpointThumbnailTest, IsRenderedFromTheViewIntoTheStopsFolder)
{
    // The porch's marker stands 2 m ahead of where the hall's viewpoint will be taken, shown.
    jumpToPose({3000, 1.7f, -2}, Ogre::Quaternion::IDENTITY);
    // The porch is taken at z = -2, which puts its marker 2 m ahead of the point z = 0 where the
    // hall's view is taken later.
    porch = std::make_unique<StopViewpoint>(stops, files, "Stops/Porch");
    stops->setVisible(true, true);
    // The description panel is shown too, at the top left.
    StopDescription description(1, 100, false, 80, false, 1.0f, false);
    description.setUrl("about:blank");
    showDescription("Porch", folder.path().string(), &description);
    showDescriptionDisplay(false);

    jumpToPose({3000, 1.7f, 0}, Ogre::Quaternion::IDENTITY);
    updateDescriptionDisplay();
    const Ogre::Image window = grabWindow();
    // These checks confirm that the marker and the panel really are in view. Only then does the
    // all-green centre of the thumbnail prove they were hidden while it was rendered.
    ASSERT_FALSE(alike(colourAt(window, 0.5, 0.5), kGreen, 0.2f)) << "the marker is in view";
    ASSERT_FALSE(alike(colourAt(window, 0.1, 0.3), kGreen, 0.2f)) << "the panel is in view";

    hall = std::make_unique<StopViewpoint>(stops, files, "Stops/Hall");
    EXPECT_EQ(hall->getImageFile(), "Stops/Hall/screen.bmp");
    EXPECT_EQ(hall->getPose().position, Ogre::Vector3(3000, 1.7f, 0));
    EXPECT_EQ(hall->getMarker()->getPosition(), Ogre::Vector3(3000, 1.7f, 0));
    // The thumbnail is 128×96, whatever the size of the window.
    EXPECT_EQ(hall->getImage().getWidth(), 128u);
    EXPECT_EQ(hall->getImage().getHeight(), 96u);

    const auto file = folder / "Stops/Hall/screen.bmp";
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(qem::test::readFile(file).substr(0, 4), "\x89PNG");
    const Ogre::Image thumbnail = qem::test::readImage(file);
    EXPECT_EQ(thumbnail.getWidth(), 128u);
    EXPECT_EQ(thumbnail.getHeight(), 96u);
    EXPECT_TRUE(alike(colourAt(thumbnail, 0.5, 0.5), kGreen)) << "neither the marker nor the panel";

    // Both are back afterwards.
    EXPECT_TRUE(porch->getMarker()->getAttachedObject(0)->getVisible());
    EXPECT_TRUE(qem::runtime().description.descriptionShown);
    EXPECT_TRUE(qem::runtime().description.panel->isVisible());
}

TEST_F(ViewpointThumbnailTest, TakingTheViewAgainMovesTheMarkerAndRendersAnew)
{
    // The camera is turned 180 degrees about Y at z = 30, so it faces +Z, away from the green wall
    // at z = -10.
    jumpToPose({3000, 1.7f, 30}, Ogre::Quaternion(Ogre::Degree(180), Ogre::Vector3::UNIT_Y));
    hall = std::make_unique<StopViewpoint>(stops, files, "Stops/Hall");
    EXPECT_FALSE(alike(colourAt(hall->getImage(), 0.5, 0.5), kGreen)) << "looking away from the wall";

    jumpToPose({3000, 1.7f, 0}, Ogre::Quaternion::IDENTITY);
    // setFromCamera takes the current pose again, moves the marker to it, renders a new thumbnail
    // and overwrites the file in the stop's folder.
    hall->setFromCamera(files);
    EXPECT_EQ(hall->getMarker()->getPosition(), Ogre::Vector3(3000, 1.7f, 0));
    EXPECT_TRUE(alike(colourAt(hall->getImage(), 0.5, 0.5), kGreen));
    EXPECT_TRUE(alike(colourAt(qem::test::readImage(folder / "Stops/Hall/screen.bmp"), 0.5, 0.5), kGreen));
}

/// Takes the renderer's codec of an image format away while it lives.
class CodecTakenAway
{
public:
    // The codec is unregistered while this object lives and registered again when it is destroyed.
    // Copying is deleted because two copies would register the same codec twice.
    explicit CodecTakenAway(const std::string& format) : mCodec(Ogre::Codec::getCodec(format))
    {
        Ogre::Codec::unregisterCodec(mCodec);
    }
    ~CodecTakenAway() { Ogre::Codec::registerCodec(mCodec); }
    CodecTakenAway(const CodecTakenAway&) = delete;
    CodecTakenAway& operator=(const CodecTakenAway&) = delete;

private:
    Ogre::Codec* mCodec;
};

TEST_F(ViewpointThumbnailTest, AThumbnailThatCannotBeWrittenLeavesANewStopWithoutOne)
{
    // Each case makes writing fail in a different way: either the stop's folder does not exist, or
    // no PNG codec is registered.
    const struct
    {
        const char* name;
        const char* stopFolder;
        bool pngCodec;
    } cases[] = {
        {"no folder for the stop", "Stops/Garden", true},
        {"no codec that writes PNG", "Stops/Hall", false},
    };
    jumpToPose({3000, 1.7f, 0}, Ogre::Quaternion::IDENTITY);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This is declared inside the loop, so the PNG codec is back by the end of each iteration.
        std::unique_ptr<CodecTakenAway> noPng;
        if (!c.pngCodec)
            noPng = std::make_unique<CodecTakenAway>("png");
        std::unique_ptr<StopViewpoint> made;
        // Construction must not throw. The stop still takes its pose, and its image stays empty,
        // which the zero width shows.
        ASSERT_NO_THROW(made = std::make_unique<StopViewpoint>(stops, files, c.stopFolder));
        EXPECT_EQ(made->getImage().getWidth(), 0u);
        EXPECT_EQ(made->getPose().position, Ogre::Vector3(3000, 1.7f, 0));
        EXPECT_FALSE(std::filesystem::exists(folder / c.stopFolder / "screen.bmp"));
    }
}

} // namespace
