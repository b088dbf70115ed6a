#pragma once

// The viewpoint windows' bases under test: each test gets a host frame that the panels go into and the
// dialogs take as their parent; the frame goes, with whatever is left in it, when the test ends.

#include "GuiHarness.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace qem::test {

class ViewpointFormsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { startGuiTests(); }

    void SetUp() override
    {
        host = new wxFrame(nullptr, wxID_ANY, "Host", wxDefaultPosition, wxSize(640, 520));
    }

    void TearDown() override
    {
        host->Destroy();
        pumpEvents(20);
    }

    /// Shows a base: a dialog on its own, a panel filling the host frame, which takes the panel's size (or
    /// `size`, when given).
    void show(wxWindow* base, wxSize size = wxDefaultSize)
    {
        if (auto* dialog = wxDynamicCast(base, wxDialog)) {
            dialog->Show();
        } else {
            auto* sizer = new wxBoxSizer(wxVERTICAL);
            sizer->Add(base, 1, wxEXPAND, 0);
            host->SetSizer(sizer);
            host->Fit();
            if (size != wxDefaultSize)
                host->SetClientSize(size);
            host->Layout();
            host->Show();
        }
        pumpEvents(200);
    }

    wxFrame* host = nullptr;
};

} // namespace qem::test
