// Models exported separately often define materials of the same name ("Wood") in their scripts. Each model
// must show its own definition, whichever was loaded first and whichever goes first.

#include "BoxSceneLoaders.h"
#include "CaseNames.h"
#include "LoaderTestSupport.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

#include <functional>

namespace {

std::string woodScript(const Ogre::ColourValue& colour)
{
    return "material Wood\n{\n technique\n {\n  pass\n  {\n   diffuse " + std::to_string(colour.r) + " " +
           std::to_string(colour.g) + " " + std::to_string(colour.b) +
           "\n  }\n }\n}\n"
           // A material built on Wood in the same script takes its base's settings under its own new name.
           "material Wood/Polished : Wood\n{\n}\n";
}

class MaterialNamesTest : public qem::test::LoaderTest,
                          public ::testing::WithParamInterface<qem::test::BoxSceneLoader>
{
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        qem::test::ensureLoadingOverlay();
    }

    /// A model in its own folder whose box shows "Wood" of the given colour.
    std::string writeModel(const std::string& folder, const Ogre::ColourValue& colour)
    {
        qem::test::writeBoxMesh(dir / folder / "box.mesh", "Wood");
        write(folder + "/wood.material", woodScript(colour));
        return write(folder + "/" + GetParam().file, GetParam().content);
    }

    /// The diffuse colour every sub-entity below `node` shows; black when they differ or there is none.
    static Ogre::ColourValue shownColour(const Ogre::SceneNode* node)
    {
        std::vector<Ogre::ColourValue> colours;
        std::function<void(const Ogre::SceneNode*)> walk = [&](const Ogre::SceneNode* at) {
            for (const Ogre::MovableObject* object : at->getAttachedObjects())
                if (object->getMovableType() == "Entity") {
                    const auto* entity = static_cast<const Ogre::Entity*>(object);
                    for (std::size_t i = 0; i < entity->getNumSubEntities(); ++i) {
                        const Ogre::MaterialPtr& material = entity->getSubEntity(i)->getMaterial();
                        EXPECT_EQ(material->getGroup(), node->getName()) << material->getName();
                        colours.push_back(material->getTechnique(0)->getPass(0)->getDiffuse());
                    }
                }
            for (const Ogre::Node* child : at->getChildren())
                walk(static_cast<const Ogre::SceneNode*>(child));
        };
        walk(node);
        for (const Ogre::ColourValue& colour : colours)
            if (colour != colours.front())
                return Ogre::ColourValue::Black;
        return colours.empty() ? Ogre::ColourValue::Black : colours.front();
    }
};

const Ogre::ColourValue kRed(1, 0, 0), kBlue(0, 0, 1);

TEST_P(MaterialNamesTest, TwoModelsDefiningOneMaterialNameEachShowTheirOwn)
{
    const std::string red = writeModel("Red", kRed);
    const std::string blue = writeModel("Blue", kBlue);
    Ogre::SceneNode* first = addNode("First");
    Ogre::SceneNode* second = addNode("Second");
    GetParam().load(red, first);
    GetParam().load(blue, second);

    EXPECT_EQ(shownColour(first), kRed);
    EXPECT_EQ(shownColour(second), kBlue);
    auto& materials = Ogre::MaterialManager::getSingleton();
    const Ogre::MaterialPtr polished = materials.getByName("Second/Wood/Polished", "Second");
    ASSERT_TRUE(polished) << "the second script's other material, under the group's own name";
    EXPECT_EQ(polished->getTechnique(0)->getPass(0)->getDiffuse(), kBlue);

    qem::unloadModel(first);
    EXPECT_EQ(shownColour(second), kBlue) << "the second keeps its look when the first goes";

    // With the first gone its names are free again: a third model takes them, and still shows its own.
    Ogre::SceneNode* third = addNode("Third");
    GetParam().load(red, third);
    EXPECT_EQ(shownColour(third), kRed);
    EXPECT_EQ(shownColour(second), kBlue);
}

TEST_P(MaterialNamesTest, OneModelLoadedTwiceShowsItsLookTwice)
{
    const std::string red = writeModel("Red", kRed);
    Ogre::SceneNode* first = addNode("First");
    Ogre::SceneNode* second = addNode("Second");
    GetParam().load(red, first);
    GetParam().load(red, second);
    qem::unloadModel(first);
    EXPECT_EQ(shownColour(second), kRed);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MaterialNamesTest, ::testing::ValuesIn(qem::test::kBoxSceneLoaders),
                         qem::test::CaseName());

} // namespace
