// Computed views show what they were asked to show. "Compute Viewpoint" of the stop-viewpoint dialog runs as
// an author runs it, with each camera evaluator on a seeded swarm: for each item of the sample exhibition
// alone in the room that holds it, for the sample's stop "Sculptures" with its three items, and for the items
// of an exhibition made of other programs' files (tests/fixtures/viewpoint/Pond). The view it finds must show
// each item whole, and the dialog say nothing against it; a single item must cover a tenth to three quarters
// of the frame, and a picture be seen within 30 degrees of its face's normal. Among occluders
// (tests/fixtures/viewpoint/Letters) the view it finds sees the item unhidden with every seed where some
// place a visitor reaches does, and where none does the dialog says which item is hidden and how much of it.
// A problem an earlier dialog stored reads, writes and computes as it stands.

#include "CallbackTimer.h"
#include "FindWindow.h"
#include "ViewFraming.h"
#include "ViewpointComputation.h"

#include "ExpertDialogs.h"
#include "ItemConstraints.h"
#include "PanelComputation.h"

#include "ViewpointReach.h"

#include "SceneHelpers.h"

#include "CameraPose.h"

#include "ZOVConstraint.h"
#include "ZOVProblem.h"

#include <OgreSceneNode.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include <tinyxml.h>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qem::test::click;
using qem::test::ComputedViewsSuite;
using qem::test::Evaluator;
using qem::test::ExhibitionCopy;
using qem::test::kSeed;
using qem::test::openWithItems;
using qem::test::SeededEngine;
using qem::test::ViewCase;

const qem::test::ViewCase kCases[] = {
    {"Vase", "Sample", "Sculpture Gallery", {"Vase"}},
    {"Column", "Sample", "Sculpture Gallery", {"Column"}},
    {"Bust", "Sample", "Sculpture Gallery", {"Bust"}},
    {"Lamp", "Sample", "Sculpture Gallery", {"Lamp"}},
    {"Sunset", "Sample", "Picture Room", {"Sunset"}},
    {"Waves", "Sample", "Picture Room", {"Waves"}},
    {"SculpturesStop", "Sample", "Sculpture Gallery", {"Vase", "Column", "Bust"}},
    // Without a structure of its own the yard is one automatic cell.
    {"PondDuck", "Pond", "Environment", {"Duck"}},
    {"PondPoster", "Pond", "Environment", {"Poster"}},
};

class ComputedViews : public ::testing::TestWithParam<std::tuple<ViewCase, Evaluator>>
{
protected:
    static void SetUpTestSuite() { ComputedViewsSuite(); }
};

TEST_P(ComputedViews, ShowEachItemWholeAtAUsefulSizeAPictureFromTheFront)
{
    const auto& [c, kind] = GetParam();
    ExhibitionCopy copy(c.exhibition);
    ASSERT_NE(copy.exhibition, nullptr);
    SeededEngine engine(kind);
    qem::test::RecordingComputation computed;
    ZOVProblem* problem = copy.exhibition->getEntryStop()->getViewpoint().getProblem();
    auto dialog = openWithItems(copy, problem, c, &computed);
    click(dialog->getPanel()->m_buttonFindBestCamera);
    ASSERT_EQ(computed.calls.size(), 1u);
    qem::test::pumpEvents(50);
    qem::test::screenshot("computed", dialog.get());
    EXPECT_FALSE(dialog->m_textViewWarning->IsShown()) << dialog->m_textViewWarning->GetLabel();

    const Ogre::Camera& camera = *qem::runtime().engineCamera;
    for (const char* name : c.items) {
        SCOPED_TRACE(name);
        const Item& item = *copy.exhibition->findItem(name);
        const Ogre::AxisAlignedBox box = getNodeBoundingBox(item.getNode());
        EXPECT_EQ(qem::test::shareInView(camera, box), 1.0) << "the item's box is whole in view";
        if (c.items.size() == 1) {
            EXPECT_GE(qem::test::frameCovered(camera, box), 0.1);
            EXPECT_LE(qem::test::frameCovered(camera, box), 0.75);
        }
        if (modelTypeOf(item.getFile()) == qem::ModelPicture) {
            EXPECT_LE(
                qem::test::degreesOffFront(camera, item.getNode()->_getDerivedOrientation(), box.getCenter()),
                30.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SampleAndPond, ComputedViews,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Evaluator::Geometric,
                                                              Evaluator::PixelAccurate)),
                         [](const ::testing::TestParamInfo<std::tuple<ViewCase, Evaluator>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == Evaluator::Geometric ? "Geometric"
                                                                                     : "PixelAccurate");
                         });

// The editor's 3-D view may be narrower than the stop's 4:3 picture (the editor at its first size leaves it
// taller than wide) or wider (a player's screen): the view is computed for the narrower of the two, so that
// the items show whole in both.
class FramedForTheView : public ::testing::TestWithParam<float>
{
protected:
    static void SetUpTestSuite() { ComputedViewsSuite(); }
};

TEST_P(FramedForTheView, ShowsTheItemsWholeInTheAuthorsViewAndInTheStopsPicture)
{
    const ViewCase& c = kCases[6];
    ASSERT_EQ(std::string(c.name), "SculpturesStop");
    ExhibitionCopy copy(c.exhibition);
    ASSERT_NE(copy.exhibition, nullptr);
    SeededEngine engine(Evaluator::Geometric);
    Ogre::Camera& view = *qem::runtime().view.firstPersonCamera;
    const Ogre::Real before = view.getAspectRatio();
    view.setAspectRatio(GetParam());
    qem::test::RecordingComputation computed;
    auto dialog =
        openWithItems(copy, copy.exhibition->getEntryStop()->getViewpoint().getProblem(), c, &computed);
    click(dialog->getPanel()->m_buttonFindBestCamera);
    view.setAspectRatio(before);
    ASSERT_EQ(computed.calls.size(), 1u);

    Ogre::Camera& camera = *qem::runtime().engineCamera;
    for (const float aspect : {GetParam(), 4.0f / 3.0f}) {
        camera.setAspectRatio(aspect);
        for (const char* name : c.items) {
            SCOPED_TRACE(std::string(name) + " in a frame of aspect " + std::to_string(aspect));
            EXPECT_EQ(qem::test::shareInView(camera,
                                             getNodeBoundingBox(copy.exhibition->findItem(name)->getNode())),
                      1.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Aspects, FramedForTheView, ::testing::Values(0.9f, 16.0f / 9.0f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             return info.param < 1.0f ? std::string("Narrow") : std::string("Wide");
                         });

// ---------------------------------------------------------------------------------------------------------
// Among occluders: the duck stands among letters taller than the eye, with gaps between them narrower than
// it, so that the letters hide it from where the camera would best frame it and only near the gaps is it seen
// whole; the picture hangs behind a tall letter that hides it from its front. With each of ten seeds (a case
// each) the view found sees at least nine tenths of the picture unhidden, by the pixel-accurate measure
// (which takes the item's own other parts for the item seen), within the search the engine makes today (its
// own swarm for the geometric evaluator, the smaller one above for the pixel-accurate one), no more obliquely
// than past the letter. The gaps around the duck are narrower than a visitor too, so that no walk leads to
// where it is seen whole, and from every place a walk reaches near a third of it or more is hidden: the view
// found stands where a visitor is carried, and the dialog says how much of the duck is hidden exactly when
// the measure finds it so. In the stop's 4:3 frame the picture shows whole; in the narrower frame of an
// editor taller than wide an item may not, and then the dialog says so.

struct OccludedCase
{
    const char* item;
    Evaluator evaluator;
    float aspect; ///< of the author's view
    /// Some place a walk from the entry reaches sees the item unhidden.
    bool seenUnhidden() const { return std::string(item) != "Duck"; }
};

std::ostream& operator<<(std::ostream& out, const OccludedCase& c)
{
    return out << c.item << " " << c.evaluator << " " << c.aspect;
}

const OccludedCase kOccludedCases[] = {
    {"Duck", Evaluator::Geometric, 4.0f / 3.0f},
    {"Picture", Evaluator::Geometric, 4.0f / 3.0f},
    {"Duck", Evaluator::Geometric, 0.9f},
    {"Picture", Evaluator::Geometric, 0.9f},
    {"Duck", Evaluator::PixelAccurate, 4.0f / 3.0f},
    {"Picture", Evaluator::PixelAccurate, 4.0f / 3.0f},
};

class OccludedViews : public ::testing::TestWithParam<std::tuple<OccludedCase, std::uint32_t>>
{
protected:
    static void SetUpTestSuite() { ComputedViewsSuite(); }
};

constexpr std::uint32_t kSeeds = 10;

TEST_P(OccludedViews, SeeTheItemUnhidden)
{
    const auto& [c, seed] = GetParam();
    ExhibitionCopy copy("Letters");
    ASSERT_NE(copy.exhibition, nullptr);
    Ogre::Camera& view = *qem::runtime().view.firstPersonCamera;
    const Ogre::Real before = view.getAspectRatio();
    view.setAspectRatio(c.aspect);
    const Item& item = *copy.exhibition->findItem(c.item);
    Ogre::Camera& camera = *qem::runtime().engineCamera;
    SeededEngine engine(c.evaluator, seed);
    qem::test::RecordingComputation computed;
    auto dialog = openWithItems(copy, copy.exhibition->getEntryStop()->getViewpoint().getProblem(),
                                {c.item, "Letters", "Environment", {c.item}}, &computed);
    click(dialog->getPanel()->m_buttonFindBestCamera);
    view.setAspectRatio(before);
    ASSERT_EQ(computed.calls.size(), 1u);
    const qem::test::PixelShares shares = qem::test::pixelShares(camera, item.getEntities().front());
    const Ogre::Vector3 eye = scopelet::cameraPosition(&camera);
    EXPECT_EQ(qem::viewpointReach(*copy.exhibition, eye), qem::Reach::Reached) << eye;
    if (c.seenUnhidden()) {
        EXPECT_GE(shares.unhidden, 0.9);
        if (c.aspect == 4.0f / 3.0f) {
            EXPECT_GE(shares.inside, 0.98);
        }
    }
    if (modelTypeOf(item.getFile()) == qem::ModelPicture) {
        EXPECT_LE(qem::test::degreesOffFront(camera, item.getNode()->_getDerivedOrientation(),
                                             getNodeBoundingBox(item.getNode()).getCenter()),
                  60.0);
    }
    // The dialog says what the measure finds: that the item is hidden exactly when a tenth of it is, that
    // part of it lies outside the view exactly when it does.
    std::string warning = dialog->m_textViewWarning->GetLabel().utf8_string();
    if (!dialog->m_textViewWarning->IsShown())
        warning.clear();
    if (shares.inside == 0) {
        EXPECT_NE(warning.find(std::string("\"") + c.item + "\" is not in this view."), std::string::npos)
            << warning;
    } else {
        const bool hidden = shares.unhidden <= 1.0 - qem::kAcceptablyHidden;
        EXPECT_EQ(warning.find("hidden behind") != std::string::npos, hidden)
            << warning << " " << shares.unhidden;
        EXPECT_EQ(warning.find(std::string("Part of \"") + c.item + "\"") != std::string::npos,
                  shares.inside < 0.98)
            << warning;
    }
    if (seed == kSeeds) {
        dialog->Move(620, 300);
        qem::test::pumpEvents(50);
        qem::test::screenshot("occluded", dialog.get());
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, OccludedViews,
                         ::testing::Combine(::testing::ValuesIn(kOccludedCases),
                                            ::testing::Range(1u, kSeeds + 1)),
                         [](const ::testing::TestParamInfo<std::tuple<OccludedCase, std::uint32_t>>& info) {
                             const OccludedCase& c = std::get<0>(info.param);
                             return std::string(c.item) +
                                    (c.evaluator == Evaluator::Geometric ? "Geometric" : "PixelAccurate") +
                                    (c.aspect < 1.0f ? "Narrow" : "") + "Seed" +
                                    std::to_string(std::get<1>(info.param));
                         });

// No camera at eye height sees the urn in its closed crate: the search ends as any search ends, with the
// best view it found, which the author may still take, and the dialog says that the urn is hidden and what
// may give a better view.
class EnclosedItem : public ::testing::TestWithParam<Evaluator>
{
protected:
    static void SetUpTestSuite() { ComputedViewsSuite(); }
};

TEST_P(EnclosedItem, IsNamedAsHiddenInTheDialog)
{
    ExhibitionCopy copy("Letters");
    ASSERT_NE(copy.exhibition, nullptr);
    SeededEngine engine(GetParam());
    qem::test::RecordingComputation computed;
    auto dialog = openWithItems(copy, copy.exhibition->getEntryStop()->getViewpoint().getProblem(),
                                {"Urn", "Letters", "Environment", {"Urn"}}, &computed);
    EXPECT_FALSE(dialog->m_textViewWarning->IsShown());
    click(dialog->getPanel()->m_buttonFindBestCamera);
    ASSERT_EQ(computed.calls.size(), 1u);
    EXPECT_EQ(computed.calls[0].name, "cameraComputed");
    EXPECT_EQ(computed.calls[0].camera, qem::runtime().engineCamera);
    // Grown by the warning, the dialog shows whole higher up the screen.
    dialog->Move(620, 300);
    qem::test::pumpEvents(50);
    qem::test::screenshot("enclosed", dialog.get());
    EXPECT_TRUE(dialog->m_textViewWarning->IsShownOnScreen());
    const std::string warning = dialog->m_textViewWarning->GetLabel().utf8_string();
    EXPECT_NE(warning.find("\"Urn\""), std::string::npos) << warning;
    EXPECT_NE(warning.find("hidden"), std::string::npos) << warning;
    EXPECT_NE(warning.find("You may still use this view."), std::string::npos) << warning;
    // The warning row takes its room from the lists, which stay in the dialog.
    EXPECT_GT(dialog->m_listBoxIncluded->GetSize().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Letters, EnclosedItem,
                         ::testing::Values(Evaluator::Geometric, Evaluator::PixelAccurate),
                         [](const ::testing::TestParamInfo<Evaluator>& info) {
                             return info.param == Evaluator::Geometric ? std::string("Geometric")
                                                                       : std::string("PixelAccurate");
                         });

/// The printed "problem" element of the stop's viewpoint in a document's text.
std::string storedProblem(const std::string& document, const std::string& stop)
{
    TiXmlDocument parsed;
    parsed.Parse(document.c_str());
    const TiXmlElement* stops =
        parsed.RootElement() ? parsed.RootElement()->FirstChildElement("stops") : nullptr;
    for (const TiXmlElement* element = stops ? stops->FirstChildElement("stop") : nullptr; element;
         element = element->NextSiblingElement("stop")) {
        const char* name = element->Attribute("name");
        const TiXmlElement* viewpoint = element->FirstChildElement("viewpoint");
        const TiXmlElement* problem = viewpoint ? viewpoint->FirstChildElement("problem") : nullptr;
        if (name && name == stop && problem) {
            TiXmlPrinter printer;
            problem->Accept(&printer);
            return printer.Str();
        }
    }
    return {};
}

/// A printed problem without the places (" entity0=\"0\"") the document writes beside an item's name: a
/// problem an earlier version stored names the item's entity alone.
std::string withoutPlaces(std::string problem)
{
    const std::string place = " entity0=\"0\"";
    for (std::size_t at = problem.find(place); at != std::string::npos; at = problem.find(place, at))
        problem.erase(at, place.size());
    return problem;
}

// A problem that an earlier dialog stored for the duck (Size asked three quarters of the view, Orientation
// the back side) keeps its values: it reads as stored, is written back the same (the duck named as the item
// and its entity's place), and computes as it stands in the problem settings. Only opening the stop-viewpoint
// dialog on it rebuilds it with today's constraints, the duck still included.
TEST(StoredProblem, ReadsWritesAndComputesAsItStands)
{
    qem::test::startGuiTests();
    ExhibitionCopy copy("Pond");
    ASSERT_NE(copy.exhibition, nullptr);
    ZOVProblem* problem = copy.exhibition->findStop("Yard")->getViewpoint().getProblem();
    const std::vector<std::tuple<std::string, float, float, float, float>> stored = {
        {"InView 0", 1.0f, 0.0f, 1.0f, 1.0f},
        {"Occlusion 0", 0.0f, 0.0f, 1.0f, 1.0f},
        {"Orientation 0", 3.14159f, 1.5708f, 4.71239f, 0.2f},
        {"Size 0", 0.75f, 0.0f, 1.0f, 0.5f}};
    const auto expectStored = [&] {
        ASSERT_EQ(problem->constraints.size(), stored.size());
        for (const auto& [id, desired, minimum, maximum, weight] : stored) {
            SCOPED_TRACE(id);
            ASSERT_EQ(problem->constraints.count(id), 1u);
            const ZOVConstraint& constraint = *problem->constraints.at(id);
            EXPECT_FLOAT_EQ(constraint.desiredValue, desired);
            EXPECT_FLOAT_EQ(constraint.minValue, minimum);
            EXPECT_FLOAT_EQ(constraint.maxValue, maximum);
            EXPECT_FLOAT_EQ(constraint.weight, weight);
        }
    };
    expectStored();
    const std::string written = qem::test::readFile(copy.dir.path() / "Pond" / "Pond.qem");
    const std::string rewritten = storedProblem(copy.exhibition->toText(), "Yard");
    EXPECT_EQ(withoutPlaces(rewritten), storedProblem(written, "Yard"));
    EXPECT_NE(rewritten.find("object0=\"Duck\" entity0=\"0\""), std::string::npos) << rewritten;
    EXPECT_NE(storedProblem(written, "Yard"), "");

    SeededEngine engine(Evaluator::Geometric);
    qem::test::RecordingComputation computed;
    qem::test::ScriptedDialogs dialogs{qem::test::DialogAnswer::run([&](wxDialog& dialog) {
        auto* panel = qem::test::findDescendant<PanelComputation>(dialog);
        ASSERT_NE(panel, nullptr);
        click(panel->m_buttonFindBestCamera);
        dialog.Close();
    })};
    qem::runProblemSettingsDialog(copy.host, copy.exhibition.get(), problem, &computed);
    ASSERT_EQ(computed.calls.size(), 1u);
    EXPECT_GT(computed.calls[0].quality, 0.0f);
    expectStored();
    EXPECT_EQ(storedProblem(copy.exhibition->toText(), "Yard"), rewritten);

    auto dialog = std::make_unique<DialogVOI>(copy.host, copy.exhibition.get(), qem::runtime().engineCamera,
                                              qem::runtime().view.firstPersonCamera,
                                              qem::runtime().engine.get(), problem, &computed);
    EXPECT_EQ(qem::test::entries(dialog->m_listBoxIncluded), std::vector<std::string>{"Duck"});
    EXPECT_EQ(storedProblem(copy.exhibition->toText(), "Yard"), rewritten) << "opening only reads it";
    dialog->Show();
    click(dialog->getPanel()->m_buttonFindBestCamera);
    EXPECT_EQ(problem->constraints.count("Size 0"), 0u);
    EXPECT_EQ(problem->constraints.count("Distance 0"), 1u);
}

// ---------------------------------------------------------------------------------------------------------
// A computation leaves the scene as it found it, with each evaluator, stopped or run to its end, from the
// stop-viewpoint dialog or the expert's problem settings: the publication after it (both forms) and the
// static export (both forms) are byte for byte those before it, textures and colours included, and the
// author's view draws the same pixels. The exhibition holds a textured picture and models of plain colours
// among occluders, and an urn no camera sees, which the stop-viewpoint dialog measures again on renderings
// also under the geometric evaluator.

struct PublishCase
{
    const char* name;
    Evaluator evaluator;
    bool stopped; ///< Stop pressed as the search starts
    bool expert;  ///< in the problem settings rather than the stop-viewpoint dialog
};

std::ostream& operator<<(std::ostream& out, const PublishCase& c)
{
    return out << c.name;
}

const PublishCase kPublishCases[] = {
    {"Geometric", Evaluator::Geometric, false, false},
    {"GeometricStopped", Evaluator::Geometric, true, false},
    {"GeometricExpert", Evaluator::Geometric, false, true},
    {"PixelAccurate", Evaluator::PixelAccurate, false, false},
    {"PixelAccurateStopped", Evaluator::PixelAccurate, true, false},
    {"PixelAccurateExpert", Evaluator::PixelAccurate, false, true},
    {"PixelAccurateExpertStopped", Evaluator::PixelAccurate, true, true},
};

/// Every file below the folder by its path inside it, with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = qem::test::readFile(entry.path());
    return files;
}

/// What the exhibition writes for others: its publication and its static export, each in both forms (the
/// static X3D export holds the scene's whole node tree, where the computation's own camera hangs too).
std::map<std::string, std::string> writtenForOthers(const Exhibition& exhibition, const fs::path& folder)
{
    for (const std::string format : {"VRML 97", "X3D"})
        exhibition.publish((folder / ("publish " + format)).string(), qem::applicationDir(), format);
    for (const std::string format : {"VRML", "X3D"}) {
        fs::create_directories(folder / ("export " + format));
        exhibition.exportScene((folder / ("export " + format)).string(), format);
    }
    return filesIn(folder);
}

/// Where two texts part, with some of each around it; empty when they are equal.
std::string firstDifference(const std::string& a, const std::string& b)
{
    if (a == b)
        return {};
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const std::size_t from = at > 80 ? at - 80 : 0;
    return "at byte " + std::to_string(at) + ":\n" + a.substr(from, 240) + "\n---- instead of ----\n" +
           b.substr(from, 240);
}

/// The author's view as the window draws it.
std::string viewPixels()
{
    const Ogre::Image image = qem::test::grabWindow(*qem::test::startedRuntime().getRenderWindow());
    return std::string(reinterpret_cast<const char*>(image.getData()), image.getSize());
}

class PublishedAfterAComputation : public ::testing::TestWithParam<PublishCase>
{
protected:
    static void SetUpTestSuite() { ComputedViewsSuite(); }
};

TEST_P(PublishedAfterAComputation, IsTheOneBeforeIt)
{
    const PublishCase& c = GetParam();
    ExhibitionCopy copy("Letters");
    ASSERT_NE(copy.exhibition, nullptr);
    // A small search: five particles over five passes.
    SeededEngine engine(c.evaluator, kSeed, 5, 5);
    qem::test::RecordingComputation computed;
    ZOVProblem* problem = copy.exhibition->getEntryStop()->getViewpoint().getProblem();

    // Before the dialog opens. The dialog has the environment's structure made, whose cell volumes hang
    // below the environment's node: they are the editor's own and are not published.
    qem::test::TempDir written;
    const auto before = writtenForOthers(*copy.exhibition, written.path() / "before");
    ASSERT_GT(before.count("publish VRML 97/picture.png"), 0u) << "the picture's texture is published";
    ASSERT_NE(before.at("publish VRML 97/Exhibition.wrl").find("ImageTexture"), std::string::npos);

    auto dialog = openWithItems(copy, problem, {c.name, "Letters", "Environment", {"Duck", "Picture", "Urn"}},
                                &computed);
    PanelComputation* panel = dialog->getPanel();
    viewPixels(); // the first drawing loads what the view shows
    const std::string viewBefore = viewPixels();

    std::unique_ptr<qem::ProblemSettingsDialog> settings;
    if (c.expert) {
        dialog.reset();
        settings =
            std::make_unique<qem::ProblemSettingsDialog>(copy.host, *copy.exhibition, problem, &computed);
        settings->Show();
        panel = settings->getComputation();
    }
    qem::test::CallbackTimer stop([panel] { click(panel->m_buttonStop); });
    if (c.stopped)
        stop.StartOnce(1);
    click(panel->m_buttonFindBestCamera);
    ASSERT_EQ(computed.calls.size(), 1u);
    dialog.reset();
    settings.reset();
    qem::test::pumpEvents(20);

    EXPECT_EQ(viewPixels(), viewBefore) << "the author's view draws as before";
    const auto after = writtenForOthers(*copy.exhibition, written.path() / "after");
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [file, bytes] : before) {
        SCOPED_TRACE(file);
        ASSERT_EQ(after.count(file), 1u);
        EXPECT_EQ(firstDifference(after.at(file), bytes), "") << "differs from the one written before";
    }
}

INSTANTIATE_TEST_SUITE_P(Letters, PublishedAfterAComputation, ::testing::ValuesIn(kPublishCases),
                         [](const ::testing::TestParamInfo<PublishCase>& info) { return info.param.name; });

// The expert's problem settings say of a computed view what the stop-viewpoint dialog says: which item the
// problem asks to see unhidden is hidden, how much of it, and what may help; the items named by their items.
TEST(ProblemSettingsWarning, SaysHowMuchOfAnItemTheViewHides)
{
    ComputedViewsSuite();
    ExhibitionCopy copy("Letters");
    ASSERT_NE(copy.exhibition, nullptr);
    SeededEngine engine(Evaluator::Geometric);
    qem::test::RecordingComputation computed;
    ZOVProblem* problem = copy.exhibition->getEntryStop()->getViewpoint().getProblem();
    openWithItems(copy, problem, {"Urn", "Letters", "Environment", {"Urn"}}, &computed).reset();
    qem::ProblemSettingsDialog settings(copy.host, *copy.exhibition, problem, &computed);
    settings.Move(620, 300);
    settings.Show();
    EXPECT_EQ(settings.getViewWarning(), "");
    click(settings.getComputation()->m_buttonFindBestCamera);
    ASSERT_EQ(computed.calls.size(), 1u);
    EXPECT_EQ(computed.calls[0].name, "cameraComputed") << "the report goes on to the editor";
    qem::test::pumpEvents(50);
    qem::test::screenshot("expert-warning", &settings);
    const std::string warning = settings.getViewWarning().utf8_string();
    EXPECT_EQ(warning.rfind("All of \"Urn\" is hidden behind other things.", 0), 0u) << warning;
    EXPECT_NE(warning.find("You may still use this view."), std::string::npos) << warning;
}

} // namespace
