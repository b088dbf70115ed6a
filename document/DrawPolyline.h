#pragma once

#include <string>

class Polyline;

namespace Ogre {
class ManualObject;
class SceneNode;
} // namespace Ogre

/// Shows `polyline` in the scene as a line strip below `node`, in the colour (r, g, b), lit by the colour
/// itself. The line object `name` and its material "Material <name>" are made on the first call and reused by
/// later calls of that name (the line moves to the new node). Returns the line object.
Ogre::ManualObject* drawPolyline(const Polyline& polyline, Ogre::SceneNode* node, const std::string& name,
                                 float r, float g, float b);
