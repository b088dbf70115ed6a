#pragma once

// The callback interfaces through which the document model, the 3-D runtime and the panels report to the
// front ends. They live here, at the bottom of the program, so that every module can call them; the front
// ends implement them. Texts are UTF-8; an implementation converts them at the toolkit boundary. Nobody
// deletes an object through one of these interfaces.

#include <string>

namespace Ogre {
class Camera;
class SceneNode;
} // namespace Ogre

/// The editor frame's interface: the document's list changes, the editor view's picks, hovers and
/// manipulation events, the tour graph's selection and the wizard's load and create requests.
class Listener
{
public:
    virtual void loadExhibition(std::string file) = 0;
    virtual void createExhibition(std::string name, std::string folder, std::string environmentFile) = 0;
    virtual void itemAdded(std::string item) = 0;
    virtual void itemRemoved(std::string item) = 0;
    virtual void stopAdded(std::string stop) = 0;
    virtual void stopRemoved(std::string stop) = 0;
    virtual void tourAdded(std::string tour) = 0;
    virtual void tourRemoved(std::string tour) = 0;
    virtual void tourStopAdded(std::string tour, std::string stop) = 0;
    virtual void tourStopRemoved(std::string tour, std::string stop) = 0;
    virtual void itemSelected(std::string item) = 0;
    virtual void stopSelected(std::string stop) = 0;
    /// The item's scene node under the pointer, or null for none.
    virtual void itemHovered(Ogre::SceneNode* node) = 0;
    /// A viewpoint marker's scene node under the pointer, or null for none.
    virtual void stopHovered(Ogre::SceneNode* node) = 0;
    virtual void undoRedoChanged(bool undoEmpty, bool redoEmpty) = 0;
    virtual void tourStopSelected(std::string stop) = 0;
    virtual void warpPointerToItem(Ogre::Camera* camera) = 0;
    /// Pointer position in the editor view's client pixels.
    virtual void showItemMenu(int x, int y) = 0;

protected:
    ~Listener() = default;
};

/// Events of a running visit and of the description panel's links; implemented by every front end.
class ListenerVisit
{
public:
    virtual void itemSelected(Ogre::SceneNode* itemNode) = 0;
    virtual void linkSelected(std::string link) = 0;
    /// An action in the behaviour text form.
    virtual void runAction(std::string action) = 0;
    virtual void openUrl(std::string address) {}
    virtual void tourChanged(std::string tour) {}
    /// Empty when the visit leaves its stop.
    virtual void stopChanged(std::string stop) {}

protected:
    ~ListenerVisit() = default;
};

/// Results of the camera-computation panel.
class ListenerComputation
{
public:
    virtual void cameraComputed(Ogre::Camera* camera, float quality) = 0;
    virtual void cameraEvaluated(Ogre::Camera* camera, float quality, std::string report) = 0;
    /// A search starts (true) or has ended (false). The panel lets the toolkit's events run during it, so
    /// the listener may hold back work of its own that would slow the search; nothing by default.
    virtual void searchRunning(bool) {}

protected:
    ~ListenerComputation() = default;
};

/// The wizard's open page: an exhibition file was chosen.
class ListenerLoader
{
public:
    virtual void exhibitionChosen() = 0;

protected:
    ~ListenerLoader() = default;
};

/// The application object: end the process.
class ListenerClose
{
public:
    virtual void closeApplication() = 0;

protected:
    ~ListenerClose() = default;
};
