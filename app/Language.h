#pragma once

// The interface language. English is the program's own; Italian comes from the "qem" message catalogue,
// which the build compiles into the application folder ("it/qem.mo").

#include <wx/intl.h>
#include <wx/string.h>

#include <string>

namespace qem {

/// The language a stored "language" value asks for: Italian for exactly "italiano", English for any other.
wxLanguage languageOfSetting(const wxString& value);

/// The value stored under "language" for a language: "italiano" for Italian, "english" for any other.
wxString settingOfLanguage(wxLanguage language);

/// Makes `language` (English or Italian) the interface language: a new locale, current from now on and never
/// deleted, with the toolkit's own catalogue; Italian adds the catalogues "it" and "qem", looked up below the
/// application folder `appDir`. The C library's number format is set back to the C locale's, so that data
/// files and "%.2f" fields keep the decimal point. A system without Italian's C library locale still gets
/// the catalogue's texts; that is said on standard error rather than in a message box. English needs no C
/// library locale (the C locale's is English), so nothing is said for it.
wxLocale* makeLocale(wxLanguage language, const std::string& appDir);

} // namespace qem
