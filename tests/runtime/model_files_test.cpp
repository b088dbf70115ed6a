// Which files a model needs beside it, by its kind, and what it names that is not there: the model folder as
// an author finds it in a folder of downloads, holding other models and files beside it, or a library of
// materials most of which the model does not use.

#include "CaseNames.h"
#include "MaterialScriptGate.h"
#include "MeshNames.h"
#include "ModelFiles.h"
#include "ScriptTexts.h"
#include "TempDir.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using qem::MissedFile;
using qem::test::fixturesDir;
using qem::test::writeFile;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using ::testing::UnorderedElementsAreArray;

// Each missed entry becomes one line: the address, then " to " and the last name when it is a run,
// " (outside)" when it points outside the folder, and " in " with the file that names it. For
// example: "f_2.png to f_6.png in hall.material".
std::vector<std::string> addresses(const std::vector<MissedFile>& missed)
{
    std::vector<std::string> list;
    for (const MissedFile& file : missed)
        list.push_back(file.address + (file.last.empty() ? "" : " to " + file.last) +
                       (file.why == MissedFile::Outside ? " (outside)" : "") + " in " + file.from);
    return list;
}

// Writes the low byte first, so 0x1000 is emitted as 0x00 followed by 0x10.
void put16(std::string& bytes, std::uint16_t value)
{
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

// Writes four bytes, least significant first, the same order as put16.
void put32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// The length field counts the 2-byte id and its own 4 bytes as well as the content. So 5 bytes of
// content give a length of 11.
std::string chunk(std::uint16_t id, const std::string& content)
{
    std::string bytes;
    put16(bytes, id);
    put32(bytes, static_cast<std::uint32_t>(content.size() + 6));
    return bytes + content;
}

/// A mesh file as the renderer's serialiser lays it out, with parts of no geometry: one per material, and a
/// skeleton when one is given.
std::string meshFile(const std::vector<std::string>& materials, const std::string& skeleton = {})
{
    std::string mesh(1, '\0'); // not skeletally animated
    for (const std::string& material : materials) {
        // The material name is stored as a newline-terminated string.
        std::string part = material + "\n";
        part += '\1'; // shares the mesh's vertices
        put32(part, 0);
        part += '\0';
        mesh += chunk(0x4000, part);
    }
    // The skeleton chunk is appended only when a skeleton name is given, so an empty name gives a
    // mesh with no skeleton.
    if (!skeleton.empty())
        mesh += chunk(0x6000, skeleton + "\n");
    std::string bytes;
    // The file starts with the header id and the version line, followed by a single chunk that
    // wraps everything built above.
    put16(bytes, 0x1000);
    return bytes + "[MeshSerializer_v1.100]\n" + chunk(0x3000, mesh);
}

class ModelFilesTest : public ::testing::Test
{
protected:
    /// A copy of the fixture folder `name` in the temporary folder.
    fs::path copyFixture(const std::string& name)
    {
        // The fixture is copied recursively, so a test can add, delete and rewrite files without
        // touching the shared fixtures.
        const fs::path folder = dir / name;
        fs::copy(fixturesDir() / "import" / name, folder, fs::copy_options::recursive);
        return folder;
    }

    /// A dotScene document "hall.scene" in the folder "hall" with one entity on "hall.mesh", whose part uses
    /// the material "Hall".
    fs::path hallScene()
    {
        // The folder holds only the scene and the mesh. Each test adds its own hall.material and
        // the files it needs.
        const fs::path folder = dir / "hall";
        writeFile(folder / "hall.scene", R"(<scene formatVersion="1.1"><nodes><node name="n">
            <entity name="e" meshFile="hall.mesh"/></node></nodes></scene>)");
        writeFile(folder / "hall.mesh", meshFile({"Hall"}));
        return folder;
    }

    qem::test::TempDir dir;
};

TEST_F(ModelFilesTest, ACOLLADADocumentBringsThePicturesItNamesAndNothingElseOfItsFolder)
{
    // Extra pictures, including one belonging to another model and one nobody names, check that
    // only the pictures the document names are listed.
    const fs::path folder = copyFixture("collada");
    writeFile(folder / "duckCM.png", "duck");
    writeFile(folder / "maps" / "bill.png", "bill");
    writeFile(folder / "other.png", "the other model's");
    writeFile(folder / "maps" / "unnamed.png", "nobody's");

    const qem::ModelFiles files = qem::modelFiles((folder / "duck.dae").string());
    // The document comes first, followed by the pictures it names, with paths relative to its
    // folder.
    EXPECT_THAT(files.files, ElementsAre("duck.dae", "duckCM.png", "maps/bill.png"));
    EXPECT_THAT(files.missed, IsEmpty());

    // What is missing, and what lies outside the folder, is named as the document writes it.
    fs::remove(folder / "maps" / "bill.png");
    std::string text = qem::test::readFile(folder / "duck.dae");
    const std::string image = "<init_from>duckCM.png";
    // The reference is rewritten so that the picture now points outside the model's folder,
    // through "../".
    text.replace(text.find(image), image.size(), "<init_from>../duckCM.png");
    writeFile(folder / "duck.dae", text);
    const qem::ModelFiles lacking = qem::modelFiles((folder / "duck.dae").string());
    EXPECT_THAT(lacking.files, ElementsAre("duck.dae"));
    EXPECT_THAT(addresses(lacking.missed),
                ElementsAre("../duckCM.png (outside) in duck.dae", "./maps/bill.png in duck.dae"));

    // What an import read once lists the same.
    const qem::ModelRead read = qem::readModel((folder / "duck.dae").string());
    ASSERT_TRUE(read.read);
    ASSERT_TRUE(read.document);
    // Passing the result of an earlier readModel must give the same list as reading the file
    // fresh.
    EXPECT_EQ(qem::modelFiles((folder / "duck.dae").string(), read).files, lacking.files);
}

TEST_F(ModelFilesTest, ADotSceneBringsItsMeshesWithTheirSkeletonsAndTheScriptsAndPicturesTheyUse)
{
    const fs::path folder = copyFixture("dotscene");
    // The mesh names the material Wall and the skeleton hall.skeleton. other.skeleton and the
    // posters are decoys that must stay out of the list.
    writeFile(folder / "hall.mesh", meshFile({"Wall"}, "hall.skeleton"));
    writeFile(folder / "wall.png", "wall");
    writeFile(folder / "hall.skeleton", "bones");
    writeFile(folder / "other.skeleton", "another model's bones");
    writeFile(folder / "poster.png", "nobody's");
    writeFile(folder / "unused" / "poster.png", "nobody's");

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.scene").string());
    EXPECT_THAT(files.files, UnorderedElementsAre("hall.scene", "hall.material", "hall.mesh", "hall.skeleton",
                                                  "wall.png"));
    // Apart from the scene coming first, the order of the list is not fixed.
    EXPECT_EQ(files.files.front(), "hall.scene");
    EXPECT_THAT(files.missed, IsEmpty());
}

TEST_F(ModelFilesTest, FilesInSubFoldersComeAlongNamedAsWrittenAndMissingOnesAreNamed)
{
    const fs::path folder = dir / "hall";
    writeFile(folder / "hall.scene", R"(<scene formatVersion="1.1"><nodes><node name="n">
        <entity name="e" meshFile="meshes/hall.mesh"/></node><node name="m">
        <entity name="f" meshFile="gone.mesh"/></node><node name="o">
        <entity name="g" meshFile="wing%20a.mesh"/></node></nodes>
        <externals><item type="material"><file name="extra/more.material"/></item></externals></scene>)");
    writeFile(folder / "meshes" / "hall.mesh", meshFile({"A"}));
    // A trailing comment does not hide maps/a.png. The "RenderTarget" texture, by the expected
    // result, is neither listed nor reported as missing. b#1.png is read whole, with nothing cut
    // at the "#".
    writeFile(folder / "hall.material", "material A\n{ technique { pass {\n texture maps/a.png // a comment\n"
                                        " texture RenderTarget\n texture b#1.png\n } } }\n");
    writeFile(folder / "maps" / "a.png", "a");
    // Resource names are file names as they stand, not addresses: nothing in them is decoded or cut off.
    writeFile(folder / "wing%20a.mesh", meshFile({}));
    writeFile(folder / "b#1.png", "b");
    // A script reached through the scene's externals that imports hall.material adds itself to the
    // list, while hall.material is still listed only once.
    writeFile(folder / "extra" / "more.material", "import * from \"hall.material\"\n");

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.scene").string());
    EXPECT_THAT(files.files,
                UnorderedElementsAre("hall.scene", "hall.material", "maps/a.png", "meshes/hall.mesh",
                                     "extra/more.material", "wing%20a.mesh", "b#1.png"));
    // Only the mesh that is absent from disk is reported. The texture names inside the scripts all
    // resolve.
    EXPECT_THAT(addresses(files.missed), ElementsAre("gone.mesh in hall.scene"));
}

// The mesh cannot be read, so which of its materials are used is unknown, and the textures of the
// materials in the scripts still come along.
TEST_F(ModelFilesTest, AMeshThatCannotBeReadLeavesEveryMaterialOfTheScriptsUsed)
{
    const fs::path folder = copyFixture("dotscene");
    writeFile(folder / "hall.mesh", "not a mesh");
    writeFile(folder / "wall.png", "wall");

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.scene").string());
    EXPECT_THAT(files.files, UnorderedElementsAre("hall.scene", "hall.material", "hall.mesh", "wall.png"));
}

// A model using one material of a script written in the renderer's grammar, every form of which the renderer
// reads: the files that material needs, and nothing else of the script, come along; what it needs that is
// not there is named; nothing else is.
struct ScriptCase
{
    std::string name;
    // The model uses the material Hall, so every other material, program or object in the script
    // is there to check that it is left out.
    std::string script;                   ///< "hall.material"; the model uses the material "Hall"
    // Each of these files is written with placeholder bytes before the listing runs.
    std::vector<std::string> present;     ///< files beside it
    std::vector<std::string> files;       ///< what comes along beside "hall.scene" and "hall.mesh"
    // This is compared with the output of addresses(), in any order, and is empty when nothing is
    // missing.
    std::vector<std::string> missed = {}; ///< addresses(missed)
    // Zero means no nested text is appended. The deep case uses 100000.
    int nestedObjects = 0; ///< objects nested one in another after the script, each naming a texture
};

/// `count` objects nested one in another, each naming a texture. Made when the case runs: every process of
/// the test executable makes the table of cases, and this text is some megabytes.
std::string nestedObjects(int count)
{
    // Each object opens a brace that is never closed. The string grows linearly with count, and a
    // count of 100000 makes the megabytes that the comment above warns about.
    std::string deep;
    for (int i = 0; i < count; ++i)
        deep += "object" + std::to_string(i) + " {\n texture deep" + std::to_string(i) + ".png\n";
    return deep;
}

// gtest prints the case by its name instead of dumping the script bytes when a case fails.
void PrintTo(const ScriptCase& c, std::ostream* out)
{
    *out << c.name;
}

// Worked example from the animated row: "flame.png 3" asks for flame_0 to flame_2. flame_3 is
// present but past the count, so it is neither listed nor missing, and flame_1 is reported. The
// cube-map row expands sky.jpg with separateUV, and "texture stars.png cubic", into six suffixed
// faces each, while space.dds with combinedUVW stays a single file.
const ScriptCase kScriptCases[] = {
    {"a property after a brace on its line",
     "material Hall { technique { pass { texture_unit { texture maps/wood.png } } } }\n",
     {"maps/wood.png"},
     {"hall.material", "maps/wood.png"}},
    {"a brace then a property, closed on the next line",
     "material Hall\n{\n technique\n {\n  pass\n  {\n   texture_unit { texture wood.png\n   }\n  }\n }\n}\n",
     {"wood.png"},
     {"hall.material", "wood.png"}},
    {"quoted names that hold blanks",
     "material \"Hall\"\n{ technique { pass { texture_unit\n{\ntexture \"maps/old wood.png\"\n} } } }\n",
     {"maps/old wood.png"},
     {"hall.material", "maps/old wood.png"}},
    {"comments name nothing",
     "// material Hall { technique { pass { texture_unit { texture gone.png } } } }\n"
     "material Hall { technique { pass { texture_unit {\n/* texture gone.png */\ntexture wood.png // "
     "gone.png\n"
     "} } } }\n",
     {"wood.png"},
     {"hall.material", "wood.png"}},
    {"a material library most of which is not used",
     "material Rust { technique { pass { texture_unit { texture RustySteel.jpg } } } }\n"
     "material Hall { technique { pass { texture_unit { texture wall.png } } } }\n"
     "vertex_program Grass cg { source Grass.cg }\n"
     "material Grass { technique { pass { vertex_program_ref Grass {} texture_unit { texture grass.png } } } "
     "}\n",
     {"wall.png"},
     {"hall.material", "wall.png"}},
    {"only what is missing of the used material is named",
     "material Rust { technique { pass { texture_unit { texture RustySteel.jpg } } } }\n"
     "material Hall { technique { pass { texture_unit { texture wall.png } texture_unit { texture dirt.png } "
     "} } "
     "}\n",
     {"wall.png"},
     {"hall.material", "wall.png"},
     {"dirt.png in hall.material"}},
    {"an animated texture's frames, in both forms",
     "material Hall { technique { pass {\n texture_unit { anim_texture flame.png 3 0.5 }\n"
     " texture_unit { anim_texture a.png b.png c.png 1.5 } } } }\n",
     {"flame_0.png", "flame_2.png", "flame_3.png", "a.png", "c.png"},
     {"hall.material", "flame_0.png", "flame_2.png", "a.png", "c.png"},
     {"flame_1.png in hall.material", "b.png in hall.material"}},
    {"cube maps: six faces, or one file that holds them",
     "material Hall { technique { pass {\n texture_unit { cubic_texture sky.jpg separateUV }\n"
     " texture_unit { cubic_texture space.dds combinedUVW }\n texture_unit { texture stars.png cubic }\n"
     " texture_unit { cubic_texture n.png s.png e.png w.png u.png d.png separateUV } } } }\n",
     {"sky_fr.jpg", "sky_bk.jpg", "sky_lf.jpg", "sky_rt.jpg", "sky_up.jpg", "sky_dn.jpg", "space.dds",
      "stars_fr.png", "stars_bk.png", "stars_lf.png", "stars_rt.png", "stars_up.png", "stars_dn.png", "n.png",
      "s.png", "e.png", "w.png", "u.png", "d.png"},
     {"hall.material", "sky_fr.jpg",   "sky_bk.jpg",   "sky_lf.jpg",   "sky_rt.jpg",
      "sky_up.jpg",    "sky_dn.jpg",   "space.dds",    "stars_fr.png", "stars_bk.png",
      "stars_lf.png",  "stars_rt.png", "stars_up.png", "stars_dn.png", "n.png",
      "s.png",         "e.png",        "w.png",        "u.png",        "d.png"}},
    {"the programs a pass runs, their sources, what those attach and include",
     "vertex_program Shine glsl\n{\n source shine.vert\n attach Lights\n}\n"
     "fragment_program Lights glsl { source lights.glsl }\n"
     "fragment_program Unused glsl { source unused.frag }\n"
     "material Hall { technique { pass { vertex_program_ref Shine { param_named_auto m world_matrix } } } "
     "}\n",
     {"shine.vert", "lights.glsl", "common.glsl", "unused.frag"},
     {"hall.material", "shine.vert", "lights.glsl", "common.glsl"}},
    {"what a material inherits, from an abstract pass too",
     "abstract pass Lit { texture_unit { texture lit.png } }\n"
     "material Base { technique { pass : Lit { texture_unit { texture base.png } } } }\n"
     "material Hall : Base {}\n",
     {"lit.png", "base.png"},
     {"hall.material", "lit.png", "base.png"}},
    {"a variable the used material sets for an inherited texture",
     "abstract material Base { technique { pass { texture_unit { texture $picture } } } }\n"
     "material Hall : Base { set $picture \"hall wall.png\" }\n"
     "material Other : Base { set $picture other.png }\n",
     {"hall wall.png", "other.png"},
     {"hall.material", "hall wall.png"}},
    {"its shadow material and the shader system's normal map",
     "material HallShadow { technique { pass { texture_unit { texture shadow.png } } } }\n"
     "material Hall { technique { shadow_caster_material HallShadow\n pass { rtshader_system {\n"
     "  lighting_stage normal_map bumps.png tangent_space 0 bilinear 1 -1.0 } } } }\n",
     {"shadow.png", "bumps.png"},
     {"hall.material", "shadow.png", "bumps.png"}},
    {"objects nested deeper than any script nests them",
     "material Hall { technique { pass { texture_unit { texture wood.png } } } }\n",
     {"wood.png"},
     {"hall.material", "wood.png"},
     {},
     100000},
    {"a script the defining one imports, and one it imports that is not there",
     "import * from \"shared/base.material\"\nimport * from \"gone.material\"\nmaterial Hall : Base {}\n",
     {"shared/base.material"},
     {"hall.material", "shared/base.material", "base.png"},
     {"gone.material in hall.material"}},
};

class ScriptFormTest : public ModelFilesTest, public ::testing::WithParamInterface<ScriptCase>
{
};

TEST_P(ScriptFormTest, BringsWhatTheUsedMaterialNeedsAndNamesWhatIsMissingOfIt)
{
    const ScriptCase& c = GetParam();
    const fs::path folder = hallScene();
    // The nested text goes after the script, so the material Hall is already defined before the
    // deep nesting starts.
    writeFile(folder / "hall.material", c.script + nestedObjects(c.nestedObjects));
    for (const std::string& file : c.present)
        writeFile(folder / file, "bytes of " + file);
    // common.glsl is written for every case, but only the shader case should bring it, through
    // shine.vert's include. The other cases check that it is not listed.
    writeFile(folder / "common.glsl", "vec3 shade() { return vec3(1.0); }\n");
    // shine.vert is rewritten only where the case placed it, so that it includes common.glsl.
    if (fs::exists(folder / "shine.vert"))
        writeFile(folder / "shine.vert", "#include \"common.glsl\"\nvoid main() {}\n");
    // In the import case the placeholder is replaced by a real Base material that names base.png,
    // and base.png is written next to it.
    if (fs::exists(folder / "shared" / "base.material")) {
        writeFile(folder / "shared" / "base.material",
                  "material Base { technique { pass { texture_unit { texture base.png } } } }\n");
        writeFile(folder / "base.png", "base");
    }

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.scene").string());
    // The scene and the mesh come along in every case, so only the script's share is listed per
    // case.
    std::vector<std::string> expected = {"hall.scene", "hall.mesh"};
    expected.insert(expected.end(), c.files.begin(), c.files.end());
    EXPECT_THAT(files.files, UnorderedElementsAreArray(expected));
    EXPECT_THAT(addresses(files.missed), UnorderedElementsAreArray(c.missed));
}

INSTANTIATE_TEST_SUITE_P(Forms, ScriptFormTest, ::testing::ValuesIn(kScriptCases), qem::test::CaseName());

// A script the renderer's compiler must not be handed: listing the model's files raises nothing, looks up no
// name holding a control character on disk, lists no such name, and says which script and line are unsafe.
struct UnsafeScriptCase
{
    std::string name;
    std::string script; ///< "hall.material", which defines the used material "Hall" on its first line
    // The exact text expected in files.unsafe. It is empty when the script is accepted.
    std::string unsafe;
};

void PrintTo(const UnsafeScriptCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::string kHall = "material Hall { technique { pass { diffuse 1 1 1 } } }\n";

const UnsafeScriptCase kUnsafeScripts[] = {
    {"a NUL in an import's name", kHall + "import * from \"sub" + std::string(1, '\0') + "/x.material\"\n",
     "its script \"hall.material\" holds a control character in a name on line 2"},
    {"a NUL in a texture's name",
     "material Hall { technique { pass {\n texture_unit { texture \"sub" + std::string(1, '\0') +
         "/x.png\" } } } }\n",
     "its script \"hall.material\" holds a control character in a name on line 2"},
    {"an import of a folder, which finds nothing", kHall + "import * from \"sub\"\n", ""},
    {"an import of an object its script does not define", kHall + "import Gone from \"hall.material\"\n",
     "its script \"hall.material\" imports \"Gone\" from \"hall.material\" on line 2, which "
     "\"hall.material\" does not define"},
    {"objects nested too deep", kHall + qem::test::nestedScriptObjects(100),
     "its script \"hall.material\" nests objects more than 64 levels deep on line 66"},
    {"a safe script", kHall, ""},
};

class UnsafeScriptTest : public ModelFilesTest, public ::testing::WithParamInterface<UnsafeScriptCase>
{
};

TEST_P(UnsafeScriptTest, IsNamedWithItsLineAndNothingIsLookedUpByAControlCharacter)
{
    const fs::path folder = hallScene();
    writeFile(folder / "hall.material", GetParam().script);
    // Dropping the NUL from "sub\0/x.material" or "sub\0/x.png" would give these existing files.
    // The expected list shows that neither name is looked up that way. "sub" is also a folder,
    // which the folder import case imports.
    writeFile(folder / "sub" / "x.material", "material X {}\n");
    writeFile(folder / "sub" / "x.png", "a picture");

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.scene").string());
    EXPECT_EQ(files.unsafe, GetParam().unsafe);
    for (const std::string& file : files.files)
        EXPECT_EQ(file.find('\0'), std::string::npos);
    // In every case, safe or not, only the scene, the mesh and the script itself are listed.
    EXPECT_THAT(files.files, UnorderedElementsAre("hall.scene", "hall.mesh", "hall.material"));
}

INSTANTIATE_TEST_SUITE_P(Scripts, UnsafeScriptTest, ::testing::ValuesIn(kUnsafeScripts),
                         qem::test::CaseName());

TEST_F(ModelFilesTest, WhatTheSceneNamesByItselfIsUsedToo)
{
    const fs::path folder = dir / "yard";
    // The sky box, the entity's own material and the plane each name a material themselves, in
    // addition to the Stone that the mesh names.
    writeFile(folder / "yard.scene", R"(<scene formatVersion="1.1"><environment>
        <skyBox material="Sky"/></environment><nodes><node name="n">
        <entity name="e" meshFile="yard.mesh" material="Gravel"/>
        <plane name="p" material="Grass" distance="0" width="10" height="10"/></node></nodes></scene>)");
    writeFile(folder / "yard.mesh", meshFile({"Stone"}));
    writeFile(folder / "yard.material",
              "material Sky { technique { pass { texture_unit { cubic_texture sky.dds combinedUVW } } } }\n"
              "material Gravel { technique { pass { texture_unit { texture gravel.png } } } }\n"
              "material Grass { technique { pass { texture_unit { texture grass.png } } } }\n"
              "material Stone { technique { pass { texture_unit { texture stone.png } } } }\n"
              "material Unused { technique { pass { texture_unit { texture unused.png } } } }\n");
    for (const char* file : {"sky.dds", "gravel.png", "grass.png", "stone.png", "unused.png"})
        writeFile(folder / file, file);

    const qem::ModelFiles files = qem::modelFiles((folder / "yard.scene").string());
    // Unused is defined but named by nothing, so unused.png stays out.
    EXPECT_THAT(files.files, UnorderedElementsAre("yard.scene", "yard.mesh", "yard.material", "sky.dds",
                                                  "gravel.png", "grass.png", "stone.png"));
}

TEST_F(ModelFilesTest, AnAnimatedTextureOfAnyLengthFindsItsFramesAndNamesEachGapOnce)
{
    const fs::path folder = hallScene();
    // The script defines Hall three times, each with one animated texture: a count of 99999, a
    // count written in hexadecimal, and a count beyond the signed 32-bit range.
    writeFile(
        folder / "hall.material",
        "material Hall { technique { pass { texture_unit { anim_texture f.png 99999 0.1 } } } }\n"
        "material Hall { technique { pass { texture_unit { anim_texture g.png 0x10 0.1 } } } }\n"
        "material Hall { technique { pass { texture_unit { anim_texture h.png 4000000000 0.1 } } } }\n");
    // Frames the renderer would not ask for: a count it does not reach, and names it does not write.
    for (const char* frame : {"f_0.png", "f_1.png", "f_7.png", "f_99998.png", "f_99999.png", "f_007.png",
                              "g_15.png", "g_16.png", "h_3999999999.png"})
        writeFile(folder / frame, frame);

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.scene").string());
    // The f frames run f_0 to f_99998. f_99999 lies past the count, and f_007 is not a name the
    // renderer writes. "0x10" counts 16 frames, so g_15 is the last frame and g_16 is not one.
    EXPECT_THAT(files.files,
                UnorderedElementsAre("hall.scene", "hall.mesh", "hall.material", "f_0.png", "f_1.png",
                                     "f_7.png", "f_99998.png", "g_15.png", "h_3999999999.png"));
    EXPECT_THAT(addresses(files.missed),
                UnorderedElementsAre(
                    "f_2.png to f_6.png in hall.material", "f_8.png to f_99997.png in hall.material",
                    "g_0.png to g_14.png in hall.material", "h_0.png to h_3999999998.png in hall.material"));
    for (const MissedFile& run : files.missed) {
        if (run.address == "f_8.png") {
            // The run from f_8 to f_99997 holds 99997 − 8 + 1 = 99990 frames. It is reported as
            // one entry with that count.
            EXPECT_EQ(run.count, 99990u);
        }
    }
}

TEST_F(ModelFilesTest, AnOFusionSceneFindsItsMeshesAndScriptsInItsLocations)
{
    const fs::path folder = dir / "hall";
    // The locations are meshes/ and ../shared. The second one leaves the model's folder and is
    // reported as outside.
    writeFile(folder / "hall.osm", R"(<oe_scene><locations><location path="meshes/"/>
        <location path="../shared"/></locations><entities>
        <entity name="Hall" filename="hall.mesh"/><entity name="Pillar" filename="pillar.mesh"/>
        </entities><environment><skyTechnique type="2" material="Sky"/></environment></oe_scene>)");
    writeFile(folder / "meshes" / "hall.mesh", meshFile({"Hall"}));
    writeFile(folder / "meshes" / "hall.material",
              "material Hall { technique { pass { texture_unit { texture hall.png } } } }\n"
              "material Sky { technique { pass { texture_unit { texture sky.png } } } }\n");
    // The material lives in meshes/, yet its texture is found in the scene's own folder.
    writeFile(folder / "hall.png", "found in the scene's own folder");
    // Locations are not searched in their subfolders, so this mesh is never picked up.
    writeFile(folder / "meshes" / "deeper" / "other.mesh", "not in a location");
    writeFile(folder / "notes.txt", "not the model's");

    const qem::ModelFiles files = qem::modelFiles((folder / "hall.osm").string());
    // The scene comes first, then each mesh followed by its script, then the pictures.
    EXPECT_THAT(files.files, ElementsAre("hall.osm", "meshes/hall.mesh", "meshes/hall.material", "hall.png"));
    EXPECT_THAT(addresses(files.missed),
                UnorderedElementsAre("../shared (outside) in hall.osm", "pillar.mesh in hall.osm",
                                     "sky.png in meshes/hall.material"));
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
    // The picture and the mesh next to the file are decoys that none of these kinds should bring
    // along.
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

TEST(MeshNames, TheMaterialsAndSkeletonOfAMeshInEitherByteOrderAndNothingOfAnotherFile)
{
    // The third material has an empty name, which must still appear as an entry of its own.
    std::istringstream mesh(meshFile({"Wood", "Brass Knob", ""}, "robot.skeleton"));
    const std::optional<qem::MeshNames> names = qem::readMeshNames(mesh);
    ASSERT_TRUE(names);
    EXPECT_THAT(names->materials, ElementsAre("Wood", "Brass Knob", ""));
    EXPECT_EQ(names->skeleton, "robot.skeleton");

    // Written big-endian: every number of the layout turned round.
    std::string big;
    // The header id bytes are written high byte first.
    big += '\x10';
    big += '\0';
    big += "[MeshSerializer_v1.100]\n";
    // The part is 11 bytes: "Wood\n", one byte 1, four zero bytes and a closing zero.
    const std::string part("Wood\n\1\0\0\0\0\0", 11);
    std::string inner(1, '\0');
    // In each length field the three zero bytes come first and the low byte last. The part chunk
    // is 6 + 11 = 17 bytes, and the inner content totals 18.
    inner += std::string("\x40\x00", 2) + std::string("\0\0\0", 3) + char(6 + part.size()) + part;
    big += std::string("\x30\x00", 2) + std::string("\0\0\0", 3) + char(6 + inner.size()) + inner;
    std::istringstream swapped(big);
    const std::optional<qem::MeshNames> bigNames = qem::readMeshNames(swapped);
    ASSERT_TRUE(bigNames);
    EXPECT_THAT(bigNames->materials, ElementsAre("Wood"));

    // Input that must be refused: plain text, an empty stream, a swapped header followed by a
    // different version line, and a real mesh cut off after 40 bytes.
    for (const std::string& other :
         {std::string("mesh"), std::string(), std::string("\x00\x10", 2) + "[other]\n",
          meshFile({"Wood"}).substr(0, 40)}) {
        std::istringstream in(other);
        EXPECT_FALSE(qem::readMeshNames(in)) << other;
    }
}

} // namespace
