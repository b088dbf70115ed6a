#include "ItemPlacement.h"

#include "MgrIntersectionTest.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreMatrix4.h>
#include <OgreNode.h>
#include <OgreRay.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

/// The gap left between an item and the floor it stands on, as between a resting item and its surface.
constexpr float kFloorGap = 0.001f;
/// How much of its size a box may give up and still count as standing in nothing: it may touch a surface.
constexpr float kTouch = 0.002f;
/// The least gap between two items' boxes, metres; a larger item keeps a gap of a twentieth of its width.
constexpr float kLeastGap = 0.01f;
/// The floor left in view before a model larger than the scene, for the items imported after it, metres.
constexpr float kRoomAhead = 2.0f;
/// The spot's distances along the view tried, as factors of the distance asked for; each is tried with the
/// spots beside it.
constexpr float kDistanceFactors[] = {1.0f, 1.25f, 0.85f, 1.5f,  0.7f, 2.0f,  0.55f,
                                      2.5f, 0.45f, 3.4f,  0.35f, 5.1f, 0.25f, 0.15f};
/// The distances tried besides, as factors of the distance along the view at which the floor comes into view
/// (Placement::floorInViewAlong); then, from just beyond it to three times as far, each 4 % beyond the one
/// before, so that a narrow band of floor seen from afar (from a camera standing off it) holds several.
constexpr float kFloorFactors[] = {1.02f, 1.1f, 1.2f, 1.3f, 1.42f, 1.56f, 1.72f, 1.9f, 2.1f};
constexpr float kFloorNearest = 1.02f, kFloorFarthest = 3.0f, kFloorStep = 1.04f;
/// How many spots at most are tried beside the line of view on either side, at each distance, within the
/// view.
constexpr int kMostSteps = 40;
/// How far beside the line of view spots are tried, as a multiple of the view's half width there: beyond the
/// view too, where the floor in view is taken (a spot cut off at the view's edge is better than one inside a
/// wall), the least moved first.
constexpr float kBeside = 2.0f;

/// What each fault of a spot counts (Placement::faults), the worse the more: a spot outside the scene more
/// than all others together; then one standing in something; then one the viewer does not see whole (out of
/// view, behind something, or hiding an item seen before); then one in a doorway; then each item whose
/// picture it covers on the screen; the least, one across a route between stops.
constexpr int kOutside = 1000;
constexpr int kStandsInSomething = 100;
constexpr int kNotSeenWhole = 30;
constexpr int kInADoorway = 10;
constexpr int kCoversAnItem = 3;
constexpr int kOnARoute = 1;

/// How far the surfaces under one item's footprint, or under a visitor, may lie apart and still count as one
/// level floor, metres.
constexpr float kLevelTolerance = 0.01f;
/// How much of a surface met must face up for it to count as a floor: the least vertical part of its normal.
constexpr float kLevelNormal = 0.7f;
/// How far away, in a visitor's eye heights, the level a scene without a floor stands on may come into the
/// view for the items to stand on it.
constexpr float kLevelInView = 4.0f;

/// How much nearer its middle than its corners the rays that tell whether an item is seen whole aim, as a
/// share of its size, so that a ray to a corner on the floor does not graze the floor.
constexpr float kSeenInset = 0.1f;

/// A spot tried: `distance` along the view, `side` to its right (to the left below 0), and how far it is from
/// the spot asked for (the least moved spots are tried first).
struct Trial
{
    float distance;
    float side;
    float moved;
};

/// Whether the segment from `a` to `b` crosses the rectangle from `low` to `high`, on the ground (x and z).
bool crossesOnGround(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& low,
                     const Ogre::Vector3& high)
{
    // The segment's part inside each slab in turn, as a share of its length.
    float enter = 0.0f, leave = 1.0f;
    for (const int axis : {0, 2}) {
        const float start = a[axis], along = b[axis] - a[axis];
        if (std::abs(along) < 1e-9f) {
            if (start < low[axis] || start > high[axis])
                return false;
            continue;
        }
        float near = (low[axis] - start) / along, far = (high[axis] - start) / along;
        if (near > far)
            std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave)
            return false;
    }
    return true;
}

/// Whether a line of points crosses the rectangle, on the ground.
bool crossesOnGround(const std::vector<Ogre::Vector3>& way, const Ogre::Vector3& low,
                     const Ogre::Vector3& high)
{
    if (way.size() == 1)
        return crossesOnGround(way.front(), way.front(), low, high);
    for (std::size_t i = 1; i < way.size(); ++i)
        if (crossesOnGround(way[i - 1], way[i], low, high))
            return true;
    return false;
}

/// The item's box about its middle, turned as it stands, and what the placement asks of a spot for it.
class Placement
{
public:
    Placement(const Ogre::Camera& camera, const Ogre::Vector3& eye, const Ogre::Quaternion& orientation,
              const Ogre::AxisAlignedBox& bounds, const qem::PlacementScene& scene)
        : mCamera(camera), mEye(eye), mScene(scene)
    {
        const Ogre::Vector3 centre = bounds.getCenter();
        const std::array<Ogre::Vector3, 8> corners = bounds.getAllCorners();
        const Ogre::Vector3 right = camera.getDerivedRight();
        for (std::size_t i = 0; i < corners.size(); ++i) {
            mCorners[i] = orientation * (corners[i] - centre);
            mHalf.makeCeil(
                Ogre::Vector3(std::abs(mCorners[i].x), std::abs(mCorners[i].y), std::abs(mCorners[i].z)));
            mWidth = std::max(mWidth, 2 * std::abs(mCorners[i].dotProduct(right)));
        }
        mGap = std::max(0.05f * mWidth, kLeastGap);
        // Without an environment nothing is a floor, and nothing bounds the spot; in one that shows nothing,
        // nothing is a floor either.
        if (mScene.bounds.isFinite())
            mFloor = floorInSight();
        if (mScene.environment)
            mLevel = mFloor ? *mFloor : levelWithoutFloor();
        // The items the viewer sees, or would see but for other items, which are moved more easily than
        // walls: a ray to the middle meets nothing of the scene before the item's box.
        for (const Ogre::AxisAlignedBox& item : mScene.items) {
            const Ogre::Vector3 toMiddle = item.getCenter() - eye;
            if (item.contains(eye) || toMiddle.isZeroLength())
                continue;
            const Ogre::Ray ray(eye, toMiddle.normalisedCopy());
            const std::pair<bool, float> entry = ray.intersects(item);
            if (!entry.first || !qem::firstSeenHit(eye, ray.getPoint(entry.second * 0.999f),
                                                   camera.getNearClipDistance(), mScene.itemsNode)
                                     .hit) {
                mSeen.push_back(item);
                const std::array<Ogre::Vector3, 8> itemCorners = item.getAllCorners();
                if (std::all_of(itemCorners.begin(), itemCorners.end(),
                                [&camera](const Ogre::Vector3& corner) { return camera.isVisible(corner); }))
                    mSeenWhole.push_back(item);
            }
        }
    }

    float width() const { return mWidth; }
    /// How far along the line of view the floor the item stands on comes into the view at its lower edge; 0
    /// without an environment, or when the view's lower edge does not look down.
    float floorInViewAlong() const
    {
        if (!mLevel)
            return 0;
        const Ogre::Vector3 direction = mCamera.getDerivedDirection();
        const float level = Ogre::Vector2(direction.x, direction.z).length();
        return floorInView(*mLevel) / std::max(level, 0.1f);
    }
    float gap() const { return mGap; }

    /// The item's box in the world with its middle at `middle`.
    Ogre::AxisAlignedBox boxAt(const Ogre::Vector3& middle) const
    {
        return Ogre::AxisAlignedBox(middle - mHalf, middle + mHalf);
    }

    /// The item set down on what it stands on below `spot`: its box's bottom a hair above it. On a floor, the
    /// first surface below `spot` (from no higher than the eye, so that a view looking up sets nothing on a
    /// ceiling), which must reach under every corner of the item's footprint too (none where it does not:
    /// beyond the floor's end, over a hole, on a top too small for it, or where `spot` lies inside
    /// something). Without a floor, the level the item stands on (levelWithoutFloor); without an
    /// environment, `spot` itself.
    std::optional<Ogre::Vector3> onFloor(const Ogre::Vector3& spot) const
    {
        if (!mLevel)
            return spot;
        if (!mFloor)
            return Ogre::Vector3(spot.x, *mLevel + kFloorGap + mHalf.y, spot.z);
        const float top = std::min(spot.y, mEye.y);
        const std::optional<float> surface = surfaceBelow(spot.x, spot.z, top);
        if (!surface)
            return std::nullopt;
        // Each corner of the footprint over the same surface, or over something higher (which the item
        // would stand in, and so fails another demand), never over a drop.
        for (const float x : {-1.0f, 1.0f})
            for (const float z : {-1.0f, 1.0f}) {
                const std::optional<float> under =
                    surfaceBelow(spot.x + x * std::max(mHalf.x - kTouch, 0.0f),
                                 spot.z + z * std::max(mHalf.z - kTouch, 0.0f), top);
                if (!under || *under < *surface - kLevelTolerance)
                    return std::nullopt;
            }
        return Ogre::Vector3(spot.x, *surface + kFloorGap + mHalf.y, spot.z);
    }

    /// How far an item at `middle` is from meeting every demand of a spot (clearSpotInView): 0 when it
    /// meets them all, more the worse what it fails; kOutside and more when it lies outside the scene.
    /// Counting stops once it reaches `enough`.
    int faults(const Ogre::Vector3& middle, int enough) const
    {
        // Each item whose picture it would cover counts: among spots that all fail, the one that spoils the
        // fewest wins.
        int count = (insideScene(middle) ? 0 : kOutside) + kCoversAnItem * coveredOnScreen(middle) +
                    onWalkways(middle);
        // Cheaper demands first.
        const std::pair<int, bool (Placement::*)(const Ogre::Vector3&) const> demands[] = {
            {kNotSeenWhole, &Placement::inView},
            {kNotSeenWhole, &Placement::hidesNone},
            {kStandsInSomething, &Placement::standsInNothing},
            {kNotSeenWhole, &Placement::inSight}};
        for (const auto& [weight, demand] : demands) {
            if (count >= enough)
                break;
            if (!(this->*demand)(middle))
                count += weight;
        }
        return count;
    }

    /// The spot where nothing inside the scene fits: straight ahead on the floor (or on the level of a scene
    /// without one; level with the viewer without an environment), its box's side toward the viewer past the
    /// near plane, past the floor's first two metres in view and past every item placed before it that the
    /// box would otherwise meet.
    Ogre::Vector3 straightAhead() const
    {
        Ogre::Vector3 ahead = mCamera.getDerivedDirection();
        ahead.y = 0;
        if (ahead.isZeroLength()) { // looking straight down: ahead is where the top of the view points
            ahead = mCamera.getDerivedUp();
            ahead.y = 0;
        }
        if (ahead.isZeroLength())
            ahead = Ogre::Vector3::NEGATIVE_UNIT_Z;
        ahead.normalise();
        const float base = mLevel ? *mLevel : mEye.y - mHalf.y - kFloorGap;
        // Across the way ahead, to its right.
        const Ogre::Vector3 across = ahead.crossProduct(Ogre::Vector3::UNIT_Y);
        // The box's reach toward the viewer from its middle, along the way ahead.
        const float reach = std::abs(ahead.x) * mHalf.x + std::abs(ahead.z) * mHalf.z;
        const auto middleAt = [&](float along, float aside) {
            Ogre::Vector3 middle = mEye + ahead * along + across * aside;
            middle.y = base + kFloorGap + mHalf.y;
            return middle;
        };
        // Its gap to the items is the least one: the larger the gap, the farther beyond the floor's end a
        // model larger than the scene would stand.
        const float gap = kLeastGap;
        // It leaves room before it on the floor the viewer sees, where the items imported after it land.
        const float first = std::max(reach + 2 * mCamera.getNearClipDistance() + gap,
                                     floorAhead(ahead, floorInView(base)) + kRoomAhead + reach);
        // Each item met is passed: the box's near side goes beyond the item's far side. No item is passed
        // twice, as the box only moves on.
        const auto pastItems = [&](float aside) {
            float along = first;
            for (std::size_t passed = 0; passed <= mScene.items.size(); ++passed) {
                float beyond = along;
                const Ogre::AxisAlignedBox box = boxAt(middleAt(along, aside));
                for (const Ogre::AxisAlignedBox& item : mScene.items)
                    if (Ogre::AxisAlignedBox(box.getMinimum() - gap / 2, box.getMaximum() + gap / 2)
                            .intersects(item)) {
                        float far = 0;
                        for (const Ogre::Vector3& corner : item.getAllCorners())
                            far = std::max(far, (corner - mEye).dotProduct(ahead));
                        beyond = std::max(beyond, far + reach + gap);
                    }
                if (beyond == along)
                    break;
                along = beyond;
            }
            return along;
        };
        // Where the items before it take the floor straight ahead, it stands aside, as little as it can, so
        // that its base still meets the floor (within the view's width, at its side).
        if (mFloor) {
            const float tanX = Ogre::Math::Tan(mCamera.getFOVy() / 2) * mCamera.getAspectRatio();
            const float step = std::max(mWidth / 8, mScene.visitorRadius);
            for (int n = 0; n * step <= first * tanX + mWidth / 2; ++n)
                for (const float sign : {1.0f, -1.0f}) {
                    const float aside = sign * float(n) * step;
                    const Ogre::Vector3 middle = middleAt(pastItems(aside), aside);
                    if (meetsFloor(boxAt(middle)))
                        return middle;
                    if (n == 0)
                        break;
                }
        }
        return middleAt(pastItems(0), 0);
    }

    /// How far ahead, on the ground, the floor at height `floor` comes into the view at its lower edge; 0
    /// when the lower edge does not look down.
    float floorInView(float floor) const
    {
        const Ogre::Radian halfHeight = mCamera.getFOVy() / 2;
        const Ogre::Vector3 lowerEdge =
            (mCamera.getDerivedOrientation() * Ogre::Vector3(0, -Ogre::Math::Tan(halfHeight), -1))
                .normalisedCopy();
        if (lowerEdge.y >= 0)
            return 0;
        return (mEye.y - floor) / -lowerEdge.y * Ogre::Vector2(lowerEdge.x, lowerEdge.z).length();
    }

    /// How many of the items placed before it the box at `middle` would meet, within the gap.
    int itemsMet(const Ogre::Vector3& middle) const
    {
        const Ogre::AxisAlignedBox box = boxAt(middle);
        return static_cast<int>(
            std::count_if(mScene.items.begin(), mScene.items.end(),
                          [&](const Ogre::AxisAlignedBox& other) { return meets(box, other); }));
    }

private:
    /// How far down a ray looks for the floor from the height `top`: through the whole scene.
    float floorDepth(float top) const
    {
        const float lowest = mScene.bounds.isFinite() ? mScene.bounds.getMinimum().y : top;
        return std::min(lowest, top) - 1.0f;
    }

    /// The height of the first surface below (x, z) looking down from the height `top`, met from above; none
    /// where nothing lies below, or where that point lies inside something (what the look down meets first,
    /// it meets from within).
    std::optional<float> surfaceBelow(float x, float z, float top) const
    {
        const ClosestRayCastHit below = qem::firstSceneHit(
            Ogre::Vector3(x, top, z), Ogre::Vector3(x, floorDepth(top), z), mScene.itemsNode);
        if (!below.hit || below.backFace)
            return std::nullopt;
        return below.point.y;
    }

    /// Whether the surface at `point` holds a visitor: it reaches a visitor's radius round the point, level.
    bool holdsVisitor(const Ogre::Vector3& point) const
    {
        const float radius = mScene.visitorRadius, top = point.y + std::max(radius, kLevelTolerance);
        for (const float x : {-radius, radius})
            for (const float z : {-radius, radius}) {
                const std::optional<float> under = surfaceBelow(point.x + x, point.z + z, top);
                if (!under || std::abs(*under - point.y) > kLevelTolerance)
                    return false;
            }
        return true;
    }

    /// The height of the floor in sight: the one under the viewer; otherwise, of the level surfaces that
    /// hold a visitor which the view meets across its lower half, the lowest (a table or a plinth stands on a
    /// floor). None when the view meets no floor: the scene has none, or the viewer looks away from it.
    std::optional<float> floorInSight() const
    {
        if (const std::optional<float> under = surfaceBelow(mEye.x, mEye.z, mEye.y))
            return under;
        const float tanY = Ogre::Math::Tan(mCamera.getFOVy() / 2), tanX = tanY * mCamera.getAspectRatio();
        float far = 0;
        for (const Ogre::Vector3& corner : mScene.bounds.getAllCorners())
            far = std::max(far, corner.distance(mEye));
        std::optional<float> lowest;
        for (const float up : {0.0f, -0.25f, -0.5f, -0.75f, -0.95f})
            for (const float across : {-0.9f, -0.45f, 0.0f, 0.45f, 0.9f}) {
                const Ogre::Vector3 direction =
                    (mCamera.getDerivedOrientation() * Ogre::Vector3(across * tanX, up * tanY, -1))
                        .normalisedCopy();
                const ClosestRayCastHit hit = qem::firstSeenHit(
                    mEye, mEye + direction * (far + 1.0f), mCamera.getNearClipDistance(), mScene.itemsNode);
                if (!hit.hit || std::abs(hit.normal.y) < kLevelNormal || hit.point.y >= mEye.y)
                    continue;
                if ((!lowest || hit.point.y < *lowest) && holdsVisitor(hit.point))
                    lowest = hit.point.y;
            }
        return lowest;
    }

    /// The level an item stands on in a scene without a floor in sight: the level the scene stands on (the
    /// bottom of its box) where that comes into the view near the viewer, within a few eye heights;
    /// otherwise (or in a scene that shows nothing) where the viewer's feet would be, an eye height below
    /// the eye. Every item of the scene stands on the same level, whatever its size.
    float levelWithoutFloor() const
    {
        if (!mScene.bounds.isFinite())
            return mEye.y - mScene.eyeHeight;
        const float bottom = mScene.bounds.getMinimum().y;
        const float seen = bottom < mEye.y ? floorInView(bottom) : 0.0f;
        if (seen > 0 && seen <= kLevelInView * mScene.eyeHeight)
            return bottom;
        return mEye.y - mScene.eyeHeight;
    }

    /// Whether part of the floor lies under `box`: of points spread over the part of its footprint inside the
    /// scene's ground plan, one lies over a surface at the floor's height.
    bool meetsFloor(const Ogre::AxisAlignedBox& box) const
    {
        const Ogre::AxisAlignedBox& scene = mScene.bounds;
        const float left = std::max(box.getMinimum().x, scene.getMinimum().x),
                    right = std::min(box.getMaximum().x, scene.getMaximum().x),
                    back = std::max(box.getMinimum().z, scene.getMinimum().z),
                    front = std::min(box.getMaximum().z, scene.getMaximum().z);
        if (left > right || back > front)
            return false;
        constexpr int kSpread = 5;
        for (int i = 0; i < kSpread; ++i)
            for (int j = 0; j < kSpread; ++j) {
                const float x = left + (right - left) * (float(i) + 0.5f) / kSpread,
                            z = back + (front - back) * (float(j) + 0.5f) / kSpread;
                const std::optional<float> under = surfaceBelow(x, z, mEye.y);
                if (under && std::abs(*under - *mFloor) <= kLevelTolerance)
                    return true;
            }
        return false;
    }

    /// How far ahead along `ahead` the floor begins, from `from` on: where a surface at the floor's height
    /// first lies below the way ahead; `from` without a floor, or where none lies below it within the scene.
    float floorAhead(const Ogre::Vector3& ahead, float from) const
    {
        if (!mFloor)
            return from;
        float far = 0;
        for (const Ogre::Vector3& corner : mScene.bounds.getAllCorners())
            far = std::max(far, (corner - mEye).dotProduct(ahead));
        const float step = std::max(mScene.visitorRadius, 0.005f * mScene.bounds.getSize().length());
        for (float along = from; along <= far; along += step) {
            const Ogre::Vector3 over = mEye + ahead * along;
            const std::optional<float> under = surfaceBelow(over.x, over.z, mEye.y);
            if (under && std::abs(*under - *mFloor) <= kLevelTolerance)
                return along;
        }
        return from;
    }

    bool inView(const Ogre::Vector3& middle) const
    {
        return std::all_of(mCorners.begin(), mCorners.end(),
                           [&](const Ogre::Vector3& corner) { return mCamera.isVisible(middle + corner); });
    }

    /// Over a floor, whether the box at `middle` stands inside the scene's ground plan and not below its
    /// bottom (it may rise above the scene's top: a statue among low letters). Without a floor nothing bounds
    /// it but the view.
    bool insideScene(const Ogre::Vector3& middle) const
    {
        const Ogre::AxisAlignedBox& scene = mScene.bounds;
        if (!scene.isFinite() || !mFloor)
            return true;
        // A model standing on the floor reaches its box's bottom; so may a spot's box, within a hair.
        const float hair = 0.001f * scene.getSize().length() + kFloorGap;
        const Ogre::AxisAlignedBox box = boxAt(middle);
        return box.getMinimum().x >= scene.getMinimum().x - hair &&
               box.getMaximum().x <= scene.getMaximum().x + hair &&
               box.getMinimum().z >= scene.getMinimum().z - hair &&
               box.getMaximum().z <= scene.getMaximum().z + hair &&
               box.getMinimum().y >= scene.getMinimum().y - hair;
    }

    /// Whether `box` comes nearer `other` than half the gap.
    bool meets(const Ogre::AxisAlignedBox& box, const Ogre::AxisAlignedBox& other) const
    {
        return Ogre::AxisAlignedBox(box.getMinimum() - mGap / 2, box.getMaximum() + mGap / 2)
            .intersects(other);
    }

    /// What the box at `middle` counts for standing in the visitors' way: across a route between stops, or
    /// in a doorway (a visitor's reach from a route, twice that from a doorway, where visitors pass both
    /// ways); 0 off them.
    int onWalkways(const Ogre::Vector3& middle) const
    {
        const qem::Walkways& ways = mScene.walkways;
        const auto crosses = [&](const std::vector<std::vector<Ogre::Vector3>>& lines, float reach) {
            const Ogre::Vector3 low = middle - mHalf - reach, high = middle + mHalf + reach;
            return std::any_of(lines.begin(), lines.end(), [&](const std::vector<Ogre::Vector3>& way) {
                return crossesOnGround(way, low, high);
            });
        };
        if (crosses(ways.doorways, 2 * ways.reach))
            return kInADoorway;
        return crosses(ways.routes, ways.reach) ? kOnARoute : 0;
    }

    /// Nor does it stand between the viewer and the middle of an item the viewer sees.
    bool hidesNone(const Ogre::Vector3& middle) const
    {
        Ogre::AxisAlignedBox box = boxAt(middle);
        box.setExtents(box.getMinimum() - mGap / 2, box.getMaximum() + mGap / 2);
        return std::none_of(mSeen.begin(), mSeen.end(), [&](const Ogre::AxisAlignedBox& other) {
            const Ogre::Vector3 toOther = other.getCenter() - mEye;
            const std::pair<bool, float> hit = Ogre::Ray(mEye, toOther.normalisedCopy()).intersects(box);
            return hit.first && hit.second < toOther.length();
        });
    }

    /// Where `box` shows on the screen, from -1 to 1 across and up (its corners in front of the eye).
    Ogre::AxisAlignedBox onScreen(const Ogre::AxisAlignedBox& box) const
    {
        const Ogre::Matrix4 seen = mCamera.getProjectionMatrix() * mCamera.getViewMatrix();
        Ogre::AxisAlignedBox shown;
        for (const Ogre::Vector3& corner : box.getAllCorners()) {
            const Ogre::Vector4 clip = seen * Ogre::Vector4(corner.x, corner.y, corner.z, 1.0f);
            if (clip.w > 0)
                shown.merge(Ogre::Vector3(clip.x / clip.w, clip.y / clip.w, 0));
        }
        return shown;
    }

    /// Nor do its picture and that of an item the viewer sees whole cover much of one another on the screen:
    /// the one behind would show only in part. (An item larger than the view, a model larger than the scene
    /// say, shows only in part whatever stands before it.) How many items the viewer sees it would so cover.
    int coveredOnScreen(const Ogre::Vector3& middle) const
    {
        const Ogre::AxisAlignedBox shown = onScreen(boxAt(middle));
        if (!shown.isFinite())
            return 0;
        const auto area = [](const Ogre::AxisAlignedBox& box) { return box.getSize().x * box.getSize().y; };
        return static_cast<int>(
            std::count_if(mSeenWhole.begin(), mSeenWhole.end(), [&](const Ogre::AxisAlignedBox& other) {
                const Ogre::AxisAlignedBox otherShown = onScreen(other);
                if (!otherShown.isFinite())
                    return false;
                // Flat on the screen: the overlap across and up.
                const auto overlap = [&](int axis) {
                    return std::max(std::min(shown.getMaximum()[axis], otherShown.getMaximum()[axis]) -
                                        std::max(shown.getMinimum()[axis], otherShown.getMinimum()[axis]),
                                    0.0f);
                };
                const float both = overlap(0) * overlap(1);
                return both > 0.1f * std::min(area(shown), area(otherShown));
            }));
    }

    /// Nothing where the box stands: a spot beside the line of view may lie in a wall, a letter, an item.
    /// It may touch the floor it stands on.
    bool standsInNothing(const Ogre::Vector3& middle) const
    {
        const Ogre::Vector3 size = mHalf * 2 - 2 * kTouch;
        return !MgrIntersectionTest::isOccupied(
            middle,
            Ogre::Vector3(std::max(size.x, kTouch), std::max(size.y, kTouch), std::max(size.z, kTouch)));
    }

    /// Nothing between the viewer and the box: neither its middle nor any of its corners (a little inside,
    /// so that a ray to a corner on the floor does not graze the floor) is hidden, so that it shows whole in
    /// front of whatever else stands in the view (qem::firstSeenHit: what the renderer draws).
    bool inSight(const Ogre::Vector3& middle) const
    {
        const Ogre::AxisAlignedBox box = boxAt(middle);
        const auto seen = [&](const Ogre::Vector3& point) {
            const Ogre::Vector3 toPoint = point - mEye;
            if (toPoint.isZeroLength())
                return true;
            const Ogre::Ray ray(mEye, toPoint.normalisedCopy());
            const std::pair<bool, float> entry = ray.intersects(box);
            return !entry.first || entry.second <= 0 ||
                   !qem::firstSeenHit(mEye, ray.getPoint(entry.second), mCamera.getNearClipDistance()).hit;
        };
        if (!seen(middle))
            return false;
        return std::all_of(mCorners.begin(), mCorners.end(), [&](const Ogre::Vector3& corner) {
            return seen(middle + corner * (1 - kSeenInset) - corner.normalisedCopy() * kTouch);
        });
    }

    const Ogre::Camera& mCamera;
    Ogre::Vector3 mEye;
    const qem::PlacementScene& mScene;
    std::array<Ogre::Vector3, 8> mCorners;
    Ogre::Vector3 mHalf = Ogre::Vector3::ZERO;
    float mWidth = 0;
    float mGap = 0;
    /// The height of the floor in sight, when there is one (floorInSight).
    std::optional<float> mFloor;
    /// What the item stands on: that floor, or the level of a scene without one (levelWithoutFloor); none
    /// without an environment.
    std::optional<float> mLevel;
    std::vector<Ogre::AxisAlignedBox> mSeen;
    /// Of those, the ones whose box lies whole in the view.
    std::vector<Ogre::AxisAlignedBox> mSeenWhole;
};

} // namespace

namespace qem {

ClosestRayCastHit firstSceneHit(const Ogre::Vector3& from, const Ogre::Vector3& to,
                                const Ogre::Node* itemsNode)
{
    const Ogre::Vector3 direction = (to - from).normalisedCopy();
    Ogre::Vector3 start = from;
    // Each item met is passed through, a hair beyond where it was met; a few dozen at most stand in a row.
    for (int passed = 0; passed < 64; ++passed) {
        ClosestRayCastHit hit = MgrIntersectionTest::RayCheck(start, to);
        if (!hit.hit || !itemsNode)
            return hit;
        const Ogre::Node* node = hit.entity ? hit.entity->getParentNode() : nullptr;
        while (node && node != itemsNode)
            node = node->getParent();
        if (!node) {
            hit.distance = from.distance(hit.point);
            return hit;
        }
        start = hit.point + direction * 0.001f;
        if ((to - start).dotProduct(direction) <= 0)
            break;
    }
    return {};
}

ClosestRayCastHit firstSeenHit(const Ogre::Vector3& eye, const Ogre::Vector3& to, float nearClip,
                               const Ogre::Node* itemsNode)
{
    const Ogre::Vector3 direction = (to - eye).normalisedCopy();
    Ogre::Vector3 start = eye + direction * nearClip;
    // A few dozen surfaces met from behind at most: the inside of what the viewer stands in, say.
    for (int passed = 0; passed < 64 && (to - start).dotProduct(direction) > 0; ++passed) {
        ClosestRayCastHit hit = firstSceneHit(start, to, itemsNode);
        if (!hit.hit || !hit.backFace) {
            hit.distance = hit.hit ? eye.distance(hit.point) : 0.0f;
            return hit;
        }
        start = hit.point + direction * 0.001f;
    }
    return {};
}

float wholeBoxDistance(const Ogre::Camera& camera, const Ogre::Quaternion& orientation,
                       const Ogre::AxisAlignedBox& bounds)
{
    if (!bounds.isFinite())
        return 0.0f;
    // A narrow border is left round the box, so that it shows whole however the last pixel rounds.
    const float border = 0.98f;
    const float tanY = std::tan(camera.getFOVy().valueRadians() / 2) * border;
    const float tanX = tanY * camera.getAspectRatio();
    // The box's corners seen from the camera, about its middle; the camera looks down its -Z axis, so a
    // corner at z lies z nearer than the middle.
    const Ogre::Quaternion seen = camera.getDerivedOrientation().Inverse() * orientation;
    const Ogre::Vector3 middle = bounds.getCenter();
    float distance = 0.0f;
    for (const Ogre::Vector3& corner : bounds.getAllCorners()) {
        const Ogre::Vector3 offset = seen * (corner - middle);
        distance = std::max({distance, std::abs(offset.x) / tanX + offset.z,
                             std::abs(offset.y) / tanY + offset.z, camera.getNearClipDistance() + offset.z});
    }
    return distance;
}

Ogre::Vector3 clearSpotInView(const Ogre::Camera& camera, const Ogre::Vector3& eye, float distance,
                              const Ogre::Quaternion& orientation, const Ogre::AxisAlignedBox& bounds,
                              const PlacementScene& scene)
{
    const Ogre::Vector3 direction = camera.getDerivedDirection();
    if (!bounds.isFinite())
        return eye + direction * distance;
    const Placement placement(camera, eye, orientation, bounds, scene);
    const Ogre::Vector3 right = camera.getDerivedRight();
    const float tanX = std::tan(camera.getFOVy().valueRadians() / 2) * camera.getAspectRatio();
    const float nearest = wholeBoxDistance(camera, orientation, bounds);

    // The spots, the least moved from the one asked for first: beside it (half the view's width away counts
    // as much as a quarter farther), then farther or nearer, never nearer than the whole item shows; each set
    // down on the floor below the line of view. Where the floor comes into view, the distances lie closer
    // together: an item resting on the floor nearer than that does not show whole, and a narrow band of floor
    // between there and what stands beyond is where it may.
    std::vector<float> alongs;
    for (const float factor : kDistanceFactors)
        alongs.push_back(distance * factor);
    if (const float floorNear = placement.floorInViewAlong(); floorNear > 0) {
        for (const float factor : kFloorFactors)
            alongs.push_back(floorNear * factor);
        for (float factor = kFloorNearest * kFloorStep; factor <= kFloorFarthest; factor *= kFloorStep)
            alongs.push_back(floorNear * factor);
    }
    std::vector<Trial> trials;
    for (const float along : alongs) {
        if (along < nearest * 0.999f)
            continue;
        const float halfView = along * tanX;
        const float step = std::max((placement.width() + placement.gap()) / 4, halfView / kMostSteps);
        const float moved = std::abs(std::log(along / distance));
        for (int n = 0; n * step <= kBeside * halfView; ++n)
            for (const int sign : {1, -1}) {
                trials.push_back({along, sign * n * step, moved + 0.5f * n * step / halfView});
                if (n == 0)
                    break;
            }
    }
    std::stable_sort(trials.begin(), trials.end(),
                     [](const Trial& a, const Trial& b) { return a.moved < b.moved; });
    // Where no spot meets every demand (a model as large as the room in front of the viewer, say), the spot
    // inside the scene that fails the least of them, the least moved of those. No spot meets an item placed
    // before.
    std::optional<Ogre::Vector3> best;
    int fewest = kOutside;
    for (const Trial& trial : trials) {
        const std::optional<Ogre::Vector3> middle =
            placement.onFloor(eye + direction * trial.distance + right * trial.side);
        if (!middle || placement.itemsMet(*middle) > 0)
            continue;
        const int faults = placement.faults(*middle, fewest);
        if (faults == 0)
            return *middle;
        if (faults < fewest) {
            fewest = faults;
            best = middle;
        }
    }
    return best ? *best : placement.straightAhead();
}

} // namespace qem
