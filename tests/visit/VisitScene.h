#pragma once

// Headless fixture of the visit tests: the runtime's cameras on the test's scene (RuntimeScene.h), the
// collision world, the description panel over the stand-in HTML layer, the guidance-text overlay made in code
// as the media describe it, the scene services of scene set-up (editing and tour overlay), a front end behind
// the visit listener and an editor behind the editor listener, each recording what it hears. The fixture
// exhibition (tests/fixtures/visit) loads on request. Everything is cleared again after the test.

#include "DescriptionStandIn.h"
#include "Exhibition.h"
#include "LoaderTestSupport.h"
#include "RecordingListener.h"
#include "RecordingVisitListener.h"
#include "RuntimeScene.h"
#include "TempDir.h"

#include <OgreVector.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class OverlayElement;
}

namespace qem::test {

/// A front end's visit listener as the front ends implement it: it records every call and passes a picked
/// item's click, a selected link and an action text on to the visit, as the editor, the viewer and the player
/// do.
class FrontEndStandIn : public RecordingVisitListener
{
public:
    void itemSelected(Ogre::SceneNode* node) override;
    void linkSelected(std::string link) override;
    void runAction(std::string action) override;

    Exhibition* document = nullptr;
};

class VisitSceneTest : public RuntimeSceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// The fixture exhibition, copied into the test's folder with its environment and item models written
    /// there, its document changed by `edit` when given, loaded as the viewer loads it. Fails the test when
    /// it does not load.
    Exhibition& loadFixture(const std::function<void(std::string& document)>& edit = {});

    /// A frame of the front ends' per-frame step as far as the visit goes: the visit, the description panel
    /// (fades, links) and the falling animation, `milliseconds` long.
    void frame(int milliseconds);
    /// `count` frames of `milliseconds` each.
    void frames(int count, int milliseconds);

    /// A click of the description panel's link (the texts its page passes) reaching the front end.
    void followLink(const std::string& name, const std::string& action);

    /// The guidance text shown, empty while it is hidden.
    std::string guidance() const;
    Ogre::OverlayElement* tourPanel() const;

    /// The calls the front end and the editor heard since the last take, then forgotten.
    std::vector<std::string> takeVisitCalls();
    std::vector<std::string> takeEditorCalls();

    /// The item of that name in the loaded document.
    Item& item(const std::string& name) const;
    /// A stop of that name in a tour of the loaded document.
    StopInstance& tourStop(const std::string& tour, const std::string& stop) const;

    std::unique_ptr<Exhibition> exhibition;
    FrontEndStandIn frontEnd;
    RecordingListener editor;
    TempDir dir;
    std::vector<std::string> documents; ///< every document the description panel was given, in order
    std::uint64_t now = 1000;           ///< the stand-in panel's clock, milliseconds
    std::vector<std::string> errors;    ///< "title: text" of each error reported to the user

private:
    std::unique_ptr<NewGroupSweeper> mSweeper;
};

} // namespace qem::test
