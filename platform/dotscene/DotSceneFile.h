#pragma once

// dotScene loading: a ".scene" document made into an Ogre scene by Ogre's own dotScene plug-in, fed a copy of
// the document whose names were first made free in the scene manager, so that one file can be loaded below
// any number of nodes.

#include <OgreMesh.h>

#include <functional>
#include <string>

namespace Ogre {
class RenderWindow;
class SceneNode;
} // namespace Ogre

namespace qem::dotscene {

/// Loads the dotScene document at `path` below `target`, with its resources in `group`: the group is created
/// in the global pool when missing, gets the document's folder as a "FileSystem" location and is initialised
/// by `initialise`(group) when it is not yet (none: the renderer initialises it; a script there that defines
/// a name another group has defined, as the same model loaded elsewhere does, is then refused with a warning
/// in the log, and the document's objects get the definition already there).
/// The names of the document's nodes, entities, planes, lights and cameras (and the node names their look and
/// track targets give) are replaced by the first free of name, name (0), name (1), ... in the target's scene
/// manager; a plane's name also keeps the mesh the plug-in names after it free in `group`. Each entity's mesh
/// is the one `meshFor`(mesh file, group) gives (none: the renderer's mesh of that name, loaded into `group`
/// when it is not loaded yet); all of them are loaded before the plug-in runs. The background colour of the
/// document's environment goes to every viewport of `window` (none: nowhere). The plug-in comes from the
/// renderer's plug-in folder when it is not loaded yet.
///
/// A number of the document the renderer cannot take (not finite, beyond a million, a plane's segments below
/// one or beyond 255, a near clipping distance of 0) is left out of the copy the plug-in reads, or replaced
/// by what stands in for it, with a warning in the log.
///
/// Returns true. Raises Ogre::Exception, before the plug-in is called, when the file cannot be read, is not
/// XML or not a dotScene document, or names a mesh that cannot be loaded, and after it when the plug-in
/// reports an error; the group and what the plug-in made until then are left for the caller to remove.
/// `text`, when given, is what the file holds as its caller read it: the document is read from there, not
/// from the file again.
using MeshResolver = std::function<Ogre::MeshPtr(const std::string& file, const std::string& group)>;
using GroupInitialiser = std::function<void(const std::string& group)>;
bool loadDotScene(const std::string& path, Ogre::SceneNode* target, Ogre::RenderWindow* window,
                  const std::string& group, const MeshResolver& meshFor = {},
                  const GroupInitialiser& initialise = {}, const std::string* text = nullptr);

} // namespace qem::dotscene
