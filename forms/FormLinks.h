#pragma once

// The web addresses the program's dialogs link to.

namespace qem::forms {

/// The program's web site.
inline constexpr const char* siteAddress = "https://qem.example.org/";
/// The online video introduction.
inline constexpr const char* videoAddress = "https://qem.example.org/video/";

} // namespace qem::forms
