#pragma once

// Walking and flying: every frame the view moves by the movement keys and the screen-border flags of the
// runtime state (RuntimeState.h, set by the front ends) in one of three navigation modes: walk (0: turns,
// moves on the horizontal plane as a capsule that slides along walls, steps up and down small heights and
// falls), fly (1: turns and moves along its own axes without collision) and examine (2: only moves along its
// own axes). The settings live in the runtime state's navigation state; the document keeps them in its
// "navigation" element. The collision queries go to the collision-query service's world
// (MgrIntersectionTest). All on the GUI thread.

#include <OgreVector.h>

class TiXmlElement;

namespace qem {

/// The avatar's sizes as walking uses them: the settings made safe to walk with, whatever a document says. A
/// height of 0 or less (or not a number) becomes a small positive size; the step is kept between a small
/// positive size and the height, and the radius between a small positive size and half the height above the
/// step, so that the capsule always spans from the step height up to the eye.
struct AvatarSize
{
    float height;
    float radius;
    float step;
};
AvatarSize avatarSize();

/// How far down a falling avatar looks for ground, metres: with nothing that near below it, walking leaves
/// the avatar at its height.
constexpr float kFallProbe = 100.0f;

} // namespace qem

/// Reads a document's "navigation" element: each attribute present replaces its setting, read as a real in
/// the C locale (text that is no finite number reads as 0); a missing attribute keeps its setting. The avatar
/// capsule is then made again from the height, radius and step. With or without an element, the speeds follow
/// the normal speed (setSpeed).
void readNavigation(const TiXmlElement* element);
/// A new "navigation" element with the seven settings (height, radius, step, the normal speed, friction,
/// restitution, gravity; six significant digits, C locale). The caller owns it (it links it into a document).
TiXmlElement* writeNavigation();

/// 0 walk, 1 fly, 2 examine. A change restarts the fall clock at a tiny value, so that the next walking frame
/// tests the ground even without a move; the same mode, or another value, changes nothing.
void setNavigationMode(int mode);
/// The normal speed (at least 0.005 m/s), the slow and fast speeds from it, and the current speed by the
/// level.
void setSpeed(float speed);
namespace qem {
/// 0 slow, 1 normal, 2 fast: the current speed becomes that level's; other values change nothing.
void setSpeedLevel(int level);
} // namespace qem
/// True while any movement flag or screen-border flag is set.
bool isMoving();

/// One frame of movement by the flags and the movement gathered since the last frame, over the milliseconds
/// since the previous frame; clears the gathered movement. Called first in every frame by each front end.
/// Does nothing before the avatar exists.
void updateWalking(int milliseconds);
/// Where a move (world axes) takes the avatar's eye in walk mode, over `seconds` of frame time: the capsule
/// slides along what it meets, steps up and down heights within a step and falls where there is no ground.
/// Advances the fall clock; does not move the avatar itself, which must exist.
Ogre::Vector3 collideAndSlide(const Ogre::Vector3& move, float seconds);
