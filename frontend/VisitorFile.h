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
/// file of a shown type that is missing or does not load raises std::runtime_error with the reason; a
/// document reports its own reason through the error reporter, and the text is then empty. `file` is the
/// path as the front ends keep it (qem::canonicalPath), so a document's page addresses are whole.
bool loadVisitorFile(RenderPanel& view, const std::string& file, std::unique_ptr<Exhibition>& document);

} // namespace qem
