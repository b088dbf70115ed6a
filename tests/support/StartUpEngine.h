#pragma once

// The program's start-up engine settings, as the runtime makes them at scene set-up and a new exhibition
// starts with: the particle-swarm solver "QEM Solver" (300 particles, c1 and c2 0.5, inertia from 1.0 down
// to 0.5, 200 iterations, strategy "any") and the geometric evaluator "QEM Evaluator". Header only: its
// users link Scopelet already.

#include "GeometricFirstLazyEvaluator.h"
#include "ZOVSolver.h"
#include "ZovCore.h"

#include <gtest/gtest.h>

namespace qem::test {

/// Checks that the engine record holds the start-up solver and evaluator.
inline void expectStartUpEngineSettings(const ZovCore& engine)
{
    const auto* solver = dynamic_cast<const PSOSolver*>(engine.solver);
    ASSERT_NE(solver, nullptr);
    EXPECT_EQ(solver->getID(), "QEM Solver");
    EXPECT_EQ(solver->getNumParticles(), 300);
    EXPECT_FLOAT_EQ(solver->getC1(), 0.5f);
    EXPECT_FLOAT_EQ(solver->getC2(), 0.5f);
    EXPECT_FLOAT_EQ(solver->getMaxInertiaWeight(), 1.0f);
    EXPECT_FLOAT_EQ(solver->getMinInertiaWeight(), 0.5f);
    EXPECT_EQ(solver->getMaxIterations(), 200);
    EXPECT_EQ(solver->getStrategy(), "any");
    ASSERT_NE(dynamic_cast<const GeometricFirstLazyEvaluator*>(engine.evaluator), nullptr);
    EXPECT_EQ(engine.evaluator->getID(), "QEM Evaluator");
}

} // namespace qem::test
