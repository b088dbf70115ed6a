#pragma once

// The picture the render window shows, written to a file.

#include <string>

/// Renders one frame and writes the render window's contents to the file (its extension chooses the format).
/// False, with the reason in the renderer's log and in `reason` when given, when the file cannot be written
/// in that format.
bool saveScreenshot(const std::string& path, std::string* reason = nullptr);
