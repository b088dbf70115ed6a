#pragma once

#include "Listener.h"

#include <OgreSceneNode.h>

#include <string>
#include <vector>

namespace qem::test {

/// Every call a front end's visit listener gets from the visit and from the description panel's links, as
/// "itemSelected <node>", "linkSelected name", "runAction text", "openUrl address", "tourChanged name" or
/// "stopChanged name" (an empty name leaves nothing after the blank).
class RecordingVisitListener : public ListenerVisit
{
public:
    void itemSelected(Ogre::SceneNode* node) override
    {
        calls.push_back("itemSelected " + (node ? node->getName() : std::string("none")));
    }
    void linkSelected(std::string link) override { calls.push_back("linkSelected " + link); }
    void runAction(std::string action) override { calls.push_back("runAction " + action); }
    void openUrl(std::string address) override { calls.push_back("openUrl " + address); }
    void tourChanged(std::string tour) override { calls.push_back("tourChanged " + tour); }
    void stopChanged(std::string stop) override { calls.push_back("stopChanged " + stop); }

    std::vector<std::string> calls;
};

} // namespace qem::test
