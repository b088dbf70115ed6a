// Publishing a whole exhibition in both formats, beside a plain recursive copy of its folder.
//
// The generated exhibition of BenchExhibition.h (a COLLADA environment of 45 000 triangles, 50 textured
// COLLADA items of 5 000 triangles, 30 stops with their thumbnails in 5 tours) is published as VRML97 and as
// X3D, and its exhibition folder copied with a plain recursive copy, each into a fresh folder, the three in
// alternation. Target: each publication takes at most 3 times the copy. Beside them, for a view of what the
// publication's own bytes cost, the VRML97 publication's folder copied the same plain way.
//
// It renders (thumbnails, textures): run it under xvfb-run with LP_NUM_THREADS=0, as the tests run.
// Usage: publish [runs]   (default 5; each figure is the best of the runs)

#include "BenchExhibition.h"
#include "BenchTiming.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using qem::bench::Clock;
using qem::bench::secondsSince;

namespace {

/// The bytes of every file below `folder`.
double megabytesIn(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            bytes += entry.file_size();
    return double(bytes) / (1024.0 * 1024.0);
}

/// Copies `source` into a fresh `target` with the library's plain recursive copy; the seconds it took.
double plainCopy(const fs::path& source, const fs::path& target)
{
    fs::remove_all(target);
    const Clock::time_point start = Clock::now();
    fs::copy(source, target, fs::copy_options::recursive);
    return secondsSince(start);
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    Ogre::SceneManager* sm = qem::test::GlOgre::instance().createSceneManager();
    qem::bench::setUpRuntime(sm);

    const fs::path folder = fs::temp_directory_path() / ("qem-bench-publish-" + std::to_string(::getpid()));
    const std::string document = qem::bench::generateExhibition(sm, folder);
    auto exhibition = Exhibition::load(sm, Ogre::Root::getSingletonPtr(), nullptr, document, nullptr);
    if (!exhibition) {
        std::fprintf(stderr, "The generated exhibition did not load.\n");
        return 1;
    }
    const fs::path exhibitionFolder = exhibition->getFolder();
    // The program's templates lie beside it, as beside this benchmark.
    const std::string application = fs::canonical("/proc/self/exe").parent_path().string();

    const fs::path vrml = folder / "vrml", x3d = folder / "x3d", copy = folder / "copy";
    bool complete = true;
    const auto publish = [&](const fs::path& destination, const char* format) {
        fs::remove_all(destination);
        const Clock::time_point start = Clock::now();
        const qem::ExportStatus status = exhibition->publish(destination.string(), application, format);
        const double seconds = secondsSince(start);
        if (!status.done()) {
            std::fprintf(stderr, "%s\n", status.text().c_str());
            complete = false;
        }
        return seconds;
    };
    const std::vector<double> best =
        qem::bench::alternatingBest(1, runs,
                                    {
                                        [&](int) { return publish(vrml, "VRML 97"); },
                                        [&](int) { return publish(x3d, "X3D"); },
                                        [&](int) { return plainCopy(exhibitionFolder, copy); },
                                    });
    const double copyOfPublication =
        qem::bench::bestMs(runs, [&] { plainCopy(vrml, folder / "vrml copy"); }) / 1000;

    std::printf(
        "publish: %d textured COLLADA items, %d stops in %d tours; best of %d runs, the two publications\n"
        "and the copy of the exhibition folder in alternation%s\n",
        qem::bench::kItems, qem::bench::kStops, qem::bench::kTours, runs,
        complete ? "" : " (NOT COMPLETE: see the problems above)");
    std::printf("  publish as VRML97        %8.1f ms  %7.1f MB\n", best[0] * 1000, megabytesIn(vrml));
    std::printf("  publish as X3D           %8.1f ms  %7.1f MB\n", best[1] * 1000, megabytesIn(x3d));
    std::printf("  copy the exhibition      %8.1f ms  %7.1f MB\n", best[2] * 1000, megabytesIn(copy));
    std::printf("  copy the VRML97 folder   %8.1f ms\n", copyOfPublication * 1000);
    std::printf("  VRML97 / copy            %8.3f   (target at most 3)\n", best[0] / best[2]);
    std::printf("  X3D / copy               %8.3f   (target at most 3)\n", best[1] / best[2]);
    exhibition.reset();
    fs::remove_all(folder);
    return complete ? 0 : 1;
}
