// The program's camera-composition engine and the document's "zov" element.

#include "DefaultEngine.h"
#include "RuntimeScene.h"
#include "RuntimeState.h"
#include "StartUpEngine.h"

#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <tinyxml.h>

#include <gtest/gtest.h>

namespace {

using qem::test::RuntimeSceneTest;

// Each test gets a fresh default engine on the base fixture's scene manager, with the engine
// camera's near and far clips at 0.1 and 500.
class DefaultEngineTest : public RuntimeSceneTest
{
protected:
    void SetUp() override
    {
        RuntimeSceneTest::SetUp();
        createDefaultEngine(sm, 0.1f, 500.0f);
    }
    // The engine is destroyed before the base fixture tears down, the reverse of the order in
    // SetUp.
    void TearDown() override
    {
        qem::destroyDefaultEngine();
        RuntimeSceneTest::TearDown();
    }

    // Dereferences the runtime's engine record, so it is valid only while the engine exists,
    // between SetUp and destroyDefaultEngine.
    ZovCore& engine() { return *qem::runtime().engine; }
};

TEST_F(DefaultEngineTest, IsASwarmSolverAGeometricEvaluatorAndACamera)
{
    ASSERT_NE(qem::runtime().engine, nullptr);
    EXPECT_EQ(engine().problem, nullptr);
    ASSERT_NO_FATAL_FAILURE(qem::test::expectStartUpEngineSettings(engine()));

    Ogre::Camera* camera = qem::runtime().engineCamera;
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->getName(), "QEM-ZOV Camera");
    EXPECT_FLOAT_EQ(camera->getNearClipDistance(), 0.1f);
    EXPECT_FLOAT_EQ(camera->getFarClipDistance(), 500.0f);
    ASSERT_NE(camera->getParentSceneNode(), nullptr);
    // The camera hangs on a node of its own directly under the root node.
    EXPECT_EQ(camera->getParentSceneNode()->getParentSceneNode(), sm->getRootSceneNode());

    // Once per process.
    ZovCore* record = qem::runtime().engine.get();
    createDefaultEngine(sm, 1.0f, 10.0f);
    // The record's address is unchanged, so the second call, with clips of 1 and 10, did not
    // replace it.
    EXPECT_EQ(qem::runtime().engine.get(), record);
}

TEST_F(DefaultEngineTest, TheZovElementHoldsTheSolverAndThenTheEvaluator)
{
    ZOVProblem problem("Hall");
    engine().problem = &problem; // a stop's problem being computed is never written here
    std::unique_ptr<TiXmlElement> zov(writeEngineXml());
    // Cleared before the local problem goes out of scope, so the engine is left holding no pointer
    // to it.
    engine().problem = nullptr;
    EXPECT_EQ(zov->ValueStr(), "zov");
    const TiXmlElement* solver = zov->FirstChildElement();
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->ValueStr(), "solver");
    EXPECT_STREQ(solver->Attribute("id"), "QEM Solver");
    // Attributes come back as text; 300 is the particle count of the default solver.
    EXPECT_STREQ(solver->Attribute("numParticles"), "300");
    const TiXmlElement* evaluator = solver->NextSiblingElement();
    ASSERT_NE(evaluator, nullptr);
    EXPECT_EQ(evaluator->ValueStr(), "evaluator");
    EXPECT_STREQ(evaluator->Attribute("id"), "QEM Evaluator");
    // The solver and the evaluator are the element's only child elements, in that order.
    EXPECT_EQ(evaluator->NextSiblingElement(), nullptr);
}

TEST_F(DefaultEngineTest, AReadZovElementReplacesSolverAndEvaluator)
{
    std::unique_ptr<TiXmlElement> zov(writeEngineXml());
    // The element written from the current engine serves as a valid base; only the ids and the
    // particle count are altered before reading it back.
    zov->FirstChildElement("solver")->SetAttribute("id", "Saved Solver");
    zov->FirstChildElement("solver")->SetAttribute("numParticles", "50");
    zov->FirstChildElement("evaluator")->SetAttribute("id", "Saved Evaluator");
    qem::readEngineXml(zov.get());
    EXPECT_EQ(engine().solver->getID(), "Saved Solver");
    // The solver read is a PSOSolver, whose particle count comes from the numParticles attribute.
    EXPECT_EQ(dynamic_cast<PSOSolver*>(engine().solver)->getNumParticles(), 50);
    EXPECT_EQ(engine().evaluator->getID(), "Saved Evaluator");
}

TEST_F(DefaultEngineTest, AZovElementThatCannotBeReadChangesNothing)
{
    // The current objects are recorded by address to show afterwards that neither was swapped.
    ZOVSolver* solver = engine().solver;
    ZOVCameraEvaluator* evaluator = engine().evaluator;
    std::unique_ptr<TiXmlElement> zov(writeEngineXml());
    zov->FirstChildElement("solver")->SetAttribute("id", "Saved Solver");
    // An unknown evaluator type makes the read throw a std::string, and the solver, though
    // readable, is not installed either: the read applies both or neither.
    zov->FirstChildElement("evaluator")->SetAttribute("type", "CrystalBall");
    EXPECT_THROW(qem::readEngineXml(zov.get()), std::string);
    EXPECT_EQ(engine().solver, solver);
    EXPECT_EQ(engine().evaluator, evaluator);
}

TEST_F(DefaultEngineTest, TeardownTakesTheCameraAndTheRecord)
{
    // TearDown calls destroyDefaultEngine again, so a second call with no engine must be harmless.
    qem::destroyDefaultEngine();
    EXPECT_EQ(qem::runtime().engine, nullptr);
    EXPECT_EQ(qem::runtime().engineCamera, nullptr);
    // The camera is gone from the scene manager by name as well.
    EXPECT_FALSE(sm->hasCamera("QEM-ZOV Camera"));
}

} // namespace
