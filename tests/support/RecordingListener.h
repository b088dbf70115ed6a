#pragma once

// A stand-in for the editor frame behind the `Listener` interface: every call it gets, in order, as text.
// Header only; tests that use it link the model (qem_model).

#include "Listener.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace qem::test {

/// Records each call as "name(argument, ...)": "loadExhibition(/x/Show.qem)", "tourStopAdded(Tour, Hall)",
/// "undoRedoChanged(true, false)", "itemHovered(null)" or "itemHovered(node)". `onCall`, when set, sees each
/// call as it happens, for tests of what the caller has done by then.
class RecordingListener : public Listener
{
public:
    void loadExhibition(std::string file) override { record("loadExhibition", file); }
    void createExhibition(std::string name, std::string folder, std::string environmentFile) override
    {
        record("createExhibition", name, folder, environmentFile);
    }
    void itemAdded(std::string item) override { record("itemAdded", item); }
    void itemRemoved(std::string item) override { record("itemRemoved", item); }
    void stopAdded(std::string stop) override { record("stopAdded", stop); }
    void stopRemoved(std::string stop) override { record("stopRemoved", stop); }
    void tourAdded(std::string tour) override { record("tourAdded", tour); }
    void tourRemoved(std::string tour) override { record("tourRemoved", tour); }
    void tourStopAdded(std::string tour, std::string stop) override { record("tourStopAdded", tour, stop); }
    void tourStopRemoved(std::string tour, std::string stop) override
    {
        record("tourStopRemoved", tour, stop);
    }
    void itemSelected(std::string item) override { record("itemSelected", item); }
    void stopSelected(std::string stop) override { record("stopSelected", stop); }
    void itemHovered(Ogre::SceneNode* node) override { record("itemHovered", node ? "node" : "null"); }
    void stopHovered(Ogre::SceneNode* node) override { record("stopHovered", node ? "node" : "null"); }
    void undoRedoChanged(bool undoEmpty, bool redoEmpty) override
    {
        record("undoRedoChanged", undoEmpty ? "true" : "false", redoEmpty ? "true" : "false");
    }
    void tourStopSelected(std::string stop) override { record("tourStopSelected", stop); }
    void warpPointerToItem(Ogre::Camera* camera) override
    {
        record("warpPointerToItem", camera ? "camera" : "null");
    }
    void showItemMenu(int x, int y) override { record("showItemMenu", std::to_string(x), std::to_string(y)); }

    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

private:
    template <class... Arguments> void record(const char* name, const Arguments&... arguments)
    {
        std::ostringstream call;
        call << name << "(";
        const char* separator = "";
        ((call << separator << arguments, separator = ", "), ...);
        call << ")";
        calls.push_back(call.str());
        if (onCall)
            onCall(calls.back());
    }
};

} // namespace qem::test
