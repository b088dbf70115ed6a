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
/// The spot's distances along the view tried, as factors of the distance asked for; each is tried with the
/// spots beside it.
constexpr float kDistanceFactors[] = {1.0f, 1.25f, 0.85f, 1.5f,  0.7f, 2.0f,  0.55f,
                                      2.5f, 0.45f, 3.4f,  0.35f, 5.1f, 0.25f, 0.15f};
/// How many spots at most are tried beside the line of view on either side, at each distance.
constexpr int kMostSteps = 40;

/// What a spot outside the scene counts among the faults of a spot (Placement::faults): more than all others.
constexpr int kOutside = 100;

/// How much setting a spot down on the floor counts as moving it, against moving it beside or farther.
constexpr float kSetDown = 0.15f;

/// A spot tried: `distance` along the view, `side` to its right (to the left below 0), on the line of view
/// or set down on the floor below it, and how far it is from the spot asked for (the least moved spots are
/// tried first).
struct Trial
{
    float distance;
    float side;
    bool setDown;
    float moved;
};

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
        mGap = std::max(0.05f * mWidth, 0.01f);
        // Where the viewer stands over something, the scene has a floor there; without an environment
        // nothing is a floor.
        mFloorAsked =
            mScene.bounds.isFinite() &&
            qem::firstSceneHit(eye, Ogre::Vector3(eye.x, floorDepth(eye.y), eye.z), mScene.itemsNode).hit;
        // The items the viewer sees, or would see but for other items, which are moved more easily than
        // walls: a ray to the middle meets nothing of the scene before the item's box.
        for (const Ogre::AxisAlignedBox& item : mScene.items) {
            const Ogre::Vector3 toMiddle = item.getCenter() - eye;
            if (item.contains(eye) || toMiddle.isZeroLength())
                continue;
            const Ogre::Ray ray(eye, toMiddle.normalisedCopy());
            const std::pair<bool, float> entry = ray.intersects(item);
            if (!entry.first ||
                !qem::firstSceneHit(eye, ray.getPoint(entry.second * 0.999f), mScene.itemsNode).hit)
                mSeen.push_back(item);
        }
    }

    float width() const { return mWidth; }
    float gap() const { return mGap; }
    /// Whether the scene has a floor where the viewer stands, which every spot then needs below it.
    bool floorAsked() const { return mFloorAsked; }

    /// The item's box in the world with its middle at `middle`.
    Ogre::AxisAlignedBox boxAt(const Ogre::Vector3& middle) const
    {
        return Ogre::AxisAlignedBox(middle - mHalf, middle + mHalf);
    }

    /// `middle` carried by the floor: lifted onto what lies below it when its box would reach into that, or
    /// set down on it (`setDown`). None where the scene has a floor and nothing lies below the spot (beyond
    /// the floor's end).
    std::optional<Ogre::Vector3> onFloor(Ogre::Vector3 middle, bool required, bool setDown = false) const
    {
        if (!mScene.bounds.isFinite())
            return middle;
        // From above the box, or from the eye's height when the box lies lower: a spot far along a view
        // that looks down may lie below the floor.
        const float top = std::max(middle.y + mHalf.y, mEye.y);
        const ClosestRayCastHit below =
            qem::firstSceneHit(Ogre::Vector3(middle.x, top, middle.z),
                               Ogre::Vector3(middle.x, floorDepth(top), middle.z), mScene.itemsNode);
        if (!below.hit)
            return required ? std::nullopt : std::optional<Ogre::Vector3>(middle);
        const float bottom = below.point.y + kFloorGap;
        if (setDown || middle.y - mHalf.y < bottom)
            middle.y = bottom + mHalf.y;
        return middle;
    }

    /// How far an item at `middle` is from meeting every demand of a spot (clearSpotInView): 0 when it
    /// meets them all, more the worse what it fails; kOutside and more when it lies outside the scene.
    /// Counting stops once it reaches `enough`.
    int faults(const Ogre::Vector3& middle, int enough) const
    {
        // Each item it would stand in, and each whose picture it would cover, counts: among spots that all
        // fail, the one that spoils the fewest wins (one large item that every spot covers, say, and no
        // more).
        int count = (insideScene(middle) ? 0 : kOutside) + 3 * itemsMet(middle) + coveredOnScreen(middle);
        // Cheaper demands first.
        const std::pair<int, bool (Placement::*)(const Ogre::Vector3&) const> demands[] = {
            {2, &Placement::inView},
            {3, &Placement::hidesNone},
            {3, &Placement::standsInNothing},
            {2, &Placement::inSight}};
        for (const auto& [weight, demand] : demands) {
            if (count >= enough)
                break;
            if (!(this->*demand)(middle))
                count += weight;
        }
        return count;
    }

    /// The spot where nothing else fits: `middle` moved inside the scene's bounds (the whole box where it
    /// fits, its middle where it is larger than the scene) and lifted onto the floor; and, for a model larger
    /// than the room around the viewer, moved on along the view until the viewer stands outside it.
    Ogre::Vector3 keptInScene(Ogre::Vector3 middle) const
    {
        const Ogre::AxisAlignedBox& scene = mScene.bounds;
        if (scene.isFinite())
            for (int axis = 0; axis < 3; ++axis) {
                const float low = scene.getMinimum()[axis], high = scene.getMaximum()[axis];
                const float half = mHalf[axis];
                middle[axis] = 2 * half <= high - low ? std::clamp(middle[axis], low + half, high - half)
                                                      : std::clamp(middle[axis], low, high);
            }
        middle = *onFloor(middle, false);
        Ogre::Vector3 ahead = mCamera.getDerivedDirection();
        ahead.y = 0;
        const Ogre::AxisAlignedBox box = boxAt(middle);
        if (box.contains(mEye) && !ahead.isZeroLength()) {
            // The box's side behind the viewer is brought in front of the viewer, past the near plane.
            ahead.normalise();
            const Ogre::Ray back(mEye, -ahead);
            const std::pair<bool, float> exit = back.intersects(box);
            const float reach = exit.first ? exit.second : 0.0f;
            float inside = 0;
            for (const Ogre::Vector3& corner : box.getAllCorners())
                inside = std::max(inside, (corner - mEye).dotProduct(-ahead));
            middle += ahead * (std::max(reach, inside) + mCamera.getNearClipDistance() * 2);
        }
        return middle;
    }

private:
    /// How far down a ray looks for the floor from the height `top`: through the whole scene.
    float floorDepth(float top) const
    {
        const float lowest = mScene.bounds.isFinite() ? mScene.bounds.getMinimum().y : top;
        return std::min(lowest, top) - 1.0f;
    }

    bool inView(const Ogre::Vector3& middle) const
    {
        return std::all_of(mCorners.begin(), mCorners.end(),
                           [&](const Ogre::Vector3& corner) { return mCamera.isVisible(middle + corner); });
    }

    bool insideScene(const Ogre::Vector3& middle) const
    {
        const Ogre::AxisAlignedBox& scene = mScene.bounds;
        if (!scene.isFinite())
            return true;
        // A model standing on the floor reaches its box's bottom; so may a spot's box, within a hair.
        const float hair = 0.001f * scene.getSize().length() + kFloorGap;
        const Ogre::AxisAlignedBox wider(scene.getMinimum() - hair, scene.getMaximum() + hair);
        const Ogre::AxisAlignedBox box = boxAt(middle);
        return wider.contains(box.getMinimum()) && wider.contains(box.getMaximum());
    }

    bool clearOfItems(const Ogre::Vector3& middle) const { return itemsMet(middle) == 0; }

    /// How many of the items placed before it the box at `middle` would meet, within the gap.
    int itemsMet(const Ogre::Vector3& middle) const
    {
        Ogre::AxisAlignedBox box = boxAt(middle);
        box.setExtents(box.getMinimum() - mGap / 2, box.getMaximum() + mGap / 2);
        return static_cast<int>(
            std::count_if(mScene.items.begin(), mScene.items.end(),
                          [&box](const Ogre::AxisAlignedBox& other) { return other.intersects(box); }));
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

    /// Nor do its picture and that of an item the viewer sees cover much of one another on the screen: the
    /// one behind would show only in part. How many items the viewer sees it would so cover.
    int coveredOnScreen(const Ogre::Vector3& middle) const
    {
        const Ogre::AxisAlignedBox shown = onScreen(boxAt(middle));
        if (!shown.isFinite())
            return 0;
        const auto area = [](const Ogre::AxisAlignedBox& box) { return box.getSize().x * box.getSize().y; };
        return static_cast<int>(
            std::count_if(mSeen.begin(), mSeen.end(), [&](const Ogre::AxisAlignedBox& other) {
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

    /// Nothing between the viewer and the box.
    bool inSight(const Ogre::Vector3& middle) const
    {
        const Ogre::AxisAlignedBox box = boxAt(middle);
        const Ogre::Ray ray(mEye, (middle - mEye).normalisedCopy());
        const std::pair<bool, float> entry = ray.intersects(box);
        return !entry.first || entry.second <= 0 || !MgrIntersectionTest::RayCheck(ray, entry.second).hit;
    }

    const Ogre::Camera& mCamera;
    Ogre::Vector3 mEye;
    const qem::PlacementScene& mScene;
    std::array<Ogre::Vector3, 8> mCorners;
    Ogre::Vector3 mHalf = Ogre::Vector3::ZERO;
    float mWidth = 0;
    float mGap = 0;
    bool mFloorAsked = false;
    std::vector<Ogre::AxisAlignedBox> mSeen;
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
    const Ogre::Vector3 ahead = eye + direction * distance;
    if (!bounds.isFinite())
        return ahead;
    const Placement placement(camera, eye, orientation, bounds, scene);
    const Ogre::Vector3 right = camera.getDerivedRight();
    const float tanX = std::tan(camera.getFOVy().valueRadians() / 2) * camera.getAspectRatio();
    const float nearest = wholeBoxDistance(camera, orientation, bounds);

    // The spots, the least moved from the one asked for first: beside it (half the view's width away counts
    // as much as a quarter farther), then farther or nearer, never nearer than the whole item shows; each on
    // the line of view and set down on the floor (where an item low in front hides none higher behind).
    std::vector<Trial> trials;
    for (const float factor : kDistanceFactors) {
        const float along = distance * factor;
        if (along < nearest * 0.999f)
            continue;
        const float halfView = along * tanX;
        const float step = std::max((placement.width() + placement.gap()) / 2, halfView / kMostSteps);
        for (int n = 0; n * step <= halfView; ++n)
            for (const int sign : {1, -1}) {
                const float moved = std::abs(std::log(factor)) + 0.5f * n * step / halfView;
                trials.push_back({along, sign * n * step, false, moved});
                trials.push_back({along, sign * n * step, true, moved + kSetDown});
                if (n == 0)
                    break;
            }
    }
    std::stable_sort(trials.begin(), trials.end(),
                     [](const Trial& a, const Trial& b) { return a.moved < b.moved; });
    // Where no spot meets every demand (a model as large as the room in front of the viewer, say), the spot
    // inside the scene that fails the least of them, the least moved of those.
    std::optional<Ogre::Vector3> best;
    int fewest = kOutside;
    for (const Trial& trial : trials) {
        const std::optional<Ogre::Vector3> middle = placement.onFloor(
            eye + direction * trial.distance + right * trial.side, placement.floorAsked(), trial.setDown);
        if (!middle)
            continue;
        const int faults = placement.faults(*middle, fewest);
        if (faults == 0)
            return *middle;
        if (faults < fewest) {
            fewest = faults;
            best = middle;
        }
    }
    return best ? *best : placement.keptInScene(ahead);
}

} // namespace qem
