/*
 * Forwards the program's camera searches and scores to the solver and the problem, wrapping the
 * raw camera in a ZOVCamera that lives only for the call. Whole-camera results become qualities by
 * dividing them by the problem's maximum fitness. The observed search swaps the solver's observer
 * in for the call and restores it through a scope guard. reportResults writes a plain-text report
 * of bounds, constraints, evaluator, fitness and camera pose.
 */
#include "ZovCore.h"

#include "CameraPose.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVSolver.h"
#include "ZOVTarget.h"

#include <OgreCamera.h>
#include <OgreEntity.h>

#include <fstream>
#include <locale>

namespace {

/// A weighted fitness as a share of the problem's maximum; a problem that can score nothing has quality 0.
float quality(double fitness, const ZOVProblem& problem)
{
    const double maxFitness = problem.getMaxFitness();
    // Testing for zero avoids a division by zero; otherwise a fitness of 3 out of a maximum of 4
    // gives 0.75.
    if (maxFitness == 0.0)
        return 0.0f;
    return static_cast<float>(fitness / maxFitness);
}

/// Numbers separated by blanks, as the report writes vectors and quaternions.
struct Blanked
{
    float values[4];
    int count;
};

Blanked blanked(const Ogre::Vector3& v)
{
    // The fourth slot is padding and is never written out, because count is 3.
    return {{v.x, v.y, v.z, 0.0f}, 3};
}

Blanked blanked(const Ogre::Quaternion& q)
{
    // Quaternions are written in w, x, y, z order.
    return {{q.w, q.x, q.y, q.z}, 4};
}

std::ostream& operator<<(std::ostream& out, const Blanked& numbers)
{
    for (int i = 0; i < numbers.count; ++i)
        out << (i ? " " : "") << numbers.values[i];
    return out;
}

void writeBox(std::ostream& out, const char* label, const Ogre::AxisAlignedBox& box)
{
    out << label << " : [[" << blanked(box.getMinimum()) << "] , [" << blanked(box.getMaximum()) << "]]\n";
}

void writeConstraint(std::ostream& out, ZOVConstraint& constraint)
{
    out << constraint.getStringConstraintType() << "( " << constraint.id << ", [";
    for (ZOVTarget* target : constraint.targets)
        out << (target ? target->entity->getName() : std::string()) << ", ";
    out << " ], " << constraint.minValue << ", " << constraint.desiredValue << ", " << constraint.maxValue
        << ", " << constraint.weight << " )\n";
}

} // namespace

float ZovCore::findBestCamera(Ogre::Camera* camera, float threshold)
{
    return findBestCamera(camera, problem, solver, evaluator, threshold);
}

float ZovCore::findBestCamera(Ogre::Camera* camera, ZOVProblem* problem, ZOVSolver* solver,
                              ZOVCameraEvaluator*, float threshold)
{
    ZOVCamera wrapped(camera);
    // The solver leaves its best pose in the camera through the wrapper, which points at the
    // caller's camera.
    const float best = solver->findBestCamera(&wrapped, problem, threshold);
    return quality(best, *problem);
}

float ZovCore::findBestCamera(Ogre::Camera* camera, float threshold, const ZOVSearchObserver& observer)
{
    return findBestCamera(camera, problem, solver, evaluator, threshold, observer);
}

float ZovCore::findBestCamera(Ogre::Camera* camera, ZOVProblem* problem, ZOVSolver* solver,
                              ZOVCameraEvaluator* evaluator, float threshold,
                              const ZOVSearchObserver& observer)
{
    /// The observer for the call only, also when the search throws.
    class Observed
    {
    public:
        Observed(ZOVSolver& solver, const ZOVSearchObserver& observer)
            : solver(solver), kept(solver.getSearchObserver())
        {
            solver.setSearchObserver(observer);
        }
        // The destructor runs on return and during stack unwinding alike, so the solver's own
        // observer is restored even if the search throws.
        ~Observed() { solver.setSearchObserver(kept); }
        Observed(const Observed&) = delete;
        Observed& operator=(const Observed&) = delete;

    private:
        ZOVSolver& solver;
        ZOVSearchObserver kept;
    };
    Observed observed(*solver, observer);
    return findBestCamera(camera, problem, solver, evaluator, threshold);
}

float ZovCore::evaluateCamera(Ogre::Camera* camera)
{
    return evaluateCamera(camera, problem, evaluator);
}

float ZovCore::evaluateCamera(Ogre::Camera* camera, ZOVProblem* problem, ZOVCameraEvaluator*)
{
    ZOVCamera wrapped(camera);
    const float score = problem->evaluateCamera(&wrapped);
    return quality(score, *problem);
}

float ZovCore::evaluateCamera(Ogre::Camera* camera, std::string id)
{
    return evaluateCamera(camera, problem, std::move(id), evaluator);
}

float ZovCore::evaluateCamera(Ogre::Camera* camera, ZOVProblem* problem, std::string id,
                              ZOVCameraEvaluator* evaluator)
{
    ZOVCamera wrapped(camera);
    // The evaluator is set up first and nothing is torn down here; the returned score is not
    // divided by the maximum fitness.
    evaluator->setupEvaluation(problem);
    return problem->evaluateCamera(&wrapped, std::move(id));
}

void ZovCore::reportResults(std::string fileName, float fitness, Ogre::Camera* camera, ZOVProblem* problem,
                            ZOVCameraEvaluator* evaluator, std::string id)
{
    std::ofstream out(fileName, std::ios::out | std::ios::trunc);
    // The classic locale keeps the decimal point a '.' whatever the program's global locale is;
    // precision 6 means six significant digits.
    out.imbue(std::locale::classic());
    out.precision(6);

    writeBox(out, "Camera position bounds", *problem->positionBox);
    writeBox(out, "Camera lookAt bounds", *problem->lookAtBox);
    out << "Camera roll bounds : [" << problem->minRoll << "," << problem->maxRoll << "]\n";
    out << "Camera yFOV bounds : [" << problem->minFOVy << "," << problem->maxFOVy << "]\n";

    out << "\nProblem Constraints: type( id, targets, min, desired, max, weight )\n";
    // An id that matches no constraint still writes the heading line, but no constraint line under
    // it.
    if (id == "ZOV_ALL") {
        for (const auto& entry : problem->constraints)
            writeConstraint(out, *entry.second);
    } else if (const auto found = problem->constraints.find(id); found != problem->constraints.end()) {
        writeConstraint(out, *found->second);
    }

    out << "\nCamera Evaluator: " << evaluator->getID() << ": " << evaluator->getType() << "\n";
    out << "\nFitness: " << fitness << "\n";

    // The orientation is fetched once and reused for the orientation line and for the pitch, yaw
    // and roll lines.
    const Ogre::Quaternion orientation = scopelet::cameraOrientation(camera);
    out << "Position: " << blanked(scopelet::cameraPosition(camera)) << "\n";
    out << "Orientation: " << blanked(orientation) << "\n";
    out << "Direction: " << blanked(scopelet::cameraDirection(camera)) << "\n";
    out << "Up: " << blanked(camera->getDerivedUp()) << "\n";
    // The vertical field of view is written twice, once in radians and once in degrees.
    out << "FOVy: " << camera->getFOVy().valueRadians() << " (" << camera->getFOVy().valueDegrees()
        << " degrees)\n";
    out << "AR: " << camera->getAspectRatio() << "\n";
    out << "Pitch: " << orientation.getPitch().valueDegrees() << "\n";
    out << "Yaw: " << orientation.getYaw().valueDegrees() << "\n";
    out << "Roll: " << orientation.getRoll().valueDegrees() << "\n\n";
}
