/*
 * Frees the engine's objects (problems, constraints with their targets and evaluators, bounds
 * boxes, solver and evaluator) in an order that keeps a problem from pointing at anything already
 * deleted. Constraints are taken out of their problem before they are deleted. A target is deleted
 * only when no constraint still in that problem lists it. The deleters of the owning pointer types
 * route into releaseProblem, freeLooseConstraint and releaseEngine, and replacing an evaluator
 * detaches it from every problem bound to it.
 */
#include "EngineOwnership.h"

#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"
#include "ZovCore.h"

#include <OgreAxisAlignedBox.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// This is a linear scan over every constraint of the problem, so a target shared by two
// constraints stays alive until the last of them is gone.
bool usedInProblem(const ZOVProblem& problem, const ZOVTarget* target)
{
    for (const auto& entry : problem.constraints) {
        const std::vector<ZOVTarget*>& targets = entry.second->targets;
        if (std::find(targets.begin(), targets.end(), target) != targets.end())
            return true;
    }
    return false;
}

/// Puts `part` into the record's slot and hands back, to be freed, what the slot held; none when the slot
/// holds `part` already.
template <class Part> std::unique_ptr<Part> swapIn(Part*& slot, std::unique_ptr<Part> part)
{
    // Swapping in the pointer already held must not free it, so ownership is dropped without
    // deleting and nothing is handed back.
    if (part.get() == slot) {
        part.release();
        return nullptr;
    }
    std::unique_ptr<Part> old(slot);
    slot = part.release();
    return old;
}

/// Frees constraints already out of the problem, then the targets among theirs the problem does not use.
void freeConstraints(const ZOVProblem& problem, const std::vector<ZOVConstraint*>& constraints)
{
    // A set gathers each target once, so a target shared by several of the freed constraints is
    // deleted only once.
    std::set<ZOVTarget*> targets;
    for (ZOVConstraint* constraint : constraints) {
        targets.insert(constraint->targets.begin(), constraint->targets.end());
        scopelet::releaseMeasures(*constraint);
        delete constraint;
    }
    for (ZOVTarget* target : targets)
        if (target && !usedInProblem(problem, target))
            delete target;
}

} // namespace

namespace scopelet {

void ProblemRelease::operator()(ZOVProblem* problem) const
{
    releaseProblem(problem);
}

void ConstraintRelease::operator()(ZOVConstraint* constraint) const
{
    freeLooseConstraint(constraint);
}

void EngineRelease::operator()(ZovCore* engine) const
{
    releaseEngine(engine);
}

bool addConstraint(ZOVProblem& problem, ConstraintPtr constraint)
{
    if (!constraint)
        return false;
    problem.addConstraint(constraint.get());
    const auto held = problem.constraints.find(constraint->id);
    // The problem may turn the constraint away or hold another one under the same id; only when
    // the stored pointer is this one does the problem take ownership.
    if (held != problem.constraints.end() && held->second == constraint.get()) {
        constraint.release();
        return true;
    }
    // Otherwise it is freed against the problem, so targets the problem's other constraints still
    // use survive.
    freeConstraint(problem, constraint.release());
    return false;
}

void releaseMeasures(ZOVConstraint& constraint)
{
    delete constraint.softEvaluator;
    constraint.softEvaluator = nullptr;
    delete constraint.hardEvaluator;
    constraint.hardEvaluator = nullptr;
}

void freeConstraint(const ZOVProblem& problem, ZOVConstraint* constraint)
{
    if (constraint)
        freeConstraints(problem, {constraint});
}

void freeLooseConstraint(ZOVConstraint* constraint)
{
    // An empty problem uses no target, so every target of the loose constraint is deleted with it.
    const ZOVProblem none;
    freeConstraint(none, constraint);
}

void releaseConstraint(ZOVProblem& problem, const std::string& id)
{
    const auto found = problem.constraints.find(id);
    if (found == problem.constraints.end())
        return;
    ZOVConstraint* constraint = found->second;
    problem.removeConstraint(id);
    freeConstraints(problem, {constraint});
}

void releaseConstraints(ZOVProblem& problem)
{
    std::vector<ZOVConstraint*> constraints;
    std::vector<std::string> ids;
    for (const auto& entry : problem.constraints) {
        ids.push_back(entry.first);
        constraints.push_back(entry.second);
    }
    // Ids and pointers are copied out before any removal, so the loop never walks the map while
    // removeConstraint works on it.
    for (const std::string& id : ids)
        problem.removeConstraint(id);
    freeConstraints(problem, constraints);
}

void replaceProblemBounds(ZOVProblem& problem, Ogre::AxisAlignedBox* position, Ogre::AxisAlignedBox* lookAt,
                          Ogre::Radian minRoll, Ogre::Radian maxRoll, Ogre::Radian minFOVy,
                          Ogre::Radian maxFOVy)
{
    Ogre::AxisAlignedBox* oldPosition = problem.positionBox;
    Ogre::AxisAlignedBox* oldLookAt = problem.lookAtBox;
    problem.setProblemBounds(position, lookAt, minRoll, maxRoll, minFOVy, maxFOVy);
    const auto stillUsed = [&](const Ogre::AxisAlignedBox* box) { return box == position || box == lookAt; };
    // A box passed back in is kept. When one box served as both position and look-at box, the
    // inequality check keeps it from being deleted twice.
    if (oldPosition && !stillUsed(oldPosition))
        delete oldPosition;
    if (oldLookAt && oldLookAt != oldPosition && !stillUsed(oldLookAt))
        delete oldLookAt;
}

void releaseProblem(ZOVProblem* problem)
{
    if (!problem)
        return;
    releaseConstraints(*problem);
    replaceProblemBounds(*problem, nullptr, nullptr, Ogre::Radian(problem->minRoll),
                         Ogre::Radian(problem->maxRoll), Ogre::Radian(problem->minFOVy),
                         Ogre::Radian(problem->maxFOVy));
    delete problem;
}

void releaseEngine(ZovCore* engine)
{
    if (!engine)
        return;
    // Solver and evaluator go through the replace functions, so the evaluator's bound problems are
    // detached before it is deleted.
    replaceSolver(*engine, nullptr);
    replaceEvaluator(*engine, nullptr);
    delete engine;
}

void replaceSolver(ZovCore& engine, std::unique_ptr<ZOVSolver> solver)
{
    swapIn(engine.solver, std::move(solver));
}

void replaceEvaluator(ZovCore& engine, std::unique_ptr<ZOVCameraEvaluator> evaluator)
{
    const std::unique_ptr<ZOVCameraEvaluator> old = swapIn(engine.evaluator, std::move(evaluator));
    if (!old)
        return;
    // Copied: each problem leaves the set as it lets go.
    const std::set<ZOVProblem*> bound = old->getBoundProblems();
    for (ZOVProblem* problem : bound) {
        for (const auto& entry : problem->constraints)
            releaseMeasures(*entry.second);
        problem->setCameraEvaluator(nullptr);
    }
}

} // namespace scopelet
