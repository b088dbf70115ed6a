#pragma once

// Headless fixture of the structure tests: the two rooms in the test's scene and in the collision-query
// service's world, the image codecs, a temporary environment folder, and a record of the structure's log
// lines.

#include "Connectivity.h"
#include "TwoRooms.h"

#include "MgrIntersectionTest.h"

#include <CollisionWorldTest.h>
#include <HeadlessOgre.h>
#include <TempDir.h>

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <string>
#include <vector>

namespace qem::test {

class TwoRoomsTest : public CollisionWorldTest, public Ogre::LogListener
{
protected:
    void SetUp() override
    {
        CollisionWorldTest::SetUp();
        HeadlessOgre::instance().loadImageCodecs();
        environment = buildTwoRooms(sm);
        MgrIntersectionTest::Add(environment);
        Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
    }
    void TearDown() override
    {
        Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
        CollisionWorldTest::TearDown();
    }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override
    {
        log.push_back(message);
    }

    /// The structure of the "structure.xml" in `from` (the test's folder by default); the test fails when
    /// there is none.
    std::unique_ptr<Connectivity> readStructure(const std::filesystem::path& from = {})
    {
        std::string error;
        std::unique_ptr<Connectivity> structure =
            qem::readStructureFile(from.empty() ? folder() : from.string(), environment, error);
        EXPECT_TRUE(structure) << error;
        return structure;
    }

    /// Writes `xml` as the folder's "structure.xml".
    void writeStructure(const std::string& xml) { ASSERT_TRUE(writeFile(dir / "structure.xml", xml)); }

    /// True when a log line contains `text`.
    bool logged(const std::string& text) const
    {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::string folder() const { return dir.path().string() + "/"; }

    TempDir dir;
    Ogre::SceneNode* environment = nullptr;
    std::vector<std::string> log;
};

/// The points of the rooms' route tests: start and goal 1 m above the floor, the connection's ends at the
/// avatar height (1.7 m) either side of the door, and its midpoint in the doorway.
inline const Ogre::Vector3 startInA{1, 1, 2};
inline const Ogre::Vector3 goalInB{11, 1, 2};
inline const Ogre::Vector3 endInA{5.5f, 1.7f, 2};
inline const Ogre::Vector3 endInB{6.7f, 1.7f, 2};
inline const Ogre::Vector3 doorway{6.1f, 1.7f, 2};

} // namespace qem::test
