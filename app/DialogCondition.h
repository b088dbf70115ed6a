#pragma once

// The condition dialog: where the author builds a tour's conditions. In one of three modes it offers the
// conditions that make sense there as sentences: when a stop is activated (its entry condition), when it
// becomes inactive (its exit condition), or when the transition from one stop to another is taken. It asks
// for the one parameter the chosen sentence needs (seconds, metres, an item or a link) and on OK builds the
// condition. Made as a local object and run modally once; it ends with 4 (wxOK) when OK built a condition and
// with 16 (wxCANCEL) otherwise: Cancel, the close box.
//
// Ownership: the current condition a caller gives is only read, to open the dialog on it; the dialog never
// changes or frees it. The condition OK builds is the caller's to take from `result`.

#include "BehaviourDialogs.h"
#include "Condition.h"
#include "wxDialogCondition.h"

#include <memory>
#include <string>
#include <vector>

class Stop;

namespace qem {

/// The names of the stop's description links, in behaviour-list order: the link text of every behaviour
/// whose condition is a link selection and whose action is the plain action (the behaviours the description
/// editor registers for the command links of the stop's page). A link behaviour with another action is the
/// author's own and is not one of them.
std::vector<std::string> collectStopLinks(const Stop& stop);

} // namespace qem

class DialogCondition : public wxDialogCondition
{
public:
    /// For the entry (`activation` true) or the exit condition of `stop`. `current` (none for a new
    /// condition) preselects its sentence; `items` are the exhibition's item names in list order.
    DialogCondition(wxWindow* parent, const Stop& stop, bool activation, const Condition* current,
                    const std::vector<std::string>& items);
    /// For the transition from `source` to the stop named `target`.
    DialogCondition(wxWindow* parent, const Stop& source, const std::string& target, const Condition* current,
                    const std::vector<std::string>& items);
    /// A target given as a C string would turn into the activation flag and pick the stop's constructor.
    DialogCondition(wxWindow* parent, const Stop& source, const char* target, const Condition* current,
                    const std::vector<std::string>& items) = delete;

    /// What OK built; none until then. After an end code of 4 the caller takes it over.
    std::unique_ptr<Condition> result;

    qem::ConditionUse getMode() const { return mMode; }

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnChoiceChange(wxCommandEvent& event) override;
    void OnListSelect(wxCommandEvent& event) override;
    void OnOkClick(wxCommandEvent& event) override;
    void OnCancelClick(wxCommandEvent& event) override;

private:
    /// One sentence of the radio box: the type of condition it builds and, for a distance to a stop, the
    /// stop it measures from.
    struct Choice
    {
        Condition::Type type;
        std::string stop;
        wxString text;
    };

    DialogCondition(wxWindow* parent, qem::ConditionUse mode, const Stop& stop, const std::string& target,
                    const Condition* current, const std::vector<std::string>& items);

    /// The sentences of the mode, the title and the prompt.
    void describeMode();
    /// Puts the mode's sentences in place of the base's placeholder radio box.
    void setChoices();
    /// Opens on the sentence that builds a condition of `current`'s type, with its parameter.
    void preselect(const Condition& current);
    /// Shows the parameter controls the chosen sentence needs.
    void showParameter();
    /// The condition of the chosen sentence with its parameter; none when the sentence lacks its parameter.
    std::unique_ptr<Condition> build() const;
    /// The list row's entries for a sentence of that type (the item names, the link texts), or none.
    const std::vector<std::string>* listOf(Condition::Type type) const;

    qem::ConditionUse mMode;
    std::vector<std::string> mItemNames;
    std::vector<std::string> mLinkTexts;
    std::string mStopName;
    std::string mTargetName;
    std::vector<Choice> mChoices;
};
