#include "Configuration.h"

#include "AtomicFile.h"
#include "ErrorReport.h"
#include "Process.h"

#include <wx/fileconf.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <locale>
#include <map>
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

/// A line of the file that sets a key at the file's root, before any group: the key as written, and where.
struct RootLine
{
    std::size_t index; ///< from 0
    wxString key;
    wxString text;
};

/// The lines of the file's text that set keys at its root, in order.
std::vector<RootLine> rootLines(const std::string& text)
{
    std::vector<RootLine> lines;
    std::istringstream in(text);
    std::size_t index = 0;
    for (std::string line; std::getline(in, line); ++index) {
        const wxString whole = wxString::FromUTF8(line);
        const wxString trimmed = wxString(whole).Trim(false);
        if (trimmed.StartsWith("["))
            break;
        if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';')
            continue;
        const int equals = trimmed.Find('=');
        if (equals == wxNOT_FOUND)
            continue;
        lines.push_back({index, trimmed.Left(std::size_t(equals)).Trim(), whole});
    }
    return lines;
}

/// The value a line of the file gives its key, as the toolkit reads it (quotes and escapes undone).
wxString valueOfLine(const RootLine& line)
{
    wxStringInputStream in(line.text + "\n");
    const wxFileConfig one(in);
    wxString value;
    one.Read(line.key, &value);
    return value;
}

/// Keys compared in any letter case, as the toolkit's file configuration compares them.
struct CaselessLess
{
    bool operator()(const wxString& a, const wxString& b) const { return a.CmpNoCase(b) < 0; }
};

/// The toolkit's file configuration (and even its C-locale conversions) write real numbers in the current
/// locale, "1,5" under an Italian interface, which another locale then misreads. This one writes them in the
/// C locale and reads both forms, so that older files still read. Yes-or-no values read as people write them
/// (the toolkit reads only numbers, and warns in a message box about any other than 0 and 1); they are
/// written as the toolkit writes them, 1 and 0.
///
/// A key the file sets more than once (in any letter case) takes the first value, where the toolkit takes
/// the last and says so in a message box of its own: the program reads the file as a person does, top down,
/// and reports it in its own words (duplicatedSettings). When the program writes such a key, every line of
/// it takes the new value, so that the file reads back as written.
class ProgramConfig : public wxFileConfig
{
public:
    ProgramConfig(const wxString& file, const std::string& text)
        : wxFileConfig(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE),
          mFile(file.utf8_string())
    {
        std::map<wxString, std::vector<RootLine>, CaselessLess> byKey;
        for (const RootLine& line : rootLines(text))
            byKey[line.key].push_back(line);
        for (const auto& [key, lines] : byKey)
            if (lines.size() > 1) {
                mFirstValues[key] = valueOfLine(lines.front());
                mDuplicates.push_back(lines);
            }
        std::sort(mDuplicates.begin(), mDuplicates.end(),
                  [](const auto& a, const auto& b) { return a.front().index < b.front().index; });
    }

    /// A folder that cannot be written keeps the settings in memory: the toolkit, which writes what changed
    /// when the configuration goes, would tell its failure in a box of its own.
    ~ProgramConfig() override
    {
        if (!writable())
            DisableAutoSave();
    }
    ProgramConfig(const ProgramConfig&) = delete;
    ProgramConfig& operator=(const ProgramConfig&) = delete;

    const std::vector<std::vector<RootLine>>& duplicates() const { return mDuplicates; }

    /// Writes the file when its folder can be written (start-up has said once that settings are not kept
    /// when it cannot); false, quietly, when it is not written.
    bool Flush(bool currentOnly = false) override
    {
        if (!writable())
            return false;
        {
            const wxLogNull quiet; // a failure is the result, not a box of the toolkit's
            if (!wxFileConfig::Flush(currentOnly))
                return false;
        }
        if (mRewritten.empty())
            return true;
        // The toolkit wrote the new value on the key's last line; the lines before it say it too.
        std::ifstream in(mFile, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        std::vector<std::string> lines;
        std::istringstream split(text);
        for (std::string line; std::getline(split, line);)
            lines.push_back(line);
        for (const RootLine& line : rootLines(text)) {
            const auto written = mRewritten.find(line.key);
            if (written != mRewritten.end())
                lines[line.index] = (line.key + "=" + written->second).utf8_string();
        }
        std::string patched;
        for (const std::string& line : lines)
            patched += line + "\n";
        try {
            qem::writeFileAtomically(mFile, patched);
        } catch (const std::runtime_error& e) {
            std::cerr << "qem: " << e.what() << std::endl;
            return false;
        }
        mRewritten.clear();
        return true;
    }

protected:
    bool DoReadString(const wxString& key, wxString* value) const override
    {
        const auto first = mFirstValues.find(key);
        if (first == mFirstValues.end())
            return wxFileConfig::DoReadString(key, value);
        *value = first->second;
        return true;
    }

    bool DoWriteString(const wxString& key, const wxString& value) override
    {
        if (mFirstValues.erase(key) || mRewritten.count(key))
            mRewritten[key] = value;
        return wxFileConfig::DoWriteString(key, value);
    }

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
    bool writable() const { return canWriteIn(std::filesystem::u8path(mFile).parent_path().u8string()); }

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

    std::string mFile;
    /// The first value of each key the file sets more than once, until the program writes the key.
    std::map<wxString, wxString, CaselessLess> mFirstValues;
    /// Keys set more than once that the program wrote since the last flush, with the value written.
    std::map<wxString, wxString, CaselessLess> mRewritten;
    std::vector<std::vector<RootLine>> mDuplicates;
};

enum class SettingKind
{
    YesNo,
    WholeNumber,
    Number,
    Language,
};

struct SettingOfTheProgram
{
    const char* key;
    SettingKind kind;
};

/// Every setting the program reads, with what its readers take ("lastFolder" takes any text; "language" any
/// text too, English for all but "italiano", but only its two values are the program's).
constexpr SettingOfTheProgram kSettings[] = {
    {"browser", SettingKind::YesNo},      {"width", SettingKind::WholeNumber},
    {"height", SettingKind::WholeNumber}, {"expertMode", SettingKind::YesNo},
    {"FSAA", SettingKind::WholeNumber},   {"log", SettingKind::YesNo},
    {"sampleRate", SettingKind::Number},  {"language", SettingKind::Language},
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
    case SettingKind::Language:
        return value == "english" || value == "italiano";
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
    case SettingKind::Language:
        return _("The setting %s=%s cannot be read: it takes english or italiano. QEM shows its texts in "
                 "English and leaves the file as it is.");
    }
    return {};
}

} // namespace

wxConfigBase* openConfiguration()
{
    const std::string path = userDataDir() + "qem.ini";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ProgramConfig* config = nullptr;
    {
        // The toolkit's own warnings about the file (a key set twice) would come as a bare message box:
        // what it finds is reported in the program's words (reportUnreadableSettings).
        const wxLogNull quiet;
        config = new ProgramConfig(wxString::FromUTF8(path), text.str());
    }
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

std::vector<DuplicatedSetting> duplicatedSettings(const wxConfigBase& config)
{
    std::vector<DuplicatedSetting> found;
    const auto* program = dynamic_cast<const ProgramConfig*>(&config);
    if (!program)
        return found;
    for (const std::vector<RootLine>& lines : program->duplicates()) {
        DuplicatedSetting setting;
        setting.key = lines.front().key.utf8_string();
        setting.value = valueOfLine(lines.front()).utf8_string();
        wxString numbers;
        for (const RootLine& line : lines) {
            setting.lines.push_back(line.index + 1);
            if (&line != &lines.front())
                numbers += &line == &lines.back() ? _(" and ") : wxString(", ");
            numbers << line.index + 1;
        }
        setting.message =
            wxString::Format(_("The setting %s is written more than once, on lines %s: QEM uses "
                               "the first one, %s=%s."),
                             lines.front().key, numbers, lines.front().key, wxString::FromUTF8(setting.value))
                .utf8_string();
        found.push_back(setting);
    }
    return found;
}

void reportUnreadableSettings()
{
    const wxConfigBase* config = wxConfigBase::Get(false);
    if (!config)
        return;
    const std::string file = userDataDir() + "qem.ini";
    std::vector<std::string> messages;
    for (const DuplicatedSetting& setting : duplicatedSettings(*config))
        messages.push_back(setting.message);
    for (const UnreadableSetting& setting : unreadableSettings(*config))
        messages.push_back(setting.message);
    for (const std::string& message : messages) {
        std::cerr << "qem: " << file << ": " << message << std::endl;
        logMessageWhenStarted(file + ": " + message);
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
