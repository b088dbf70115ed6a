#pragma once

// What the forms' tests look at from outside a form: the texts it shows, the handlers other objects have
// bound on its controls, and the Italian catalogue put in place while a form is built.

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/pickerbase.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <string>
#include <vector>

namespace qem::test {

/// Every text a window and its children show a person, in a fixed order: labels, box titles, choice and
/// radio strings, tooltips, page titles, and for a frame its menu titles, item labels and help strings. Line
/// breaks that wrapping put in are read as the blanks they replaced. The pickers' own parts are the
/// toolkit's.
inline void collectTexts(const wxWindow* window, std::vector<wxString>& texts)
{
    const auto add = [&](wxString text) {
        text.Replace("\n", " ");
        if (!text.empty())
            texts.push_back(text);
    };
    if (const auto* frame = dynamic_cast<const wxFrame*>(window); frame && frame->GetMenuBar()) {
        const wxMenuBar* bar = frame->GetMenuBar();
        std::vector<const wxMenu*> menus;
        for (size_t i = 0; i < bar->GetMenuCount(); ++i) {
            add(bar->GetMenuLabelText(i));
            menus.push_back(bar->GetMenu(i));
        }
        for (size_t m = 0; m < menus.size(); ++m)
            for (const wxMenuItem* item : menus[m]->GetMenuItems()) {
                add(item->GetItemLabelText());
                add(item->GetHelp());
                if (item->GetSubMenu())
                    menus.push_back(item->GetSubMenu());
            }
    }
    if (const auto* book = dynamic_cast<const wxBookCtrlBase*>(window))
        for (size_t i = 0; i < book->GetPageCount(); ++i)
            add(book->GetPageText(i));
    if (dynamic_cast<const wxButton*>(window) || dynamic_cast<const wxCheckBox*>(window) ||
        dynamic_cast<const wxStaticText*>(window) || dynamic_cast<const wxStaticBox*>(window))
        add(window->GetLabel());
    if (const auto* choice = dynamic_cast<const wxChoice*>(window))
        for (const wxString& text : choice->GetStrings())
            add(text);
    if (const auto* radio = dynamic_cast<const wxRadioBox*>(window)) {
        add(radio->GetLabel());
        for (unsigned i = 0; i < radio->GetCount(); ++i)
            add(radio->GetString(i));
    }
    add(window->GetToolTipText());
    if (dynamic_cast<const wxPickerBase*>(window))
        return;
    for (const wxWindow* child : window->GetChildren())
        collectTexts(child, texts);
}

inline std::vector<wxString> textsOf(const wxWindow* window)
{
    std::vector<wxString> texts;
    collectTexts(window, texts);
    return texts;
}

/// The program's Italian catalogue, in place for the toolkit's lookups while this lives (as a window made
/// after the user chose Italian sees it).
class ItalianCatalogue
{
public:
    ItalianCatalogue() : mTranslations(new wxTranslations)
    {
        static const bool prefixAdded = [] {
            wxFileTranslationsLoader::AddCatalogLookupPathPrefix(QEM_CATALOGUE_DIR);
            return true;
        }();
        (void)prefixAdded;
        mTranslations->SetLanguage(wxLANGUAGE_ITALIAN);
        mLoaded = mTranslations->AddCatalog("qem");
        wxTranslations::Set(mTranslations);
    }
    /// The toolkit deletes the catalogue as it takes it away.
    ~ItalianCatalogue() { wxTranslations::Set(nullptr); }
    ItalianCatalogue(const ItalianCatalogue&) = delete;
    ItalianCatalogue& operator=(const ItalianCatalogue&) = delete;

    bool loaded() const { return mLoaded; }
    /// The catalogue's Italian for an English text; null when the catalogue lacks it.
    const wxString* italianOf(const wxString& english) const
    {
        return mTranslations->GetTranslatedString(english, "qem");
    }

private:
    wxTranslations* mTranslations;
    bool mLoaded = false;
};

/// Expects the form built under the Italian catalogue to show, in place of each text of the one built in
/// English, that text's Italian from the catalogue, which must have every one of them.
inline void expectShownInItalian(const std::vector<wxString>& english, const std::vector<wxString>& italian,
                                 const ItalianCatalogue& catalogue)
{
    ASSERT_EQ(english.size(), italian.size());
    for (size_t i = 0; i < english.size(); ++i) {
        const wxString* translation = catalogue.italianOf(english[i]);
        if (!translation) {
            ADD_FAILURE() << "no Italian for \"" << english[i].utf8_string() << "\" in the catalogue";
            continue;
        }
        EXPECT_EQ(italian[i].utf8_string(), translation->utf8_string())
            << "shown for \"" << english[i] << "\"";
    }
}

namespace detail {
// The handlers bound on an object are the toolkit's own business; tests read them to see that a form takes
// its connections away when it goes.
struct BoundHandlers : wxEvtHandler
{
    static auto table() { return &BoundHandlers::m_dynamicEvents; }
};
} // namespace detail

/// How many handlers of `receiver` are bound on `source` now.
inline int connectionsTo(wxEvtHandler* source, const wxEvtHandler* receiver)
{
    const auto* entries = source->*detail::BoundHandlers::table();
    int count = 0;
    if (entries)
        for (const wxDynamicEventTableEntry* entry : *entries)
            if (entry && entry->m_fn && entry->m_fn->GetEvtHandler() == receiver)
                ++count;
    return count;
}

} // namespace qem::test
