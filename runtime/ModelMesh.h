#pragma once

#include <OgreMesh.h>

#include <string>

namespace qem {

/// The mesh `file` as a resource of `group`, for an entity of a model loaded into that group. Loaded from the
/// group's folders when it has the file (else from wherever the renderer finds it); when the mesh is already
/// a resource of another group (the same model loaded twice, or a shared mesh), a copy named group + "/" +
/// file is made in `group`, so that destroying a group never takes a mesh from under another group's
/// entities. Raises the renderer's exception when the mesh cannot be found or read.
Ogre::MeshPtr meshOfGroup(const std::string& file, const std::string& group);

} // namespace qem
