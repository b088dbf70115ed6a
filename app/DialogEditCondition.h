#pragma once

// The condition edit dialog: asks whether a stop's entry or exit condition in a tour is to be deleted or
// modified; Modify runs the condition dialog on it, nested in this one. Made as a local object and run
// modally once; it ends with 4 (wxOK) after Delete and after a Modify whose condition dialog ended with 4,
// and with 16 (wxCANCEL) after Cancel, the close box or a Modify whose condition dialog did not end with 4.
//
// Ownership: the current condition is only read; the dialog never changes or frees it. After 4 `condition`
// is none (Delete) or the new condition, which `newCondition` owns until the caller takes it over.

#include "Condition.h"
#include "wxDialogEditCondition.h"

#include <memory>
#include <string>
#include <vector>

class Stop;

class DialogEditCondition : public wxDialogEditCondition
{
public:
    /// For `current`, the entry (`activation` true) or exit condition of `stop`; `items` are the
    /// exhibition's item names in list order.
    DialogEditCondition(wxWindow* parent, const Stop& stop, bool activation, const Condition& current,
                        const std::vector<std::string>& items);

    /// The condition shown, the new one Modify built, or none after Delete.
    const Condition* condition;
    /// What Modify built, for the caller to take over after 4.
    std::unique_ptr<Condition> newCondition;

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnDeleteClick(wxCommandEvent& event) override;
    void OnModifyClick(wxCommandEvent& event) override;
    void OnCancelClick(wxCommandEvent& event) override;

private:
    const Stop& mStop;
    bool mActivation;
    std::vector<std::string> mItemNames;
};
