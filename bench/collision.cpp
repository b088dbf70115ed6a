// Speed of the collision queries on a generated scene of about 100 000 triangles: a rolling terrain (one
// entity) and a scatter of crates (one entity each). Prints calls per second of each query and the time to
// add the scene.

#include "BenchScene.h"
#include "MgrIntersectionTest.h"

#include <cstdio>
#include <random>

using namespace qem::bench;

int main()
{
    Ogre::SceneManager* sm = headlessScene("collision-bench.log");
    std::mt19937 random(1);
    Ogre::SceneNode* scene = buildScene(sm, random);
    std::printf("scene: %d triangles in %d entities\n", kTriangles, kCrates + 1);

    MgrIntersectionTest::Init();
    constexpr int kAddRounds = 3;
    double addSeconds = 0;
    for (int round = 0; round < kAddRounds; ++round) {
        MgrIntersectionTest::Reset();
        const Clock::time_point start = Clock::now();
        MgrIntersectionTest::Add(scene);
        addSeconds += secondsSince(start);
    }
    std::printf("%-13s %10.1f ms per 100k triangles\n", "Add",
                addSeconds / kAddRounds * 1000 * 100000 / kTriangles);

    reportWalkingQueries(random, 200000);
    MgrIntersectionTest::ShutDown();
    return 0;
}
