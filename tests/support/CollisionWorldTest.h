#pragma once

// A test fixture for test executables that link the engine.

#include "HeadlessOgre.h"
#include "MgrIntersectionTest.h"

namespace qem::test {

/// A fresh scene manager for every test (HeadlessOgreTest) and the collision-query service's world, made on
/// first use and emptied of what the service added after every test.
class CollisionWorldTest : public HeadlessOgreTest
{
protected:
    void SetUp() override
    {
        HeadlessOgreTest::SetUp();
        if (!MgrIntersectionTest::GetCollisionWorld())
            MgrIntersectionTest::Init();
    }
    void TearDown() override
    {
        MgrIntersectionTest::Reset();
        HeadlessOgreTest::TearDown();
    }
};

} // namespace qem::test
