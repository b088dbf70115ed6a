// Tours and the stops placed in them: reading, linking transitions to their successors, adding and removing
// stops, random placement, what the editor hears, and who owns replaced conditions and actions.

#include "DocumentScene.h"
#include "FolderWriter.h"

#include "Stops.h"
#include "Tours.h"

#include <tinyxml.h>

#include <memory>
#include <cmath>
#include <random>

namespace {

using qem::test::readFile;

// Besides the template's stops, the fixture adds Hall, Porch and Garden; tour XML can resolve stop
// names only to these.
class ToursTest : public qem::test::DocumentSceneTest
{
protected:
    void SetUp() override
    {
        DocumentSceneTest::SetUp();
        stops = std::make_unique<Stops>(sm, templateFolder(), files(), nullptr);
        for (const char* name : {"Hall", "Porch", "Garden"})
            stops->createStop(name, files());
        tours = std::make_unique<Tours>(*stops, &listener);
    }
    void TearDown() override
    {
        tours.reset();
        stops.reset();
        DocumentSceneTest::TearDown();
    }

    /// The tour of a "tour" element given as text.
    std::unique_ptr<Tour> readTour(const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        EXPECT_FALSE(document.Error()) << document.ErrorDesc();
        // Stop names in the XML resolve against the fixture's stops, so a name that is not a stop
        // is left out of the tour.
        return Tour::fromXml(*document.RootElement(), *stops);
    }

    static std::string text(const TiXmlElement* element)
    {
        // TiXmlPrinter's defaults indent by four spaces and end each element with a newline, as
        // the expected text of the write test spells out.
        TiXmlPrinter printer;
        element->Accept(&printer);
        return printer.CStr();
    }

    /// The transitions of an instance as their text forms, "condition -> action".
    static std::vector<std::string> transitions(const StopInstance& instance)
    {
        // Encodes each transition so that lists compare as plain strings in their stored order.
        std::vector<std::string> texts;
        const BehaviorList& list = instance.getTransitions();
        for (std::size_t i = 0; i < list.size(); ++i)
            texts.push_back(list.at(i).condition->encode() + " -> " + list.at(i).action->encode());
        return texts;
    }

    std::unique_ptr<Stops> stops;
    std::unique_ptr<Tours> tours;
    qem::FolderWriter writer{exhibition()};
};

TEST_F(ToursTest, ATransitionOutOfTheTourIsDroppedSoSuccessorsStayAligned)
{
    // Garden exists but is not in the tour; Cellar exists nowhere.
    auto tour = readTour("<tour name=\"Main\">"
                         "<stop name=\"Hall\" position=\"10 20\"><behaviors>"
                         "<behavior condition=\"1#2.0\" action=\"7#Garden\"/>"
                         "<behavior condition=\"1#3.0\" action=\"6#Porch\"/>"
                         "<behavior condition=\"1#4.0\" action=\"5#Cellar\"/>"
                         "<behavior condition=\"1#5.0\" action=\"7#Hall\"/>"
                         "<behavior condition=\"1#6.0\" action=\"99#Porch\"/>"
                         "</behaviors></stop>"
                         "<stop name=\"Cellar\" position=\"0 0\"/>"
                         "<stop name=\"Porch\" position=\"30.9 -40.9\"><behaviors/></stop>"
                         "</tour>");
    // Cellar's stop element is dropped, since no such stop exists.
    ASSERT_EQ(tour->getStopNames(), (std::vector<std::string>{"Hall", "Porch"}));
    StopInstance* hall = tour->getInstance(0);
    StopInstance* porch = tour->getInstance(1);
    // Of Hall's five behaviours, those to Garden (not in the tour) and to Cellar (no stop) go, and
    // so does 99#Porch even though Porch is in the tour. The two that remain keep their order,
    // index for index with the successors.
    EXPECT_EQ(transitions(*hall), (std::vector<std::string>{"1#3.0 -> 6#Porch", "1#5.0 -> 7#Hall"}));
    EXPECT_EQ(hall->getSuccessors(), (std::vector<StopInstance*>{porch, hall}));
    EXPECT_TRUE(logged("\"Hall\" leads to no stop of its tour"));
    // "30.9 -40.9" reads as 30 and -40, so positions are truncated toward zero, neither rounded
    // nor floored.
    EXPECT_EQ(porch->x, 30);
    EXPECT_EQ(porch->y, -40);
}

TEST_F(ToursTest, ATransitionLeadsToTheFirstInstanceOfItsStop)
{
    auto tour =
        readTour("<tour name=\"Main\"><stop name=\"Porch\" position=\"1 2\"><behaviors>"
                 "<behavior condition=\"0\" action=\"5#Hall\"/></behaviors></stop>"
                 "<stop name=\"Hall\" position=\"3 4\"/><stop name=\"Hall\" position=\"5 6\"/></tour>");
    ASSERT_EQ(tour->size(), 3u);
    // Hall is in the tour twice; the transition and findInstance both take the first, index 1.
    EXPECT_EQ(tour->getInstance(0)->getSuccessors(), std::vector<StopInstance*>{tour->getInstance(1)});
    EXPECT_EQ(tour->findInstance("Hall"), tour->getInstance(1));
}

TEST_F(ToursTest, RemovingAStopRemovesEveryTransitionToIt)
{
    tours->add("Main", nullptr, writer);
    for (const char* stop : {"Hall", "Porch", "Garden"})
        ASSERT_TRUE(tours->addStopToTour("Main", stop));
    Tour* tour = tours->find("Main");
    StopInstance* hall = tour->findInstance("Hall");
    StopInstance* porch = tour->findInstance("Porch");
    StopInstance* garden = tour->findInstance("Garden");
    // Hall gets two transitions to Porch and one to Garden; Porch gets one back to Hall.
    hall->addTransition(Condition::fromString("1#1.0"), Action::fromString("5#Porch"), porch);
    hall->addTransition(Condition::fromString("1#2.0"), Action::fromString("7#Garden"), garden);
    hall->addTransition(Condition::fromString("1#3.0"), Action::fromString("6#Porch"), porch);
    porch->addTransition(Condition::fromString("1#4.0"), Action::fromString("5#Hall"), hall);
    EXPECT_TRUE(hall->hasSuccessor(porch));

    listener.calls.clear();
    // Both of Hall's transitions to Porch go, leaving Garden's, and the successors shrink in step;
    // the listener hears a single call.
    EXPECT_TRUE(tours->removeStopFromTour("Main", "Porch"));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"tourStopRemoved(Main, Porch)"});
    EXPECT_EQ(tour->getStopNames(), (std::vector<std::string>{"Hall", "Garden"}));
    EXPECT_EQ(transitions(*hall), std::vector<std::string>{"1#2.0 -> 7#Garden"});
    EXPECT_EQ(hall->getSuccessors(), std::vector<StopInstance*>{garden});
    EXPECT_FALSE(hall->hasSuccessor(porch));

    listener.calls.clear();
    // An absent stop or an unknown tour returns false and tells the listener nothing.
    EXPECT_FALSE(tours->removeStopFromTour("Main", "Porch"));
    EXPECT_FALSE(tours->removeStopFromTour("Other", "Hall"));
    EXPECT_TRUE(listener.calls.empty());

    // One transition, found by identity, goes with its successor.
    hall->addTransition(Condition::fromString("1#5.0"), Action::fromString("7#Hall"), hall);
    // Hall now holds Garden's transition at index 0 and the new one to itself; the transition at
    // index 0 is removed by its address, and its successor goes with it.
    hall->removeTransition(&hall->getTransitions().at(0));
    EXPECT_EQ(transitions(*hall), std::vector<std::string>{"1#5.0 -> 7#Hall"});
    EXPECT_EQ(hall->getSuccessors(), std::vector<StopInstance*>{hall});
    Behavior stranger(Condition::fromString("0"), nullptr);
    // A Behavior that is not in the list matches nothing, so the list keeps its one transition.
    hall->removeTransition(&stranger);
    EXPECT_EQ(hall->getTransitions().size(), 1u);
}

TEST_F(ToursTest, AStopIsAddedOnceAndOnlyWhenItExists)
{
    Tour tour("Main");
    // A stop enters a tour once, only if it exists, and only under its exact case; a Tour made on
    // its own has no listener.
    EXPECT_TRUE(tour.addStop(*stops, "Hall"));
    EXPECT_FALSE(tour.addStop(*stops, "Hall"));
    EXPECT_FALSE(tour.addStop(*stops, "Cellar"));
    EXPECT_FALSE(tour.addStop(*stops, "hall"));
    EXPECT_EQ(tour.getStopNames(), std::vector<std::string>{"Hall"});

    tours->add("Main", nullptr, writer);
    listener.calls.clear();
    EXPECT_TRUE(tours->addStopToTour("Main", "Porch"));
    EXPECT_FALSE(tours->addStopToTour("Main", "Porch"));
    EXPECT_FALSE(tours->addStopToTour("Other", "Porch"));
    // Only the successful add is heard.
    EXPECT_EQ(listener.calls, std::vector<std::string>{"tourStopAdded(Main, Porch)"});
}

// New stops of a tour land apart in its graph: at places drawn in the square from 25 to 500, each drawn again
// while its circle (that of a thumbnail, 82 pixels, whether the stop has one yet or not) would come within 40
// pixels of another's; when the square is full, on a grid as wide as the square, down below it.
TEST_F(ToursTest, NewInstancesLandApartAtSeededRandomPlacesFrom25To500)
{
    // A seeded mt19937 makes the draws repeat from run to run; the default source is restored
    // after the 40 stops.
    const auto placeAll = [this](unsigned seed) {
        std::mt19937 generator(seed);
        tours->setRandomSource([&generator](float low, float high) {
            return std::uniform_real_distribution<float>(low, high)(generator);
        });
        tours->add("T" + std::to_string(seed), nullptr, writer);
        std::vector<std::pair<int, int>> places;
        // Forty stops are far more than can fit in the 475-pixel square with centres 204 apart, so
        // later ones go to the grid below; that is why y has no upper bound here.
        for (int n = 0; n < 40; ++n) {
            const std::string name = "S" + std::to_string(seed) + "_" + std::to_string(n);
            stops->createStop(name, files());
            EXPECT_TRUE(tours->addStopToTour("T" + std::to_string(seed), name));
            const StopInstance* instance = tours->find("T" + std::to_string(seed))->findInstance(name);
            places.emplace_back(instance->x, instance->y);
        }
        tours->setRandomSource({});
        return places;
    };
    const auto places = placeAll(7);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto [x, y] = places[i];
        EXPECT_GE(x, 25);
        EXPECT_LE(x, 500);
        EXPECT_GE(y, 25);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_GE(std::hypot(x - places[j].first, y - places[j].second), 204.0) << i << " near " << j;
    }
    // The first stop always finds room, so it lands inside the square.
    EXPECT_LT(places.front().second, 500);
    EXPECT_NE(places.front(), places.back());

    // Truncated toward zero, x drawn first.
    tours->add("Fixed", nullptr, writer);
    float next = 25.9f;
    // The source returns 125.9 and then 225.9. x is drawn first, and truncation gives 125 and 225;
    // with one stop in the tour, neither is drawn again.
    tours->setRandomSource([&next](float, float) { return next += 100.0f; });
    tours->addStopToTour("Fixed", "Hall");
    EXPECT_EQ(tours->find("Fixed")->findInstance("Hall")->x, 125);
    EXPECT_EQ(tours->find("Fixed")->findInstance("Hall")->y, 225);
}

TEST_F(ToursTest, WrittenToursReadBackTheSameAndUnsetConditionsAreNotWritten)
{
    tours->add("Main", nullptr, writer);
    tours->add("Short", nullptr, writer);
    for (const char* stop : {"Hall", "Porch"})
        tours->addStopToTour("Main", stop);
    tours->addStopToTour("Short", "Garden");
    Tour* tour = tours->find("Main");
    StopInstance* hall = tour->findInstance("Hall");
    // Negative positions are written as they stand, as "-120 48".
    hall->x = -120;
    hall->y = 48;
    hall->setEntry(Condition::fromString("5#Hall#2.5"));
    hall->setExit(Condition::fromString("1#30.0"));
    hall->addTransition(Condition::fromString("2#Vase"), Action::fromString("6#Porch"),
                        tour->findInstance("Porch"));

    std::unique_ptr<TiXmlElement> written(tours->toXml());
    EXPECT_EQ(text(written->FirstChildElement("tour")->FirstChildElement("stop")),
              "<stop name=\"Hall\" position=\"-120 48\">\n"
              "    <entry condition=\"5#Hall#2.5\" />\n"
              "    <exit condition=\"1#30.0\" />\n"
              "    <behaviors>\n"
              "        <behavior condition=\"2#Vase\" action=\"6#Porch\" />\n"
              "    </behaviors>\n"
              "</stop>\n");
    const TiXmlElement* porch =
        written->FirstChildElement("tour")->FirstChildElement("stop")->NextSiblingElement();
    // Porch has no entry or exit, so the stop writes no such elements.
    EXPECT_EQ(porch->FirstChildElement("entry"), nullptr);
    EXPECT_EQ(porch->FirstChildElement("exit"), nullptr);

    listener.calls.clear();
    auto read = Tours::fromXml(*stops, written.get(), &listener);
    // Reading back announces each tour in document order.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"tourAdded(Main)", "tourAdded(Short)"}));
    std::unique_ptr<TiXmlElement> again(read->toXml());
    // The read tours print the same text, and the successors are rebuilt from the actions.
    EXPECT_EQ(text(again.get()), text(written.get()));
    const StopInstance* readHall = read->find("Main")->findInstance("Hall");
    EXPECT_EQ(readHall->getSuccessors(),
              std::vector<StopInstance*>{read->find("Main")->findInstance("Porch")});
    EXPECT_EQ(read->getNames(), (std::vector<std::string>{"Main", "Short"}));

    // A missing element gives an empty Tours and no error.
    auto none = Tours::fromXml(*stops, nullptr, &listener);
    EXPECT_EQ(none->size(), 0u);
}

// The visit looks a condition's stop up in the current tour: a condition on a stop outside it never holds,
// and the Tours page says so.
TEST_F(ToursTest, ConditionsOnStopsOutsideTheTourAreFound)
{
    // Garden is a stop of the exhibition, not of the tour; Cellar is no stop at all.
    auto tour = readTour("<tour name=\"Main\">"
                         "<stop name=\"Hall\" position=\"0 0\">"
                         "<entry condition=\"5#Garden#2.0\"/><exit condition=\"6#Porch#3.0\"/>"
                         "<behaviors><behavior condition=\"6#Cellar#1.0\" action=\"6#Porch\"/>"
                         "<behavior condition=\"3#Garden#1.0\" action=\"6#Porch\"/></behaviors></stop>"
                         "<stop name=\"Porch\" position=\"0 0\">"
                         "<entry condition=\"5#Hall#2.0\"/><exit condition=\"6#Garden#4.0\"/></stop>"
                         "</tour>");
    // Lists each stray as "stop: condition", in order of stop and then entry, transitions and
    // exit.
    const auto strays = [&tour] {
        std::vector<std::string> found;
        for (const Tour::StrayCondition& stray : tour->conditionsOnStopsOutside())
            found.push_back(stray.stop + ": " + stray.condition->encode());
        return found;
    };
    // Porch's exit on Hall's stop is missing because Porch is in the tour. "3#Garden#1.0" is
    // missing too, although it names Garden.
    EXPECT_EQ(strays(),
              (std::vector<std::string>{"Hall: 5#Garden#2.0", "Hall: 6#Cellar#1.0", "Porch: 6#Garden#4.0"}))
        << "conditions on items, and on the tour's own stops, hold as they should";

    ASSERT_TRUE(tour->addStop(*stops, "Garden"));
    // Once Garden joins the tour, only Cellar, which is no stop at all, is left stray.
    EXPECT_EQ(strays(), (std::vector<std::string>{"Hall: 6#Cellar#1.0"}));
}

TEST_F(ToursTest, RemovingATourReportsItAndAnUnknownNameDoesNothing)
{
    tours->add("Main", nullptr, writer);
    tours->add("Short", nullptr, writer);
    listener.calls.clear();
    // Removing a tour returns true once; the second try finds no tour, returns false, and is not
    // heard.
    EXPECT_TRUE(tours->remove("Main", nullptr, writer));
    EXPECT_FALSE(tours->remove("Main", nullptr, writer));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"tourRemoved(Main)"});
    EXPECT_EQ(tours->getNames(), std::vector<std::string>{"Short"});
    // The tours after it move down: Short is now index 0, and index 1 is empty.
    EXPECT_EQ(tours->indexOf("Short"), 0);
    EXPECT_EQ(tours->getTour(1), nullptr);
}

TEST_F(ToursTest, TheThumbnailSetsTheRadius)
{
    tours->add("Main", nullptr, writer);
    tours->addStopToTour("Main", "Hall");
    const StopInstance* hall = tours->find("Main")->findInstance("Hall");
    // No renderer here, so the stop has no thumbnail: the radius is the 2 pixels around an empty one.
    EXPECT_EQ(hall->getThumbnail().getWidth(), 0u);
    // 2 pixels around an empty thumbnail; the centre's x equals the instance's x.
    EXPECT_EQ(hall->getRadius(), 2.0);
    EXPECT_EQ(hall->getCenter().x, hall->x);
}

// A condition or action that counts its destruction.
int destroyed = 0;
struct CountedCondition : CETime
{
    CountedCondition() : CETime(1.0f) {}
    ~CountedCondition() override { ++destroyed; }
};
struct CountedAction : ASTeleport
{
    CountedAction() : ASTeleport("Hall") {}
    ~CountedAction() override { ++destroyed; }
};

TEST_F(ToursTest, AReplacedConditionOrActionIsFreedAndABehaviourKeepsItsCondition)
{
    tours->add("Main", nullptr, writer);
    tours->addStopToTour("Main", "Hall");
    StopInstance* hall = tours->find("Main")->findInstance("Hall");
    destroyed = 0;

    // Installing the first entry frees nothing; replacing it frees the counted condition.
    hall->setEntry(std::make_unique<CountedCondition>());
    EXPECT_EQ(destroyed, 0);
    hall->setEntry(std::make_unique<CETime>(2.0f));
    EXPECT_EQ(destroyed, 1);
    hall->setExit(std::make_unique<CountedCondition>());
    // Setting the exit to null frees the counted exit and leaves no exit.
    hall->setExit(nullptr);
    EXPECT_EQ(hall->getExit(), nullptr);
    EXPECT_EQ(destroyed, 2);

    hall->addTransition(std::make_unique<CountedCondition>(), std::make_unique<CountedAction>(), hall);
    Behavior& transition = hall->getTransitions().at(0);
    const Condition* condition = transition.condition.get();
    // A null condition is refused: the old one stays and nothing is freed.
    transition.setCondition(nullptr);
    EXPECT_EQ(transition.condition.get(), condition) << "a behaviour always has a condition";
    EXPECT_EQ(destroyed, 2);
    // Replacing the condition and the action frees both counted objects, which brings the count to
    // 4.
    transition.setCondition(std::make_unique<CETime>(3.0f));
    transition.setAction(std::make_unique<ASShow>("Porch"));
    EXPECT_EQ(destroyed, 4);
    EXPECT_EQ(transition.action->encode(), "5#Porch");
    // An action, unlike a condition, may be cleared to null.
    transition.setAction(nullptr);
    EXPECT_EQ(transition.action, nullptr);
}

} // namespace
