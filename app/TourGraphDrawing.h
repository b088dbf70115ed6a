#pragma once

// One stop of a tour as the tour graph draws it, and what a click on it hits: the thumbnail in a circle with
// the stop's name under it, the entry and exit arrows with the conditions' texts in label boxes, and an arrow
// with a two-line label (condition, action) for each transition. Positions come from TourGraphGeometry.h; the
// device context is prepared by the caller (scroll origin, font), so everything is in the graph's virtual
// pixels.
//
// A highlighted stop and its labels are outlined black and filled white; the others grey (100, 100, 100) on
// light grey (192, 192, 192). Texts are black, in the device context's font.

#include "TourGraphGeometry.h"

#include <string>

class Behavior;
class StopInstance;
class wxBitmap;
class wxDC;

namespace qem::graph {

/// The instance's place, thumbnail size and radius.
Node nodeOf(const StopInstance& instance);

/// Draws the instance with `thumbnail` (its picture, made once by the caller): circle, frame, picture, name,
/// entry and exit arrows and condition labels. False, drawing nothing, when the bitmap is not valid.
bool drawStopInstance(wxDC& dc, const StopInstance& instance, const wxBitmap& thumbnail, bool highlighted);
/// Draws an arrow and a label for each of the instance's transitions.
void drawTransitions(wxDC& dc, const StopInstance& instance, bool highlighted);
/// A label box at `topLeft`: one line, or two when `second` is not empty.
void drawLabel(wxDC& dc, bool highlighted, const std::string& first, const std::string& second,
               Point topLeft);

/// The first of the instance's transitions, in order, whose label box contains `point`; none otherwise.
Behavior* transitionAt(StopInstance& instance, Point point);
/// Whether `point` hits the entry label, or the entry arrow's box when there is no entry condition.
bool hitsEntryLabel(const StopInstance& instance, Point point);
/// The same for the exit label and arrow.
bool hitsExitLabel(const StopInstance& instance, Point point);

} // namespace qem::graph
