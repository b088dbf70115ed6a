#include "Language.h"

#include <wx/log.h>
#include <wx/translation.h>

#include <clocale>
#include <iostream>
#include <set>

namespace qem {

wxLanguage languageOfSetting(const wxString& value)
{
    return value == "italiano" ? wxLANGUAGE_ITALIAN : wxLANGUAGE_ENGLISH;
}

wxString settingOfLanguage(wxLanguage language)
{
    return language == wxLANGUAGE_ITALIAN ? "italiano" : "english";
}

wxLocale* makeLocale(wxLanguage language, const std::string& appDir)
{
    // The toolkit keeps every prefix it is given; each folder is given once.
    static std::set<std::string> prefixes;
    if (prefixes.insert(appDir).second)
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(wxString::FromUTF8(appDir));

    auto* locale = new wxLocale;
    bool systemLocale = false;
    {
        const wxLogNull quiet;
        systemLocale = locale->Init(language, wxLOCALE_LOAD_DEFAULT);
        if (language == wxLANGUAGE_ITALIAN) {
            locale->AddCatalog("it");
            locale->AddCatalog("qem");
        }
    }
    std::setlocale(LC_NUMERIC, "C");
    // English is the program's own language and the C locale's: without an English C library locale nothing
    // is missing, and nothing is said.
    if (!systemLocale && language != wxLANGUAGE_ENGLISH)
        std::cerr << "qem: this system has no C library locale for "
                  << wxLocale::GetLanguageName(language).utf8_string()
                  << "; the interface is translated, dates keep the default format\n";
    return locale;
}

} // namespace qem
