// Which files a model needs beside it, by its kind, and what it names that is not there: the model folder as
// an author finds it in a folder of downloads, holding other models and files beside it.

#include "CaseNames.h"
#include "ModelFiles.h"
#include "TempDir.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using qem::MissedFile;
using qem::test::fixturesDir;
using qem::test::writeFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

std::vector<std::string> addresses(const std::vector<MissedFile>& missed)
{
    std::vector<std::string> list;
    for (const MissedFile& file : missed)
        list.push_back(file.address + (file.why == MissedFile::Outside ? " (outside)" : "") + " in " +
                       file.from);
    return list;
}

class ModelFilesTest : public ::testing::Test
{
protected:
    /// A copy of the fixture folder `name` in the temporary folder.
    fs::path copyFixture(const std::string& name)
    {
        const fs::path folder = dir / name;
        fs::copy(fixturesDir() / "import" / name, folder, fs::copy_options::recursive);
        return folder;
    }

    qem::test::TempDir dir;
};

TEST_F(ModelFilesTest, ACOLLADADocumentBringsThePicturesItNamesAndNothingElseOfItsFolder)
{
    const fs::path folder = copyFixture("collada");
    writeFile(folder / "duckCM.png", "duck");
    writeFile(folder / "maps" / "bill.png", "bill");
    writeFile(folder / "other.png", "the other model's");
    writeFile(folder / "maps" / "unnamed.png", "nobody's");

    const qem::ModelFiles files = qem::modelFiles((folder / "duck.dae").string());
    EXPECT_THAT(files.files, ElementsAre("duck.dae", "duckCM.png", "maps/bill.png"));
    EXPECT_THAT(files.missed, IsEmpty());

    // What is missing, and what lies outside the folder, is named as the document writes it.
    fs::remove(folder / "maps" / "bill.png");
    std::string text = qem::test::readFile(folder / "duck.dae");
    const std::string image = "<init_from>duckCM.png";
    text.replace(text.find(image), image.size(), "<init_from>../duckCM.png");
    writeFile(folder / "duck.dae", text);
    const qem::ModelFiles lacking = qem::modelFiles((folder / "duck.dae").string());
    EXPECT_THAT(lacking.files, ElementsAre("duck.dae"));
    EXPECT_THAT(addresses(lacking.missed),
                ElementsAre("../duckCM.png (outside) in duck.dae", "./maps/bill.png in duck.dae"));
}

TEST_F(ModelFilesTest, ADotSceneBringsItsMeshesScriptsAndPicturesButNotItsSubFoldersOrOtherFiles)
{
    const fs::path folder = copyFixture("dotscene");
    writeFile(folder / "hall.mesh", "mesh");
    writeFile(folder / "wall.png", "wall");
    writeFile(folder / "hall.skeleton", "bones");
    writeFile(folder / "unused" / "poster.png", "nobody's");

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.scene").string());
    EXPECT_THAT(files.files, UnorderedElementsAre("hall.scene", "hall.material", "hall.mesh", "hall.skeleton",
                                                  "wall.png"));
    EXPECT_EQ(files.files.front(), "hall.scene");
    EXPECT_THAT(files.missed, IsEmpty());
}

TEST_F(ModelFilesTest, FilesTheScriptsNameInSubFoldersComeAlongAndMissingOnesAreNamed)
{
    const fs::path folder = dir / "hall";
    writeFile(folder / "hall.scene", R"(<scene formatVersion="1.1"><nodes><node name="n">
        <entity name="e" meshFile="meshes/hall.mesh"/></node><node name="m">
        <entity name="f" meshFile="gone.mesh"/></node><node name="o">
        <entity name="g" meshFile="wing%20a.mesh"/></node></nodes>
        <externals><item type="material"><file name="extra/more.material"/></item></externals></scene>)");
    writeFile(folder / "meshes" / "hall.mesh", "mesh");
    writeFile(folder / "hall.material", "material A\n{ technique { pass {\n texture maps/a.png // a comment\n"
                                        " texture RenderTarget\n texture b#1.png\n"
                                        " cubic_texture sky.jpg combinedUVW\n"
                                        " anim_texture flame.png 2 0.5\n } } }\n");
    writeFile(folder / "maps" / "a.png", "a");
    writeFile(folder / "sky.jpg", "sky");
    // Resource names are file names as they stand, not addresses: nothing in them is decoded or cut off.
    writeFile(folder / "wing%20a.mesh", "mesh");
    writeFile(folder / "b#1.png", "b");
    writeFile(folder / "flame_0.png", "flame");
    writeFile(folder / "shader.program", "vertex_program V glsl\n{\n source glsl/v.vert\n}\n");
    writeFile(folder / "glsl" / "v.vert", "void main() {}");
    writeFile(folder / "extra" / "more.material", "import * from \"hall.material\"\n");

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.scene").string());
    EXPECT_THAT(files.files,
                UnorderedElementsAre("hall.scene", "hall.material", "shader.program", "sky.jpg",
                                     "flame_0.png", "maps/a.png", "glsl/v.vert", "meshes/hall.mesh",
                                     "extra/more.material", "wing%20a.mesh", "b#1.png"));
    EXPECT_THAT(addresses(files.missed),
                UnorderedElementsAre("flame_1.png in hall.material", "gone.mesh in hall.scene"));
}

TEST_F(ModelFilesTest, AnOFusionSceneFindsItsMeshesInItsLocations)
{
    const fs::path folder = dir / "hall";
    writeFile(folder / "hall.osm", R"(<oe_scene><locations><location path="meshes/"/>
        <location path="../shared"/></locations><entities>
        <entity name="Hall" filename="hall.mesh"/><entity name="Pillar" filename="pillar.mesh"/>
        </entities></oe_scene>)");
    writeFile(folder / "meshes" / "hall.mesh", "mesh");
    writeFile(folder / "meshes" / "hall.material", "material Hall {}\n");
    writeFile(folder / "meshes" / "deeper" / "other.mesh", "not in a location");
    writeFile(folder / "notes.txt", "not the model's");

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.osm").string());
    EXPECT_THAT(files.files, ElementsAre("hall.osm", "meshes/hall.material", "meshes/hall.mesh"));
    EXPECT_THAT(addresses(files.missed),
                ElementsAre("../shared (outside) in hall.osm", "pillar.mesh in hall.osm"));
}

// A picture, a zipped document (its archive holds its pictures), a file no loader reads, and a document that
// cannot be read bring themselves alone.
struct AloneCase
{
    std::string name;
    std::string file;
    std::string content;
};

void PrintTo(const AloneCase& c, std::ostream* out)
{
    *out << c.name;
}

class AloneTest : public ModelFilesTest, public ::testing::WithParamInterface<AloneCase>
{
};

TEST_P(AloneTest, ComesAlone)
{
    const fs::path folder = dir / "model";
    writeFile(folder / GetParam().file, GetParam().content);
    writeFile(folder / "wood.png", "a picture beside it");
    writeFile(folder / "hall.mesh", "a mesh beside it");
    const qem::ModelFiles files = qem::modelFiles((folder / GetParam().file).string());
    EXPECT_THAT(files.files, ElementsAre(GetParam().file));
    EXPECT_THAT(files.missed, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AloneTest,
                         ::testing::Values(AloneCase{"picture", "photo.jpg", "jpeg bytes"},
                                           AloneCase{"zipped COLLADA", "duck.zae", "PK\x03\x04 an archive"},
                                           AloneCase{"other type", "notes.txt", "texture wood.png"},
                                           AloneCase{"unreadable dotScene", "broken.scene",
                                                     "<scene><entity meshFile=\"hall.mesh\""}),
                         qem::test::CaseName());

} // namespace
