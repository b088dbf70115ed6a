#pragma once

// What the visitors' front ends (the player and the viewer frame) open: an exhibition document, or a bare
// scene model to walk through.

#include <memory>
#include <string>

class Exhibition;
class RenderPanel;

namespace qem {

/// Loads `file` into the front end's scene by its model type: an oFusion scene, a dotScene or a COLLADA
/// document into the scene's root, then navigation mode fly; an exhibition document into `document`. False,
/// with nothing loaded, for a type no visitor's front end shows (VRML97, X3D, pictures, anything else). A
/// file of a shown type that is missing or does not load raises std::runtime_error with the reason (for a
/// model that does not load, the sentence of qem::modelFailure, which names the file); a document reports its
/// own reason through the error reporter, and the text is then empty. A document whose environment's model
/// did not load (reported) is not shown either: visitors would stand in a void. `file` is the path as the
/// front ends keep it (qem::canonicalPath), so a document's page addresses are whole.
bool loadVisitorFile(RenderPanel& view, const std::string& file, std::unique_ptr<Exhibition>& document);

/// Why the visitors' front ends cannot show `file`, as far as it can be told before the renderer starts: a
/// folder (named), a type they do not show, a file that is missing or cannot be read, a document that does
/// not read, one whose environment's model file is missing (named), or one of several tours whose list of
/// tours (the page a visit begins on) is missing or cannot be read (named). Empty when nothing stands in the
/// way. A file refused here is one loadVisitorFile would refuse too.
std::string visitorFileProblem(const std::string& file);

/// The message a visitor reads about a file that cannot be shown: its path, then the reason; the reason
/// alone when it names the file itself (in double quotes), so that the file is named once.
std::string cannotShowMessage(const std::string& file, const std::string& reason);

/// Whether the visitors' front ends show files of this type (by its extension): exhibition documents and the
/// scene models they walk through.
bool isVisitorFileType(const std::string& file);

/// Says why a visitors' front end cannot go on (a message box and standard error) and ends the process with
/// code 1.
[[noreturn]] void endVisitorsWithError(const std::string& message);

} // namespace qem
