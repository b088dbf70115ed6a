#pragma once

// Paths of an exhibition's files. Documents name files relative to the exhibition folder, and documents
// written on Windows separate them with "\"; both separators are read, "/" is written.

#include <optional>
#include <string>

namespace qem {

/// `relative` appended to `folder` with one "/" between them, "\" in `relative` read as "/". An empty
/// `relative` gives the folder itself.
std::string joinPath(const std::string& folder, const std::string& relative);

/// `relative` as a path strictly inside a folder: "\" read as "/", empty and "." parts dropped. Nothing
/// (std::nullopt) for an empty path, an absolute one ("/...", "C:...") or one with a ".." part.
std::optional<std::string> relativeInsideFolder(const std::string& relative);

/// The path of a file or folder that a document names relative to the exhibition folder, for writing, copying
/// or deleting there: `folder` + "/" + `relative`, with "\" read as "/" and empty and "." parts dropped.
/// Nothing (std::nullopt) when `relative` names no place strictly inside the folder: an empty path, an
/// absolute one ("/...", "C:..."), or one with a ".." part. A crafted document can then never make the
/// program write or delete outside its folder.
std::optional<std::string> pathInsideFolder(const std::string& folder, const std::string& relative);

} // namespace qem
