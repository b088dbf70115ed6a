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

/// Shows `polyline` as a flat band `width` wide that follows it at its points' heights, facing up and seen
/// from both sides, in the colour (r, g, b) lit by itself: a way on the floor that stays visible from a
/// distance, where a line of one pixel would not. Points closer than a millimetre to the one before count
/// once; fewer than two distinct points give an empty band. The object and its material are made and reused
/// by name as drawPolyline's, so one name serves either drawing.
Ogre::ManualObject* drawPolylineBand(const Polyline& polyline, Ogre::SceneNode* node, const std::string& name,
                                     float width, float r, float g, float b);
