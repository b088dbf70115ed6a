// The engine XML reader: problems with their constraints, solvers, evaluators and whole engine records, each
// read back after it is written again.

#include "FuzzSupport.h"

#include "EngineOwnership.h"
#include "SerializerKRD.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <memory>

namespace {

/// Reads `element` with `read`, writes what it gave and releases it; a refusal is a thrown text.
template <class Read, class Release> void readAndWrite(Read read, Release release)
{
    try {
        auto* made = read();
        std::unique_ptr<TiXmlElement> written(SerializerKRD::GET_XML(made));
        release(made);
    } catch (const std::string&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Ogre::SceneManager* sm = qem::fuzz::scene();
    TiXmlDocument document;
    const TiXmlElement* root = qem::fuzz::parse(document, qem::fuzz::text(data, size));
    if (!root)
        return 0;
    // The root and its children: a document may hold any of the engine's elements.
    std::vector<const TiXmlElement*> elements{root};
    for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
        elements.push_back(child);
    for (const TiXmlElement* element : elements) {
        const std::string& kind = element->ValueStr();
        if (kind == "problem")
            readAndWrite([&] { return SerializerKRD::GET_PROBLEM(sm, element); },
                         [](ZOVProblem* p) { scopelet::releaseProblem(p); });
        else if (kind == "constraint")
            readAndWrite([&] { return SerializerKRD::GET_CONSTRAINT(sm, element); },
                         [](ZOVConstraint* c) { scopelet::freeLooseConstraint(c); });
        else if (kind == "solver")
            readAndWrite([&] { return SerializerKRD::GET_SOLVER(element); }, [](PSOSolver* s) { delete s; });
        else if (kind == "evaluator")
            readAndWrite([&] { return SerializerKRD::GET_EVALUATOR(sm, element); },
                         [](ZOVCameraEvaluator* e) { delete e; });
        else if (kind == "zov")
            readAndWrite([&] { return SerializerKRD::GET_ZOV(sm, element); },
                         [](ZovCore* core) {
                             scopelet::releaseProblem(core->getProblem());
                             scopelet::releaseEngine(core);
                         });
    }
    return 0;
}
