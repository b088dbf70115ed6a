#pragma once

// Viewpoints in a headless scene: the runtime's cameras, a stand-in marker mesh, the stops' node, an
// exhibition folder and the errors reported to the user.

#include "ErrorReport.h"
#include "RuntimeScene.h"
#include "StopViewpoint.h"
#include "TempDir.h"
#include "XmlRead.h"

#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

namespace qem::test {

class ViewpointSceneTest : public RuntimeSceneTest
{
protected:
    void SetUp() override
    {
        RuntimeSceneTest::SetUp();
        ensureMarkerMesh();
        stops = sm->getRootSceneNode()->createChildSceneNode("Stops");
        stops->setVisible(false, true);
        qem::setErrorReporter([this](const std::string& title, const std::string& text) {
            errors.push_back(title + ": " + text);
        });
    }

    /// A viewpoint read from a fixture of tests/fixtures/runtime/viewpoints.
    std::unique_ptr<StopViewpoint> read(const std::string& fixture, const std::string& stopFolder = "")
    {
        TiXmlDocument document;
        const std::string path = (fixturesDir() / "runtime" / "viewpoints" / fixture).string();
        EXPECT_TRUE(scopelet::readXmlFile(document, path)) << path;
        return StopViewpoint::fromXml(document.RootElement(), stops, folder.path().string(), stopFolder);
    }

    Ogre::SceneNode* stops = nullptr;
    TempDir folder;                  ///< the exhibition folder
    std::vector<std::string> errors; ///< "title: text" of each error reported
};

} // namespace qem::test
