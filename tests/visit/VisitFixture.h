#pragma once

// The fixture exhibition of the visit tests (tests/fixtures/visit): two rooms, three items, four stops and
// two tours, for the headless and the display tests alike.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class Exhibition;

namespace Ogre {
class RenderWindow;
class Root;
class SceneManager;
} // namespace Ogre

namespace qem::test {

/// Copies the fixture exhibition into `folder` (as "Show"), writes the models of its environment and items
/// there and loads it as the viewer does (no listener); none when it does not load. `edit`, when given,
/// changes the document's text before it loads.
std::unique_ptr<Exhibition> loadVisitFixture(Ogre::SceneManager* sceneManager, Ogre::Root* root,
                                             Ogre::RenderWindow* window, const std::filesystem::path& folder,
                                             const std::function<void(std::string& document)>& edit = {});

} // namespace qem::test
