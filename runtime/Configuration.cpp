#include "Configuration.h"

#include "ErrorReport.h"
#include "Process.h"

#include <wx/fileconf.h>
#include <wx/intl.h>

#include <iostream>
#include <locale>
#include <sstream>

namespace qem {

namespace {

/// A real number in the C locale, or in the interface's locale, which older files were written in.
std::optional<double> readReal(const wxString& text)
{
    std::istringstream in(text.utf8_string());
    in.imbue(std::locale::classic());
    double read = 0.0;
    if (in >> read && (in >> std::ws).eof())
        return read;
    if (text.ToDouble(&read))
        return read;
    return std::nullopt;
}

/// The toolkit's file configuration (and even its C-locale conversions) write real numbers in the current
/// locale, "1,5" under an Italian interface, which another locale then misreads. This one writes them in the
/// C locale and reads both forms, so that older files still read. Yes-or-no values read as people write them
/// (the toolkit reads only numbers, and warns in a message box about any other than 0 and 1); they are
/// written as the toolkit writes them, 1 and 0.
class ProgramConfig : public wxFileConfig
{
public:
    using wxFileConfig::wxFileConfig;

protected:
    bool DoWriteDouble(const wxString& key, double value) override
    {
        std::ostringstream text;
        text.imbue(std::locale::classic());
        text.precision(15);
        text << value;
        return DoWriteString(key, wxString::FromUTF8(text.str()));
    }

    bool DoReadDouble(const wxString& key, double* value) const override
    {
        return readAs(key, value, readReal);
    }

    bool DoReadBool(const wxString& key, bool* value) const override { return readAs(key, value, readYesNo); }

private:
    /// The value under `key` as `parse` reads its text; false, leaving `value`, when there is none or the
    /// text does not read.
    template <typename T>
    bool readAs(const wxString& key, T* value, std::optional<T> (*parse)(const wxString&)) const
    {
        wxString text;
        if (!DoReadString(key, &text))
            return false;
        const std::optional<T> read = parse(text);
        if (read)
            *value = *read;
        return read.has_value();
    }
};

enum class SettingKind
{
    YesNo,
    WholeNumber,
    Number,
};

struct SettingOfTheProgram
{
    const char* key;
    SettingKind kind;
};

/// Every setting the program reads, with what its readers take ("language" and "lastFolder" take any text).
constexpr SettingOfTheProgram kSettings[] = {
    {"browser", SettingKind::YesNo},      {"width", SettingKind::WholeNumber},
    {"height", SettingKind::WholeNumber}, {"expertMode", SettingKind::YesNo},
    {"FSAA", SettingKind::WholeNumber},   {"log", SettingKind::YesNo},
    {"sampleRate", SettingKind::Number},
};

bool readable(SettingKind kind, const wxString& value)
{
    long number = 0;
    switch (kind) {
    case SettingKind::YesNo:
        return readYesNo(value).has_value();
    case SettingKind::WholeNumber:
        // As the toolkit reads a whole number: blanks after it do not count.
        return wxString(value).Trim().ToLong(&number);
    case SettingKind::Number:
        return readReal(value).has_value();
    }
    return false;
}

wxString unreadableMessage(SettingKind kind)
{
    switch (kind) {
    case SettingKind::YesNo:
        return _("The setting %s=%s cannot be read: it takes true, yes or 1, or false, no or 0. QEM uses its "
                 "default and leaves the file as it is.");
    case SettingKind::WholeNumber:
        return _("The setting %s=%s cannot be read: it takes a whole number. QEM uses its default and leaves "
                 "the file as it is.");
    case SettingKind::Number:
        return _("The setting %s=%s cannot be read: it takes a number, such as 1.5. QEM uses its default and "
                 "leaves the file as it is.");
    }
    return {};
}

} // namespace

wxConfigBase* openConfiguration()
{
    const wxString file = wxString::FromUTF8(userDataDir() + "qem.ini");
    auto* config =
        new ProgramConfig(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    delete wxConfigBase::Set(config);
    return config;
}

std::optional<bool> readYesNo(const wxString& text)
{
    const wxString word = wxString(text).Trim(true).Trim(false).Lower();
    if (word == "true" || word == "yes" || word == "1")
        return true;
    if (word == "false" || word == "no" || word == "0")
        return false;
    return std::nullopt;
}

std::vector<UnreadableSetting> unreadableSettings(const wxConfigBase& config)
{
    std::vector<UnreadableSetting> found;
    for (const SettingOfTheProgram& setting : kSettings) {
        wxString value;
        if (!config.Read(setting.key, &value) || readable(setting.kind, value))
            continue;
        const wxString message = wxString::Format(unreadableMessage(setting.kind), setting.key, value);
        found.push_back({setting.key, value.utf8_string(), message.utf8_string()});
    }
    return found;
}

void reportUnreadableSettings()
{
    const wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return;
    const std::string file = userDataDir() + "qem.ini";
    for (const UnreadableSetting& setting : unreadableSettings(*config)) {
        std::cerr << "qem: " << file << ": " << setting.message << std::endl;
        logMessageWhenStarted(file + ": " + setting.message);
    }
}

bool writeChangedSetting(wxConfigBase& config, const wxString& key, long value, long fallback)
{
    if (config.ReadLong(key, fallback) == value)
        return false;
    return config.Write(key, value);
}

bool writeChangedSetting(wxConfigBase& config, const wxString& key, bool value, bool fallback)
{
    if (config.ReadBool(key, fallback) == value)
        return false;
    return config.Write(key, value);
}

} // namespace qem
