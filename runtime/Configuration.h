#pragma once

// The program's configuration: the toolkit's file configuration on "qem.ini" in the user data folder, keys at
// the root, installed as the toolkit's global configuration so that every module reads it through
// wxConfigBase::Get(). Numbers are written in the C locale whatever the interface language.
//
// The file is the user's as much as the program's: a yes-or-no setting reads true, yes or 1 and false, no or
// 0 in any letter case, a value the program cannot read is reported once and left as written (its reader
// takes the default), a key written twice (in any letter case) is reported once and its first value used,
// and the program writes back only the settings it changed.

#include <wx/string.h>

#include <optional>
#include <string>
#include <vector>

class wxConfigBase;

namespace qem {

/// Opens "qem.ini" in the user data folder (an empty configuration when the file does not exist yet) and
/// installs it as the global configuration, deleting the one installed before. The application object calls
/// it once at start; the configuration lives until the process ends. Returns it.
wxConfigBase* openConfiguration();

/// A yes-or-no value: "true", "yes" and "1" are yes, "false", "no" and "0" no, in any letter case and with
/// blanks around; none for any other text. ReadBool on the program's configuration reads this way.
std::optional<bool> readYesNo(const wxString& text);

/// A setting of the program whose value cannot be read as its kind.
struct UnreadableSetting
{
    std::string key;
    std::string value;   ///< as the file has it
    std::string message; ///< the report, in the interface language
};

/// The program's settings in `config` whose values its readers cannot read, in the order of the program's
/// table of settings. A setting that is absent, or any "language" (which every text answers), is readable.
std::vector<UnreadableSetting> unreadableSettings(const wxConfigBase& config);

/// A key the file sets more than once, in the same or another letter case: the first line's value is used.
struct DuplicatedSetting
{
    std::string key;                ///< as the first line writes it
    std::string value;              ///< the first line's, the one used
    std::vector<std::size_t> lines; ///< from 1, each line that sets it
    std::string message;            ///< the report, in the interface language
};

/// The keys at the root of the program's configuration file (openConfiguration) that it sets more than once,
/// in the order of their first lines; none for any other configuration.
std::vector<DuplicatedSetting> duplicatedSettings(const wxConfigBase& config);

/// Reports the global configuration's settings written more than once, then its unreadable settings, each on
/// a line of standard error and in the renderer's log (when the renderer starts, which comes later). Start-up
/// calls it once, when the interface language is settled.
void reportUnreadableSettings();

/// Writes `value` under `key` unless the file's value already reads as `value`, `fallback` (the readers'
/// default) standing in for a value that is absent or cannot be read; whether it wrote. A setting the
/// program did not change is not written, so a value the user wrote stays as written.
bool writeChangedSetting(wxConfigBase& config, const wxString& key, long value, long fallback);
bool writeChangedSetting(wxConfigBase& config, const wxString& key, bool value, bool fallback);

} // namespace qem
