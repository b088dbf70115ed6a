#pragma once

#include <gtest/gtest.h>

#include <OgreVector.h>

namespace qem::test {

/// Expects every component of `actual` within `eps` of the same component of `expected`.
inline void expectVectorNear(const Ogre::Vector3& actual, const Ogre::Vector3& expected, float eps)
{
    EXPECT_NEAR(actual.x, expected.x, eps) << "x of " << actual << ", expected " << expected;
    EXPECT_NEAR(actual.y, expected.y, eps) << "y of " << actual << ", expected " << expected;
    EXPECT_NEAR(actual.z, expected.z, eps) << "z of " << actual << ", expected " << expected;
}

} // namespace qem::test
