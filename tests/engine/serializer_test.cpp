/*
 * Tests SerializerKRD's conversion between engine objects and tinyxml elements: GET_XML writes
 * constraints, problems, solvers, evaluators and whole ZovCore records, and the GET_ readers
 * rebuild them, looking entity names up in the scene manager sm that holds the fixture's cubes.
 * Readers report a bad document by throwing a std::string, which failureOf turns into a value so
 * each message can be compared exactly. Further tests cover lenient reading of numbers and
 * corners, output that keeps the decimal point under another locale, SAVE writing a file, Clone
 * sharing parts, and the number helpers. Objects a reader returns belong to the test and are freed
 * with scopelet helpers or delete, according to their kind.
 */
#include "EngineDoubles.h"
#include "EngineOwnership.h"
#include "GeometricFirstLazyEvaluator.h"
#include "HeadlessOgre.h"
#include "ItalianLocale.h"
#include "NumberFormat.h"
#include "PixelAccurateEvaluator.h"
#include "SerializerKRD.h"
#include "TempDir.h"
#include "XmlText.h"
#include "ZovCore.h"

#include <OgreEntity.h>
#include <tinyxml.h>

#include <cmath>
#include <functional>
#include <memory>

using qem::test::BoundedProblem;
using qem::test::HeadlessOgreTest;
using qem::test::xmlText;

namespace {

/// The root element of a document parsed from `xml` (null when it is not XML), kept with its document.
struct Parsed
{
    // The parse result is not checked: when the text holds no element, root() is null. The
    // elements live only as long as this object.
    explicit Parsed(const std::string& xml) { document.Parse(xml.c_str()); }
    const TiXmlElement* root() const { return document.RootElement(); }
    TiXmlDocument document;
};

/// The text a call throws, or "" when it throws nothing.
std::string failureOf(const std::function<void()>& call)
{
    // Only a thrown std::string is caught; any other exception type escapes to the test framework.
    try {
        call();
    } catch (const std::string& failure) {
        return failure;
    }
    return "";
}

std::vector<std::string> entityNames(const ZOVConstraint& constraint)
{
    std::vector<std::string> names;
    for (ZOVTarget* target : constraint.targets)
        names.push_back(target ? target->entity->getName() : "");
    return names;
}

// Exact equality on floats is intended here: the text form must carry every value back unchanged.
void expectSameConstraint(ZOVConstraint& read, ZOVConstraint& written)
{
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.type, written.type);
    EXPECT_EQ(read.getStringConstraintType(), written.getStringConstraintType());
    EXPECT_EQ(read.weight, written.weight);
    EXPECT_EQ(read.startTime, written.startTime);
    EXPECT_EQ(read.endTime, written.endTime);
    EXPECT_EQ(read.minValue, written.minValue);
    EXPECT_EQ(read.maxValue, written.maxValue);
    EXPECT_EQ(read.desiredValue, written.desiredValue);
    EXPECT_EQ(entityNames(read), entityNames(written));
    // Kind-specific fields are chosen by the kind of the written constraint. The read one is cast
    // to a reference, so a read of another kind ends the test with std::bad_cast.
    if (const auto* orientation = dynamic_cast<const OrientationConstraint*>(&written)) {
        EXPECT_EQ(dynamic_cast<const OrientationConstraint&>(read).horizontal, orientation->horizontal);
    }
    if (const auto* location = dynamic_cast<const RelativeSpatialLocationConstraint*>(&written)) {
        EXPECT_EQ(dynamic_cast<const RelativeSpatialLocationConstraint&>(read).descriptor,
                  location->descriptor);
    }
    if (const auto* framing = dynamic_cast<const FramingConstraint*>(&written)) {
        EXPECT_EQ(dynamic_cast<const FramingConstraint&>(read).upperLeft, framing->upperLeft);
        EXPECT_EQ(dynamic_cast<const FramingConstraint&>(read).lowerRight, framing->lowerRight);
    }
}

/// A scene holding the entities "vase" and "bust" for the targets of the documents.
class SerializerTest : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        vase = std::make_unique<ZOVTarget>(addCube("vase", {0, 0, 0}));
        bust = std::make_unique<ZOVTarget>(addCube("bust", {300, 0, 0}));
    }

    /// One constraint of each kind, with values that six significant digits keep exactly.
    std::vector<std::unique_ptr<ZOVConstraint>> everyKind() const
    {
        // Argument order differs by kind; the expected texts in ConstraintsAreWrittenInAFixedOrder
        // show how each maps. For example, Size takes value, min, max, weight, start time and end
        // time.
        std::vector<std::unique_ptr<ZOVConstraint>> all;
        all.push_back(std::make_unique<InViewVolumeConstraint>("in view", vase.get(), 0.75f, 2.5f, 0, 1.5f));
        all.push_back(std::make_unique<OrientationConstraint>("across", vase.get(), Ogre::Radian(1.5f),
                                                              Ogre::Radian(0.5f), Ogre::Radian(2.5f), true,
                                                              0.2f, 0.25f, 3));
        all.push_back(std::make_unique<OrientationConstraint>(
            "upright", vase.get(), Ogre::Radian(1), Ogre::Radian(0), Ogre::Radian(3.125f), false, 1, 0, 0));
        all.push_back(
            std::make_unique<DistanceToCameraConstraint>("distance", vase.get(), 300, 10, 1200.5f, 4, 0, 0));
        all.push_back(std::make_unique<SizeConstraint>("size", vase.get(), 0.75f, 0, 1, 0.5f, 0, 0));
        all.push_back(std::make_unique<OcclusionConstraint>("occlusion", bust.get(), 0, 0, 1, 3, 0, 0));
        all.push_back(std::make_unique<WidthConstraint>("width", vase.get(), 0.4f, 0.1f, 0.9f, 1, 0, 0));
        all.push_back(std::make_unique<HeightConstraint>("height", bust.get(), 0.3f, 0.2f, 0.6f, 1, 2, 4));
        all.push_back(std::make_unique<ScreenSeparationConstraint>("separation", vase.get(), bust.get(),
                                                                   0.125f, 0, 0.5f, 1, 0, 0));
        all.push_back(std::make_unique<RelativeSpatialLocationConstraint>("location", bust.get(), vase.get(),
                                                                          RSD_BEHIND, 1, 0, 1, 1.5f, 0, 0));
        // upperLeft (0.125, 0.25) is written as FrameLowerLeftCorner and lowerRight (0.75, 0.875)
        // as FrameUpperRightCorner, as the expected text shows.
        all.push_back(std::make_unique<FramingConstraint>("framing", vase.get(), Ogre::Vector2(0.125f, 0.25f),
                                                          Ogre::Vector2(0.75f, 0.875f), 1, 0.5f, 1, 2, 0, 0));
        return all;
    }

    std::unique_ptr<ZOVTarget> vase;
    std::unique_ptr<ZOVTarget> bust;
};

} // namespace

TEST_F(SerializerTest, EveryKindOfConstraintReadsBackAsWritten)
{
    for (const auto& written : everyKind()) {
        SCOPED_TRACE(written->id);
        std::unique_ptr<TiXmlElement> element(SerializerKRD::GET_XML(written.get()));
        // The reader resolves each object slot by name in sm and builds a new constraint. It
        // attaches no soft evaluator, so the caller must set one again.
        ZOVConstraint* read = SerializerKRD::GET_CONSTRAINT(sm, element.get());
        ASSERT_NE(read, nullptr);
        expectSameConstraint(*read, *written);
        EXPECT_EQ(read->softEvaluator, nullptr);
        EXPECT_NE(read->targets[0], vase.get()) << "the reader makes targets of its own";
        // A constraint read on its own is freed with freeLooseConstraint rather than delete.
        scopelet::freeLooseConstraint(read);
    }
}

// As these four cases show, attributes come in a fixed order: id, type, weight, fromTime, toTime,
// min, max, value, the object slots, then the fields of the kind, such as horizontal or
// descriptor. Numbers drop trailing zeros, so 0.5 is "0.5" and 1 is "1".
TEST_F(SerializerTest, ConstraintsAreWrittenInAFixedOrder)
{
    const auto all = everyKind();
    const struct
    {
        std::size_t index;
        const char* expected;
    } cases[] = {
        {4, R"(<constraint id="size" type="Size" weight="0.5" fromTime="0" toTime="0" min="0" max="1" )"
            R"(value="0.75" object0="vase" />)"},
        {1, R"(<constraint id="across" type="Orientation" weight="0.2" fromTime="0.25" toTime="3" min="0.5" )"
            R"(max="2.5" value="1.5" object0="vase" horizontal="true" />)"},
        {9,
         R"(<constraint id="location" type="RelativeSpatialLocation" weight="1.5" fromTime="0" toTime="0" )"
         R"(min="0" max="1" value="1" object0="bust" object1="vase" descriptor="5" />)"},
        {10,
         R"(<constraint id="framing" type="Framing" weight="2" fromTime="0" toTime="0" min="0.5" max="1" )"
         R"(value="1" object0="vase" FrameUpperRightCorner="0.75 0.875" FrameLowerLeftCorner="0.125 0.25" />)"},
    };
    // Each index picks from everyKind: 4 is size, 1 is across, 9 is location and 10 is framing.
    // RSD_BEHIND is written as descriptor 5.
    for (const auto& c : cases) {
        std::unique_ptr<TiXmlElement> element(SerializerKRD::GET_XML(all[c.index].get()));
        EXPECT_EQ(xmlText(*element), c.expected);
    }
    // An empty target slot writes nothing.
    SizeConstraint untargeted("free", nullptr, 1, 0, 1, 1, 0, 0);
    std::unique_ptr<TiXmlElement> element(SerializerKRD::GET_XML(&untargeted));
    // A null target slot gets no object0 attribute at all, rather than an empty one.
    EXPECT_EQ(element->Attribute("object0"), nullptr);
}

TEST_F(SerializerTest, AProblemReadsBackWithItsBoundsAndConstraints)
{
    BoundedProblem written({{-10, 1.7f, -5.5f}, {10, 1.71f, 20}}, {{-1, 0, -1}, {1, 2.25f, 1}},
                           Ogre::Radian(-0.5f), Ogre::Radian(0.5f), Ogre::Radian(0.25f), Ogre::Radian(1.25f));
    written.problem.id = "Stop 1";
    const auto all = everyKind();
    for (const auto& constraint : all)
        written.problem.addConstraint(constraint.get());

    // The problem element puts its id, both corner pairs, and the roll and field-of-view limits in
    // attributes, then a constraints child, so the text before that child is compared whole.
    std::unique_ptr<TiXmlElement> element(SerializerKRD::GET_XML(&written.problem));
    const std::string writtenText = xmlText(*element);
    EXPECT_EQ(writtenText.substr(0, writtenText.find("<constraints>")),
              R"(<problem id="Stop 1" positionLowerCorner="-10 1.7 -5.5" positionUpperCorner="10 1.71 20" )"
              R"(lookAtLowerCorner="-1 0 -1" lookAtUpperCorner="1 2.25 1" minRoll="-0.5" maxRoll="0.5" )"
              R"(minFOVy="0.25" maxFOVy="1.25">)");
    // The constraints in id order.
    EXPECT_LT(writtenText.find("id=\"across\""), writtenText.find("id=\"distance\""));
    // This follows the id order, not the order in which everyKind added the constraints.
    EXPECT_LT(writtenText.find("id=\"framing\""), writtenText.find("id=\"width\""));

    ZOVProblem* read = SerializerKRD::GET_PROBLEM(sm, element.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->id, "Stop 1");
    EXPECT_EQ(read->positionBox->getMinimum(), written.position.getMinimum());
    EXPECT_EQ(read->positionBox->getMaximum(), written.position.getMaximum());
    EXPECT_EQ(read->lookAtBox->getMinimum(), written.lookAt.getMinimum());
    EXPECT_EQ(read->lookAtBox->getMaximum(), written.lookAt.getMaximum());
    // The reader allocates boxes of its own that hold the same corners, and it sets no camera
    // evaluator.
    EXPECT_NE(read->positionBox, &written.position);
    EXPECT_EQ(read->minRoll, -0.5f);
    EXPECT_EQ(read->maxRoll, 0.5f);
    EXPECT_EQ(read->minFOVy, 0.25f);
    EXPECT_EQ(read->maxFOVy, 1.25f);
    EXPECT_EQ(read->getCameraEvaluator(), nullptr);
    ASSERT_EQ(read->constraints.size(), all.size());
    for (const auto& constraint : all) {
        SCOPED_TRACE(constraint->id);
        ASSERT_EQ(read->constraints.count(constraint->id), 1u);
        expectSameConstraint(*read->constraints.at(constraint->id), *constraint);
    }
    // Entries are rebuilt as the read constraints are added, so the vase's summed weight and the
    // total fitness match the written problem.
    EXPECT_FLOAT_EQ(read->targets.at("vase").weight, written.problem.targets.at("vase").weight);
    EXPECT_FLOAT_EQ(read->getMaxFitness(), written.problem.getMaxFitness());
    // A read problem is released with releaseProblem, not delete.
    scopelet::releaseProblem(read);
}

TEST_F(SerializerTest, SolversAndEvaluatorsReadBackAsWritten)
{
    qem::test::SeededPSOSolver solver(1, "QEM Solver");
    // The arguments map, in order, to numParticles, c1, c2, maxInertiaWeight, minInertiaWeight,
    // maxIterations and strategy, as the expected text shows.
    solver.setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
    std::unique_ptr<TiXmlElement> solverElement(SerializerKRD::GET_XML(&solver));
    EXPECT_EQ(xmlText(*solverElement),
              R"(<solver id="QEM Solver" type="PSOSolver" numParticles="300" c1="0.5" c2="0.5" )"
              R"(maxInertiaWeight="1" minInertiaWeight="0.5" maxIterations="200" strategy="any" />)");
    // GET_SOLVER returns a PSOSolver that the caller owns.
    std::unique_ptr<PSOSolver> readSolver(SerializerKRD::GET_SOLVER(solverElement.get()));
    EXPECT_EQ(readSolver->getID(), "QEM Solver");
    EXPECT_EQ(readSolver->getType(), "PSOSolver");
    EXPECT_EQ(readSolver->getNumParticles(), 300);
    EXPECT_EQ(readSolver->getC1(), 0.5f);
    EXPECT_EQ(readSolver->getC2(), 0.5f);
    EXPECT_EQ(readSolver->getMaxInertiaWeight(), 1.0f);
    EXPECT_EQ(readSolver->getMinInertiaWeight(), 0.5f);
    EXPECT_EQ(readSolver->getMaxIterations(), 200);
    EXPECT_EQ(readSolver->getStrategy(), "any");

    // A solver of another kind is written with its id and type only.
    class OtherSolver : public ZOVSolver
    {
    public:
        OtherSolver() : ZOVSolver("Other", "GASolver") {}
        float findBestCamera(ZOVCamera*, ZOVProblem*, float) override { return 0; }
    } other;
    // A solver that is not a PSOSolver still writes, but only its id and type appear. The reader
    // rejects such a type, as the failure case "solver of another type" shows.
    std::unique_ptr<TiXmlElement> otherElement(SerializerKRD::GET_XML(&other));
    EXPECT_EQ(xmlText(*otherElement), R"(<solver id="Other" type="GASolver" />)");

    // Evaluators carry only an id and a type. The type attribute chooses which class the reader
    // builds, which is checked here with dynamic_cast.
    GeometricFirstLazyEvaluator evaluator(sm, "QEM Evaluator");
    std::unique_ptr<TiXmlElement> evaluatorElement(SerializerKRD::GET_XML(&evaluator));
    EXPECT_EQ(xmlText(*evaluatorElement),
              R"(<evaluator id="QEM Evaluator" type="GeometricFirstLazyEvaluator" />)");
    std::unique_ptr<ZOVCameraEvaluator> readEvaluator(
        SerializerKRD::GET_EVALUATOR(sm, evaluatorElement.get()));
    EXPECT_NE(dynamic_cast<GeometricFirstLazyEvaluator*>(readEvaluator.get()), nullptr);
    EXPECT_EQ(readEvaluator->getID(), "QEM Evaluator");

    PixelAccurateEvaluator pixels(sm, "Pixels");
    std::unique_ptr<TiXmlElement> pixelsElement(SerializerKRD::GET_XML(&pixels));
    EXPECT_EQ(xmlText(*pixelsElement), R"(<evaluator id="Pixels" type="PixelAccurateEvaluator" />)");
    std::unique_ptr<ZOVCameraEvaluator> readPixels(SerializerKRD::GET_EVALUATOR(sm, pixelsElement.get()));
    EXPECT_NE(dynamic_cast<PixelAccurateEvaluator*>(readPixels.get()), nullptr);
    EXPECT_EQ(readPixels->getID(), "Pixels");
}

TEST_F(SerializerTest, AWholeEngineRecordReadsBackAsWritten)
{
    BoundedProblem bounded({{-1, -2, -3}, {1, 2, 3}}, {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    bounded.problem.id = "p";
    const auto all = everyKind();
    bounded.problem.addConstraint(all[3].get());
    qem::test::SeededPSOSolver solver(1, "s");
    solver.setPSOParameters(30, 0.25f, 0.75f, 0.9f, 0.4f, 20, "any");
    GeometricFirstLazyEvaluator evaluator(sm, "e");
    ZovCore written;
    written.setProblem(&bounded.problem);
    written.setSolver(&solver);
    written.setCameraEvaluator(&evaluator);

    // The record element is named zov and holds problem, solver and evaluator children in that
    // order.
    std::unique_ptr<TiXmlElement> element(SerializerKRD::GET_XML(&written));
    ASSERT_STREQ(element->Value(), "zov");
    const TiXmlElement* child = element->FirstChildElement();
    for (const char* name : {"problem", "solver", "evaluator"}) {
        ASSERT_NE(child, nullptr);
        EXPECT_STREQ(child->Value(), name);
        child = child->NextSiblingElement();
    }

    // The test frees the read problem, solver and evaluator one by one before the record itself is
    // deleted.
    std::unique_ptr<ZovCore> read(SerializerKRD::GET_ZOV(sm, element.get()));
    ASSERT_NE(read->problem, nullptr);
    EXPECT_EQ(read->problem->id, "p");
    ASSERT_EQ(read->problem->constraints.size(), 1u);
    expectSameConstraint(*read->problem->constraints.at("distance"), *all[3]);
    auto* readSolver = dynamic_cast<PSOSolver*>(read->solver);
    ASSERT_NE(readSolver, nullptr);
    EXPECT_EQ(readSolver->getNumParticles(), 30);
    EXPECT_EQ(readSolver->getC2(), 0.75f);
    EXPECT_EQ(read->evaluator->getID(), "e");
    scopelet::releaseProblem(read->problem);
    delete read->solver;
    delete read->evaluator;

    // A record without a problem is written without one: the program's document keeps only the other two.
    written.setProblem(nullptr);
    // Writing without a problem omits the problem child, so the solver comes first. GET_ZOV still
    // demands a problem and throws.
    std::unique_ptr<TiXmlElement> partial(SerializerKRD::GET_XML(&written));
    EXPECT_STREQ(partial->FirstChildElement()->Value(), "solver");
    EXPECT_EQ(failureOf([&] { SerializerKRD::GET_ZOV(sm, partial.get()); }),
              "XML element for the ZOV problem not found");
}

// Selects which reader a failure case is fed to.
enum class Reader
{
    Problem,
    Constraint,
    Solver,
    Evaluator,
    Zov
};

struct FailureCase
{
    const char* name;
    Reader reader;
    const char* xml; ///< "" for no element at all
    const char* expected;
};

// SOLVER_VALUES and BOUNDS list their attributes in an order unlike the writer's. The cases that
// read past them show that reading does not depend on attribute order.
#define SOLVER_VALUES R"(maxIterations="200" minInertiaWeight="0.5" maxInertiaWeight="1" c2="0.5" c1="0.5")"
#define BOUNDS                                                                                               \
    R"(lookAtUpperCorner="1 1 1" lookAtLowerCorner="0 0 0" positionUpperCorner="1 1 1" )"                    \
    R"(positionLowerCorner="0 0 0" maxFOVy="1" minFOVy="0.5" maxRoll="0" minRoll="0")"
// The attributes every constraint kind reads, each with a valid value.
#define COMMON R"(weight="1" fromTime="0" toTime="0" min="0" max="1" value="0.5")"

// Each message names the element kind and, once it has been read, its id. An enclosing reader
// prefixes its own context, so a bad constraint inside problem 'p' reads "Error in parsing the
// problem 'p': Error in parsing the constraint 'c': ...". Where several attributes are missing,
// the case pins which one is reported first: object1 before object0 for a separation, horizontal
// before the target of an orientation, and c1 before numParticles for a solver.
const FailureCase kFailures[] = {
    {"no problem element", Reader::Problem, "", "XML element for the ZOV problem not found"},
    {"no constraint element", Reader::Constraint, "", "XML element for the ZOV constraint not found"},
    {"no solver element", Reader::Solver, "", "XML element for the ZOV solver not found"},
    {"no evaluator element", Reader::Evaluator, "", "XML element for the ZOV evaluator not found"},
    {"no engine element", Reader::Zov, "", "XML element for the ZOV not found"},

    {"problem without id", Reader::Problem, "<problem " BOUNDS "/>",
     "Error in parsing the problem: attribute 'id' not found"},
    {"problem without minRoll", Reader::Problem,
     R"(<problem id="p" lookAtUpperCorner="1 1 1" lookAtLowerCorner="0 0 0" positionUpperCorner="1 1 1" )"
     R"(positionLowerCorner="0 0 0" maxFOVy="1" minFOVy="0.5" maxRoll="0"><constraints/></problem>)",
     "Error in parsing the problem 'p': attribute 'minRoll' not found"},
    {"problem missing several names the first read", Reader::Problem,
     R"(<problem id="p" lookAtUpperCorner="1 1 1" lookAtLowerCorner="0 0 0" positionUpperCorner="1 1 1" )"
     R"(minFOVy="0.5" minRoll="0"/>)",
     "Error in parsing the problem 'p': attribute 'positionLowerCorner' not found"},
    {"problem with a constraint of an unknown entity", Reader::Problem,
     R"(<problem id="p" )" BOUNDS R"(><constraints><constraint id="c" type="Size" )" COMMON
     R"( object0="ghost"/></constraints></problem>)",
     "Error in parsing the problem 'p': Error in parsing the constraint 'c': entity 'ghost' not found in the "
     "current scene"},
    {"problem with a constraint without id", Reader::Problem,
     R"(<problem id="p" )" BOUNDS R"(><constraints><constraint type="Size" )" COMMON
     R"( object0="vase"/></constraints></problem>)",
     "Error in parsing the problem 'p': Error in parsing the constraint: attribute 'id' not found"},

    {"constraint without id", Reader::Constraint, R"(<constraint type="Size" )" COMMON R"( object0="vase"/>)",
     "Error in parsing the constraint: attribute 'id' not found"},
    {"constraint without type", Reader::Constraint, R"(<constraint id="c" )" COMMON R"( object0="vase"/>)",
     "Error in parsing the constraint 'c': attribute 'type' not found"},
    // A type that names no kind is reported, not read as another kind.
    {"constraint of a misspelt type", Reader::Constraint,
     R"(<constraint id="c" type="Sizee" )" COMMON R"( object0="vase"/>)",
     "Error in parsing the constraint 'c': type 'Sizee' not recognized"},
    {"constraint of a type in other letter case", Reader::Constraint,
     R"(<constraint id="c" type="size" )" COMMON R"( object0="vase"/>)",
     "Error in parsing the constraint 'c': type 'size' not recognized"},
    {"constraint of an empty type", Reader::Constraint,
     R"(<constraint id="c" type="" )" COMMON R"( object0="vase"/>)",
     "Error in parsing the constraint 'c': type '' not recognized"},
    {"problem with a constraint of a misspelt type", Reader::Problem,
     R"(<problem id="p" )" BOUNDS R"(><constraints><constraint id="c" type="Sizee" )" COMMON
     R"( object0="vase"/></constraints></problem>)",
     "Error in parsing the problem 'p': Error in parsing the constraint 'c': type 'Sizee' not recognized"},
    {"constraint missing weight and value", Reader::Constraint,
     R"(<constraint id="c" type="Size" fromTime="0" toTime="0" min="0" max="1" object0="vase"/>)",
     "Error in parsing the constraint 'c': attribute 'weight' not found"},
    {"constraint missing value", Reader::Constraint,
     R"(<constraint id="c" type="Size" weight="1" fromTime="0" toTime="0" min="0" max="1" object0="vase"/>)",
     "Error in parsing the constraint 'c': attribute 'value' not found"},
    {"in view without max", Reader::Constraint,
     R"(<constraint id="c" type="InViewVolume" weight="1" fromTime="0" toTime="0" min="0" value="1" )"
     R"(object0="vase"/>)",
     "Error in parsing the constraint 'c': attribute 'max' not found"},
    {"constraint of an unknown entity", Reader::Constraint,
     R"(<constraint id="c" type="Occlusion" )" COMMON R"( object0="ghost"/>)",
     "Error in parsing the constraint 'c': entity 'ghost' not found in the current scene"},
    {"separation without targets names the second first", Reader::Constraint,
     R"(<constraint id="c" type="ScreenSeparation" )" COMMON "/>",
     "Error in parsing the constraint 'c': attribute 'object1' not found"},
    {"separation without the first target", Reader::Constraint,
     R"(<constraint id="c" type="ScreenSeparation" )" COMMON R"( object1="vase"/>)",
     "Error in parsing the constraint 'c': attribute 'object0' not found"},
    {"orientation without flag and target", Reader::Constraint,
     R"(<constraint id="c" type="Orientation" )" COMMON "/>",
     "Error in parsing the constraint 'c': attribute 'horizontal' not found"},
    {"location without descriptor", Reader::Constraint,
     R"(<constraint id="c" type="RelativeSpatialLocation" )" COMMON R"( object0="vase" object1="bust"/>)",
     "Error in parsing the constraint 'c': attribute 'descriptor' not found"},
    {"location with descriptor 6", Reader::Constraint,
     R"(<constraint id="c" type="RelativeSpatialLocation" )" COMMON
     R"( descriptor="6" object0="vase" object1="bust"/>)",
     "Error in parsing the constraint 'c': 'descriptor' must be from 0 to 5"},
    {"location with descriptor -1", Reader::Constraint,
     R"(<constraint id="c" type="RelativeSpatialLocation" )" COMMON
     R"( descriptor="-1" object0="vase" object1="bust"/>)",
     "Error in parsing the constraint 'c': 'descriptor' must be from 0 to 5"},
    {"location with descriptor nan", Reader::Constraint,
     R"(<constraint id="c" type="RelativeSpatialLocation" )" COMMON
     R"( descriptor="nan" object0="vase" object1="bust"/>)",
     "Error in parsing the constraint 'c': 'descriptor' must be from 0 to 5"},
    {"location with descriptor 1e40", Reader::Constraint,
     R"(<constraint id="c" type="RelativeSpatialLocation" )" COMMON
     R"( descriptor="1e40" object0="vase" object1="bust"/>)",
     "Error in parsing the constraint 'c': 'descriptor' must be from 0 to 5"},
    {"framing without corners", Reader::Constraint,
     R"(<constraint id="c" type="Framing" )" COMMON R"( object0="vase"/>)",
     "Error in parsing the constraint 'c': attribute 'FrameUpperRightCorner' not found"},
    {"framing without upper left", Reader::Constraint,
     R"(<constraint id="c" type="Framing" )" COMMON R"( FrameUpperRightCorner="1 1" object0="vase"/>)",
     "Error in parsing the constraint 'c': attribute 'FrameLowerLeftCorner' not found"},

    {"solver without id", Reader::Solver,
     R"(<solver type="PSOSolver" numParticles="300" strategy="any" )" SOLVER_VALUES "/>",
     "Error in parsing the solver: attribute 'id' not found"},
    {"solver of another type", Reader::Solver,
     R"(<solver id="s" type="GASolver" numParticles="300" strategy="any" )" SOLVER_VALUES "/>",
     "Error in parsing the solver 's': type not recognized"},
    {"solver without type", Reader::Solver, R"(<solver id="s"/>)",
     "Error in parsing the solver 's': attribute 'type' not found"},
    {"solver without strategy", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" numParticles="300" )" SOLVER_VALUES "/>",
     "Error in parsing the solver 's': attribute 'strategy' not found"},
    {"solver missing c1 and particles", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" strategy="any" maxIterations="200" minInertiaWeight="0.5" )"
     R"(maxInertiaWeight="1" c2="0.5"/>)",
     "Error in parsing the solver 's': attribute 'c1' not found"},
    {"solver without particles", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" numParticles="0" strategy="any" )" SOLVER_VALUES "/>",
     "Error in parsing the solver 's': 'numParticles' must be at least 1"},
    {"solver with particles not a number", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" numParticles="nan" strategy="any" )" SOLVER_VALUES "/>",
     "Error in parsing the solver 's': 'numParticles' is not a finite number"},
    {"solver with one particle more than the cap", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" numParticles="100001" strategy="any" )" SOLVER_VALUES "/>",
     "Error in parsing the solver 's': 'numParticles' is too large"},
    {"solver with particles beyond int", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" numParticles="3e9" strategy="any" )" SOLVER_VALUES "/>",
     "Error in parsing the solver 's': 'numParticles' is too large"},
    {"solver with infinite iterations", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" numParticles="300" strategy="any" maxIterations="inf" )"
     R"(minInertiaWeight="0.5" maxInertiaWeight="1" c2="0.5" c1="0.5"/>)",
     "Error in parsing the solver 's': 'maxIterations' is not a finite number"},
    {"solver with negative iterations", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" numParticles="300" strategy="any" maxIterations="-1" )"
     R"(minInertiaWeight="0.5" maxInertiaWeight="1" c2="0.5" c1="0.5"/>)",
     "Error in parsing the solver 's': 'maxIterations' must not be negative"},
    {"solver with a weight beyond the float range", Reader::Solver,
     R"(<solver id="s" type="PSOSolver" numParticles="300" strategy="any" maxIterations="200" )"
     R"(minInertiaWeight="0.5" maxInertiaWeight="1" c2="0.5" c1="1e40"/>)",
     "Error in parsing the solver 's': 'c1' is not a finite number"},

    {"evaluator without id", Reader::Evaluator, R"(<evaluator type="GeometricFirstLazyEvaluator"/>)",
     "Error in parsing the evaluator: attribute 'id' not found"},
    {"evaluator without type", Reader::Evaluator, R"(<evaluator id="e"/>)",
     "Error in parsing the evaluator 'e': attribute 'type' not found"},
    {"evaluator of an unknown type", Reader::Evaluator, R"(<evaluator id="e" type="Geometric"/>)",
     "Error in parsing the evaluator 'e': type not recognized"},

    {"engine record without children", Reader::Zov, "<zov/>", "XML element for the ZOV problem not found"},
    {"engine record without solver", Reader::Zov, R"(<zov><problem id="p" )" BOUNDS R"(/></zov>)",
     "XML element for the ZOV solver not found"},
    {"engine record with a bad solver", Reader::Zov,
     R"(<zov><problem id="p" )" BOUNDS R"(/><solver id="s" type="X"/><evaluator id="e" type="X"/></zov>)",
     "Error in parsing the solver 's': type not recognized"},
    {"engine record with a bad evaluator", Reader::Zov,
     R"(<zov><problem id="p" )" BOUNDS R"(><constraints><constraint id="c" type="Size" )" COMMON
     R"( object0="vase"/></constraints></problem><solver id="s" type="PSOSolver" numParticles="3" )"
     R"(strategy="any" )" SOLVER_VALUES R"(/><evaluator id="e" type="X"/></zov>)",
     "Error in parsing the evaluator 'e': type not recognized"},

    // Documents that are not what a reader expects end in a failure, never in a crash.
    {"not XML at all", Reader::Zov, "this is not XML", "XML element for the ZOV not found"},
    {"a solver where a problem belongs", Reader::Problem,
     R"(<solver id="s" type="PSOSolver" numParticles="300" strategy="any" )" SOLVER_VALUES "/>",
     "Error in parsing the problem 's': attribute 'lookAtUpperCorner' not found"},
    // The parser keeps what it read before the end: an engine element with a problem that has only its id.
    {"a truncated document", Reader::Zov, R"(<zov><problem id="p" )",
     "Error in parsing the problem 'p': attribute 'lookAtUpperCorner' not found"},
};

// Each case runs inside failureOf and frees whatever the reader returns, so a case that wrongly
// succeeds fails on its message without leaking. Cases with empty text pass a null element, which
// every reader reports as element not found. The numeric rules checked here are: descriptor from 0
// to 5, with NaN and 1e40 rejected; numParticles from 1 to 100000; maxIterations finite and not
// negative. A c1 of 1e40 overflows float, so it counts as not finite.
TEST_F(SerializerTest, EveryFailureSaysWhichElementFailedAndWhy)
{
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        const Parsed parsed(c.xml);
        // An empty text selects a null element instead of the root of an empty parse.
        const TiXmlElement* element = *c.xml ? parsed.root() : nullptr;
        const std::string failure = failureOf([&] {
            switch (c.reader) {
            case Reader::Problem:
                scopelet::releaseProblem(SerializerKRD::GET_PROBLEM(sm, element));
                break;
            case Reader::Constraint:
                scopelet::freeLooseConstraint(SerializerKRD::GET_CONSTRAINT(sm, element));
                break;
            case Reader::Solver:
                delete SerializerKRD::GET_SOLVER(element);
                break;
            case Reader::Evaluator:
                delete SerializerKRD::GET_EVALUATOR(sm, element);
                break;
            case Reader::Zov:
                delete SerializerKRD::GET_ZOV(sm, element);
                break;
            }
        });
        EXPECT_EQ(failure, c.expected);
    }
}

TEST_F(SerializerTest, LenientReadingOfNumbersAndCorners)
{
    // The returned pointer frees the constraint with freeLooseConstraint when it goes out of
    // scope.
    const auto constraint = [&](const std::string& xml) {
        const Parsed parsed(xml);
        return std::unique_ptr<ZOVConstraint, void (*)(ZOVConstraint*)>(
            SerializerKRD::GET_CONSTRAINT(sm, parsed.root()),
            [](ZOVConstraint* c) { scopelet::freeLooseConstraint(c); });
    };

    // The in-view reader requires max to be present, but it keeps the range 0 to 1 whatever min
    // and max say: 5 and 7 read back as 0 and 1.
    auto inView = constraint(R"(<constraint id="c" type="InViewVolume" weight="1" fromTime="0" toTime="0" )"
                             R"(min="5" max="7" value="1" object0="vase"/>)");
    EXPECT_EQ(inView->minValue, 0);
    EXPECT_EQ(inView->maxValue, 1);

    // A fractional descriptor inside the range is accepted rather than rejected; 2.9 gives
    // RSD_ABOVE. The slots map in order: object0 is the first target and object1 the second.
    auto location = constraint(R"(<constraint id="c" type="RelativeSpatialLocation" )" COMMON
                               R"( descriptor="2.9" object0="vase" object1="bust"/>)");
    EXPECT_EQ(static_cast<RelativeSpatialLocationConstraint&>(*location).descriptor, RSD_ABOVE);
    EXPECT_EQ(location->targets[0]->entity->getName(), "vase");
    EXPECT_EQ(location->targets[1]->entity->getName(), "bust");

    // Numbers are read leniently: a value that does not start with a number gives 0, "" gives 0,
    // and "2s" gives its leading 2.
    auto unreadable = constraint(R"(<constraint id="c" type="Size" weight="heavy" fromTime="" toTime="2s" )"
                                 R"(min="0" max="1" value="0.5" object0="vase"/>)");
    EXPECT_EQ(unreadable->weight, 0);
    EXPECT_EQ(unreadable->startTime, 0);
    EXPECT_EQ(unreadable->endTime, 2);

    // A horizontal value of "yes" reads as true, not as a failure.
    auto orientation = constraint(R"(<constraint id="c" type="Orientation" )" COMMON
                                  R"( horizontal="yes" object0="vase"/>)");
    EXPECT_TRUE(static_cast<OrientationConstraint&>(*orientation).horizontal);

    // Corners under the names of earlier documents read as well.
    auto framing = constraint(R"(<constraint id="c" type="Framing" )" COMMON
                              R"( FrameLowerRightCorner="0.75 0.5" FrameUpperLeftCorner="0.25 0.125" )"
                              R"(object0="vase"/>)");
    auto& frame = static_cast<FramingConstraint&>(*framing);
    EXPECT_EQ(frame.upperLeft, Ogre::Vector2(0.25f, 0.125f));
    EXPECT_EQ(frame.lowerRight, Ogre::Vector2(0.75f, 0.5f));
    // A corner with one or with three numbers reads as the zero vector instead of failing.
    auto oddFrame = constraint(R"(<constraint id="c" type="Framing" )" COMMON
                               R"( FrameUpperRightCorner="0.75" FrameLowerLeftCorner="0.25 0.125 1" )"
                               R"(object0="vase"/>)");
    EXPECT_EQ(static_cast<FramingConstraint&>(*oddFrame).upperLeft, Ogre::Vector2::ZERO);
    EXPECT_EQ(static_cast<FramingConstraint&>(*oddFrame).lowerRight, Ogre::Vector2::ZERO);

    // Counts are truncated: 300.7 becomes 300 and 20.9 becomes 20. An empty strategy is accepted,
    // and a c2 that is not a number reads as 0.
    const Parsed solverXml(
        R"(<solver id="s" type="PSOSolver" numParticles="300.7" strategy="" )"
        R"(maxIterations="20.9" minInertiaWeight="0.5" maxInertiaWeight="1" c2="x" c1="0.5"/>)");
    std::unique_ptr<PSOSolver> solver(SerializerKRD::GET_SOLVER(solverXml.root()));
    EXPECT_EQ(solver->getNumParticles(), 300);
    EXPECT_EQ(solver->getMaxIterations(), 20);
    EXPECT_EQ(solver->getC2(), 0);

    // 100000 particles is the largest count accepted; 100001 is rejected among the failure cases.
    const Parsed largest(
        R"(<solver id="s" type="PSOSolver" numParticles="100000" strategy="any" )"
        R"(maxIterations="1" minInertiaWeight="0.5" maxInertiaWeight="1" c2="0.5" c1="0.5"/>)");
    std::unique_ptr<PSOSolver> largestSolver(SerializerKRD::GET_SOLVER(largest.root()));
    EXPECT_EQ(largestSolver->getNumParticles(), 100000);
}

TEST_F(SerializerTest, ProblemEdgeCases)
{
    // Two constraints of one id keep the first; no "constraints" child is no constraints; corners the wrong
    // way round make a box that holds no point, with no assertion.
    const Parsed duplicate(
        R"(<problem id="p" lookAtUpperCorner="1 1 1" lookAtLowerCorner="0 0 0" positionUpperCorner="-1 -1 -1" )"
        R"(positionLowerCorner="1 1 1" maxFOVy="1" minFOVy="0.5" maxRoll="0" minRoll="0"><constraints>)"
        R"(<constraint id="c" type="Size" weight="2" fromTime="0" toTime="0" min="0" max="1" value="0.5" )"
        R"(object0="vase"/><constraint id="c" type="Occlusion" weight="3" fromTime="0" toTime="0" min="0" )"
        R"(max="1" value="0" object0="bust"/></constraints></problem>)");
    ZOVProblem* problem = SerializerKRD::GET_PROBLEM(sm, duplicate.root());
    ASSERT_EQ(problem->constraints.size(), 1u);
    EXPECT_EQ(problem->constraints.at("c")->type, ZOV_SIZE);
    // Only the first "c" is kept, so the fitness is its weight 2. The bust, named only by the
    // dropped constraint, gets no entry.
    EXPECT_EQ(problem->getMaxFitness(), 2);
    EXPECT_EQ(problem->targets.count("bust"), 0u);
    // The reversed corners are stored as written: min (1, 1, 1) and max (-1, -1, -1).
    EXPECT_EQ(problem->positionBox->getMinimum(), Ogre::Vector3(1, 1, 1));
    EXPECT_EQ(problem->positionBox->getMaximum(), Ogre::Vector3(-1, -1, -1));
    GeometricFirstLazyEvaluator evaluator(sm, "e");
    // Once setupEvaluation has taken that box, the origin lies outside the feasible volume and
    // inFeasibleVolume returns 0.
    evaluator.setupEvaluation(problem);
    EXPECT_EQ(evaluator.inFeasibleVolume(0, 0, 0), 0);
    scopelet::releaseProblem(problem);

    const Parsed bare(
        R"(<problem id="p" lookAtUpperCorner="1 1" lookAtLowerCorner="0 0 0 0" positionUpperCorner="1 1 1" )"
        R"(positionLowerCorner="0 0 0" maxFOVy="1" minFOVy="0.5" maxRoll="0" minRoll="0"/>)");
    problem = SerializerKRD::GET_PROBLEM(sm, bare.root());
    EXPECT_TRUE(problem->constraints.empty());
    // A corner with two or with four numbers becomes the zero vector, so this lookAt box collapses
    // to the origin.
    EXPECT_EQ(problem->lookAtBox->getMaximum(), Ogre::Vector3::ZERO);
    EXPECT_EQ(problem->lookAtBox->getMinimum(), Ogre::Vector3::ZERO);
    scopelet::releaseProblem(problem);
}

// The it_IT locale uses a comma as its decimal separator, so this checks that writing and reading
// use the point whatever the process locale is.
TEST_F(SerializerTest, NumbersKeepThePointUnderAnItalianInterface)
{
    qem::test::ItalianLocale italian;
    if (!italian.active())
        GTEST_SKIP() << "the it_IT.UTF-8 locale is not installed";

    SizeConstraint size("c", vase.get(), 0.75f, 0, 1, 2.5f, 0, 1234567);
    std::unique_ptr<TiXmlElement> element(SerializerKRD::GET_XML(&size));
    EXPECT_STREQ(element->Attribute("weight"), "2.5");
    // 1234567 needs seven digits, so the six-significant-digit form is the exponent form,
    // 1.23457e+06.
    EXPECT_STREQ(element->Attribute("toTime"), "1.23457e+06");
    BoundedProblem bounded({{-1.5f, 0, 2.25f}, {1, 1, 3}}, {{0, 0, 0}, {1, 1, 1}});
    std::unique_ptr<TiXmlElement> problem(SerializerKRD::GET_XML(&bounded.problem));
    EXPECT_STREQ(problem->Attribute("positionLowerCorner"), "-1.5 0 2.25");

    // Reading the written element back gives exactly 2.5 and 0.75, so the point was read as a
    // point and not as the end of the number.
    std::unique_ptr<ZOVConstraint, void (*)(ZOVConstraint*)> read(
        SerializerKRD::GET_CONSTRAINT(sm, element.get()),
        [](ZOVConstraint* c) { scopelet::freeLooseConstraint(c); });
    EXPECT_EQ(read->weight, 2.5f);
    EXPECT_EQ(read->desiredValue, 0.75f);
}

TEST_F(SerializerTest, SavingWritesADocumentAndNeverHalfAFile)
{
    qem::test::TempDir dir;
    GeometricFirstLazyEvaluator evaluator(sm, "QEM Evaluator");
    std::unique_ptr<TiXmlElement> element(SerializerKRD::GET_XML(&evaluator));
    const std::string file = (dir / "engine.xml").string();
    // The file starts with old content, so the test shows that SAVE replaces it.
    ASSERT_TRUE(qem::test::writeFile(file, "old content"));

    // After saving, the file holds exactly one root element with the same text, the caller's
    // element has no parent, and no file with the .partial suffix is left beside it.
    SerializerKRD::SAVE(element.get(), file);

    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(file));
    EXPECT_EQ(xmlText(*document.RootElement()), xmlText(*element));
    EXPECT_EQ(document.RootElement()->NextSiblingElement(), nullptr);
    EXPECT_EQ(element->Parent(), nullptr) << "the caller's element stays the caller's";
    EXPECT_FALSE(std::filesystem::exists(file + ".partial"));

    // A path inside a directory that does not exist makes SAVE throw a message naming the path,
    // and no file is created there.
    const std::string unwritable = (dir / "missing" / "engine.xml").string();
    EXPECT_EQ(failureOf([&] { SerializerKRD::SAVE(element.get(), unwritable); }),
              "file '" + unwritable + "' could not be written");
    EXPECT_FALSE(std::filesystem::exists(unwritable));
}

TEST_F(SerializerTest, AClonedProblemSharesBoxesAndConstraints)
{
    BoundedProblem bounded({{-1, -1, -1}, {1, 1, 1}}, {{0, 0, 0}, {1, 1, 1}}, Ogre::Radian(0.1f),
                           Ogre::Radian(0.2f), Ogre::Radian(0.3f), Ogre::Radian(0.4f));
    bounded.problem.id = "original";
    const auto all = everyKind();
    for (const auto& constraint : all)
        bounded.problem.addConstraint(constraint.get());
    GeometricFirstLazyEvaluator evaluator(sm, "e");
    bounded.problem.setCameraEvaluator(&evaluator);

    // Clone copies the id, the bound values and the constraint map, keeping the same box and
    // constraint pointers rather than copies. It rebuilds as many target entries as the original
    // and does not carry over the camera evaluator.
    std::unique_ptr<ZOVProblem> clone(SerializerKRD::Clone(&bounded.problem));

    EXPECT_EQ(clone->id, "original");
    EXPECT_EQ(clone->positionBox, &bounded.position);
    EXPECT_EQ(clone->lookAtBox, &bounded.lookAt);
    EXPECT_EQ(clone->minRoll, 0.1f);
    EXPECT_EQ(clone->maxFOVy, 0.4f);
    // Map equality compares the stored pointers, so this shows that the clone shares each
    // constraint object.
    EXPECT_EQ(clone->constraints, bounded.problem.constraints);
    EXPECT_EQ(clone->targets.size(), bounded.problem.targets.size());
    EXPECT_FLOAT_EQ(clone->getMaxFitness(), bounded.problem.getMaxFitness());
    EXPECT_EQ(clone->getCameraEvaluator(), nullptr);
}

// formatReal prints six significant digits in the C locale's form, dropping trailing zeros and
// switching to exponent form for large or small magnitudes: 3.14159265 gives 3.14159 and 1e-5
// gives 1e-05.
TEST(NumberFormatTest, RealsAndVectorsInTheCLocalesForm)
{
    // 0.1f widened to double is not exactly 0.1, but six digits round it back to "0.1".
    const struct
    {
        double value;
        const char* expected;
    } reals[] = {{0.5, "0.5"},
                 {1, "1"},
                 {300, "300"},
                 {3.14159265, "3.14159"},
                 {-3, "-3"},
                 {0.1f, "0.1"},
                 {1234567, "1.23457e+06"},
                 {1e-5, "1e-05"},
                 {2.0 / 3, "0.666667"}};
    for (const auto& r : reals)
        EXPECT_EQ(scopelet::formatReal(r.value), r.expected);
    EXPECT_EQ(scopelet::formatVector(Ogre::Vector3(1.5f, 2, -3)), "1.5 2 -3");
    EXPECT_EQ(scopelet::formatVector(Ogre::Vector2(0.25f, 1)), "0.25 1");

    // parseReal skips leading whitespace and reads the longest leading number. "2,5" stops at the
    // comma and gives 2, text with no number and the empty string give 0, and "nan" gives NaN.
    EXPECT_EQ(scopelet::parseReal("2.5"), 2.5);
    EXPECT_EQ(scopelet::parseReal(" 7"), 7);
    EXPECT_EQ(scopelet::parseReal("2,5"), 2);
    EXPECT_EQ(scopelet::parseReal("abc"), 0);
    EXPECT_EQ(scopelet::parseReal(""), 0);
    EXPECT_TRUE(std::isnan(scopelet::parseReal("nan")));
    // toFloat maps doubles beyond the float range to infinity of the same sign.
    EXPECT_EQ(scopelet::toFloat(1e40), INFINITY);
    EXPECT_EQ(scopelet::toFloat(-1e40), -INFINITY);
    EXPECT_EQ(scopelet::toFloat(0.5), 0.5f);

    // parseVector3 accepts spaces and tabs between numbers but needs exactly three numbers. Two
    // numbers, four numbers, or a token that is not a number give the zero vector.
    EXPECT_EQ(scopelet::parseVector3(" 1.5\t2  -3 "), Ogre::Vector3(1.5f, 2, -3));
    EXPECT_EQ(scopelet::parseVector3("1 2"), Ogre::Vector3::ZERO);
    EXPECT_EQ(scopelet::parseVector3("1 2 3 4"), Ogre::Vector3::ZERO);
    EXPECT_EQ(scopelet::parseVector3("1 x 3"), Ogre::Vector3::ZERO);
    EXPECT_EQ(scopelet::parseVector2("0.5 1"), Ogre::Vector2(0.5f, 1));
    EXPECT_EQ(scopelet::parseVector2(""), Ogre::Vector2::ZERO);
}
