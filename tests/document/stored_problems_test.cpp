// The stops' computed problems in the document: they find their items again on every load of a saved
// exhibition, whatever the items' entities are called then; one looking at an item that is gone is reset
// and said so, the file left as it is; one that cannot be read is kept as it was written.

#include "DocumentScene.h"

#include "CaseNames.h"
#include "DefaultEngine.h"
#include "Exhibition.h"

#include "EngineOwnership.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

#include <OgreEntity.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
using qem::test::fixturesDir;
using qem::test::readFile;
using qem::test::writeFile;

/// Two quads on nested nodes: an item of two entities.
const fs::path kQuads = fixturesDir() / "loaders" / "nested.dae";

class StoredProblemsTest : public qem::test::DocumentSceneTest
{
public:
    /// Makes the stop's problem look at the entity at `place` of `item`, as a computation does.
    void lookAt(const std::string& stop, const std::string& item, std::size_t place)
    {
        ZOVProblem& problem = *doc->findStop(stop)->getViewpoint().getProblem();
        Ogre::Entity* entity = doc->findItem(item)->getEntities().at(place);
        const std::string id = "Size " + std::to_string(problem.getNumConstraints());
        ASSERT_TRUE(scopelet::addConstraint(problem, scopelet::ConstraintPtr(new SizeConstraint(
                                                         id, new ZOVTarget(entity), 0.75f, 0, 1, 2, 0, 0))));
    }

    /// Where the models the author picks lie, outside the exhibition.
    fs::path modelsFolder() const { return dir / "models"; }

protected:
    void SetUp() override
    {
        DocumentSceneTest::SetUp();
        createDefaultEngine(sm, 0.1f, 1000.0f);
        doc = Exhibition::create(sm, root(), nullptr, "Show", templateFolder(), dir.path().string(), nullptr);
        ASSERT_TRUE(doc);
    }
    void TearDown() override
    {
        doc.reset();
        qem::destroyDefaultEngine();
        DocumentSceneTest::TearDown();
    }

    Ogre::Root* root() { return &qem::test::HeadlessOgre::instance().root(); }
    fs::path document() const { return showFolder() / "Show.qem"; }

    void reload()
    {
        doc.reset();
        doc = Exhibition::load(sm, root(), nullptr, document().string(), nullptr);
        ASSERT_TRUE(doc);
    }

    /// What the stop's problem looks at: "<constraint>: <item>#<place>" in id order, the entity's name for an
    /// entity of no item.
    std::vector<std::string> targets(const std::string& stop) const
    {
        std::vector<std::string> seen;
        for (const auto& [id, constraint] : doc->findStop(stop)->getViewpoint().getProblem()->constraints) {
            std::string what = constraint->targets.at(0)->entity->getName();
            for (const std::unique_ptr<Item>& item : doc->getItems().getItems()) {
                const std::vector<Ogre::Entity*>& entities = item->getEntities();
                for (std::size_t place = 0; place < entities.size(); ++place)
                    if (entities[place] == constraint->targets.at(0)->entity)
                        what = item->getName() + "#" + std::to_string(place);
            }
            seen.push_back(id + ": " + what);
        }
        return seen;
    }

    std::unique_ptr<Exhibition> doc;
};

struct StoredCase
{
    const char* name;
    /// Makes the exhibition's items and the stop "Hall" with its problem.
    std::function<void(StoredProblemsTest&, Exhibition&)> make;
    std::vector<std::string> targets;
};

std::ostream& operator<<(std::ostream& out, const StoredCase& c)
{
    return out << c.name;
}

class StoredProblems : public StoredProblemsTest, public ::testing::WithParamInterface<StoredCase>
{
};

// A saved exhibition loads with every stop's problem looking at what it looked at, without a word, and saves
// the same bytes again: also when the items' entities are called otherwise on the load than when the problem
// was computed (an item of the same file removed, another environment loaded first).
TEST_P(StoredProblems, FindTheirItemsOnEveryLoad)
{
    const StoredCase& c = GetParam();
    c.make(*this, *doc);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(targets("Hall"), c.targets);
    ASSERT_TRUE(doc->save());
    const std::string saved = readFile(document());
    EXPECT_THAT(saved, ::testing::HasSubstr("entity0=\"")) << "targets are written as items";

    reload();
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_EQ(targets("Hall"), c.targets);
    EXPECT_FALSE(doc->hasChanges());
    ASSERT_TRUE(doc->save());
    EXPECT_EQ(readFile(document()), saved);
}

const StoredCase kStoredCases[] = {
    {"two items of one file",
     [](StoredProblemsTest& t, Exhibition& doc) {
         ASSERT_TRUE(doc.addItem("Quads", kQuads.string()));
         ASSERT_TRUE(doc.addItem("More quads", kQuads.string()));
         ASSERT_TRUE(doc.addStop("Hall"));
         t.lookAt("Hall", "More quads", 1);
         t.lookAt("Hall", "Quads", 0);
     },
     {"Size 0: More quads#1", "Size 1: Quads#0"}},
    {"an item renamed",
     [](StoredProblemsTest& t, Exhibition& doc) {
         ASSERT_TRUE(doc.addItem("Quads", kQuads.string()));
         ASSERT_TRUE(doc.addStop("Hall"));
         t.lookAt("Hall", "Quads", 1);
         ASSERT_TRUE(doc.renameItem("Quads", "Panels"));
     },
     {"Size 0: Panels#1"}},
    {"an item of the same file removed",
     [](StoredProblemsTest& t, Exhibition& doc) {
         // The second item's entities were named after the first one's; on the load they no longer are.
         ASSERT_TRUE(doc.addItem("Quads", kQuads.string()));
         ASSERT_TRUE(doc.addItem("More quads", kQuads.string()));
         ASSERT_TRUE(doc.addStop("Hall"));
         t.lookAt("Hall", "Quads", 0);
         t.lookAt("Hall", "More quads", 1);
         doc.removeItem("Quads");
     },
     {"Size 1: More quads#1"}},
    {"another environment",
     [](StoredProblemsTest& t, Exhibition& doc) {
         // The environment's entities come first on the load, taking the names the item's had.
         ASSERT_TRUE(doc.changeEnvironment(
             qem::test::writeBoxScene(t.modelsFolder(), "hall", Ogre::ColourValue::White, 10)));
         ASSERT_TRUE(doc.addItem("Quads", kQuads.string()));
         ASSERT_TRUE(doc.addStop("Hall"));
         t.lookAt("Hall", "Quads", 1);
         ASSERT_TRUE(doc.changeEnvironment(kQuads.string()));
     },
     {"Size 0: Quads#1"}},
};
INSTANTIATE_TEST_SUITE_P(Table, StoredProblems, ::testing::ValuesIn(kStoredCases), qem::test::CaseName());

// A problem looking at an item that is no longer in the exhibition is reset, and the author is told which
// stop looked at which item and that saving keeps it so. The load writes nothing: the file keeps its bytes
// and its time until the author saves, and the document counts as changed until then.
TEST_F(StoredProblemsTest, AProblemLookingAtAnItemGoneIsResetAndTheFileLeftAsItIs)
{
    ASSERT_TRUE(doc->addItem("Quads", kQuads.string()));
    ASSERT_TRUE(doc->addItem("r2skin", kQuads.string()));
    ASSERT_TRUE(doc->addStop("Picture Stop"));
    lookAt("Picture Stop", "r2skin", 0);
    ASSERT_TRUE(doc->addStop("Hall"));
    lookAt("Hall", "Quads", 1);
    ASSERT_TRUE(doc->save());
    doc.reset();
    // The item left the document some other way than through the editor, which lets go of it first.
    std::string text = readFile(document());
    const std::size_t item = text.find("<item name=\"r2skin\"");
    ASSERT_NE(item, std::string::npos);
    text.erase(item, text.find("</item>", item) + 7 - item);
    ASSERT_TRUE(writeFile(document(), text));
    const fs::file_time_type before = fs::last_write_time(document());

    reload();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0],
              "Stop viewpoints: The stop 'Picture Stop' looked at the item 'r2skin', which is no "
              "longer in the exhibition: its computed settings were reset.\n\nSaving the "
              "exhibition stores the settings as they are now.");
    EXPECT_EQ(readFile(document()), text);
    EXPECT_EQ(fs::last_write_time(document()), before);
    EXPECT_TRUE(doc->hasChanges());
    EXPECT_TRUE(doc->isModified());
    EXPECT_TRUE(targets("Picture Stop").empty());
    EXPECT_EQ(doc->findStop("Picture Stop")->getViewpoint().getProblem()->id, "ZOV Problem");
    EXPECT_EQ(targets("Hall"), std::vector<std::string>{"Size 0: Quads#1"}) << "the other stop as it was";

    // Saved, the reset problem is the document's, and loads without a word.
    ASSERT_TRUE(doc->save());
    reload();
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_FALSE(doc->hasChanges());
}

struct UnreadCase
{
    const char* name;
    /// The problem's constraint, as a document holds it.
    const char* constraint;
    /// What the author is told, after "Stop viewpoints: "; empty for a problem that reads.
    const char* told;
};

std::ostream& operator<<(std::ostream& out, const UnreadCase& c)
{
    return out << c.name;
}

class UnreadProblems : public StoredProblemsTest, public ::testing::WithParamInterface<UnreadCase>
{
};

// A problem written by an earlier version names its targets' entities: it reads while they are there. One
// that cannot be read is kept as it was written, said so, and saved as it was until its viewpoint is
// computed again: the document has no change to save.
TEST_P(UnreadProblems, AreKeptAsTheyWereWritten)
{
    const UnreadCase& c = GetParam();
    ASSERT_TRUE(doc->addItem("Quads", kQuads.string()));
    ASSERT_TRUE(doc->addStop("Hall"));
    const std::string quad = doc->findItem("Quads")->getEntities().at(1)->getName();
    ASSERT_TRUE(doc->save());
    doc.reset();
    std::string text = readFile(document());
    const std::string empty = "<constraints />";
    const std::size_t at = text.rfind(empty);
    ASSERT_NE(at, std::string::npos);
    // "QUAD" stands for the name the item's second entity has.
    const auto named = [&quad](std::string text) {
        if (const std::size_t at = text.find("QUAD"); at != std::string::npos)
            text.replace(at, 4, quad);
        return text;
    };
    const std::string constraint = named(c.constraint);
    // Indented as the document's printer writes it: a save of the document as read gives the same bytes.
    text.replace(at, empty.size(),
                 "<constraints>\n" + std::string(24, ' ') + constraint + "\n" + std::string(20, ' ') +
                     "</constraints>");
    ASSERT_TRUE(writeFile(document(), text));

    reload();
    if (*c.told) {
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0], "Stop viewpoints: " + named(c.told));
        EXPECT_TRUE(doc->findStop("Hall")->getViewpoint().getProblem()->constraints.empty());
        EXPECT_FALSE(doc->hasChanges());
        EXPECT_FALSE(doc->isModified());
        ASSERT_TRUE(doc->save());
        EXPECT_EQ(readFile(document()), text);
    } else {
        EXPECT_TRUE(errors().empty()) << errors().front();
        EXPECT_EQ(targets("Hall"), std::vector<std::string>{"Size 0: Quads#1"});
        ASSERT_TRUE(doc->save());
        EXPECT_THAT(readFile(document()), ::testing::HasSubstr("object0=\"Quads\" entity0=\"1\""));
    }
}

const UnreadCase kUnreadCases[] = {
    {"an earlier version's",
     R"x(<constraint id="Size 0" type="Size" weight="2" fromTime="0" toTime="0" min="0" max="1" )x"
     R"x(value="0.75" object0="QUAD" />)x",
     ""},
    {"an earlier version's, its entity called otherwise now",
     R"x(<constraint id="Size 0" type="Size" weight="2" fromTime="0" toTime="0" min="0" max="1" )x"
     R"x(value="0.75" object0="QUAD (1)" />)x",
     "The stop 'Hall' looks at 'QUAD (1)', which no item of the exhibition has: its computed settings are "
     "kept as they are stored until its viewpoint is computed again."},
    {"a kind of constraint unknown",
     R"x(<constraint id="Size 0" type="Sharpness" weight="2" fromTime="0" toTime="0" min="0" max="1" )x"
     R"x(value="0.75" object0="Quads" entity0="1" />)x",
     "The computed settings of the stop 'Hall' cannot be read (Error in parsing the problem 'ZOV Problem': "
     "Error in parsing the constraint 'Size 0': type 'Sharpness' not recognized): they are kept as they are "
     "stored until its viewpoint is computed again."},
    {"a place the item does not have",
     R"x(<constraint id="Size 0" type="Size" weight="2" fromTime="0" toTime="0" min="0" max="1" )x"
     R"x(value="0.75" object0="Quads" entity0="7" />)x",
     "The computed settings of the stop 'Hall' cannot be read (Error in parsing the problem 'ZOV Problem': "
     "Error in parsing the constraint 'Size 0': entity 'Quads' not found in the current scene): they are "
     "kept as they are stored until its viewpoint is computed again."},
};
INSTANTIATE_TEST_SUITE_P(Table, UnreadProblems, ::testing::ValuesIn(kUnreadCases), qem::test::CaseName());

} // namespace
