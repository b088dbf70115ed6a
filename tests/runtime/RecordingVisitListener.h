#pragma once

#include "Listener.h"

#include <string>
#include <vector>

namespace qem::test {

/// Every call a front end's visit listener gets from the description panel's links, as "openUrl address",
/// "linkSelected name" or "runAction text".
class RecordingVisitListener : public ListenerVisit
{
public:
    void itemSelected(Ogre::SceneNode*) override { calls.push_back("itemSelected"); }
    void linkSelected(std::string link) override { calls.push_back("linkSelected " + link); }
    void runAction(std::string action) override { calls.push_back("runAction " + action); }
    void openUrl(std::string address) override { calls.push_back("openUrl " + address); }

    std::vector<std::string> calls;
};

} // namespace qem::test
