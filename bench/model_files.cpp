// The list of files a model needs (qem::modelFiles) for a model whose material library is long and for one
// whose animated texture has many frames: a dotScene document using one material of a library of 10 000
// lines (500 materials, each with its own picture and a program), and one whose material animates a texture
// of 100 000 frames, 100 of which lie beside it. Target: each under 50 ms. Beside them, how the time grows
// with the library's length and the frame count (a tenth and ten times): it grows in step with them, never
// faster. Usage: model_files [runs]   (default 7; each figure is the best of the runs)

#include "BenchTiming.h"

#include "ModelFiles.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

std::string meshUsing(const std::string& material)
{
    // A mesh as the renderer's serialiser writes it: its header, and one part naming its material.
    std::string part = material + "\n\1";
    part += std::string(5, '\0');
    const auto chunk = [](unsigned id, const std::string& content) {
        std::string bytes{char(id & 0xFF), char(id >> 8)};
        const unsigned length = unsigned(content.size() + 6);
        for (int shift = 0; shift < 32; shift += 8)
            bytes += char((length >> shift) & 0xFF);
        return bytes + content;
    };
    return std::string{char(0x00), char(0x10)} + "[MeshSerializer_v1.100]\n" +
           chunk(0x3000, std::string(1, '\0') + chunk(0x4000, part));
}

/// A model folder: "hall.scene" on "hall.mesh", which uses the material "Hall"; beside it `script`.
std::string model(const fs::path& folder, const std::string& script)
{
    write(folder / "hall.scene", "<scene formatVersion=\"1.1\"><nodes><node name=\"n\"><entity name=\"e\" "
                                 "meshFile=\"hall.mesh\"/></node></nodes></scene>");
    write(folder / "hall.mesh", meshUsing("Hall"));
    write(folder / "library.material", script);
    return (folder / "hall.scene").string();
}

/// A library of `materials` materials of 20 lines each; the last is "Hall".
std::string library(int materials)
{
    std::string text;
    for (int i = 0; i < materials; ++i) {
        const std::string name = i + 1 == materials ? "Hall" : "Material" + std::to_string(i);
        text += "// " + name + "\nmaterial " + name +
                "\n{\n    technique\n    {\n        pass\n        {\n"
                "            ambient 0.5 0.5 0.5\n            diffuse 1 1 1\n"
                "            vertex_program_ref Shine" +
                std::to_string(i) +
                "\n            {\n"
                "            }\n            texture_unit\n            {\n"
                "                texture \"pictures/" +
                name +
                " wall.png\"\n"
                "                tex_address_mode wrap\n            }\n        }\n    }\n}\n";
    }
    return text;
}

/// A material animating a texture of `frames` frames, the first 100 of which are there.
std::string animation(const fs::path& folder, unsigned frames)
{
    for (int i = 0; i < 100; ++i)
        write(folder / ("flame_" + std::to_string(i) + ".png"), "frame");
    return "material Hall { technique { pass { texture_unit { anim_texture flame.png " +
           std::to_string(frames) + " 0.04 } } } }\n";
}

double listMs(const std::string& path, int runs, std::size_t& files, std::size_t& missed)
{
    return qem::bench::bestMs(runs, [&] {
        const qem::ModelFiles listed = qem::modelFiles(path);
        files = listed.files.size();
        missed = listed.missed.size();
    });
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path base = fs::temp_directory_path() / ("qem-bench-model-files-" + std::to_string(::getpid()));

    std::printf("the files a model needs, best of %d runs\n", runs);
    std::size_t files = 0, missed = 0;
    for (const int materials : {50, 500, 5000}) {
        const std::string script = library(materials);
        const fs::path folder = base / ("library-" + std::to_string(materials));
        const std::string path = model(folder, script);
        write(folder / "pictures" / "Hall wall.png", "picture");
        const long lines = std::count(script.begin(), script.end(), '\n');
        const double ms = listMs(path, runs, files, missed);
        std::printf("  a library of %6ld lines (%4d materials): %8.2f ms  (%zu files, %zu missed)%s\n", lines,
                    materials, ms, files, missed, materials == 500 ? "   target: under 50 ms" : "");
    }
    for (const unsigned frames : {10000u, 100000u, 1000000u}) {
        const fs::path folder = base / ("frames-" + std::to_string(frames));
        const std::string path = model(folder, animation(folder, frames));
        const double ms = listMs(path, runs, files, missed);
        std::printf("  an animated texture of %7u frames:     %8.2f ms  (%zu files, %zu missed runs)%s\n",
                    frames, ms, files, missed, frames == 100000u ? "   target: under 50 ms" : "");
    }
    fs::remove_all(base);
    return 0;
}
