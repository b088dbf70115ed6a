// Where imported items land in new exhibitions on environments made by other programs (the COLLADA models of
// Debian's assimp-testmodels package), the view as the wizard leaves it and never moved: a floor seen from a
// camera of the file's own that stands off it, 2.8 m up and 4.4 m beyond its end, scenes without a floor in
// centimetres, inches and metres, Y up and Z up, one a hundred times the size of the others and one that
// shows nothing. One after another, the package's models, a model a hundred metres tall and two pictures:
// each rests on the floor (or, without one, on the level every item of the scene stands on) within a
// centimetre, inside the floor's extent, apart from every item before it and seen whole; a model larger
// than the scene stands on the floor in front of the viewer, its base on the floor.

#include "CaseNames.h"
#include "DocumentGlTest.h"
#include "PackagedScenes.h"

#include "Env.h"
#include "Exhibition.h"
#include "RuntimeState.h"
#include "SceneHelpers.h"

#include "MgrIntersectionTest.h"

#include <OgreCamera.h>
#include <OgreSceneNode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using qem::test::PackagedEnvironment;

namespace {

/// What the items of an environment stand on.
enum class Ground
{
    Floor,       ///< the floor in sight: each item on the first surface under it, inside the floor
    SceneBottom, ///< no floor: the level the scene stands on, the bottom of its box, which shows near
    ViewersFeet, ///< no floor, and the scene's bottom far out of sight (or nothing): an eye height down
};

/// What the view the wizard leaves holds: the ground, and how many of the imports, in order, it has room to
/// show whole (each after them still stands apart, in nothing, hiding none of those seen before it).
struct ViewRoom
{
    Ground ground;
    std::size_t whole;
};

ViewRoom roomOf(const PackagedEnvironment& environment)
{
    const auto is = [&](const char* name) { return std::strcmp(environment.name, name) == 0; };
    constexpr std::size_t all = std::size(qem::test::kImports);
    // The camera 2.8 m up looks over the floor's strip before the letters, 1.8 m deep and 3 to 4 m across in
    // the editor's view: one duck takes it.
    if (is("letters"))
        return {Ground::Floor, 1};
    if (is("cinema") || is("lights"))
        return {Ground::ViewersFeet, all};
    // The camera looks down on the scene's duck in the middle of the view: one more duck beside it.
    if (is("duck"))
        return {Ground::SceneBottom, 1};
    // The eye 0.5 m above the level, inside the box (whose faces it sees from behind, undrawn): the first
    // duck fills the view's width, and what stands behind it is hidden.
    if (is("vertex colours"))
        return {Ground::SceneBottom, 1};
    // The eye 8 mm above the level (the house is 1.6 cm tall): whatever stands in front hides what stands
    // behind, and the view's wedge holds five side by side.
    if (is("house"))
        return {Ground::SceneBottom, 5};
    return {Ground::SceneBottom, all};
}

class PackagedLanding : public qem::test::DocumentGlTest,
                        public ::testing::WithParamInterface<PackagedEnvironment>
{
protected:
    static Ogre::Vector3 eye() { return qem::runtime().view.avatarNode->getPosition(); }

    /// The first surface below the middle of `box`'s bottom, looking down from it.
    static std::optional<float> surfaceBelow(const Ogre::AxisAlignedBox& box)
    {
        const Ogre::Vector3 middle = box.getCenter();
        const auto below = MgrIntersectionTest::RayCheck(
            Ogre::Vector3(middle.x, box.getMinimum().y, middle.z), Ogre::Vector3(middle.x, -1e5f, middle.z));
        return below.hit ? std::optional<float>(below.point.y) : std::nullopt;
    }

    /// Whether any point of `box`'s footprint inside `scene`'s ground plan, of a few spread over it, lies
    /// over a surface at `level`.
    static bool overFloor(const Ogre::AxisAlignedBox& box, const Ogre::AxisAlignedBox& scene, float level)
    {
        const Ogre::Vector3 low(std::max(box.getMinimum().x, scene.getMinimum().x), box.getMinimum().y,
                                std::max(box.getMinimum().z, scene.getMinimum().z));
        const Ogre::Vector3 high(std::min(box.getMaximum().x, scene.getMaximum().x), box.getMinimum().y,
                                 std::min(box.getMaximum().z, scene.getMaximum().z));
        for (float u = 0.1f; u < 1; u += 0.2f)
            for (float v = 0.1f; v < 1; v += 0.2f) {
                const Ogre::Vector3 at(low.x + u * (high.x - low.x), low.y, low.z + v * (high.z - low.z));
                const auto below = MgrIntersectionTest::RayCheck(at, at - Ogre::Vector3(0, 1e5f, 0));
                if (low.x <= high.x && low.z <= high.z && below.hit &&
                    std::abs(below.point.y - level) < 0.01f)
                    return true;
            }
        return false;
    }

    /// Whether all of `item` lies inside the view: each corner of its own box.
    static bool wholeInView(const Item& item)
    {
        const Ogre::Camera& camera = *qem::runtime().view.firstPersonCamera;
        const std::array<Ogre::Vector3, 8> corners = item.getBounds().getAllCorners();
        return std::all_of(corners.begin(), corners.end(), [&](const Ogre::Vector3& corner) {
            return camera.isVisible(item.getPosition() + item.getOrientation() * corner);
        });
    }

    /// Whether the viewer sees the middle of `box`: nothing the renderer draws stands between them (what lies
    /// nearer than the near plane is cut away, a surface seen from behind is not drawn).
    static bool middleSeen(const Ogre::AxisAlignedBox& box)
    {
        const Ogre::Vector3 toMiddle = (box.getCenter() - eye()).normalisedCopy();
        const std::pair<bool, float> entry = Ogre::Ray(eye(), toMiddle).intersects(box);
        if (!entry.first)
            return false;
        const Ogre::Vector3 end = eye() + toMiddle * entry.second * 0.999f;
        Ogre::Vector3 start = eye() + toMiddle * qem::runtime().view.firstPersonCamera->getNearClipDistance();
        for (int surface = 0; surface < 64 && (end - start).dotProduct(toMiddle) > 0; ++surface) {
            const ClosestRayCastHit hit = MgrIntersectionTest::RayCheck(start, end);
            if (!hit.hit)
                return true;
            if (!hit.backFace)
                return false;
            start = hit.point + toMiddle * 0.001f;
        }
        return true;
    }
};

TEST_P(PackagedLanding, EachItemRestsOnTheGroundInViewApartFromTheOthers)
{
    const PackagedEnvironment& environment = GetParam();
    const ViewRoom room = roomOf(environment);
    const Ground ground = room.ground;
    doc = qem::test::newExhibitionAsWizardLeavesIt(sm, root(), dir.path(),
                                                   qem::test::packagedModel(environment.file).string(),
                                                   fs::canonical("/proc/self/exe").parent_path());
    ASSERT_TRUE(doc);
    const Ogre::AxisAlignedBox scene = qem::test::environmentBox(*doc);
    const Ogre::Camera& camera = *qem::runtime().view.firstPersonCamera;
    const Ogre::Vector3 viewer = eye();
    // The level the items stand on without a floor; the floor's, with one (the letters' floor lies at 0).
    float level = 0;
    if (ground == Ground::SceneBottom)
        level = scene.getMinimum().y;
    else if (ground == Ground::ViewersFeet)
        level = viewer.y - qem::bodyOfVisitor().height;

    std::vector<Ogre::AxisAlignedBox> placed;
    for (const qem::test::Import import : qem::test::kImports) {
        std::vector<Ogre::AxisAlignedBox> seenBefore;
        for (const Ogre::AxisAlignedBox& box : placed)
            if (middleSeen(box))
                seenBefore.push_back(box);
        const std::string file = qem::test::importFile(import, dir.path() / "downloads");
        SCOPED_TRACE(qem::test::importName(import));
        Item* item = doc->addItem(qem::test::importName(import), file);
        ASSERT_TRUE(item);
        const Ogre::AxisAlignedBox box = getNodeBoundingBox(item->getNode());
        ASSERT_TRUE(box.isFinite());
        // A model larger than the floor fits nowhere on it.
        const bool larger = ground == Ground::Floor &&
                            (box.getSize().x > scene.getSize().x || box.getSize().z > scene.getSize().z);
        if (ground != Ground::Floor) {
            EXPECT_NEAR(box.getMinimum().y, level, 0.01f) << box << " does not stand on the level";
        } else if (larger) {
            // In front of the viewer, its base on the floor.
            EXPECT_NEAR(box.getMinimum().y, level, 0.01f) << box;
            EXPECT_TRUE(overFloor(box, scene, level)) << box << " stands beside the floor";
            EXPECT_GT((box.getCenter() - viewer).dotProduct(camera.getDerivedDirection()), 0) << box;
        } else {
            const std::optional<float> surface = surfaceBelow(box);
            ASSERT_TRUE(surface) << box << " stands over nothing";
            EXPECT_NEAR(box.getMinimum().y, *surface, 0.01f) << box << " does not rest on what is under it";
            EXPECT_GE(box.getMinimum().x, scene.getMinimum().x - 0.01f) << box << " beyond the floor";
            EXPECT_LE(box.getMaximum().x, scene.getMaximum().x + 0.01f) << box << " beyond the floor";
            EXPECT_GE(box.getMinimum().z, scene.getMinimum().z - 0.01f) << box << " beyond the floor";
            EXPECT_LE(box.getMaximum().z, scene.getMaximum().z + 0.01f) << box << " beyond the floor";
        }
        // In nothing of the scene or of the other items (it may touch the surface it stands on); its own
        // collision objects leave the world while it is asked.
        item->hide();
        EXPECT_FALSE(MgrIntersectionTest::isOccupied(box.getCenter(), box.getSize() - 0.004f))
            << box << " stands in something";
        item->show();
        // Seen whole, where the view has room: not cut off at the view's edges and in sight. Never hiding
        // the items seen before.
        if (!larger && placed.size() < room.whole) {
            EXPECT_TRUE(wholeInView(*item)) << box << " is cut off at the view's edges";
            EXPECT_TRUE(middleSeen(box)) << box << " is hidden";
        }
        for (const Ogre::AxisAlignedBox& earlier : seenBefore)
            EXPECT_TRUE(middleSeen(earlier)) << box << " hides " << earlier;
        for (const Ogre::AxisAlignedBox& earlier : placed)
            EXPECT_FALSE(earlier.intersects(box)) << box << " overlaps " << earlier;
        placed.push_back(box);
    }
    EXPECT_EQ(eye(), viewer) << "the view moved";
}

INSTANTIATE_TEST_SUITE_P(Environments, PackagedLanding, ::testing::ValuesIn(qem::test::kPackagedEnvironments),
                         qem::test::CaseName());

} // namespace
