#include "Configuration.h"

#include "Process.h"

#include <wx/fileconf.h>

#include <locale>
#include <sstream>

namespace qem {

namespace {

/// The toolkit's file configuration (and even its C-locale conversions) write real numbers in the current
/// locale, "1,5" under an Italian interface, which another locale then misreads. This one writes them in the
/// C locale and reads both forms, so that older files still read.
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
        wxString text;
        if (!DoReadString(key, &text))
            return false;
        std::istringstream in(text.utf8_string());
        in.imbue(std::locale::classic());
        double read = 0.0;
        if (in >> read && (in >> std::ws).eof()) {
            *value = read;
            return true;
        }
        return text.ToDouble(value);
    }
};

} // namespace

wxConfigBase* openConfiguration()
{
    const wxString file = wxString::FromUTF8(userDataDir() + "qem.ini");
    auto* config =
        new ProgramConfig(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    delete wxConfigBase::Set(config);
    return config;
}

} // namespace qem
