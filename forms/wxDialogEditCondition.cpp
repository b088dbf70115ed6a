/*
 * Supplies only the question the shared edit dialog shows; the layout, the buttons and the
 * handlers all come from wxDialogEdit.
 */
#include "wxDialogEditCondition.h"

#include <wx/intl.h>

wxDialogEditCondition::wxDialogEditCondition(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& pos, const wxSize& size, long style)
    : wxDialogEdit(parent, _("Do you want to delete or modify the condition?"), id, title, pos, size, style)
{
}
