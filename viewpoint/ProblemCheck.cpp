#include "ProblemCheck.h"

#include "ZOVProblem.h"

#include <OgreAxisAlignedBox.h>
#include <OgreMath.h>

#include <wx/intl.h>

namespace {

const char* const kAxes[] = {"x", "y", "z"};

/// A box whose maximum lies below its minimum along an axis; `section` names the box in the panel.
wxString invertedBox(const Ogre::AxisAlignedBox* box, const wxString& section)
{
    for (int axis = 0; box && axis < 3; ++axis)
        if (box->getMaximum()[axis] < box->getMinimum()[axis])
            return wxString::Format(_("%s: Max %s is below Min %s. Please give a maximum that is not below "
                                      "the minimum."),
                                    section, kAxes[axis], kAxes[axis]);
    return {};
}

/// A box of camera positions as thin as nothing along an axis.
wxString flatBox(const Ogre::AxisAlignedBox* box, const wxString& section)
{
    for (int axis = 0; box && axis < 3; ++axis)
        if (box->getMaximum()[axis] == box->getMinimum()[axis])
            return wxString::Format(_("%s: Min %s and Max %s are equal, which leaves the camera no room to "
                                      "move. Please give a maximum above the minimum."),
                                    section, kAxes[axis], kAxes[axis]);
    return {};
}

wxString invertedRange(float minimum, float maximum, const wxString& field)
{
    if (maximum < minimum)
        return wxString::Format(
            _("%s: the maximum is below the minimum. Please give a maximum that is not below the minimum."),
            field);
    return {};
}

/// A vertical field of view is wider than nothing and narrower than a half turn.
wxString fieldOfViewOutOfRange(float minimum, float maximum, const wxString& field)
{
    if (minimum <= 0.0f || maximum >= Ogre::Math::PI)
        return wxString::Format(_("%s: a field of view lies between 0 and 3.14 radians (180 degrees). Please "
                                  "give values in that range."),
                                field);
    return {};
}

} // namespace

namespace qem {

wxString searchRefusal(const ZOVProblem& problem)
{
    const wxString position = _("Position Bounds");
    const wxString fieldOfView = _("yFOV (min, max)");
    // In the panel's order, from the top; a range is checked whole before what lies inside it.
    const wxString refusals[] = {
        invertedBox(problem.positionBox, position),
        invertedBox(problem.lookAtBox, _("LookAt Bounds")),
        invertedRange(problem.minRoll, problem.maxRoll, _("Roll (min, max)")),
        invertedRange(problem.minFOVy, problem.maxFOVy, fieldOfView),
        flatBox(problem.positionBox, position),
        fieldOfViewOutOfRange(problem.minFOVy, problem.maxFOVy, fieldOfView),
    };
    for (const wxString& refusal : refusals)
        if (!refusal.empty())
            return refusal;
    return {};
}

} // namespace qem
