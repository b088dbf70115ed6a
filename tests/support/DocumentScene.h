#pragma once

// Headless fixture of the stop, tour and document tests: the element fixture (the runtime's cameras, the
// collision world, an exhibition folder "Show", the errors reported) with a stand-in viewpoint marker, a
// listener recording what the lists report to the editor, and the renderer's log lines.

#include "AtomicFile.h"
#include "ElementScene.h"

#include <OgreLog.h>
#include <OgreLogManager.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qem::test {

class DocumentSceneTest : public ElementTest, public Ogre::LogListener
{
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        ensureMarkerMesh();
        Ogre::LogManager::getSingleton().getDefaultLog()->addListener(this);
    }
    void TearDown() override
    {
        Ogre::LogManager::getSingleton().getDefaultLog()->removeListener(this);
        qem::setFileWriter({});
        ElementTest::TearDown();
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

    /// The errors reported to the user, as "title: text".
    std::vector<std::string> errors() const
    {
        std::vector<std::string> texts;
        for (const auto& [title, text] : reported())
            texts.push_back(title + ": " + text);
        return texts;
    }

    /// Where the build lays the description templates: next to the test executable, as next to the program.
    static std::string templateFolder() { return std::filesystem::canonical("/proc/self/exe").parent_path(); }

    /// The exhibition folder as a path.
    std::filesystem::path showFolder() const { return dir / "Show"; }

    RecordingListener listener;
    std::vector<std::string> log;
};

} // namespace qem::test
