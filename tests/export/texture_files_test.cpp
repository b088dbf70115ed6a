// Which picture file a scene's url names, and that it lies in the destination folder: the texture-file rules
// that need no loaded model (the models of every loader, loaded twice, are in gl/texture_resolution_test).

#include "ExportScene.h"
#include "ShapeWriters.h"
#include "TempDir.h"

#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreTextureUnitState.h>

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace qem::test {
namespace {

namespace fs = std::filesystem;

class TextureFilesTest : public ExportTest
{
protected:
    /// A new texture unit showing `texture`, in a material of `group`.
    Ogre::TextureUnitState* unit(const std::string& texture, const std::string& group = kGroup)
    {
        const std::string name = "Material " + std::to_string(++mMaterials);
        Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().create(name, group);
        return material->getTechnique(0)->getPass(0)->createTextureUnitState(texture);
    }

    std::vector<std::string> destinationFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(destination.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    int mMaterials = 0;
};

TEST_F(TextureFilesTest, APictureNamedTwiceIsCopiedOnceUnderOneName)
{
    writeSourcePicture("wood.png");
    EXPECT_EQ(textures->copy(*unit("wood.png")), "wood.png");
    EXPECT_EQ(textures->copy(*unit("wood.png")), "wood.png");
    EXPECT_EQ(destinationFiles(), std::vector<std::string>{"wood.png"});
    EXPECT_EQ(readFile(destination / "wood.png"), readFile(dir / "wood.png"));
    EXPECT_TRUE(textures->problems().empty());
}

TEST_F(TextureFilesTest, TwoDifferentPicturesOfOneNameGetTwoNames)
{
    // Two models' folders, each with its own "wood.png", each read through a resource group of its own. The
    // second model's texture is the copy a loader makes for it: "Vase_0/wood.png", loading "wood.png" of its
    // own group.
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const char* model : {"Vase", "Vase_0"}) {
        writePicture(dir / model / "wood.png", 2, 2, [model](unsigned, unsigned) {
            return std::string(model) == "Vase" ? Ogre::ColourValue::Red : Ogre::ColourValue::Blue;
        });
        groups.createResourceGroup(model, true);
        groups.addResourceLocation((dir / model).string(), "FileSystem", model);
        groups.initialiseResourceGroup(model);
    }
    Ogre::TextureManager::getSingleton().create("Vase_0/wood.png", "Vase_0")->setLayerNames({"wood.png"});

    EXPECT_EQ(textures->copy(*unit("wood.png", "Vase")), "wood.png");
    EXPECT_EQ(textures->copy(*unit("Vase_0/wood.png", "Vase_0")), "wood_0.png");
    EXPECT_EQ(readFile(destination / "wood.png"), readFile(dir / "Vase" / "wood.png"));
    EXPECT_EQ(readFile(destination / "wood_0.png"), readFile(dir / "Vase_0" / "wood.png"));
    EXPECT_NE(readFile(destination / "wood.png"), readFile(destination / "wood_0.png"));
}

TEST_F(TextureFilesTest, AReservedNameIsLeftToItsOwner)
{
    writeSourcePicture("logo.jpg");
    writeFile(destination / "logo.jpg", "the page's logo");
    textures->reserve("logo.jpg");
    EXPECT_EQ(textures->copy(*unit("logo.jpg")), "logo_0.jpg");
    EXPECT_EQ(readFile(destination / "logo.jpg"), "the page's logo");
}

TEST_F(TextureFilesTest, AMissingPictureIsNamedNowhereAndReported)
{
    Ogre::TextureUnitState* lost = unit("nowhere.png");
    EXPECT_EQ(textures->copy(*lost), "");
    EXPECT_EQ(vrmlTexture(*lost, *textures), "");
    EXPECT_EQ(x3dImageTexture(*lost, *textures), nullptr);
    EXPECT_TRUE(destinationFiles().empty());
    ASSERT_EQ(textures->problems().size(), 1u) << "reported once, however often it is named";
    EXPECT_NE(textures->problems().front().find("nowhere.png"), std::string::npos);
}

TEST_F(TextureFilesTest, APictureNoGroupFindsIsLookedUpInTheSourceTree)
{
    // The unit's material belongs to a group with no folders: the source folder's tree is searched instead.
    writeFile(dir / "deep" / "far" / "stone.png", "stone");
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("Empty", true);
    EXPECT_EQ(textures->copy(*unit("stone.png", "Empty")), "stone.png");
    EXPECT_EQ(readFile(destination / "stone.png"), "stone");
}

TEST_F(TextureFilesTest, ExportingIntoThePicturesOwnFolderLeavesItWhole)
{
    writeSourcePicture("wood.png");
    const std::string before = readFile(dir / "wood.png");
    TextureFiles here(dir.path().string(), dir.path().string());
    EXPECT_EQ(here.copy(*unit("wood.png")), "wood.png");
    EXPECT_EQ(readFile(dir / "wood.png"), before);
    EXPECT_TRUE(here.problems().empty());
}

TEST_F(TextureFilesTest, ANameThatWouldChangeAUrlIsCopiedUnderOneThatDoesNot)
{
    // "#" starts a fragment, "?" a query and "%" an escape: the url would name another file.
    writeFile(dir / "a#1?b%20.png", "odd");
    EXPECT_EQ(textures->copy(*unit("a#1?b%20.png")), "a_1_b_20.png");
    EXPECT_EQ(readFile(destination / "a_1_b_20.png"), "odd");
}

TEST_F(TextureFilesTest, BlanksAndQuotesInAPictureNameAreEscapedInItsAddress)
{
    writeFile(dir / "say \"hi\".png", "quoted");
    Ogre::TextureUnitState* quoted = unit("say \"hi\".png");
    EXPECT_EQ(vrmlTexture(*quoted, *textures), "texture ImageTexture {url \"say%20%22hi%22.png\" }\n");
    EXPECT_EQ(readFile(destination / "say \"hi\".png"), "quoted");
}

TEST_F(TextureFilesTest, ACopyThatFailsIsReportedAndNamedNowhere)
{
    writeSourcePicture("wood.png");
    TextureFiles nowhere(dir.path().string(), (dir / "no such folder").string());
    EXPECT_EQ(nowhere.copy(*unit("wood.png")), "");
    ASSERT_EQ(nowhere.problems().size(), 1u);
    EXPECT_NE(nowhere.problems().front().find("wood.png"), std::string::npos);
}

// A zipped model's picture is read from its archive; an archive that can no longer be read (replaced by a
// broken one since the model loaded) leaves the picture out and says why.
TEST_F(TextureFilesTest, APictureOfAnArchiveThatCannotBeReadIsReportedAndNamedNowhere)
{
    const fs::path archive = dir / "Zipped" / "model.zae";
    writeZip(archive, {{"wood.png", "a picture"}});
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.createResourceGroup("Zipped", true);
    groups.addResourceLocation(archive.string(), "Zip", "Zipped");
    Ogre::TextureUnitState* zipped = unit("wood.png", "Zipped");
    writeFile(archive, std::string("PK\x03\x04 no longer a whole archive"));

    EXPECT_EQ(textures->copy(*zipped), "");
    EXPECT_TRUE(destinationFiles().empty());
    ASSERT_EQ(textures->problems().size(), 1u);
    EXPECT_NE(textures->problems().front().find("wood.png"), std::string::npos)
        << textures->problems().front();
    groups.destroyResourceGroup("Zipped");
}

} // namespace
} // namespace qem::test
