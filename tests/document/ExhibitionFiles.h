#pragma once

// What the element and item tests share: model files written by the tests, a listener and an error reporter
// that record what they hear, and the collision world's count.

#include "Listener.h"

#include <OgreColourValue.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qem::test {

/// Records the item reports of a document list as "added <name>" and "removed <name>", in order.
class RecordingListener : public Listener
{
public:
    void itemAdded(std::string item) override { events.push_back("added " + item); }
    void itemRemoved(std::string item) override { events.push_back("removed " + item); }

    void loadExhibition(std::string) override {}
    void createExhibition(std::string, std::string, std::string) override {}
    void stopAdded(std::string) override {}
    void stopRemoved(std::string) override {}
    void tourAdded(std::string) override {}
    void tourRemoved(std::string) override {}
    void tourStopAdded(std::string, std::string) override {}
    void tourStopRemoved(std::string, std::string) override {}
    void itemSelected(std::string) override {}
    void stopSelected(std::string) override {}
    void itemHovered(Ogre::SceneNode*) override {}
    void stopHovered(Ogre::SceneNode*) override {}
    void undoRedoChanged(bool, bool) override {}
    void tourStopSelected(std::string) override {}
    void warpPointerToItem(Ogre::Camera*) override {}
    void showItemMenu(int, int) override {}

    std::vector<std::string> events;
};

/// Collects the errors reported to the user (title, text) while it lives.
class ReportedErrors
{
public:
    ReportedErrors();
    ~ReportedErrors();
    ReportedErrors(const ReportedErrors&) = delete;
    ReportedErrors& operator=(const ReportedErrors&) = delete;

    std::vector<std::pair<std::string, std::string>> list;
};

/// Writes a dotScene model into `folder`: "<stem>.scene" with the node and entity `stem` showing
/// "<stem>.mesh", a box `size` a side centred on its origin, whose material `material` "<stem>.material"
/// defines as glowing in `colour` (the same colour under any light). The path of the ".scene".
std::string writeBoxScene(const std::filesystem::path& folder, const std::string& stem,
                          const Ogre::ColourValue& colour, float size = 1.0f,
                          const std::string& material = "Wood");

/// The collision objects in the collision-query service's world.
int collisionObjects();

} // namespace qem::test
