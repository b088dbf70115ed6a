// The exhibition document without a display: creating, saving and loading it, documents that cannot be read,
// the edit operations, renames across kinds, and saves that fail half way.

#include "DocumentScene.h"

#include "AtomicFile.h"
#include "CaseNames.h"
#include "Connectivity.h"
#include "DefaultEngine.h"
#include "Exhibition.h"
#include "LeakCheck.h"
#include "LoaderTestSupport.h"
#include "XmlText.h"
#include "RuntimeState.h"
#include "ScriptTexts.h"
#include "StartUpEngine.h"
#include "UnsavedFiles.h"
#include "Cameras.h"

#include "ConstraintFactory.h"
#include "EngineOwnership.h"
#include "MgrIntersectionTest.h"
#include "PixelAccurateEvaluator.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <btBulletCollisionCommon.h>
#include <gmock/gmock.h>
#include <tinyxml.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using qem::test::fixturesDir;
using qem::test::readFile;
using qem::test::writeFile;

const fs::path kVase = fixturesDir() / "loaders" / "nested.dae";

/// Settings an author may have given the engine in another exhibition: a small swarm, the pixel evaluator.
void changeEngineSettings(Ogre::SceneManager* sm)
{
    auto solver = std::make_unique<PSOSolver>("Changed Solver");
    solver->setPSOParameters(20, 0.25f, 0.75f, 0.9f, 0.4f, 10, "Any");
    scopelet::replaceSolver(*qem::runtime().engine, std::move(solver));
    scopelet::replaceEvaluator(*qem::runtime().engine,
                               std::make_unique<PixelAccurateEvaluator>(sm, "Changed Evaluator"));
}

class ExhibitionTest : public qem::test::DocumentSceneTest
{
protected:
    void SetUp() override
    {
        DocumentSceneTest::SetUp();
        createDefaultEngine(sm, 0.1f, 1000.0f);
    }
    void TearDown() override
    {
        doc.reset();
        qem::destroyDefaultEngine();
        DocumentSceneTest::TearDown();
    }

    Ogre::Root* root() { return &qem::test::HeadlessOgre::instance().root(); }

    std::unique_ptr<Exhibition> create(const std::string& name = "Show")
    {
        return Exhibition::create(sm, root(), nullptr, name, templateFolder(), dir.path().string(),
                                  &listener);
    }
    std::unique_ptr<Exhibition> load(const fs::path& path, Listener* to = nullptr,
                                     Exhibition::Opening opening = Exhibition::Opening::ToEdit)
    {
        return Exhibition::load(sm, root(), nullptr, path.string(), to, opening);
    }
    fs::path document() const { return showFolder() / "Show.qem"; }

    /// The index of the first log line equal to `line` from `from` on, or -1.
    int logLine(const std::string& line, int from = 0) const
    {
        for (std::size_t i = static_cast<std::size_t>(from); i < log.size(); ++i)
            if (log[i] == line)
                return static_cast<int>(i);
        return -1;
    }

    std::unique_ptr<Exhibition> doc;
};

TEST_F(ExhibitionTest, CreateMakesTheFolderWithADocumentOfTheEntryStopAlone)
{
    doc = create();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getFilePath(), document().string());
    EXPECT_EQ(doc->getFolder(), exhibition());
    EXPECT_EQ(doc->getEnvironment(), nullptr);
    EXPECT_EQ(doc->getStops().getNames(), std::vector<std::string>{"--- Entry ---"});
    EXPECT_EQ(doc->getTours().size(), 0u);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"stopAdded(--- Entry ---)"});

    const std::string written = readFile(document());
    EXPECT_EQ(written.substr(0, 8), "<scene>\n");
    EXPECT_EQ(qem::test::rootChildren(written),
              (std::vector<std::string>{"navigation", "zov", "items", "stops", "tours"}));
    EXPECT_TRUE(fs::exists(showFolder() / "Stops/empty.xml"));

    // The create banners, then the save's own.
    const int created = logLine("**   New Exhibition created   **");
    ASSERT_GE(created, 0);
    EXPECT_EQ(log[static_cast<std::size_t>(created) - 1], "********************************");
    EXPECT_LT(logLine("**  Create a New Exhibition   **"), created);
    const int save = logLine("**    Save the Exhibition     **", created);
    EXPECT_GT(save, created);
    EXPECT_GT(logLine("**       Exhibition saved     **", save), save);
}

// A new exhibition starts with the program's start-up engine settings, whatever the exhibition open before
// had, and stores them.
TEST_F(ExhibitionTest, ANewExhibitionStartsWithTheStartUpEngineSettings)
{
    changeEngineSettings(sm);

    doc = create();
    ASSERT_TRUE(doc);
    qem::test::expectStartUpEngineSettings(*qem::runtime().engine);
    EXPECT_NE(readFile(document()).find("<solver id=\"QEM Solver\""), std::string::npos);
}

/// The sample exhibition as the build lays it out beside the tests.
/// Every file and folder below `folder` (treeOf), but for the keep an open document holds there.
std::map<std::string, std::string> treeWithoutKeep(const fs::path& folder)
{
    std::map<std::string, std::string> tree = qem::test::treeOf(folder);
    for (auto it = tree.begin(); it != tree.end();)
        it = it->first.rfind(qem::kUnsavedFolder, 0) == 0 ? tree.erase(it) : std::next(it);
    return tree;
}

/// The build's sample, which tests only show: tests side by side share it.
fs::path sampleDocument()
{
    return fs::current_path() / "Samples" / "Sample Exhibition" / "Sample Exhibition.qem";
}

// Closing an exhibition frees all that loading it made: the sample, loaded and closed twice, leaves no
// memory that nothing points to (LeakSanitizer looks, in the sanitizer configuration). Each stop's problem
// with its boxes, constraints and targets went with nothing before.
TEST_F(ExhibitionTest, LoadingAndClosingTheSampleTwiceLeavesNoLeak)
{
    for (int i = 0; i < 2; ++i) {
        doc = load(sampleDocument(), nullptr, Exhibition::Opening::ToShow);
        ASSERT_TRUE(doc);
        ASSERT_GT(doc->getStops().size(), 1u);
        doc.reset();
    }
    EXPECT_FALSE(qem::test::leaksFound());
}

// The engine's evaluator replaced while a document's problems have been computed with it: reading another
// document's engine settings and the start-up settings of a new exhibition each free the evaluator they
// replace, and no problem keeps a measure it attached or a pointer to it.
TEST_F(ExhibitionTest, AReplacedEvaluatorLeavesNoMeasureAndNoLeak)
{
    doc = load(sampleDocument(), nullptr, Exhibition::Opening::ToShow);
    ASSERT_TRUE(doc);
    // Each stop's problem asks for the vase, as the stop-viewpoint dialog would have it.
    Ogre::Entity* vase = doc->findItem("Vase")->getEntities().front();
    std::vector<ZOVProblem*> problems;
    for (std::size_t i = 0; i < doc->getStops().size(); ++i) {
        ZOVProblem* problem = doc->getStops().getStop(int(i))->getViewpoint().getProblem();
        scopelet::ConstraintValues size;
        size.id = "Size 0";
        size.type = ZOV_SIZE;
        size.first = new ZOVTarget(vase);
        size.max = 1;
        size.weight = 1;
        ASSERT_TRUE(scopelet::addConstraint(*problem, scopelet::makeConstraint(size)));
        problems.push_back(problem);
    }
    const auto measures = [&problems] {
        int count = 0;
        for (const ZOVProblem* problem : problems)
            for (const auto& entry : problem->constraints)
                count += entry.second->softEvaluator != nullptr;
        return count;
    };
    const auto compute = [&problems] {
        ZOVCameraEvaluator* evaluator = qem::runtime().engine->evaluator;
        for (ZOVProblem* problem : problems) {
            evaluator->setupEvaluation(problem);
            evaluator->cleanupEvaluation();
            EXPECT_EQ(problem->getCameraEvaluator(), evaluator);
        }
    };
    const std::function<void()> replacements[] = {
        [] {
            const auto scene = qem::test::parseElement(readFile(sampleDocument()));
            qem::readEngineXml(scene->FirstChildElement("zov"));
        },
        [] { qem::useDefaultEngineSettings(); },
    };
    for (const auto& replace : replacements) {
        compute();
        ASSERT_EQ(measures(), int(problems.size()));
        replace();
        EXPECT_EQ(measures(), 0);
        for (const ZOVProblem* problem : problems)
            EXPECT_EQ(problem->getCameraEvaluator(), nullptr) << problem->id;
    }
    EXPECT_FALSE(qem::test::leaksFound());
}

TEST_F(ExhibitionTest, AnExhibitionWithoutEnvironmentOrStopSavesAndLoadsAsItIs)
{
    // Missing children read as empty: no items, no stops, no tours.
    ASSERT_TRUE(writeFile(document(), "<scene/>"));
    jumpToPose({3, 1.7f, 4}, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_TRUE(errors().empty());
    // Without a stop the view stays where it was, and no tours page is written anywhere.
    EXPECT_EQ(getAvatarPosition(), Ogre::Vector3(3, 1.7f, 4));
    EXPECT_EQ(doc->getEntryStop(), nullptr);
    EXPECT_TRUE(doc->addTour("Main"));
    EXPECT_TRUE(doc->save());
    EXPECT_EQ(qem::test::rootChildren(readFile(document())),
              (std::vector<std::string>{"navigation", "zov", "items", "stops", "tours"}));
    EXPECT_TRUE(logged("**           Exhibition loaded       **"));
}

// A cell whose grid would be too large to load in reasonable time is left out, the author told which one and
// why; the document keeps it, and the connection standing in it, as they were written.
TEST_F(ExhibitionTest, ACellAskingForTooManySquaresIsReportedByNameAndSavedAsItWasWritten)
{
    const std::string hall =
        R"(<cell name="Hall" accuracy="0.05"><min x="0" y="0" z="0" /><max x="100" y="3" z="100" /></cell>)";
    const std::string door =
        R"(<connection><from x="99" y="1" z="2" /><to x="101" y="1" z="2" /></connection>)";
    const std::string porch =
        R"(<cell name="Porch" accuracy="0.25"><min x="100" y="0" z="0" /><max x="104" y="3" z="4" /></cell>)";
    ASSERT_TRUE(writeFile(document(), "<scene><environment name=\"Environment\" hidden=\"false\" file=\"\">"
                                      "<connectivity structureDefined=\"true\"><avatar x=\"0.3\" y=\"1.7\" "
                                      "z=\"0.4\" /><cells>" +
                                          hall + porch + "</cells><connections>" + door +
                                          "</connections></connectivity></environment></scene>"));
    doc = load(document());
    ASSERT_TRUE(doc);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("the cell \"Hall\" cannot be used: its grid would have 2000 x 2000 squares, "
                               "more than the 1052676 a cell may have"),
              std::string::npos)
        << errors()[0];
    const Connectivity* structure = doc->getEnvironment()->getStructure();
    ASSERT_TRUE(structure);
    ASSERT_EQ(structure->getCellCount(), 1u);
    EXPECT_EQ(structure->getCell(0)->getName(), "Porch");
    EXPECT_EQ(structure->getConnectionCount(), 0u);

    ASSERT_TRUE(doc->save());
    TiXmlDocument saved;
    saved.Parse(readFile(document()).c_str());
    const TiXmlElement* connectivity =
        saved.RootElement()->FirstChildElement("environment")->FirstChildElement("connectivity");
    ASSERT_TRUE(connectivity);
    const TiXmlElement* first = connectivity->FirstChildElement("cells")->FirstChildElement("cell");
    TiXmlPrinter asWritten;
    asWritten.SetStreamPrinting();
    first->Accept(&asWritten);
    EXPECT_EQ(asWritten.Str(), hall) << "the cell left out, in its place";
    EXPECT_STREQ(first->NextSiblingElement("cell")->Attribute("name"), "Porch");
    TiXmlPrinter connection;
    connection.SetStreamPrinting();
    connectivity->FirstChildElement("connections")->FirstChildElement("connection")->Accept(&connection);
    EXPECT_EQ(connection.Str(), door);
}

// Documents that cannot be read: an error naming the file, no document, and the scene as it was.
struct BrokenCase
{
    std::string name;
    std::string fixture; ///< in tests/fixtures/document/broken; empty: no file at all
    std::string reason;  ///< part of the error
};

class BrokenDocumentTest : public ExhibitionTest, public ::testing::WithParamInterface<BrokenCase>
{
};

TEST_P(BrokenDocumentTest, GivesAnErrorAndNoDocumentAndChangesNothing)
{
    const BrokenCase& c = GetParam();
    // A model the document's item would load, in the place the document names.
    fs::create_directories(showFolder() / "Vase");
    fs::copy_file(kVase, showFolder() / "Vase/Vase.dae");
    if (!c.fixture.empty())
        fs::copy_file(fixturesDir() / "document" / "broken" / c.fixture, document());
    // Something in the scene and the collision world already.
    MgrIntersectionTest::Add(addCube("Existing", {0, 0, -5}));
    const qem::test::SceneRecord before = qem::test::recordScene(sm);
    const int objects = qem::test::collisionObjects();
    ZOVSolver* solver = qem::runtime().engine->getSolver();
    const float height = qem::runtime().navigation.settings.height;

    doc = load(document(), &listener);

    EXPECT_FALSE(doc);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("\"" + document().string() + "\""), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[0].find(c.reason), std::string::npos) << errors()[0];
    EXPECT_EQ(qem::test::recordScene(sm), before);
    EXPECT_EQ(qem::test::collisionObjects(), objects);
    EXPECT_EQ(qem::runtime().engine->getSolver(), solver);
    EXPECT_EQ(qem::runtime().navigation.settings.height, height);
    EXPECT_TRUE(listener.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BrokenDocumentTest,
                         ::testing::ValuesIn(std::vector<BrokenCase>{
                             {"missing", "", "there is no such file"},
                             {"empty", "empty.qem", "the file is empty"},
                             {"not XML", "not-xml.qem", ": it is not an exhibition file."},
                             {"truncated", "truncated.qem", ": the file ends early at line 6."},
                             {"malformed", "malformed.qem", ": it is not a well-formed XML document ("},
                             {"root qem", "root-qem.qem", ": it is not an exhibition file."},
                             {"bad zov", "bad-zov.qem", "type not recognized"},
                         }),
                         qem::test::CaseName());

TEST_F(ExhibitionTest, IllFormedUtf8ReadsAsReplacementCharactersAndSavesADocumentThatLoads)
{
    // Lead bytes before a closing quote and before a "[": the parser would step over what follows them.
    ASSERT_TRUE(writeFile(document(),
                          "<scene><items><item name=\"Caff\xE8\" file=\"Caff\xE8/cup.dae\" />"
                          "</items><stops><stop name=\"Sal\xE7[\" folder=\"Stops/Sala\" /></stops>"
                          "</scene>"));
    const std::vector<std::string> items{"Caff\xEF\xBF\xBD"}, stops{"Sal\xEF\xBF\xBD["};
    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getItems().getNames(), items);
    EXPECT_EQ(doc->getStops().getNames(), stops);
    ASSERT_TRUE(doc->save());
    doc.reset();
    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getItems().getNames(), items);
    EXPECT_EQ(doc->getStops().getNames(), stops);
    doc.reset();

    // A lead byte before a NUL no longer steps over it: the NUL ends the text, which is then cut short.
    const char text[] =
        "<scene><stops><stop name=\"Sal\xE7[\0\xE7\" folder=\"Stops/Sala\" /></stops></scene>";
    ASSERT_TRUE(writeFile(document(), std::string(text, sizeof text - 1)));
    doc = load(document());
    EXPECT_FALSE(doc);
    ASSERT_FALSE(errors().empty());
    EXPECT_NE(errors().back().find("not a well-formed XML document"), std::string::npos) << errors().back();
}

TEST_F(ExhibitionTest, AMissingItemModelLoadsWithOneReportedError)
{
    fs::create_directories(showFolder() / "Vase");
    fs::copy_file(kVase, showFolder() / "Vase/Vase.dae");
    fs::copy_file(fixturesDir() / "document/documents/missing-model.qem", document());

    doc = load(document(), &listener);
    ASSERT_TRUE(doc);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors()[0], ::testing::StartsWith("Error: Error in loading the 3D model.\n"));
    EXPECT_THAT(errors()[0], ::testing::HasSubstr("\"" + (showFolder() / "Lost").string()));
    EXPECT_EQ(doc->getItems().getNames(), (std::vector<std::string>{"Vase", "Lost"}));
    EXPECT_FALSE(doc->findItem("Vase")->getEntities().empty());
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"itemAdded(Vase)", "itemAdded(Lost)", "stopAdded(Hall)"}));
    // The view stands at the first stop at once.
    EXPECT_EQ(getAvatarPosition(), Ogre::Vector3(1.5f, 1.7f, -2));
}

/// An exhibition with an item, three stops with behaviours, and two tours with entry, exit and transitions.
class SavedExhibitionTest : public ExhibitionTest
{
protected:
    void SetUp() override
    {
        ExhibitionTest::SetUp();
        doc = create();
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->addItem("Vase", kVase.string()));
        for (const char* stop : {"Hall", "Porch", "Garden"})
            ASSERT_TRUE(doc->addStop(stop));
        doc->findStop("Hall")->getBehaviors().add(
            std::make_unique<Behavior>(Condition::fromString("3#Vase#2.5"), Action::fromString("1#Vase")));
        doc->findStop("Porch")->getDescription().setUrl("https://example.org/porch");
        ASSERT_TRUE(doc->addTour("Main"));
        ASSERT_TRUE(doc->addTour("Short"));
        for (const char* stop : {"Hall", "Porch", "Garden"})
            ASSERT_TRUE(doc->addTourStop("Main", stop));
        ASSERT_TRUE(doc->addTourStop("Short", "Garden"));
        Tour* main = doc->findTour("Main");
        StopInstance* hall = main->findInstance("Hall");
        hall->setEntry(Condition::fromString("2#Vase"));
        hall->setExit(Condition::fromString("1#20.0"));
        hall->addTransition(Condition::fromString("5#Porch#1.5"), Action::fromString("6#Porch"),
                            main->findInstance("Porch"));
        main->findInstance("Porch")->addTransition(Condition::fromString("7#Back"),
                                                   Action::fromString("7#Hall"), hall);
        ASSERT_TRUE(doc->save());
        saved = readFile(document());
    }

    std::string saved;
};

TEST_F(SavedExhibitionTest, SavingWhatWasLoadedGivesTheSameBytes)
{
    doc.reset();
    listener.calls.clear();
    doc = load(document(), &listener);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(errors().empty()) << errors()[0];
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"itemAdded(Vase)", "stopAdded(--- Entry ---)", "stopAdded(Hall)",
                                        "stopAdded(Porch)", "stopAdded(Garden)", "tourAdded(Main)",
                                        "tourAdded(Short)"}));
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(readFile(document()), saved);
}

TEST_F(SavedExhibitionTest, ChildrenInAnyOrderLoadTheSameAndASecondChildOfANameIsIgnored)
{
    doc.reset();
    ASSERT_TRUE(writeFile(document(), qem::test::reorderedDocument(saved, false)));

    doc = load(document());
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(readFile(document()), saved);
}

TEST_F(SavedExhibitionTest, ASaveFailingHalfWayLeavesTheOldFileWholeAndIsReported)
{
    ASSERT_TRUE(doc->addStop("Cellar"));
    qem::setFileWriter([](int descriptor, std::string_view bytes) {
        if (::write(descriptor, bytes.data(), bytes.size() / 2) < 0)
            return false;
        errno = EIO;
        return false;
    });

    const auto savedBanners = [this] {
        return std::count(log.begin(), log.end(), "**       Exhibition saved     **");
    };
    const auto before = savedBanners();
    EXPECT_FALSE(doc->save());
    EXPECT_EQ(readFile(document()), saved);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(document().string()), std::string::npos) << errors()[0];
    EXPECT_EQ(savedBanners(), before);

    qem::setFileWriter({});
    EXPECT_TRUE(doc->save());
    EXPECT_NE(readFile(document()).find("Cellar"), std::string::npos);
}

// A document is modified exactly while it differs from what its file holds: each kind of change marks it,
// and undoing the change takes the mark away again; a save takes it away, a failed one leaves it.
TEST_F(SavedExhibitionTest, IsModifiedWhileItDiffersFromItsFile)
{
    Ogre::SceneNode* vase = doc->findItem("Vase")->getNode();
    StopDescription& porch = doc->findStop("Porch")->getDescription();
    StopInstance* hall = doc->findTour("Main")->findInstance("Hall");
    float& height = qem::runtime().navigation.settings.height;
    const float heightBefore = height;
    struct Change
    {
        const char* name;
        std::function<void()> make;
        std::function<void()> undo;
    };
    const Change changes[] = {
        {"item moved", [&] { vase->translate(0, 0, 1); }, [&] { vase->translate(0, 0, -1); }},
        {"item hidden", [&] { doc->findItem("Vase")->hide(); }, [&] { doc->findItem("Vase")->show(); }},
        {"description address", [&] { porch.setUrl("https://example.org/garden"); },
         [&] { porch.setUrl("https://example.org/porch"); }},
        {"display settings", [&] { porch.opacity -= 0.25f; }, [&] { porch.opacity += 0.25f; }},
        {"stop added", [&] { ASSERT_TRUE(doc->addStop("Cellar")); }, [&] { doc->removeStop("Cellar"); }},
        {"tour added", [&] { ASSERT_TRUE(doc->addTour("Long")); }, [&] { doc->removeTour("Long"); }},
        {"entry condition", [&] { hall->setEntry(Condition::fromString("1#5.0")); },
         [&] { hall->setEntry(Condition::fromString("2#Vase")); }},
        {"walking settings", [&] { height = heightBefore + 0.5f; }, [&] { height = heightBefore; }},
    };
    EXPECT_FALSE(doc->isModified());
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.make();
        EXPECT_TRUE(doc->isModified());
        change.undo();
        EXPECT_FALSE(doc->isModified());
    }

    ASSERT_TRUE(doc->addStop("Cellar"));
    qem::setFileWriter([](int, std::string_view) {
        errno = ENOSPC;
        return false;
    });
    EXPECT_FALSE(doc->save());
    EXPECT_TRUE(doc->isModified());
    qem::setFileWriter({});
    EXPECT_TRUE(doc->save());
    EXPECT_FALSE(doc->isModified());

    doc.reset();
    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_FALSE(doc->isModified());
}

// What a crash leaves where nothing of what the commands wrote was kept (a folder copied without its keep):
// the folder as the commands wrote it (the entry page links to a tour the file lacks, a new stop's folder),
// the document as the last save wrote it. The load writes nothing and counts the document changed; the next
// save makes the entry page link to the very tours the document holds.
TEST_F(SavedExhibitionTest, AFolderAheadOfItsFileCountsAsAChangeThatTheNextSavePutsRight)
{
    ASSERT_TRUE(doc->addTour("Evening"));
    ASSERT_TRUE(doc->addStop("Cellar"));
    const fs::path crashed = dir.path() / "Crashed";
    fs::copy(showFolder(), crashed, fs::copy_options::recursive);
    fs::remove_all(crashed / qem::kUnsavedFolder);
    doc.reset(); // the original folder as the last save left it
    const fs::path entryPage = fs::path("Stops") / "--- Entry ---" / "description.html";
    ASSERT_NE(readFile(crashed / entryPage), readFile(showFolder() / entryPage));
    const auto before = treeWithoutKeep(crashed);

    doc = load(crashed / "Show.qem");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getTours().getNames(), (std::vector<std::string>{"Main", "Short"}));
    EXPECT_TRUE(doc->hasChanges());
    EXPECT_TRUE(doc->isModified());
    EXPECT_EQ(treeWithoutKeep(crashed), before) << "the load writes nothing";

    ASSERT_TRUE(doc->save());
    EXPECT_EQ(readFile(crashed / entryPage), readFile(showFolder() / entryPage));
    EXPECT_FALSE(doc->hasChanges());
    EXPECT_FALSE(doc->isModified());
}

// A document let go as a program that ends without closing it leaves it (its keep on disk): the next load
// puts the folder back as the last save left it, says so once, and finds the document as its file holds it.
// While a document still holds the folder, the editor's load is refused in words and puts nothing back.
TEST_F(SavedExhibitionTest, ALoadAfterACrashPutsTheFolderBackAndSaysSoOnce)
{
    const auto withoutKeep = [this] { return treeWithoutKeep(showFolder()); };
    const auto lastSave = withoutKeep();
    ASSERT_TRUE(doc->addTour("Evening"));
    ASSERT_TRUE(doc->addStop("Cellar"));
    const auto written = withoutKeep();
    ASSERT_NE(written, lastSave);
    const std::string undone = "Virtual Exhibition: The exhibition was not closed properly: the changes made "
                               "after its last save were undone.";

    EXPECT_FALSE(load(document()));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().back().find("it is open in another editor (process " + std::to_string(::getpid()) +
                                   "): close it there first"),
              std::string::npos)
        << errors().back();
    EXPECT_EQ(withoutKeep(), written) << "left alone while it is held";

    doc->abandon();
    doc.reset();
    EXPECT_EQ(withoutKeep(), written) << "nothing put back by the crash";
    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(errors().size(), 2u);
    EXPECT_EQ(errors().back(), undone);
    EXPECT_EQ(withoutKeep(), lastSave);
    EXPECT_EQ(readFile(document()), saved);
    EXPECT_EQ(doc->getTours().getNames(), (std::vector<std::string>{"Main", "Short"}));
    EXPECT_FALSE(doc->isModified());

    doc.reset();
    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(errors().size(), 2u) << "said once";
}

TEST_F(SavedExhibitionTest, RemovingAStopReportsItsToursFirst)
{
    ASSERT_TRUE(doc->addTourStop("Short", "Hall"));
    listener.calls.clear();
    doc->removeStop("Hall");
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"tourStopRemoved(Main, Hall)", "tourStopRemoved(Short, Hall)",
                                        "stopRemoved(Hall)"}));
    EXPECT_FALSE(fs::exists(showFolder() / "Stops/Hall"));
    // The transition from the porch back to the hall went with it.
    EXPECT_EQ(doc->findTour("Main")->findInstance("Porch")->getTransitions().size(), 0u);
}

// Renaming an item, a stop or a tour: every condition and action naming it follows, in both tours and in the
// stops' behaviours; links, and things of another kind of the same name, keep theirs.
struct RenameCase
{
    std::string name;
    qem::TargetKind kind;
    std::vector<std::string> expected; ///< the texts below, in their order, after the rename
};

class RenameTest : public ExhibitionTest, public ::testing::WithParamInterface<RenameCase>
{
protected:
    void SetUp() override
    {
        ExhibitionTest::SetUp();
        doc = create();
        ASSERT_TRUE(doc);
        ASSERT_TRUE(doc->addItem("Vase", kVase.string()));
        for (const char* stop : {"Hall", "Vase"})
            ASSERT_TRUE(doc->addStop(stop));
        for (const char* tour : {"Main", "Vase"})
            ASSERT_TRUE(doc->addTour(tour));
        for (const char* stop : {"Hall", "Vase"})
            ASSERT_TRUE(doc->addTourStop("Main", stop));
        ASSERT_TRUE(doc->addTourStop("Vase", "Vase"));
        Tour* main = doc->findTour("Main");
        StopInstance* hall = main->findInstance("Hall");
        StopInstance* vaseStop = main->findInstance("Vase");
        hall->setEntry(Condition::fromString("3#Vase#2.0"));
        hall->setExit(Condition::fromString("6#Hall#5.0"));
        hall->addTransition(Condition::fromString("2#Vase"), Action::fromString("7#Vase"), vaseStop);
        vaseStop->addTransition(Condition::fromString("7#Vase"), Action::fromString("5#Hall"), hall);
        StopInstance* other = doc->findTour("Vase")->findInstance("Vase");
        other->setEntry(Condition::fromString("5#Hall#1.0"));
        other->setExit(Condition::fromString("4#Vase#3.0"));
        BehaviorList& behaviours = doc->findStop("Hall")->getBehaviors();
        for (const auto& [condition, action] :
             std::vector<std::pair<const char*, const char*>>{{"2#Vase", "1#Vase"},
                                                              {"7#Vase", "0"},
                                                              {"1#10.0", "8#Main"},
                                                              {"5#Vase#1.0", "4#Vase"},
                                                              {"6#Hall#2.0", "8#Vase"}})
            behaviours.add(
                std::make_unique<Behavior>(Condition::fromString(condition), Action::fromString(action)));
    }

    /// Every condition and action set up above, in the order of the cases' expectations.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        // By place, since the renames change the names.
        const Tour* main = doc->getTours().getTour(0);
        const StopInstance* hall = main->getInstance(0);
        const StopInstance* vaseStop = main->getInstance(1);
        const StopInstance* other = doc->getTours().getTour(1)->getInstance(0);
        all.push_back(hall->getEntry()->encode());
        all.push_back(hall->getExit()->encode());
        for (const StopInstance* instance : {hall, vaseStop})
            for (std::size_t i = 0; i < instance->getTransitions().size(); ++i)
                all.push_back(instance->getTransitions().at(i).condition->encode() + " -> " +
                              instance->getTransitions().at(i).action->encode());
        all.push_back(other->getEntry()->encode());
        all.push_back(other->getExit()->encode());
        const BehaviorList& behaviours = doc->getStops().getStop(1)->getBehaviors();
        for (std::size_t i = 0; i < behaviours.size(); ++i)
            all.push_back(behaviours.at(i).condition->encode() + " -> " + behaviours.at(i).action->encode());
        return all;
    }
};

TEST_P(RenameTest, RewritesEveryReferenceToTheRenamedThingOnly)
{
    const RenameCase& c = GetParam();
    ASSERT_EQ(texts(),
              (std::vector<std::string>{"3#Vase#2.0", "6#Hall#5.0", "2#Vase -> 7#Vase", "7#Vase -> 5#Hall",
                                        "5#Hall#1.0", "4#Vase#3.0", "2#Vase -> 1#Vase", "7#Vase -> 0",
                                        "1#10.0 -> 8#Main", "5#Vase#1.0 -> 4#Vase", "6#Hall#2.0 -> 8#Vase"}));
    // The old name is given as the thing holds it, the very string its rename replaces.
    switch (c.kind) {
    case qem::TargetKind::Item:
        ASSERT_TRUE(doc->renameItem(doc->findItem("Vase")->getName(), "Urn"));
        EXPECT_TRUE(doc->findItem("Urn"));
        EXPECT_TRUE(fs::exists(showFolder() / "Vase"));
        break;
    case qem::TargetKind::Stop:
        ASSERT_TRUE(doc->renameStop(doc->findStop("Hall")->getName(), "Atrium"));
        EXPECT_EQ(doc->findStop("Atrium")->getFolder(), "Stops/Hall");
        EXPECT_EQ(doc->findTour("Main")->getStopNames(), (std::vector<std::string>{"Atrium", "Vase"}));
        break;
    case qem::TargetKind::Tour:
        ASSERT_TRUE(doc->renameTour(doc->findTour("Main")->getName(), "Grand"));
        EXPECT_NE(readFile(showFolder() / "Stops/--- Entry ---/description.html").find("'8#Grand'"),
                  std::string::npos);
        EXPECT_EQ(readFile(showFolder() / "Stops/--- Entry ---/description.html").find("Main"),
                  std::string::npos);
        break;
    }
    EXPECT_EQ(texts(), c.expected);
    EXPECT_TRUE(errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RenameTest,
                         ::testing::ValuesIn(std::vector<RenameCase>{
                             {"item Vase to Urn",
                              qem::TargetKind::Item,
                              {"3#Urn#2.0", "6#Hall#5.0", "2#Urn -> 7#Vase", "7#Vase -> 5#Hall", "5#Hall#1.0",
                               "4#Urn#3.0", "2#Urn -> 1#Urn", "7#Vase -> 0", "1#10.0 -> 8#Main",
                               "5#Vase#1.0 -> 4#Urn", "6#Hall#2.0 -> 8#Vase"}},
                             {"stop Hall to Atrium",
                              qem::TargetKind::Stop,
                              {"3#Vase#2.0", "6#Atrium#5.0", "2#Vase -> 7#Vase", "7#Vase -> 5#Atrium",
                               "5#Atrium#1.0", "4#Vase#3.0", "2#Vase -> 1#Vase", "7#Vase -> 0",
                               "1#10.0 -> 8#Main", "5#Vase#1.0 -> 4#Vase", "6#Atrium#2.0 -> 8#Vase"}},
                             {"tour Main to Grand",
                              qem::TargetKind::Tour,
                              {"3#Vase#2.0", "6#Hall#5.0", "2#Vase -> 7#Vase", "7#Vase -> 5#Hall",
                               "5#Hall#1.0", "4#Vase#3.0", "2#Vase -> 1#Vase", "7#Vase -> 0",
                               "1#10.0 -> 8#Grand", "5#Vase#1.0 -> 4#Vase", "6#Hall#2.0 -> 8#Vase"}},
                         }),
                         qem::test::CaseName());

TEST_F(ExhibitionTest, NamesThatCannotBeFolderNamesOrBehaviourFieldsAreRefused)
{
    doc = create();
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->addStop("Hall"));
    ASSERT_TRUE(doc->addTour("Main"));
    const std::string saved = readFile(document());
    for (const std::string name : {"", ".", "..", "a/b", "a\\b", "Main#2", "/"}) {
        SCOPED_TRACE("\"" + name + "\"");
        const std::size_t before = errors().size();
        EXPECT_FALSE(create(name));
        EXPECT_FALSE(doc->addStop(name));
        EXPECT_FALSE(doc->addTour(name));
        EXPECT_FALSE(doc->renameStop("Hall", name));
        EXPECT_FALSE(doc->renameTour("Main", name));
        EXPECT_EQ(errors().size() - before, 5u);
    }
    EXPECT_EQ(doc->getStops().getNames(), (std::vector<std::string>{"--- Entry ---", "Hall"}));
    EXPECT_EQ(doc->getTours().getNames(), std::vector<std::string>{"Main"});
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(showFolder() / "Stops"))
        if (entry.is_directory())
            folders.push_back(entry.path().filename().string());
    std::sort(folders.begin(), folders.end());
    EXPECT_EQ(folders, (std::vector<std::string>{"--- Entry ---", "Hall"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // A name another stop or tour has already is refused too; the same name is no change.
    EXPECT_FALSE(doc->renameStop("Hall", "--- Entry ---"));
    EXPECT_TRUE(doc->renameStop("Hall", "Hall"));
    EXPECT_TRUE(doc->renameStop("Hall", "Hall (2)"));
    EXPECT_FALSE(doc->renameStop("Hall", "Porch"));
    EXPECT_EQ(readFile(document()), saved);
}

TEST_F(ExhibitionTest, ItemsMarkTheStructureOutOfDateOnlyWhenThereIsAnEnvironment)
{
    doc = create();
    ASSERT_TRUE(doc->addItem("Vase", kVase.string()));
    ASSERT_TRUE(doc->cloneItem("Vase copy", *doc->findItem("Vase")));
    doc->removeItem("Vase");
    EXPECT_EQ(doc->getItems().getNames(), std::vector<std::string>{"Vase copy"});
    EXPECT_EQ(doc->getEnvironment(), nullptr);

    ASSERT_TRUE(doc->changeEnvironment(kVase.string()));
    Env* environment = doc->getEnvironment();
    ASSERT_TRUE(environment);
    EXPECT_FALSE(environment->structureOutdated);
    doc->removeItem("Nothing");
    EXPECT_FALSE(environment->structureOutdated);
    doc->removeItem("Vase copy");
    EXPECT_TRUE(environment->structureOutdated);
    ASSERT_TRUE(doc->save());
    EXPECT_FALSE(environment->structureOutdated);

    // Without a stop there is no height for the structure: a save leaves it as it is, out of date.
    const Connectivity* structure = environment->getStructure();
    ASSERT_TRUE(structure);
    doc->removeStop("--- Entry ---");
    ASSERT_TRUE(doc->addItem("Lamp", kVase.string()));
    EXPECT_TRUE(environment->structureOutdated);
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(environment->getStructure(), structure);
    EXPECT_TRUE(environment->structureOutdated);
}

// The new environment is imported beside the old one: a model chosen inside the old environment's folder is
// copied before that folder goes.
TEST_F(ExhibitionTest, AModelChosenInsideTheOldEnvironmentFolderIsCopiedBeforeThatFolderGoes)
{
    doc = create();
    ASSERT_TRUE(doc->changeEnvironment(kVase.string()));
    const std::string file = doc->getEnvironment()->getFile();
    const fs::path inside = showFolder() / file;
    ASSERT_TRUE(fs::exists(inside)) << inside;

    ASSERT_TRUE(errors().empty()) << errors()[0];
    ASSERT_TRUE(doc->changeEnvironment(inside.string()));
    EXPECT_TRUE(errors().empty()) << errors()[0];
    Env* environment = doc->getEnvironment();
    ASSERT_TRUE(environment);
    EXPECT_EQ(environment->getFile(), "Environment_0/nested.dae");
    EXPECT_FALSE(fs::exists(inside.parent_path()));
    EXPECT_TRUE(fs::exists(showFolder() / environment->getFile()));
    EXPECT_FALSE(environment->getEntities().empty());
    EXPECT_NE(readFile(document()).find("Environment_0/nested.dae"), std::string::npos);

    // The next change takes the first name again.
    ASSERT_TRUE(doc->changeEnvironment(kVase.string()));
    EXPECT_EQ(doc->getEnvironment()->getFile(), "Environment/nested.dae");
    EXPECT_FALSE(fs::exists(showFolder() / "Environment_0"));
}

} // namespace

namespace {

/// The files below `folder`, relative to it, sorted.
std::vector<std::string> treeOf(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files.push_back(fs::relative(entry.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

/// A hall in one loader's form whose second part is missing, and how the form names that part.
struct MissingPart
{
    std::string name;
    std::string file;
    std::string named;
};

void PrintTo(const MissingPart& c, std::ostream* out)
{
    *out << c.name;
}

const MissingPart kMissingParts[] = {
    {"oFusion scene", "hall.osm", "pillar.mesh"},
    {"dotScene", "hall.scene", "pillar.mesh"},
    {"COLLADA", "hall.dae", "#pillar"},
    {"zipped COLLADA", "hall.zae", "#pillar"},
};

class FailedEnvironmentChange : public ExhibitionTest, public ::testing::WithParamInterface<MissingPart>
{
};

// The new environment is loaded beside the old one: when it does not load whole, the author hears which file
// and what in it failed, and the exhibition is as it was, its folder, its scene and its document alike.
TEST_P(FailedEnvironmentChange, LeavesTheExhibitionAsItWasAndNamesWhatFailed)
{
    const fs::path models = dir / "models";
    fs::copy(fixturesDir() / "import" / "missing-mesh", models);
    qem::test::writeBoxMesh(models / "hall.mesh", "BaseWhite", 10);
    qem::test::writeZip(models / "hall.zae", {{"hall.dae", readFile(models / "hall.dae")}});
    const fs::path chosen = models / GetParam().file;

    doc = create();
    ASSERT_TRUE(doc->changeEnvironment(kVase.string()));
    ASSERT_TRUE(doc->addItem("Lamp", kVase.string()));
    ASSERT_TRUE(doc->save());
    ASSERT_TRUE(errors().empty()) << errors().front();
    const std::string saved = readFile(document());
    const std::vector<std::string> files = treeOf(showFolder());
    const qem::test::SceneRecord scene = qem::test::recordScene(sm);
    const int collision = qem::test::collisionObjects();
    Env* environment = doc->getEnvironment();

    EXPECT_FALSE(doc->changeEnvironment(chosen.string()));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_THAT(errors().front(), ::testing::HasSubstr("Error in loading the 3D model."));
    EXPECT_THAT(errors().front(), ::testing::HasSubstr(chosen.string()));
    EXPECT_THAT(errors().front(), ::testing::HasSubstr(GetParam().named));
    EXPECT_THAT(errors().front(), ::testing::HasSubstr("The environment has not been changed."));
    EXPECT_EQ(doc->getEnvironment(), environment);
    EXPECT_FALSE(doc->isModified());
    EXPECT_EQ(readFile(document()), saved);
    EXPECT_EQ(treeOf(showFolder()), files);
    EXPECT_EQ(qem::test::recordScene(sm), scene);
    EXPECT_EQ(qem::test::collisionObjects(), collision);

    // A model that loads then replaces it; the old environment's folder goes.
    const std::string old = environment->getFolderPath(exhibition());
    const std::string hall = qem::test::writeBoxScene(models / "good", "good", Ogre::ColourValue::White, 10);
    ASSERT_TRUE(doc->changeEnvironment(hall));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_TRUE(logged("brings no light: the scene is lit by the default light"));
    EXPECT_EQ(fs::path(doc->getEnvironment()->getFile()).filename(), "good.scene");
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(showFolder() / doc->getEnvironment()->getFile()));
    EXPECT_NE(readFile(document()).find(doc->getEnvironment()->getFile()), std::string::npos);
    EXPECT_FALSE(doc->isModified());
}

INSTANTIATE_TEST_SUITE_P(Forms, FailedEnvironmentChange, ::testing::ValuesIn(kMissingParts),
                         qem::test::CaseName());

/// A model an author may meet that must not get into the exhibition: the fixture "import/example" (a
/// dotScene robot and its library of materials) with an addition to its library the renderer's compiler must
/// not be handed, or, when `file` is given, that file alone holding `content`.
struct HostileModel
{
    std::string name;
    qem::test::HostileLibrary library;
    std::string says; ///< what the message says of it after naming the file
    std::string file = {};
    std::string content = {};
};

void PrintTo(const HostileModel& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<HostileModel> hostileModels()
{
    std::vector<HostileModel> models;
    for (const qem::test::HostileLibrary& library : qem::test::hostileLibraries())
        models.push_back({library.name, library, library.says});
    models.push_back({"random bytes named .dae",
                      {},
                      "is not a COLLADA document.",
                      "duck.dae",
                      qem::test::randomBytes(400, 60)});
    models.push_back({"a truncated .dae",
                      {},
                      "is cut short.",
                      "duck.dae",
                      "<?xml version=\"1.0\"?>\n<COLLADA version=\"1.4.1\"><library_geometries><geometry "
                      "id=\"g\"><mesh>"});
    models.push_back({"a text file named .scene",
                      {},
                      "is not a scene file.",
                      "notes.scene",
                      "Thanks for downloading this model!\n"});
    return models;
}

class HostileModelTest : public ExhibitionTest, public ::testing::WithParamInterface<HostileModel>
{
protected:
    /// The model in `folder` (made); the file an author would choose.
    fs::path writeModel(const fs::path& folder)
    {
        const HostileModel& c = GetParam();
        if (!c.file.empty()) {
            writeFile(folder / c.file, c.content);
            return folder / c.file;
        }
        const fs::path scene = qem::test::writeHostileExample(folder, c.library);
        qem::test::writeBoxMesh(folder / "robot.mesh", "Examples/Robot");
        return scene;
    }
};

// Each road by which a model reaches the renderer (an import, a change of environment, a load) refuses the
// model in words naming its file and what is wrong with it; an import or a change adds nothing and changes
// nothing: the document's text, its items, its folder, its file, the scene and the collision world stay as
// they were, and the document has no change to save. A stored item whose model no longer loads stays, and a
// load names it once.
TEST_P(HostileModelTest, IsRefusedByEveryRoadAndChangesNothing)
{
    doc = create();
    ASSERT_TRUE(doc->changeEnvironment(kVase.string()));
    ASSERT_TRUE(doc->addItem("Lamp", kVase.string()));
    ASSERT_TRUE(doc->save());
    ASSERT_TRUE(errors().empty()) << errors().front();
    const std::string text = doc->toText();
    const std::string saved = readFile(document());
    const std::vector<std::string> files = treeOf(showFolder());
    const qem::test::SceneRecord scene = qem::test::recordScene(sm);
    const int collision = qem::test::collisionObjects();
    const fs::path chosen = writeModel(dir / "downloads" / "model");
    const std::string says = "The file \"" + chosen.string() + "\" " + GetParam().says;
    const auto unchanged = [&] {
        EXPECT_EQ(doc->toText(), text);
        EXPECT_FALSE(doc->hasChanges());
        EXPECT_EQ(doc->getItems().getNames(), std::vector<std::string>{"Lamp"});
        EXPECT_EQ(readFile(document()), saved);
        EXPECT_EQ(treeOf(showFolder()), files);
        EXPECT_EQ(qem::test::recordScene(sm), scene);
        EXPECT_EQ(qem::test::collisionObjects(), collision);
    };

    EXPECT_FALSE(doc->addItem("Hostile", chosen.string()));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().back(), "Error: Error in loading the 3D model.\n" + says);
    unchanged();

    EXPECT_FALSE(doc->changeEnvironment(chosen.string()));
    ASSERT_EQ(errors().size(), 2u);
    EXPECT_THAT(errors().back(), ::testing::HasSubstr(says));
    EXPECT_THAT(errors().back(), ::testing::HasSubstr("The environment has not been changed."));
    unchanged();

    // The model found in the item's folder of a stored document.
    doc.reset();
    const fs::path stored = writeModel(showFolder() / "Hostile");
    std::string document = saved;
    document.insert(document.find("</items>"), "<item name=\"Hostile\" hidden=\"false\" file=\"Hostile/" +
                                                   stored.filename().string() + "\" />");
    writeFile(this->document(), document);
    doc = load(this->document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getItems().getNames(), (std::vector<std::string>{"Lamp", "Hostile"}));
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_EQ(errors().back(), "Error: Error in loading the 3D model.\nHostile: The file \"" +
                                   stored.string() + "\" " + GetParam().says);
    EXPECT_EQ(readFile(this->document()), document);
}

INSTANTIATE_TEST_SUITE_P(Models, HostileModelTest, ::testing::ValuesIn(hostileModels()),
                         qem::test::CaseName());

// A copy into the exhibition folder that fails for want of room or rights is told as what it is, naming the
// file the author chose, never as a missing file; the import or the change of environment adds nothing and
// changes nothing.
TEST_F(ExhibitionTest, AnImportThatCannotBeWrittenSaysWhyAndChangesNothing)
{
    doc = create();
    ASSERT_TRUE(doc->changeEnvironment(kVase.string()));
    ASSERT_TRUE(doc->save());
    const std::string text = doc->toText();
    const std::vector<std::string> files = treeOf(showFolder());
    const qem::test::SceneRecord scene = qem::test::recordScene(sm);
    struct Case
    {
        int error;
        std::string says;
    };
    const Case cases[] = {
        {ENOSPC, "There is no room left on the disk to copy \"" + kVase.string() + "\"."},
        {EACCES, "The file \"" + kVase.string() + "\" cannot be written: permission denied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        qem::setFileWriter([error = c.error](int, std::string_view) {
            errno = error;
            return false;
        });
        const std::size_t before = errors().size();
        EXPECT_FALSE(doc->addItem("Lamp", kVase.string()));
        EXPECT_FALSE(doc->changeEnvironment(kVase.string()));
        qem::setFileWriter({});
        const std::vector<std::string> all = errors();
        const std::vector<std::string> said(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
        EXPECT_EQ(said,
                  (std::vector<std::string>{"Error: " + c.says,
                                            "Error: " + c.says + "\nThe environment has not been changed."}));
        EXPECT_EQ(doc->toText(), text);
        EXPECT_FALSE(doc->hasChanges());
        EXPECT_EQ(treeOf(showFolder()), files);
        EXPECT_EQ(qem::test::recordScene(sm), scene);
    }
}

class TakenModelTest : public ExhibitionTest, public ::testing::WithParamInterface<qem::test::HostileLibrary>
{
};

// What the renderer's compiler tells as an error and goes on from (an import that finds nothing, of a path
// that would lead back to its script among them, or an object of no kind it knows) refuses the model on no
// road: an import, a change of environment and a load take it, no error is shown, and the renderer's log
// says what was left out.
TEST_P(TakenModelTest, IsTakenByEveryRoad)
{
    const fs::path chosen = qem::test::writeHostileExample(dir / "downloads" / "model", GetParam());
    qem::test::writeBoxMesh(chosen.parent_path() / "robot.mesh", "Examples/Robot");
    doc = create();
    ASSERT_TRUE(doc->changeEnvironment(chosen.string()));
    ASSERT_TRUE(doc->addItem("Robot", chosen.string()));
    ASSERT_TRUE(doc->save());
    doc.reset();
    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getItems().getNames(), std::vector<std::string>{"Robot"});
    for (const std::string& error : errors())
        EXPECT_THAT(error, ::testing::Not(::testing::StartsWith("Error:")));
    EXPECT_THAT(log, ::testing::Contains(::testing::HasSubstr(GetParam().says)));
}

INSTANTIATE_TEST_SUITE_P(Models, TakenModelTest, ::testing::ValuesIn(qem::test::takenLibraries()),
                         qem::test::CaseName());

// Scripts that import one another along a chain that closes on no script of it, and beside them two that
// import the same one, are no circle: every road takes the model, and the import brings every script of the
// chain along.
TEST_F(ExhibitionTest, ScriptsImportingAlongAChainWithoutACircleAreTakenByEveryRoad)
{
    const qem::test::HostileLibrary chain{
        "a chain", "import * from \"Stone.material\"\nimport * from \"Wood.material\"\n", "",
        [](const fs::path& folder) {
            writeFile(folder / "Stone.material", "import * from \"Wood.material\"\nmaterial Stone {}\n");
            writeFile(folder / "Wood.material", "import * from \"Oak.material\"\nmaterial Wood {}\n");
            writeFile(folder / "Oak.material", "material Oak {}\n");
        }};
    const fs::path chosen = qem::test::writeHostileExample(dir / "downloads" / "model", chain);
    qem::test::writeBoxMesh(chosen.parent_path() / "robot.mesh", "Examples/Robot");
    doc = create();
    ASSERT_TRUE(doc->changeEnvironment(chosen.string()));
    ASSERT_TRUE(doc->addItem("Robot", chosen.string()));
    for (const char* script : {"Examples.material", "Stone.material", "Wood.material", "Oak.material"})
        EXPECT_TRUE(fs::exists(showFolder() / "Robot" / script)) << script;
    ASSERT_TRUE(doc->save());
    doc.reset();
    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getItems().getNames(), std::vector<std::string>{"Robot"});
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// A load names every item whose model no longer loads in one message, each with its file.
TEST_F(ExhibitionTest, ALoadNamesEveryItemWhoseModelNoLongerLoadsInOneMessage)
{
    doc = create();
    for (const char* name : {"Vase", "Lamp", "Bust"})
        ASSERT_TRUE(doc->addItem(name, kVase.string()));
    ASSERT_TRUE(doc->save());
    doc.reset();
    fs::remove(showFolder() / "Vase" / "nested.dae");
    writeFile(showFolder() / "Bust" / "nested.dae", "<COLLADA><library_geometries>");

    doc = load(document());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->getItems().getNames(), (std::vector<std::string>{"Vase", "Lamp", "Bust"}));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors().front(), "Error: Error in loading the 3D models.\nVase: The file \"" +
                                    (showFolder() / "Vase" / "nested.dae").string() +
                                    "\" is not there.\nBust: The file \"" +
                                    (showFolder() / "Bust" / "nested.dae").string() + "\" is cut short.");
}

// A new environment that loads but cannot be saved with the document: the file still names the old one, whose
// folder waits whole in the keep (a discard, or a load after a crash, brings it back), and the new one is a
// change still to be saved.
TEST_F(ExhibitionTest, AChangeOfEnvironmentWhoseSaveFailsKeepsWhatTheFileNames)
{
    doc = create();
    ASSERT_TRUE(doc->changeEnvironment(kVase.string()));
    ASSERT_TRUE(doc->save());
    const std::string saved = readFile(document());
    const std::string old = doc->getEnvironment()->getFolderPath(exhibition());
    const std::string hall = qem::test::writeBoxScene(dir / "models", "good", Ogre::ColourValue::White, 10);

    // The disk is full for the document alone: the new environment's files are copied, and what the keep
    // writes is written.
    qem::setFileWriter([](int descriptor, std::string_view bytes) {
        const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor));
        if (file.filename().string().rfind("Show.qem", 0) == 0 &&
            file.string().find(std::string("/") + qem::kUnsavedFolder + "/") == std::string::npos) {
            errno = ENOSPC;
            return false;
        }
        return ::write(descriptor, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    });
    const bool changed = doc->changeEnvironment(hall);
    qem::setFileWriter({});
    EXPECT_FALSE(changed);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(readFile(document()), saved);
    EXPECT_FALSE(fs::exists(old));
    const fs::path removed = showFolder() / qem::kUnsavedFolder / "removed";
    ASSERT_EQ(std::distance(fs::directory_iterator(removed), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::exists(fs::directory_iterator(removed)->path() / "nested.dae"));
    EXPECT_EQ(fs::path(doc->getEnvironment()->getFile()).filename(), "good.scene");
    EXPECT_TRUE(doc->hasChanges());
    EXPECT_TRUE(doc->isModified());

    // Saved at last, the document names the new environment and the old folder goes.
    ASSERT_TRUE(doc->save());
    EXPECT_NE(readFile(document()).find(doc->getEnvironment()->getFile()), std::string::npos);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_FALSE(fs::exists(removed));
    EXPECT_TRUE(fs::exists(showFolder() / doc->getEnvironment()->getFile()));
}

} // namespace
