#pragma once

// What the COLLADA import checks in a document before the reader below it sees the file. That reader trusts
// the counts a document declares: an array shorter than its count, an accessor that reaches past its array
// or an index beyond its source makes it read past its buffers and hand back garbage geometry. Such a
// document is refused instead. Needs no renderer.

#include <set>
#include <string>

class TiXmlDocument;

namespace qem::collada {

struct DocumentCheck
{
    /// Why the document cannot be imported; empty when it can.
    std::string problem;
    /// Whether a node of the scene uses geometry: such a document must yield an entity.
    bool usesGeometry = false;
    /// The ids and names of the materials whose effect asks for transparency in its own right: a texture for
    /// its transparent colour, or an explicit opacity mode ("opaque" on the transparent colour).
    std::set<std::string> transparentMaterials;
};

/// Checks a parsed COLLADA document: its root is "COLLADA"; every node's geometry is held by the document;
/// every array holds as many values as its "count" says; every accessor reads an array of the document
/// within its values (offset + count x stride, with no more parameters than its stride); every input of a
/// mesh's primitives names a source (or the mesh's vertices) of the document; every index list holds
/// whole indices below the count of the source each refers to, as many as the primitives' counts need.
DocumentCheck checkDocument(const TiXmlDocument& document);

} // namespace qem::collada
