#pragma once

// The exhibitions the computed views are measured on, copied for one test or benchmark run: the sample the
// build lays out beside the program, and the fixtures made of other programs' files
// (tests/fixtures/viewpoint: "Pond", a duck and a poster in a walled yard; "Letters", a duck, a picture and
// an urn among occluders; "Hole", among the same letters, a picture behind a letter with a hole, a duck
// inside a larger one and a picture inside a closed case), with the files those fixtures borrow and the
// poster pictures written in.

#include "SceneServices.h"
#include "TempDir.h"

#include <wx/image.h>
#include <wx/imagpng.h>

#include <filesystem>
#include <string>

namespace qem::test {

/// A picture of 4 x 3 proportions as a camera gives one, with a frame so that its edges show.
inline void writePoster(const std::filesystem::path& file)
{
    std::filesystem::create_directories(file.parent_path());
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage picture(320, 240);
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool edge = x < 12 || y < 12 || x >= 308 || y >= 228;
            picture.SetRGB(x, y, edge ? 40 : 60 + x / 2, edge ? 30 : 120 + y / 3, edge ? 20 : 200 - x / 4);
        }
    picture.SaveFile(file.string(), wxBITMAP_TYPE_PNG);
}

/// Copies the exhibition `which` ("Sample", "Pond", "Letters" or "Hole") into `folder` and returns its
/// document.
inline std::filesystem::path copyViewpointExhibition(const std::string& which,
                                                     const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    if (which == "Sample") {
        fs::copy(fs::path(qem::applicationDir()) / "Samples" / "Sample Exhibition", folder / "Sample",
                 fs::copy_options::recursive);
        return folder / "Sample" / "Sample Exhibition.qem";
    }
    const fs::path fixtures = fixturesDir() / "viewpoint";
    fs::copy(fixtures / which, folder / which, fs::copy_options::recursive);
    if (which == "Pond") {
        writePoster(folder / which / "Poster" / "poster.png");
    } else {
        const auto borrow = [&](const fs::path& file, const std::string& itemFolder) {
            fs::create_directories(folder / which / itemFolder);
            fs::copy_file(file, folder / which / itemFolder / file.filename());
        };
        const fs::path duck = fixtures / "Pond" / "Duck" / "duck.dae";
        const fs::path box = fixturesDir() / "visit" / "box.dae";
        if (which == "Letters") {
            borrow(duck, "Duck");
            borrow(box, "Urn");
            writePoster(folder / which / "Picture" / "picture.png");
        } else if (which == "Hole") {
            borrow(fixtures / "Letters" / "Environment" / "letters.dae", "Environment");
            borrow(duck, "Big duck");
            borrow(duck, "Small duck");
            borrow(box, "Case");
            writePoster(folder / which / "Duck picture" / "picture.png");
            writePoster(folder / which / "Boxed picture" / "picture.png");
        }
    }
    return folder / which / (which + ".qem");
}

} // namespace qem::test
