/*
 * Rewrites file-dialog wildcards so that every filter also matches names in either letter case.
 * caselessWildcard walks the description and pattern pairs. caselessPatterns trims each
 * semicolon-separated pattern and lists its bracketed form beside it, and caseless builds that
 * form letter by letter. The three named wildcards pass their translated text through
 * caselessWildcard.
 */
#include "FileFilters.h"

#include <wx/arrstr.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

namespace qem::forms {

namespace {

/// The pattern with each letter as a choice of its two cases.
wxString caseless(const wxString& pattern)
{
    wxString result;
    for (const wxUniChar c : pattern) {
        const wxString lower = wxString(c).Lower();
        const wxString upper = wxString(c).Upper();
        // A character whose two cases are equal stays as it is; a letter becomes a bracket pair,
        // so "*.dae" gives "*.[dD][aA][eE]".
        result += lower == upper ? lower : "[" + lower + upper + "]";
    }
    return result;
}

wxString caselessPatterns(const wxString& patterns)
{
    wxArrayString listed;
    for (wxStringTokenizer tokens(patterns, ";"); tokens.HasMoreTokens();) {
        const wxString pattern = tokens.GetNextToken().Strip(wxString::both);
        if (pattern.empty())
            continue;
        listed.Add(pattern);
        const wxString either = caseless(pattern);
        // A pattern without letters, such as "*", is listed once.
        if (either != pattern)
            listed.Add(either);
    }
    return wxJoin(listed, ';', 0);
}

} // namespace

wxString caselessWildcard(const wxString& wildcard)
{
    const wxArrayString parts = wxSplit(wildcard, '|', 0);
    wxString result;
    // Steps over description and pattern pairs; the i + 1 check drops a trailing description that
    // has no patterns.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (i > 0)
            result += "|";
        result += parts[i] + "|" + caselessPatterns(parts[i + 1]);
    }
    return result;
}

wxString environmentWildcard()
{
    return caselessWildcard(_("3D Model (*.osm;*.scene;*.dae;*.zae)|*.osm;*.scene;*.dae;*.zae"));
}

wxString itemWildcard()
{
    return caselessWildcard(_("All supported formats |*.osm;*.scene;*.dae;*.zae;*.jpg;*.png"));
}

wxString exhibitionWildcard()
{
    return caselessWildcard(_("Virtual exhibition files (*.qem)|*.qem"));
}

} // namespace qem::forms
