/*
 * Builds, stores, writes out and tears down the process-wide camera engine kept in the runtime
 * state. createDefaultEngine fills the record once with the start-up solver and evaluator and
 * makes the engine camera, and destroyDefaultEngine frees both. A document's "zov" element is
 * parsed into an EngineSettings holder first, and only afterwards are its parts swapped into the
 * record, so a parse that throws leaves the record untouched. engineFailure turns the engine's
 * thrown texts into a returned message.
 */
#include "DefaultEngine.h"

#include "CameraPose.h"
#include "EngineOwnership.h"
#include "GeometricFirstLazyEvaluator.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"
#include "SerializerKRD.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVSolver.h"
#include "ZovCore.h"

#include <OgreCamera.h>
#include <OgreSceneManager.h>
#include <tinyxml.h>

#include <memory>

namespace {

const char* const kSolverId = "QEM Solver";
const char* const kEvaluatorId = "QEM Evaluator";
const char* const kEngineCamera = "QEM-ZOV Camera";

/// The start-up solver and evaluator into the record, in place of the ones it had.
void setDefaultSettings(ZovCore& engine, Ogre::SceneManager* sceneManager)
{
    auto solver = std::make_unique<PSOSolver>(kSolverId);
    solver->setPSOParameters(300, 0.5f, 0.5f, 1.0f, 0.5f, 200, "any");
    scopelet::replaceSolver(engine, std::move(solver));
    scopelet::replaceEvaluator(engine,
                               std::make_unique<GeometricFirstLazyEvaluator>(sceneManager, kEvaluatorId));
}

} // namespace

void createDefaultEngine(Ogre::SceneManager* sceneManager, float nearClip, float farClip)
{
    qem::RuntimeState& state = qem::runtime();
    // An existing record is kept together with its camera, so a second set-up changes nothing;
    // without a scene manager nothing is made.
    if (state.engine || !sceneManager)
        return;
    // The record is filled before the runtime state takes it, so a throw in setDefaultSettings or
    // createCamera leaves the state without a record.
    scopelet::EnginePtr engine(new ZovCore());
    setDefaultSettings(*engine, sceneManager);

    Ogre::Camera* camera = sceneManager->createCamera(kEngineCamera);
    // Below the root node; the computation moves it at will, so it is no part of what is published.
    qem::markUnpublished(*scopelet::cameraNode(camera));
    camera->setNearClipDistance(nearClip);
    camera->setFarClipDistance(farClip);
    state.engine = std::move(engine);
    state.engineCamera = camera;
}

void qem::destroyDefaultEngine()
{
    qem::RuntimeState& state = qem::runtime();
    if (Ogre::Camera* camera = state.engineCamera) {
        Ogre::SceneManager* sceneManager = camera->getSceneManager();
        // The node is read before the camera is destroyed, because the camera cannot be asked for
        // it afterwards.
        Ogre::SceneNode* node = camera->getParentSceneNode();
        sceneManager->destroyCamera(camera);
        if (node)
            sceneManager->destroySceneNode(node);
    }
    // This also runs when there is no camera, so a record left without one is still freed.
    state.engine.reset();
    state.engineCamera = nullptr;
}

TiXmlElement* writeEngineXml()
{
    // The unique_ptr frees the element if a child's serialisation throws; release hands it to the
    // caller only on success.
    auto element = std::make_unique<TiXmlElement>("zov");
    if (const ZovCore* engine = qem::runtime().engine.get()) {
        if (engine->solver)
            element->LinkEndChild(SerializerKRD::GET_XML(engine->solver));
        if (engine->evaluator)
            element->LinkEndChild(SerializerKRD::GET_XML(engine->evaluator));
    }
    return element.release();
}

void qem::useDefaultEngineSettings()
{
    qem::RuntimeState& state = qem::runtime();
    // This uses the runtime's scene manager, not the one given to createDefaultEngine.
    if (state.engine)
        setDefaultSettings(*state.engine, state.sceneManager);
}

qem::EngineSettings::EngineSettings() = default;
qem::EngineSettings::EngineSettings(EngineSettings&&) noexcept = default;
qem::EngineSettings& qem::EngineSettings::operator=(EngineSettings&&) noexcept = default;
qem::EngineSettings::~EngineSettings() = default;

qem::EngineSettings qem::readEngineSettings(const TiXmlElement* element)
{
    EngineSettings settings;
    qem::RuntimeState& state = qem::runtime();
    // The settings come back empty, so useEngineSettings then leaves the record as it is.
    if (!element || !state.engine)
        return settings;
    settings.solver = scopelet::readSolver(element->FirstChildElement("solver"));
    settings.evaluator = scopelet::readEvaluator(state.sceneManager, element->FirstChildElement("evaluator"));
    return settings;
}

void qem::useEngineSettings(EngineSettings settings)
{
    // Because the settings arrive by value, any part that is not moved into the record is freed on
    // return.
    ZovCore* engine = qem::runtime().engine.get();
    if (!engine)
        return;
    if (settings.solver)
        scopelet::replaceSolver(*engine, std::move(settings.solver));
    if (settings.evaluator)
        scopelet::replaceEvaluator(*engine, std::move(settings.evaluator));
}

void qem::readEngineXml(const TiXmlElement* element)
{
    // Both are read before either replaces the record's, so that a bad one changes nothing.
    useEngineSettings(readEngineSettings(element));
}

namespace qem {

// Empty text means success, so an empty or null thrown text is replaced with a fixed message.
// Thrown values of any other type propagate to the caller.
std::string engineFailure(const std::function<void()>& call)
{
    try {
        call();
        return {};
    } catch (const std::string& text) {
        return text.empty() ? "the camera engine failed" : text;
    } catch (const char* text) {
        return text && *text ? text : "the camera engine failed";
    } catch (const std::exception& e) {
        return e.what();
    }
}

} // namespace qem
