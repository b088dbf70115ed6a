/*
 * Records, as one text line each, the item, stop, tour and tour-stop additions and removals a
 * document reports, in the order they arrive. A test reads `calls` afterwards, or reacts in
 * `onCall` while the document is still mid-change.
 */
#pragma once

#include "Listener.h"

#include <functional>
#include <string>
#include <vector>

namespace qem::test {

/// Every report the document's lists give the editor, in order, as "stopAdded Hall", "tourStopRemoved Main
/// Hall" and so on; `onCall` (when set) sees each one as it happens.
class RecordingListener : public Listener
{
public:
    // Loading, creating, selection, hover, undo/redo, pointer and menu callbacks are no-ops, so
    // `calls` holds list changes only.
    void loadExhibition(std::string) override {}
    void createExhibition(std::string, std::string, std::string) override {}
    void itemAdded(std::string item) override { record("itemAdded " + item); }
    void itemRemoved(std::string item) override { record("itemRemoved " + item); }
    void stopAdded(std::string stop) override { record("stopAdded " + stop); }
    void stopRemoved(std::string stop) override { record("stopRemoved " + stop); }
    void tourAdded(std::string tour) override { record("tourAdded " + tour); }
    void tourRemoved(std::string tour) override { record("tourRemoved " + tour); }
    // The tour and the stop are joined by single spaces: tour "Main" and stop "Hall" give
    // "tourStopAdded Main Hall".
    void tourStopAdded(std::string tour, std::string stop) override
    {
        record("tourStopAdded " + tour + " " + stop);
    }
    void tourStopRemoved(std::string tour, std::string stop) override
    {
        record("tourStopRemoved " + tour + " " + stop);
    }
    void itemSelected(std::string) override {}
    void stopSelected(std::string) override {}
    void itemHovered(Ogre::SceneNode*) override {}
    void stopHovered(Ogre::SceneNode*) override {}
    void undoRedoChanged(bool, bool) override {}
    void tourStopSelected(std::string) override {}
    void warpPointerToItem(Ogre::Camera*) override {}
    void showItemMenu(int, int) override {}

    std::vector<std::string> calls;
    std::function<void(const std::string&)> onCall;

private:
    // Appends before calling `onCall`, so the callback already finds its own line at the back of
    // `calls`.
    void record(const std::string& call)
    {
        calls.push_back(call);
        if (onCall)
            onCall(call);
    }
};

} // namespace qem::test
