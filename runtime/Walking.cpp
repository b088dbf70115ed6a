#include "Walking.h"

#include "Cameras.h"
#include "MgrIntersectionTest.h"
#include "NumberText.h"
#include "RuntimeState.h"

#include <OgreSceneNode.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

using qem::runtime;

namespace {

/// The smallest avatar height, radius and step that walking works with, metres.
constexpr float kSmallestSize = 0.01f;
constexpr float kSlowFactor = 0.33f;
constexpr float kFastFactor = 6.0f;
constexpr float kDerivedFactor = 0.45f;
constexpr float kSlowestSpeed = 0.005f;
/// Degrees per second of turning.
constexpr float kTurnRate = 45.0f;
constexpr float kLargestFallShare = 0.9f; ///< of the height, per frame
/// What a mode change puts on the fall clock: above 0, so the next frame tests the ground.
constexpr double kFallRestart = 0.00001;

const char* const kNavigation = "navigation";

/// The settings, in the element's attribute order.
struct Setting
{
    const char* name;
    float qem::NavigationSettings::*value;
};
const Setting kSettings[] = {
    {"height", &qem::NavigationSettings::height},     {"radius", &qem::NavigationSettings::radius},
    {"step", &qem::NavigationSettings::step},         {"speed", &qem::NavigationSettings::speed},
    {"friction", &qem::NavigationSettings::friction}, {"restitution", &qem::NavigationSettings::restitution},
    {"gravity", &qem::NavigationSettings::gravity},
};

/// NaN compares false, so it takes the smallest size too.
float atLeast(float value, float smallest)
{
    return value > smallest ? value : smallest;
}

void makeAvatarCapsule()
{
    const qem::AvatarSize size = qem::avatarSize();
    // The capsule spans from the step height up to the eye (a ball where the span is its diameter).
    const float cylinder = std::max(size.height - 2.0f * size.radius - size.step, 0.0f);
    runtime().navigation.capsule = std::make_unique<btCapsuleShape>(size.radius, cylinder);
}

/// The straight-down ground ray from an eye position.
ClosestRayCastHit groundBelow(const Ogre::Vector3& eye, float length)
{
    return MgrIntersectionTest::RayCheck(Ogre::Ray(eye, Ogre::Vector3::NEGATIVE_UNIT_Y), length);
}

/// The sweep of the avatar capsule from the eye `from` by `move`; the capsule's centre is half its span below
/// the eye.
ClosestConvexHit sweepCapsule(const Ogre::Vector3& from, const Ogre::Vector3& move, float centreBelowEye)
{
    const Ogre::Vector3 start(from.x, from.y - centreBelowEye, from.z);
    return MgrIntersectionTest::CapsuleCheck(runtime().navigation.capsule.get(), start, start + move);
}

/// The walking move the keys ask for: the heading's forward and sideways directions on the horizontal plane
/// (the avatar looks along -z at yaw 0).
Ogre::Vector3 walkingMove(Ogre::Radian yaw, float distance)
{
    const qem::MovementFlags& keys = runtime().navigation.keys;
    const float sin = Ogre::Math::Sin(yaw) * distance;
    const float cos = Ogre::Math::Cos(yaw) * distance;
    Ogre::Vector3 move = Ogre::Vector3::ZERO;
    if (keys.forward)
        move += Ogre::Vector3(-sin, 0, -cos);
    if (keys.backward)
        move += Ogre::Vector3(sin, 0, cos);
    if (keys.a)
        move += Ogre::Vector3(-cos, 0, sin);
    if (keys.d)
        move += Ogre::Vector3(cos, 0, -sin);
    return move;
}

/// The turns of walk and fly modes, each followed by the map's turn.
void turn(float seconds)
{
    const qem::NavigationState& navigation = runtime().navigation;
    const float angle = kTurnRate * seconds;
    if (navigation.keys.left || navigation.border.left)
        rotateView(angle, 0);
    if (navigation.keys.right || navigation.border.right)
        rotateView(-angle, 0);
    if (navigation.keys.pageUp || navigation.border.top)
        rotateView(0, angle);
    if (navigation.keys.pageDown || navigation.border.bottom)
        rotateView(0, -angle);
}

} // namespace

qem::AvatarSize qem::avatarSize()
{
    const NavigationSettings& settings = runtime().navigation.settings;
    AvatarSize size{};
    size.height = atLeast(settings.height, kSmallestSize);
    size.step = std::min(atLeast(settings.step, kSmallestSize), size.height);
    // A radius wider than half the span would reach below the step height and drag along the floor.
    size.radius = std::min(atLeast(settings.radius, kSmallestSize),
                           atLeast((size.height - size.step) / 2.0f, kSmallestSize));
    return size;
}

void readNavigation(const TiXmlElement* element)
{
    qem::NavigationSettings& settings = runtime().navigation.settings;
    if (element) {
        for (const Setting& setting : kSettings)
            if (const char* text = element->Attribute(setting.name)) {
                // Text that is no number reads as 0, and so does one that is not finite, which would make
                // every pose NaN. Walking keeps such settings from breaking it (avatarSize, setSpeed); they
                // stay as the document gives them and are written back so.
                const float value = qem::parseReal(text);
                settings.*setting.value = std::isfinite(value) ? value : 0.0f;
            }
        makeAvatarCapsule();
    }
    setSpeed(settings.speed);
}

TiXmlElement* writeNavigation()
{
    const qem::NavigationSettings& settings = runtime().navigation.settings;
    auto* element = new TiXmlElement(kNavigation);
    for (const Setting& setting : kSettings)
        element->SetAttribute(setting.name, qem::formatGeneral(settings.*setting.value, 6));
    return element;
}

void setNavigationMode(int mode)
{
    qem::NavigationState& navigation = runtime().navigation;
    if (mode < 0 || mode > 2 || mode == navigation.mode)
        return;
    navigation.mode = mode;
    navigation.fallClock = kFallRestart;
}

void setSpeed(float speed)
{
    qem::NavigationSettings& settings = runtime().navigation.settings;
    settings.speed = atLeast(speed, kSlowestSpeed);
    settings.slowSpeed = kSlowFactor * settings.speed;
    settings.fastSpeed = kFastFactor * settings.speed;
    qem::setSpeedLevel(settings.speedLevel);
}

void qem::setSpeedLevel(int level)
{
    qem::NavigationSettings& settings = runtime().navigation.settings;
    if (level < 0 || level > 2)
        return;
    settings.speedLevel = level;
    settings.currentSpeed = level == 0   ? settings.slowSpeed
                            : level == 1 ? settings.speed
                                         : settings.fastSpeed;
    settings.derivedSpeed = kDerivedFactor * settings.currentSpeed;
}

bool isMoving()
{
    const qem::MovementFlags& k = runtime().navigation.keys;
    const qem::BorderFlags& b = runtime().navigation.border;
    return k.forward || k.backward || k.a || k.d || k.left || k.right || k.pageUp || k.pageDown || b.left ||
           b.right || b.top || b.bottom;
}

void updateWalking(int milliseconds)
{
    qem::RuntimeState& state = runtime();
    qem::NavigationState& navigation = state.navigation;
    Ogre::SceneNode* avatar = state.view.avatarNode;
    if (!avatar)
        return;
    const float t = float(milliseconds) / 1000.0f;
    const float d = t * navigation.settings.currentSpeed;
    const qem::MovementFlags& keys = navigation.keys;
    const qem::BorderFlags& border = navigation.border;
    Ogre::Vector3& move = navigation.move;

    if (navigation.mode == 2) {
        if (keys.forward)
            move.y -= d;
        if (keys.backward)
            move.y += d;
        if (keys.a || keys.left || border.left)
            move.x -= d;
        if (keys.d || keys.right || border.right)
            move.x += d;
        if (keys.pageUp || border.top)
            move.z -= d;
        if (keys.pageDown || border.bottom)
            move.z += d;
        moveAvatar(move);
    } else if (navigation.mode == 1) {
        turn(t);
        if (keys.forward)
            move.z -= d;
        if (keys.backward)
            move.z += d;
        if (keys.a)
            move.x -= d;
        if (keys.d)
            move.x += d;
        moveAvatar(move);
    } else {
        turn(t);
        move += walkingMove(avatar->getOrientation().getYaw(), d);
        avatar->setPosition(collideAndSlide(move, t));
        updateMapCamera();
    }
    move = Ogre::Vector3::ZERO;
}

Ogre::Vector3 collideAndSlide(const Ogre::Vector3& move, float seconds)
{
    qem::NavigationState& navigation = runtime().navigation;
    const qem::NavigationSettings& settings = navigation.settings;
    const qem::AvatarSize size = qem::avatarSize();
    const float h = size.height;
    const float s = size.step;
    const float centreBelowEye = (h - s) / 2.0f;
    const Ogre::Vector3 p = getAvatarPosition();

    Ogre::Vector3 n = p;
    const bool horizontal = move.x != 0.0f || move.z != 0.0f;
    if (horizontal) {
        const ClosestConvexHit hit = sweepCapsule(p, move, centreBelowEye);
        if (!hit.hit) {
            n = p + move;
        } else {
            // Slide: the part of the move along the obstacle is kept at the friction's share, the part into
            // it turned back at the restitution's share. The normal is flat and not made unit again, so a
            // slanted surface counts partly as floor.
            const Ogre::Vector3& normal = hit.horizontalNormal;
            const Ogre::Vector3 into = normal * move.dotProduct(normal);
            const Ogre::Vector3 along = move - into;
            const Ogre::Vector3 slide = along * settings.friction - into * settings.restitution;
            if (!sweepCapsule(p, slide, centreBelowEye).hit)
                n = p + slide;
        }
    }
    if (!horizontal && navigation.fallClock == 0.0)
        return n;

    const ClosestRayCastHit ground = groundBelow(n, s + h);
    if (ground.hit && ground.distance > h - s) {
        // Within a step of the standing height: half way there, taking back more of the horizontal move the
        // larger the height change.
        const float f = std::min(std::sqrt(std::abs(h - ground.distance) / s), 1.0f);
        n.x = (1.0f - f) * n.x + f * p.x;
        n.z = (1.0f - f) * n.z + f * p.z;
        n.y = 0.5f * (ground.point.y + h) + 0.5f * p.y;
        navigation.fallClock = 0.0;
    } else if (ground.hit) {
        // Something higher than a step under the new eye. A falling avatar lands on it. So does one that
        // already stood that low over the ground it leaves (put there by a jump to a pose, or risen ground),
        // unless the ground ahead is a step higher still: refusing every move would hold it there for good.
        bool land = navigation.fallClock > 0.0;
        if (!land) {
            const ClosestRayCastHit here = groundBelow(p, s + h);
            const float rise = (n.y - ground.distance) - (p.y - here.distance);
            land = here.hit && here.distance <= h - s && rise < s;
        }
        n = land ? ground.point + Ogre::Vector3(0, h, 0) : p;
        navigation.fallClock = 0.0;
    } else if (groundBelow(n, qem::kFallProbe).hit) {
        navigation.fallClock += seconds;
        const double fall = navigation.fallClock * navigation.fallClock * settings.gravity;
        n.y -= float(std::min(fall, double(kLargestFallShare * h)));
    }
    return n;
}
