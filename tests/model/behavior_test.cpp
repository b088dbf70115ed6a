/*
 * Tests the behaviour model: each condition and action type is built from a table row, its type
 * number and three text forms (stored text from encode, author text from describe, quoted field
 * text from toMFString) are compared, and the stored text is parsed back into an object of the
 * same dynamic class. Further tests feed malformed stored text to both parsers, check number
 * formatting under an Italian locale, round-trip a BehaviorList through XML built in memory and
 * loaded from a fixture, and check setLinks, erase and the action executor hook. Lists are
 * compared as vectors of "condition -> action" lines.
 */
#include "Behavior.h"
#include "ItalianLocale.h"
#include "TempDir.h"
#include "XmlText.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using qem::test::fixturesDir;
using qem::test::ItalianLocale;
using qem::test::xmlText;

namespace {

// One condition or action type: how it is made, and its type number and three texts.
template <class T> struct TypeCase
{
    // Label passed to SCOPED_TRACE, so a failure inside the loop over a table names its row.
    const char* name;
    // A factory rather than an object, so each check gets a fresh object it owns while the table
    // itself stays const.
    std::function<std::unique_ptr<T>()> make;
    int type;
    // The '#'-joined stored form; it is both the expected encode() result and the input given to
    // fromString.
    std::string text;
    std::string display;
    // Conditions separate their quoted fields with a space ("1" "5.0"), while actions write them
    // adjacent ("1""Vase"), as the two tables expect.
    std::string field;
};
using ConditionCase = TypeCase<Condition>;
using ActionCase = TypeCase<Action>;

// Condition type numbers run 0 to 7. Numbers are expected with one decimal, e.g. 12.25f as "12.2",
// and the Link display text is compared with its trailing space.
const std::vector<ConditionCase> kConditions = {
    {"Always", [] { return std::make_unique<Condition>(); }, 0, "0", "unconditionally", R"("0")"},
    {"Time", [] { return std::make_unique<CETime>(5.f); }, 1, "1#5.0", "timeSpent(5.0)", R"("1" "5.0")"},
    {"Click", [] { return std::make_unique<CIClick>("Vase"); }, 2, "2#Vase", "itemSelected(Vase)",
     R"("2" "Vase")"},
    {"NearItem", [] { return std::make_unique<CINear>("Vase", 2.5f); }, 3, "3#Vase#2.5",
     "closeToItem(Vase, 2.5)", R"("3" "Vase" "2.5")"},
    {"FarItem", [] { return std::make_unique<CIFar>("Vase", 2.f); }, 4, "4#Vase#2.0",
     "farFromItem(Vase, 2.0)", R"("4" "Vase" "2.0")"},
    {"NearStop", [] { return std::make_unique<CSNear>("Hall", 3.f); }, 5, "5#Hall#3.0",
     "closeToStop(Hall, 3.0)", R"("5" "Hall" "3.0")"},
    {"FarStop", [] { return std::make_unique<CSFar>("Main hall", 12.25f); }, 6, "6#Main hall#12.2",
     "farFromStop(Main hall, 12.2)", R"("6" "Main hall" "12.2")"},
    {"Link", [] { return std::make_unique<CLink>("more"); }, 7, "7#more", "linkSelected(more) ",
     R"("7" "more")"},
    // Names reach the published scene inside quoted strings: quotes and backslashes must not end them.
    {"QuotedName", [] { return std::make_unique<CIClick>(R"(The "Big" \ one)"); }, 2, R"(2#The "Big" \ one)",
     R"(itemSelected(The "Big" \ one))", R"("2" "The \"Big\" \\ one")"},
};

// Action type numbers run 0 to 8, one more than conditions; this is why 8 is rejected for
// conditions but 9 for actions below.
const std::vector<ActionCase> kActions = {
    {"Plain", [] { return std::make_unique<Action>(); }, 0, "0", "ChangeStop", R"("0")"},
    {"Highlight", [] { return std::make_unique<AIHighlight>("Vase"); }, 1, "1#Vase", "itemHighlight(Vase)",
     R"("1""Vase")"},
    {"Unhighlight", [] { return std::make_unique<AIUnhighlight>("Vase"); }, 2, "2#Vase",
     "itemUnhighlight(Vase)", R"("2""Vase")"},
    {"Show", [] { return std::make_unique<AIShow>("Vase"); }, 3, "3#Vase", "itemShow(Vase)", R"("3""Vase")"},
    {"Hide", [] { return std::make_unique<AIHide>("Vase"); }, 4, "4#Vase", "itemHide(Vase)", R"("4""Vase")"},
    {"ShowPath", [] { return std::make_unique<ASShow>("Hall"); }, 5, "5#Hall", "showPath(Hall)",
     R"("5""Hall")"},
    {"Transport", [] { return std::make_unique<ASTransport>("Hall"); }, 6, "6#Hall", "transport(Hall)",
     R"("6""Hall")"},
    {"Teleport", [] { return std::make_unique<ASTeleport>("Hall"); }, 7, "7#Hall", "teleport(Hall)",
     R"("7""Hall")"},
    // A tour change has no display text of its own.
    {"Tour", [] { return std::make_unique<ATour>("Main tour"); }, 8, "8#Main tour", "ChangeStop",
     R"("8""Main tour")"},
    {"QuotedName", [] { return std::make_unique<ASShow>(R"(a"b)"); }, 5, R"(5#a"b)", R"(showPath(a"b))",
     R"("5""a\"b")"},
};

// The name a condition or action refers to, or empty text for one that names nothing.
template <typename T> std::string targetOf(const T& object)
{
    // Objects whose class does not derive from qem::TargetName give nullptr here and so an empty
    // name, which lets nameless types such as the plain Action compare equal on both sides.
    const auto* named = dynamic_cast<const qem::TargetName*>(&object);
    return named ? named->getName() : std::string();
}

// The made object writes the three texts; its text form reads back as an object of the same class and name.
template <class T> void expectTextForms(const TypeCase<T>& c)
{
    SCOPED_TRACE(c.name);
    const std::unique_ptr<T> made = c.make();
    EXPECT_EQ(made->getType(), c.type);
    EXPECT_EQ(made->encode(), c.text);
    EXPECT_EQ(made->describe(), c.display);
    EXPECT_EQ(made->toMFString(), c.field);

    // ASSERT_NE stops the row before the dereferences below if the parser returned no object.
    const std::unique_ptr<T> read = T::fromString(c.text);
    ASSERT_NE(read, nullptr);
    // typeid on dereferenced polymorphic objects compares dynamic classes, so a parser returning
    // the wrong subclass with matching text still fails.
    EXPECT_EQ(typeid(*read), typeid(*made));
    EXPECT_EQ(targetOf(*read), targetOf(*made));
    // Re-encoding the parsed object must reproduce the exact text, which closes the round trip.
    EXPECT_EQ(read->encode(), c.text);
}

std::string encoded(const std::unique_ptr<Condition>& condition)
{
    // Dereferenced without a check: every list row here has a condition, since even a stored entry
    // without attributes reads as "0".
    return condition->encode();
}
std::string encoded(const std::unique_ptr<Action>& action)
{
    // Action parsing and stored lists can yield no action; "(none)" makes that visible in compared
    // lines.
    return action ? action->encode() : "(none)";
}

std::unique_ptr<Behavior> behavior(std::unique_ptr<Condition> condition, std::unique_ptr<Action> action)
{
    return std::make_unique<Behavior>(std::move(condition), std::move(action));
}

std::vector<std::string> encodedList(const BehaviorList& list)
{
    // One line per entry in index order, e.g. "7#more -> 0", so whole lists compare with a single
    // EXPECT_EQ.
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.size(); ++i)
        lines.push_back(encoded(list.at(i).condition) + " -> " + encoded(list.at(i).action));
    return lines;
}

BehaviorList listFromText(const std::string& xml)
{
    TiXmlDocument document;
    document.Parse(xml.c_str(), nullptr, TIXML_ENCODING_UTF8);
    // A parse error is reported but the list is still built; an erroneous document's root may be
    // null, which BehaviorList accepts as an empty list.
    EXPECT_FALSE(document.Error()) << document.ErrorDesc();
    return BehaviorList(document.RootElement());
}

} // namespace

TEST(ConditionTest, EveryTypeWritesShowsAndReadsBackItsText)
{
    for (const ConditionCase& c : kConditions)
        expectTextForms(c);
}

TEST(ActionTest, EveryTypeWritesShowsAndReadsBackItsText)
{
    for (const ActionCase& c : kActions)
        expectTextForms(c);
}

// The dialogs make conditions and actions from a type they offer; a type outside the ranges makes none.
TEST(BehaviorTest, MakingOutsideTheTypesGivesNone)
{
    // Each out-of-range type must yield nullptr; the streamed value names the failing type.
    for (int type : {-1, 8, 99})
        EXPECT_EQ(Condition::make(type, "Hall", 1), nullptr) << type;
    for (int type : {-1, 9, 99})
        EXPECT_EQ(Action::make(type, "Hall"), nullptr) << type;
    const std::unique_ptr<Condition> near = Condition::make(Condition::NearStop, "Hall", 3);
    // The integer distance 3 is written as "3.0".
    EXPECT_EQ(near->encode(), "5#Hall#3.0");
    EXPECT_EQ(Action::make(Action::Teleport, "Hall")->encode(), "7#Hall");
}

TEST(ConditionTest, ReadsOddTextAsTheNearestCondition)
{
    struct Case
    {
        const char* text;
        std::string reread;
    };
    const std::vector<Case> cases = {
        {"", "0"},
        {"0", "0"},
        {"8", "0"},
        {"9#x", "0"},
        {"-1#x", "0"},
        {"4294967298#Vase", "0"},      // does not wrap round to 2
        {"Vase", "0"},                 // not a number
        {"#2#Vase", "0"},              // a "#" in the first place is not a separator
        {"3##2.5", "3##2.5"},          // empty fields are kept
        {"3#Vase", "3#Vase#0.0"},      // a missing distance is 0
        {"3#Vase#far", "3#Vase#0.0"},  // so is an unreadable one
        {"5#Hall#1e1", "5#Hall#10.0"}, // exponents are numbers
        {"6#Hall#2.5#extra", "6#Hall#2.5"},
        {"2#Va#se", "2#Va"}, // a name holding "#" does not come back whole
        {"1", "1#0.0"},
        {"7", "7#"},
        {"02#Vase", "2#Vase"}, // decimal, whatever the leading zeros
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Condition::fromString is dereferenced directly: for every odd text it falls back to a
        // condition, the Always one "0" when the type is unreadable or out of range.
        EXPECT_EQ(Condition::fromString(c.text)->encode(), c.reread);
    }
}

// Unlike conditions, an action with a readable but unknown type yields nullptr, while text whose
// type is not a number gives the plain action "0".
TEST(ActionTest, ReadsOddTextAsThePlainActionOrNone)
{
    struct Case
    {
        const char* text;
        std::string reread; // "(none)" for no action
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"", "0"},
        {"0", "0"},
        {"0#ignored", "0"},
        {"Hall", "0"},              // not a number
        {"#5#Hall", "0"},           // a "#" in the first place is not a separator
        {"9#x", "(none)"},
        {"010#x", "(none)"},        // decimal 10, not octal 8
        {"-1#x", "(none)"},
        {"4294967301#x", "(none)"}, // does not wrap round to 5
        {"5", "5#"},                // a missing name is empty
        {"8##", "8#"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encoded(Action::fromString(c.text)), c.reread);
    }
}

TEST(BehaviorTest, ConditionsAndActionsAreDestroyedThroughTheirBase)
{
    // Checked at compile time; deleting a derived object through unique_ptr<Condition> or
    // unique_ptr<Action> needs these virtual destructors.
    static_assert(std::has_virtual_destructor_v<Condition>);
    static_assert(std::has_virtual_destructor_v<Action>);
}

TEST(BehaviorTest, TextFormKeepsThePointUnderAnItalianInterface)
{
    ItalianLocale italian;
    // When the Italian locale cannot be set, active() is false and the test is skipped rather than
    // failed.
    if (!italian.active())
        GTEST_SKIP() << "the it_IT.UTF-8 locale is not installed";

    // Stored and field texts keep '.' whatever the locale, while describe() below writes ',' as
    // the locale does.
    EXPECT_EQ(CINear("Vase", 2.5f).encode(), "3#Vase#2.5");
    EXPECT_EQ(CSNear("Hall", 3.f).toMFString(), R"("5" "Hall" "3.0")");
    const auto read = Condition::fromString("3#Vase#2.5");
    ASSERT_EQ(read->getType(), Condition::NearItem);
    // The static_cast relies on the type checked by the ASSERT just above.
    EXPECT_FLOAT_EQ(static_cast<const CINear&>(*read).getDistance(), 2.5f);
    EXPECT_FLOAT_EQ(static_cast<const CETime&>(*Condition::fromString("1#0.5")).getSeconds(), 0.5f);

    // What the author reads follows the interface's language.
    EXPECT_EQ(CINear("Vase", 2.5f).describe(), "closeToItem(Vase, 2,5)");

    BehaviorList list;
    list.add(behavior(std::make_unique<CETime>(1.5f), std::make_unique<ASShow>("Hall")));
    // toXml hands back a pointer that the test owns, so it is wrapped in unique_ptr.
    std::unique_ptr<TiXmlElement> xml(list.toXml());
    EXPECT_EQ(xmlText(*xml), R"(<behaviors><behavior condition="1#1.5" action="5#Hall" /></behaviors>)");
}

TEST(BehaviorTest, ListWritesAndReadsItsXml)
{
    BehaviorList list;
    list.add(behavior(std::make_unique<CLink>("more"), std::make_unique<Action>()));
    list.add(
        behavior(std::make_unique<CINear>("Caffè & <tea>", 2.5f), std::make_unique<AIHighlight>("Caffè")));
    list.add(behavior(std::make_unique<CETime>(5.f), std::make_unique<ATour>("Main tour")));

    std::unique_ptr<TiXmlElement> xml(list.toXml());
    EXPECT_EQ(xml->ValueStr(), "behaviors");
    const BehaviorList reread = listFromText(xmlText(*xml));
    // Both the stored lines and the author texts must survive the round trip unchanged.
    EXPECT_EQ(encodedList(reread), encodedList(list));
    EXPECT_EQ(reread.describe(), list.describe());

    std::unique_ptr<TiXmlElement> empty(BehaviorList().toXml());
    EXPECT_EQ(xmlText(*empty), "<behaviors />");
    EXPECT_TRUE(listFromText("<behaviors/>").empty());
    // A null element is accepted and gives an empty list.
    EXPECT_TRUE(BehaviorList(nullptr).empty());
}

TEST(BehaviorTest, ReadsAStoredListWithOddEntries)
{
    TiXmlDocument document((fixturesDir() / "model" / "behaviors.xml").string());
    // The fixture holds five behaviours, including one without attributes and one whose action
    // type is unknown.
    ASSERT_TRUE(document.LoadFile(TIXML_ENCODING_UTF8)) << document.ErrorDesc();
    const BehaviorList list(document.RootElement());

    EXPECT_EQ(encodedList(list), (std::vector<std::string>{
                                     "7#more -> 0",
                                     "1#5.0 -> 5#Hall",
                                     "0 -> (none)",          // no attributes at all
                                     "3#Vase#2.5 -> (none)", // an action type this program does not know
                                     "4#Caffè#1.5 -> 8#Main tour",
                                 }));
    EXPECT_EQ(list.describe(), (std::vector<std::string>{
                                   "linkSelected(more)  -> ChangeStop",
                                   "timeSpent(5.0) -> showPath(Hall)",
                                   "unconditionally -> ",
                                   "closeToItem(Vase, 2.5) -> ",
                                   "farFromItem(Caffè, 1.5) -> ChangeStop",
                               }));

    // A behaviour without an action is written without the attribute and reads back without one, so that a
    // document saved again is written the same.
    std::unique_ptr<TiXmlElement> xml(list.at(3).toXml());
    // The action attribute is left out entirely, not written empty.
    EXPECT_EQ(xmlText(*xml), R"(<behavior condition="3#Vase#2.5" />)");
    const BehaviorList reread = listFromText("<behaviors>" + xmlText(*xml) + "</behaviors>");
    EXPECT_EQ(encodedList(reread), (std::vector<std::string>{"3#Vase#2.5 -> (none)"}));
}

TEST(BehaviorTest, SetLinksPutsOneLinkBehaviourPerLinkFirst)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> links;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"TwoLinks", {"a", "b"}, {"7#a -> 0", "7#b -> 0", "1#5.0 -> 5#Hall", "2#Vase -> 1#Vase"}},
        {"NoLinks", {}, {"1#5.0 -> 5#Hall", "2#Vase -> 1#Vase"}},
        {"SameLinkAgain", {"old"}, {"7#old -> 0", "1#5.0 -> 5#Hall", "2#Vase -> 1#Vase"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviorList list;
        list.add(behavior(std::make_unique<CETime>(5.f), std::make_unique<ASShow>("Hall")));
        list.add(behavior(std::make_unique<CLink>("old"), std::make_unique<Action>()));
        list.add(behavior(std::make_unique<CIClick>("Vase"), std::make_unique<AIHighlight>("Vase")));
        // A link behaviour with an action of its own is a link behaviour all the same.
        list.add(behavior(std::make_unique<CLink>("other"), std::make_unique<ASTeleport>("Hall")));

        // Every existing link behaviour is removed, including the one with a teleport action; one
        // link behaviour with a plain action is put first for each name, in order. Others keep
        // their order, so "SameLinkAgain" ends with a single "7#old".
        list.setLinks(c.links);
        EXPECT_EQ(encodedList(list), c.expected);
    }
}

TEST(BehaviorTest, EraseRemovesOnlyAnEntryThatExists)
{
    BehaviorList list;
    list.add(behavior(std::make_unique<CETime>(1.f), std::make_unique<Action>()));
    list.add(behavior(std::make_unique<CETime>(2.f), std::make_unique<Action>()));
    list.add(behavior(std::make_unique<CETime>(3.f), std::make_unique<Action>()));

    // With three entries, indices 3 and 100 are both past the end and are ignored.
    list.erase(3);
    list.erase(100);
    EXPECT_EQ(list.size(), 3u);
    // Removing index 1 drops the middle entry and shifts the last one down.
    list.erase(1);
    EXPECT_EQ(encodedList(list), (std::vector<std::string>{"1#1.0 -> 0", "1#3.0 -> 0"}));
}

TEST(ActionTest, ExecuteRunsThroughTheInstalledExecutorOnly)
{
    std::vector<std::string> ran;
    const ASTeleport teleport("Hall");
    teleport.execute(); // nothing installed: nothing happens

    // The executor is static and process-wide; this lambda captures ran by reference.
    Action::setExecutor([&ran](const Action& action) { ran.push_back(action.encode()); });
    teleport.execute();
    // A plain Action also runs through the executor and is recorded as "0".
    Action().execute();
    // Clearing the executor before the test ends keeps later code from calling into the destroyed
    // ran; the call after it must not be recorded.
    Action::setExecutor(nullptr);
    teleport.execute();

    EXPECT_EQ(ran, (std::vector<std::string>{"7#Hall", "0"}));
}
