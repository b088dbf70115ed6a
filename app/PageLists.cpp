#include "PageLists.h"

#include "FormKit.h"

#include <wx/listbox.h>

namespace qem {

namespace {

/// Selects `index` in the list unless it is wxNOT_FOUND; whether it did.
bool selectIn(wxListBox* list, int index)
{
    if (index == wxNOT_FOUND)
        return false;
    list->SetSelection(index);
    return true;
}

} // namespace

bool appendSelected(wxListBox* list, const std::string& name)
{
    return selectIn(list, list->Append(toWx(name)));
}

bool selectNamed(wxListBox* list, const std::string& name)
{
    return selectIn(list, list->FindString(toWx(name)));
}

bool removeNamed(wxListBox* list, const std::string& name)
{
    const int index = list->FindString(toWx(name));
    if (index == wxNOT_FOUND)
        return false;
    // This toolkit would otherwise lose the selection of a list that an entry leaves.
    const int selected = list->GetSelection();
    list->Deselect(index);
    list->Delete(static_cast<unsigned>(index));
    if (selected != wxNOT_FOUND && selected != index)
        list->SetSelection(selected > index ? selected - 1 : selected);
    return true;
}

} // namespace qem
