#pragma once

// Releasing what the engine XML readers hand over: the library releases nothing of it, and a test or fuzz
// target that reads many documents must not keep all of them. Header only: users link Scopelet already.

#include "ZOVConstraint.h"
#include "ZOVProblem.h"
#include "ZOVTarget.h"

namespace qem::test {

/// A constraint with its targets.
inline void release(ZOVConstraint* constraint)
{
    if (!constraint)
        return;
    for (ZOVTarget* target : constraint->targets)
        delete target;
    delete constraint;
}

/// A problem with its boxes (one box when both bounds share it) and its constraints.
inline void release(ZOVProblem* problem)
{
    if (!problem)
        return;
    for (const auto& entry : problem->constraints)
        release(entry.second);
    if (problem->lookAtBox != problem->positionBox)
        delete problem->lookAtBox;
    delete problem->positionBox;
    delete problem;
}

} // namespace qem::test
