#pragma once

// Headless fixture of the stop and tour tests: the runtime's cameras on the test's scene manager, a stand-in
// marker mesh, an exhibition folder "Show" in a temporary folder, and a record of what the lists report to
// the editor, to the user and to the renderer's log.

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "RecordingListener.h"
#include "RuntimeScene.h"
#include "TempDir.h"

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qem::test {

class DocumentSceneTest : public RuntimeSceneTest, public Ogre::LogListener
{
protected:
    void SetUp() override
    {
        RuntimeSceneTest::SetUp();
        ensureMarkerMesh();
        std::filesystem::create_directory(exhibition());
        qem::setErrorReporter([this](const std::string& title, const std::string& text) {
            errors.push_back(title + ": " + text);
        });
        Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
    }
    void TearDown() override
    {
        Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
        qem::setErrorReporter({});
        qem::setFileWriter({});
        RuntimeSceneTest::TearDown();
    }

    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool&) override
    {
        log.push_back(message);
    }
    /// True when a line of the renderer's log contains `text`.
    bool logged(const std::string& text) const
    {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    /// Where the build lays the description templates: next to the test executable, as next to the program.
    static std::string templateFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path(); }

    /// The exhibition folder.
    std::filesystem::path exhibition() const { return dir / "Show"; }
    std::string folder() const { return exhibition().string(); }

    TempDir dir;
    RecordingListener listener;
    std::vector<std::string> errors; ///< "title: text" of each error reported to the user
    std::vector<std::string> log;
};

} // namespace qem::test
