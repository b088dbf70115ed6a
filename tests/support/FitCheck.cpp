#include "FitCheck.h"

#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include <sstream>

namespace qem::test {

namespace {

/// Controls that show a fixed content, which they cut off when they get less than their best size. Lists,
/// text fields and views scroll what they hold instead.
bool showsFixedContent(const wxWindow& window)
{
    if (const auto* label = dynamic_cast<const wxStaticText*>(&window))
        return !label->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END);
    return dynamic_cast<const wxAnyButton*>(&window) || dynamic_cast<const wxCheckBox*>(&window) ||
           dynamic_cast<const wxRadioButton*>(&window) || dynamic_cast<const wxRadioBox*>(&window) ||
           dynamic_cast<const wxChoice*>(&window) || dynamic_cast<const wxComboBox*>(&window) ||
           dynamic_cast<const wxSpinCtrl*>(&window) || dynamic_cast<const wxSpinCtrlDouble*>(&window) ||
           dynamic_cast<const wxStaticBitmap*>(&window) || dynamic_cast<const wxHyperlinkCtrl*>(&window);
}

std::string describe(const wxWindow& window)
{
    std::ostringstream text;
    text << wxString(window.GetClassInfo()->GetClassName()).utf8_string() << " \""
         << window.GetLabel().utf8_string() << "\"";
    if (!window.GetName().empty())
        text << " (" << window.GetName().utf8_string() << ")";
    const wxRect rect = window.GetRect();
    text << " at " << rect.x << "," << rect.y << " size " << rect.width << "x" << rect.height;
    return text.str();
}

/// The labels of the notebook's tabs that its tab row does not show (scrolled out of sight).
std::vector<std::string> hiddenTabs(const wxNotebook& notebook)
{
    std::vector<std::string> hidden;
    auto* widget = GTK_NOTEBOOK(notebook.GetHandle());
    if (!widget)
        return hidden;
    GtkAllocation row;
    gtk_widget_get_allocation(GTK_WIDGET(widget), &row);
    for (int i = 0; i < gtk_notebook_get_n_pages(widget); ++i) {
        GtkWidget* tab = gtk_notebook_get_tab_label(widget, gtk_notebook_get_nth_page(widget, i));
        if (!tab)
            continue;
        GtkAllocation place;
        gtk_widget_get_allocation(tab, &place);
        const bool inside = place.x >= row.x && place.x + place.width <= row.x + row.width;
        if (!gtk_widget_get_child_visible(tab) || !gtk_widget_get_mapped(tab) || !inside)
            hidden.push_back(notebook.GetPageText(size_t(i)).utf8_string());
    }
    return hidden;
}

void walk(const wxWindow& window, std::vector<std::string>& found)
{
    if (showsFixedContent(window)) {
        const wxSize size = window.GetSize();
        const wxSize best = window.GetBestSize();
        if (size.x < best.x || size.y < best.y)
            found.push_back(describe(window) + ": less than its best size " + std::to_string(best.x) + "x" +
                            std::to_string(best.y));
    }

    const wxWindow* shownPage = nullptr;
    if (const auto* notebook = dynamic_cast<const wxNotebook*>(&window)) {
        for (const std::string& tab : hiddenTabs(*notebook))
            found.push_back(describe(window) + ": the tab \"" + tab + "\" is out of sight");
        shownPage = notebook->GetCurrentPage();
    }
    // What a scrolled window holds may stand anywhere in the area it scrolls; a notebook places its pages
    // below its tabs, which its client area does not tell.
    const bool placesFreely = dynamic_cast<const wxScrollHelperBase*>(&window) || shownPage;
    const wxSize area = window.GetClientSize();
    // A frame keeps its status line below its client area, which it leaves out.
    const auto* frame = dynamic_cast<const wxFrame*>(&window);
    const wxWindow* statusLine = frame ? frame->GetStatusBar() : nullptr;
    for (const wxWindow* child : window.GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        if (shownPage && child != shownPage)
            continue;
        if (!placesFreely && child != statusLine) {
            const wxRect rect = child->GetRect();
            if (rect.x < 0 || rect.y < 0 || rect.GetRight() >= area.x || rect.GetBottom() >= area.y)
                found.push_back(describe(*child) + ": reaches outside " + describe(window) +
                                ", whose area is " + std::to_string(area.x) + "x" + std::to_string(area.y));
        }
        walk(*child, found);
    }
}

} // namespace

std::vector<std::string> cutOffControls(const wxWindow& window)
{
    std::vector<std::string> found;
    walk(window, found);
    return found;
}

} // namespace qem::test
