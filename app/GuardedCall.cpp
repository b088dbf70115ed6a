/*
 * Runs a callback and turns anything it throws into a modal error box; the result tells whether
 * the callback finished.
 */
#include "GuardedCall.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>

#include <exception>
#include <string>

namespace qem {

bool guardedCall(wxWindow* parent, const std::function<void()>& body)
{
    wxString reason;
    try {
        // True is returned only when the body returns normally; every kind of throw ends in the
        // message box and false.
        body();
        return true;
    } catch (const std::exception& error) {
        reason = wxString::FromUTF8(error.what());
    } catch (const std::string& error) {
        reason = wxString::FromUTF8(error);
    } catch (const char* error) {
        // A null character pointer is shown as an empty message instead of being read.
        reason = wxString::FromUTF8(error ? error : "");
    } catch (...) {
        reason = _("An unknown error occurred.");
    }
    wxMessageBox(reason, _("Error"), wxOK | wxICON_ERROR, parent);
    return false;
}

} // namespace qem
