#pragma once

// Edits of a part of the open document that its own operations do not count as changes (a dialog that edits a
// stop, an item's hidden flag, the engine's settings): the document counts one when the part's text differs
// afterwards, so that a dialog cancelled or closed without a change counts none.

#include <functional>

class Exhibition;
class TiXmlElement;
class wxWindow;

namespace qem {

/// Runs `edit`, a command on the part of `document` that `part` writes (a stop, an item, a tour, the engine's
/// settings), guarded (guardedCall, its error box parented to `parent`); the document counts a change when
/// the part's text differs afterwards. Without a document the edit only runs. False when the edit threw.
bool editPart(wxWindow* parent, Exhibition* document, const std::function<TiXmlElement*()>& part,
              const std::function<void()>& edit);

/// A change of the document (none: nothing) that its own operations did not count.
void noteChange(Exhibition* document);

} // namespace qem
