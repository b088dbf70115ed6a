/*
 * Keeps the exhibition's items as owning pointers in a vector, below one scene node named "Items"
 * that the first constructor creates and the reading constructor delegates to. Items enter the
 * list only through append, when they are read, added or cloned; append stores each item and then
 * tells the listener. remove tells the listener only after the item's files are gone and the item
 * is destroyed. A refused import in add or clone is reported at once and yields null, while models
 * that fail to load during reading are gathered and reported together once.
 */
#include "Items.h"

#include "ErrorReport.h"
#include "Listener.h"
#include "NamedList.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <tinyxml.h>
#include <wx/intl.h>

#include <functional>

// The node is a direct child of the root node. Ogre refuses a second node of the same name in one
// scene manager.
Items::Items(Listener* listener, Ogre::SceneManager* sceneManager)
    : mListener(listener), mNode(sceneManager->getRootSceneNode()->createChildSceneNode("Items"))
{
}

Items::Items(const TiXmlElement* element, Ogre::Root* root, Ogre::SceneManager* sceneManager,
             Ogre::RenderWindow* window, const std::string& exhibitionFolder, Listener* listener)
    : Items(listener, sceneManager)
{
    if (!element)
        return;
    std::vector<const Item*> failed;
    for (const TiXmlElement* item = element->FirstChildElement("item"); item;
         item = item->NextSiblingElement("item")) {
        // The pointers kept in failed stay valid as the vector grows, because reallocation moves
        // only the owning pointers, not the items they point to.
        const Item* read = append(std::make_unique<Item>(item, root, sceneManager, window, exhibitionFolder));
        if (!read->loadFailure().empty())
            failed.push_back(read);
    }
    if (failed.empty())
        return;
    // One message for the author, however many items lost their models.
    std::string text = failed.size() == 1 ? _("Error in loading the 3D model.").utf8_string()
                                          : _("Error in loading the 3D models.").utf8_string();
    for (const Item* item : failed)
        text += "\n" + item->getName() + ": " + item->loadFailure();
    qem::reportError(_("Error").utf8_string(), text);
}

Items::~Items()
{
    // The items go first, while the "Items" node and its scene manager still exist; the creator is
    // fetched before the node is destroyed.
    mItems.clear();
    Ogre::SceneManager* sceneManager = mNode->getCreator();
    if (Ogre::SceneNode* parent = mNode->getParentSceneNode())
        parent->removeChild(mNode);
    sceneManager->destroySceneNode(mNode);
}

Item* Items::append(std::unique_ptr<Item> item)
{
    mItems.push_back(std::move(item));
    Item* added = mItems.back().get();
    if (mListener)
        mListener->itemAdded(added->getName());
    return added;
}

Item* Items::add(Ogre::Root* root, Ogre::SceneManager* sceneManager, Ogre::RenderWindow* window,
                 const std::string& name, qem::FolderWriter& files, const std::string& modelFile,
                 const qem::Landing& landing)
{
    // Only ImportRefused is caught. When the item's constructor throws, nothing is appended and
    // the listener hears nothing; any other exception reaches the caller.
    try {
        return append(std::make_unique<Item>(sceneManager, root, window, name, files, modelFile, landing));
    } catch (const qem::ImportRefused& refused) {
        qem::reportError(_("Error").utf8_string(), refused.what());
        return nullptr;
    }
}

void Items::remove(const std::string& name, qem::FolderWriter& files)
{
    const int index = indexOf(name);
    if (index < 0)
        return;
    // The item leaves the list before its files are removed. Its name is copied because the
    // listener is told only after the item is destroyed.
    std::unique_ptr<Item> item = std::move(mItems[std::size_t(index)]);
    mItems.erase(mItems.begin() + index);
    const std::string removed = item->getName();
    item->removeFiles(files);
    item.reset();
    if (mListener)
        mListener->itemRemoved(removed);
}

Item* Items::clone(Ogre::Root* root, Ogre::RenderWindow* window, const std::string& name, const Item& item,
                   qem::FolderWriter& files, const qem::Landing& landing)
{
    try {
        return append(std::make_unique<Item>(item, root, window, name, files, landing));
    } catch (const qem::ImportRefused& refused) {
        qem::reportError(_("Error").utf8_string(), refused.what());
        return nullptr;
    }
}

Item* Items::find(const std::string& name) const
{
    // An unknown name makes indexOf return -1, which entryAt turns into null.
    return qem::entryAt(mItems, indexOf(name));
}

Item* Items::findByNode(const Ogre::SceneNode* node) const
{
    if (!node)
        return nullptr;
    for (const auto& item : mItems)
        if (item->getNode() == node)
            return item.get();
    return nullptr;
}

int Items::indexOf(const std::string& name) const
{
    return qem::indexOfName(mItems, name, std::mem_fn(&Element::getName));
}

std::vector<std::string> Items::getNames() const
{
    return qem::namesOf(mItems, std::mem_fn(&Element::getName));
}

TiXmlElement* Items::toXml() const
{
    auto* element = new TiXmlElement("items");
    for (const auto& item : mItems)
        element->LinkEndChild(item->toXml());
    return element;
}
