#include "ExhibitionBuilder.h"

#include "Cameras.h"
#include "ExhibitionFiles.h"
#include "LoaderTestSupport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace qem::test {

namespace fs = std::filesystem;

namespace {

/// Where the build lays the description templates: next to the test executable, as next to the program.
std::string templateFolder()
{
    return fs::canonical("/proc/self/exe").parent_path().string();
}

} // namespace

ExhibitionBuilder::ExhibitionBuilder(Ogre::SceneManager* sceneManager, Ogre::Root* root, fs::path folder)
    : mSceneManager(sceneManager), mRoot(root), mFolder(std::move(folder))
{
}

void ExhibitionBuilder::create()
{
    doc = Exhibition::create(mSceneManager, mRoot, nullptr, "Show", templateFolder(), mFolder.string(),
                             nullptr);
    ASSERT_TRUE(doc);
}

std::string ExhibitionBuilder::boxScene(const std::string& folder, const std::string& stem, float size) const
{
    return writeBoxScene(models() / folder, stem, Ogre::ColourValue(0.5f, 0.5f, 0.5f), size);
}

std::string ExhibitionBuilder::boxOsm(const std::string& folder, const std::string& stem, float size) const
{
    const fs::path at = models() / folder;
    writeBoxMesh(at / (stem + ".mesh"), "Stone", size);
    writeFile(at / (stem + ".material"),
              "material Stone\n{\n technique\n {\n  pass\n  {\n   diffuse 0.5 0.5 0.5\n  }\n }\n}\n");
    writeFile(at / (stem + ".osm"), "<oe_scene><entities><entity name=\"" + stem + "\" filename=\"" + stem +
                                        ".mesh\" CastShadows=\"no\"/></entities></oe_scene>");
    return (at / (stem + ".osm")).string();
}

std::string ExhibitionBuilder::texturedCollada(const std::string& folder,
                                               const Ogre::ColourValue& colour) const
{
    const fs::path at = models() / folder;
    fs::create_directories(at);
    fs::copy_file(fixturesDir() / "loaders" / "textured.dae", at / (folder + ".dae"),
                  fs::copy_options::overwrite_existing);
    writePicture(at / "wood.png", 4, 4, [&](unsigned, unsigned) { return colour; });
    return (at / (folder + ".dae")).string();
}

std::string ExhibitionBuilder::picture(const std::string& name, unsigned width, unsigned height) const
{
    writePicture(models() / name, width, height, [&](unsigned x, unsigned) {
        return Ogre::ColourValue(float(x) / float(width), 0.2f, 0.8f);
    });
    return (models() / name).string();
}

Stop* ExhibitionBuilder::addStop(const std::string& name, const Ogre::Vector3& position, float heading)
{
    jumpToPose(position, Ogre::Quaternion(Ogre::Degree(heading), Ogre::Vector3::UNIT_Y));
    return doc->addStop(name);
}

void ExhibitionBuilder::givePage(Stop& stop, const std::string& content)
{
    EXPECT_TRUE(stop.getDescription().setOwnFile(*doc, stop.getFolder()));
    writeFile(show() / stop.getFolder() / "description.html", content);
}

// An environment, a textured item and its clone (each showing a picture of its own folder), a hidden item
// whose name holds a quote, a backslash and "../"; stops with their own pages (one renamed, one whose folder
// got a suffix beside another stop's folder, one whose name holds a quote, a backslash and "../"), a stop
// showing an address, one without a page, and the entry stop; two tours sharing a stop, with entry and exit
// conditions and transitions.
void ExhibitionBuilder::buildSmallExhibition()
{
    jumpToPose({0, 1.7f, 8}, Ogre::Quaternion::IDENTITY);
    create();
    ASSERT_TRUE(doc->changeEnvironment(boxScene("hall", "Hall", 10)));

    Item* vase = doc->addItem("Vase", texturedCollada("vase", Ogre::ColourValue::Red));
    ASSERT_TRUE(vase);
    Item* copy = doc->cloneItem("Vase copy", *vase);
    ASSERT_TRUE(copy);
    copy->getNode()->translate(1, 0, 0);
    // The clone shows a picture of its own, of the same name as the original's.
    writePicture(show() / fs::path(copy->getFile()).parent_path() / "wood.png", 4, 4,
                 [](unsigned, unsigned) { return Ogre::ColourValue::Blue; });
    Item* sign = doc->addItem("Sign", boxScene("sign", "Sign", 0.5f));
    ASSERT_TRUE(sign);
    sign->hide();
    // A name as an older document may hold it; the editor refuses such names now.
    sign->setName("Sign \"A\" \\ ../B");

    Stop* hall = addStop("Hall", {1, 1.7f, 2}, 90);
    ASSERT_TRUE(hall);
    givePage(*hall, "<p>Hall</p>");
    addStop("Porch", {3, 1.7f, 0}, 0)->getDescription().setUrl("https://example.org/porch?a=1&b=\"2\"");
    givePage(*addStop("Garden", {-2, 1.7f, 1}, 180), "<p>Garden</p>");
    ASSERT_TRUE(doc->renameStop("Garden", "Orchard"));
    writeFile(show() / "Stops" / "Cellar" / "description.html", "<p>another stop's page</p>");
    Stop* cellar = addStop("Cellar", {0, -1.3f, 0}, 45);
    ASSERT_TRUE(cellar);
    ASSERT_EQ(cellar->getFolder(), "Stops/Cellar_0");
    givePage(*cellar, "<p>Cellar</p>");
    Stop* back = addStop("Back", {0, 1.7f, -4}, 270);
    ASSERT_TRUE(back);
    givePage(*back, "<p>Back door</p>");
    back->setName("Back \"door\" \\ ../up");
    addStop("Attic", {0, 4.7f, 0}, 0);

    ASSERT_TRUE(doc->addTour("Main"));
    ASSERT_TRUE(doc->addTour("Short"));
    for (const char* stop : {"Hall", "Porch", "Orchard"})
        ASSERT_TRUE(doc->addTourStop("Main", stop));
    for (const char* stop : {"Hall", "Cellar", "Back \"door\" \\ ../up", "Attic"})
        ASSERT_TRUE(doc->addTourStop("Short", stop));
    Tour* main = doc->findTour("Main");
    StopInstance* first = main->findInstance("Hall");
    first->setEntry(Condition::fromString("2#Vase"));
    first->setExit(Condition::fromString("1#20.0"));
    first->addTransition(Condition::fromString("5#Porch#1.5"), Action::fromString("6#Porch"),
                         main->findInstance("Porch"));
    main->findInstance("Porch")->addTransition(Condition::fromString("7#Back"), Action::fromString("7#Hall"),
                                               first);
    mSceneManager->getRootSceneNode()->_update(true, false);
}

std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qem::test
