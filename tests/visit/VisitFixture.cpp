/*
 * Builds a loadable copy of the visit fixture in a test folder and loads it. It copies the show,
 * gives each of the three items the same box model and writes the two-room environment. It then
 * lets the caller edit the document text and loads the result through Exhibition::load with no
 * listener.
 */
#include "VisitFixture.h"

#include "TempDir.h"
#include "TwoRooms.h"

#include "Exhibition.h"

namespace qem::test {

std::unique_ptr<Exhibition> loadVisitFixture(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                             Ogre::RenderWindow* window, const std::filesystem::path& folder,
                                             const std::function<void(std::string& document)>& edit)
{
    namespace fs = std::filesystem;
    const fs::path fixture = fixturesDir() / "visit";
    const fs::path show = folder / "Show";
    fs::copy(fixture / "Show", show, fs::copy_options::recursive);
    for (const char* item : {"Vase", "Lamp", "Statue"}) {
        fs::create_directories(show / item);
        fs::copy_file(fixture / "box.dae", show / item / "box.dae");
    }
    writeTwoRoomsModel(sceneManager, show / "Environment");
    // The edit sees the document after every model is written and before it loads, so it can
    // change anything the loader reads.
    if (edit) {
        std::string document = readFile(show / "Show.qem");
        edit(document);
        writeFile(show / "Show.qem", document);
    }
    return Exhibition::load(sceneManager, root, window, (show / "Show.qem").string(), nullptr);
}

} // namespace qem::test
