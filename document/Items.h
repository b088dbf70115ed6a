#pragma once

#include "Item.h"

#include <memory>
#include <string>
#include <vector>

class Listener;

namespace Ogre {
class SceneManager;
class SceneNode;
} // namespace Ogre

/// The exhibition's items in document or creation order, below the scene node "Items" (a child of the root
/// node at the origin). Each item added, read or cloned is reported to the listener (the editor; none
/// elsewhere) right after it joined the list, and each item removed once it left the list and its files are
/// gone. Names are not checked for uniqueness here: the editor refuses a name an item has already.
class Items
{
public:
    /// An empty list and its node "Items".
    Items(Listener* listener, Ogre::SceneManager* sceneManager);
    /// The node "Items", then one item per "item" child of `element` in order (none: no items). An item whose
    /// model does not load stays, without its model or with what of it loaded; every such item is named in
    /// one report once all are read (qem::reportError, "Error in loading the 3D model." and a line per item:
    /// its name and why, naming its file).
    Items(const TiXmlElement* element, Ogre::Root* root, Ogre::SceneManager* sceneManager,
          Ogre::RenderWindow* window, const std::string& exhibitionFolder, Listener* listener);
    /// Destroys every item in order (their files stay), then the node "Items".
    ~Items();
    Items(const Items&) = delete;
    Items& operator=(const Items&) = delete;

    /// Imports `modelFile` as a new item `name` (Item's import, landing as `landing` tells),
    /// appends and reports it. An import that is refused (an invalid name, a model that
    /// does not load whole) is reported to the user
    /// (qem::reportError) and makes nothing: the result is then none.
    Item* add(Ogre::Root* root, Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window,
              const std::string& name, qem::FolderWriter& files, const std::string& modelFile,
              const qem::Landing& landing = {});
    /// Takes the item `name` out of the list, removes its files through `files` (Element::removeFiles) and
    /// reports it; nothing when no item has that name.
    void remove(const std::string& name, qem::FolderWriter& files);
    /// Clones `item` as a new item `name` (Item's clone, landing as add's do), appends and reports it;
    /// refused as add is.
    Item* clone(Ogre::Root* root, Ogre::RenderWindow* window, const std::string& name, const Item& item,
                qem::FolderWriter& files, const qem::Landing& landing = {});

    /// The first item of that name, or none.
    Item* find(const std::string& name) const;
    /// The first item whose node is `node`; none for none or when no item has it.
    Item* findByNode(const Ogre::SceneNode* node) const;
    /// The index of the first item whose name equals `name` exactly (letter case counts), or -1.
    int indexOf(const std::string& name) const;
    /// Every item's name, in list order.
    std::vector<std::string> getNames() const;
    /// The items, in list order.
    const std::vector<std::unique_ptr<Item>>& getItems() const { return mItems; }
    /// The node "Items".
    Ogre::SceneNode* getNode() const { return mNode; }

    /// A new "items" element with one "item" per item, in list order. The caller owns it.
    TiXmlElement* toXml() const;

private:
    Item* append(std::unique_ptr<Item> item);

    std::vector<std::unique_ptr<Item>> mItems;
    Listener* mListener;
    Ogre::SceneNode* mNode;
};
