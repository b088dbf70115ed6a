#pragma once

// The application's GUI tests share one process-wide application object, the program's own, whose front ends
// are replaced by recorders. Each test gets a user data folder that does not exist yet, no configuration, and
// a file opener that records the paths it is asked to open.

#include "GuiHarness.h"
#include "Opener.h"
#include "Process.h"
#include "QEMApplication.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <wx/config.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace qem::test {

/// The front end start-up asked for: "editor", "viewer" or "player", with its argument (the load-sample flag
/// as "sample" or "no sample", or the file).
struct FrontEndCall
{
    std::string kind;
    std::string argument;
    bool operator==(const FrontEndCall& other) const
    {
        return kind == other.kind && argument == other.argument;
    }
};

inline std::ostream& operator<<(std::ostream& out, const FrontEndCall& call)
{
    return out << call.kind << "(" << call.argument << ")";
}

class AppGuiTest : public ::testing::Test
{
protected:
    static QEMApplication& app()
    {
        static QEMApplication* instance = [] {
            auto* made = new QEMApplication(FrontEnds{});
            startGuiTests(made);
            return made;
        }();
        return *instance;
    }

    void SetUp() override
    {
        app().setFrontEnds(recordingFrontEnds());
        userFolder = home.path() / "user";
        setenv("QEM_USER_DATA_DIR", userFolder.c_str(), 1);
        previousOpener = setFileOpener([this](const wxString& path) {
            opened.push_back(path.utf8_string());
            return true;
        });
        viewerMode = false;
    }

    void TearDown() override
    {
        setFileOpener(previousOpener);
        for (wxFrame* frame : frames)
            frame->Destroy();
        app().SetTopWindow(nullptr);
        delete wxConfigBase::Set(nullptr);
        pumpEvents(10);
    }

    /// "language" as stored in the user's "qem.ini" on disk; empty when absent.
    std::string storedLanguage() const
    {
        const std::string ini = readFile(userFolder / "qem.ini");
        const std::string key = "language=";
        const std::size_t at = ini.find(key);
        return at == std::string::npos ? ""
                                       : ini.substr(at + key.size(), ini.find('\n', at) - at - key.size());
    }

    FrontEnds recordingFrontEnds()
    {
        FrontEnds frontEnds;
        frontEnds.editor = [this](const std::string& appFolder, bool sample) -> wxWindow* {
            EXPECT_EQ(appFolder, applicationDir());
            calls.push_back({"editor", sample ? "sample" : "no sample"});
            frames.push_back(new wxFrame(nullptr, wxID_ANY, "editor"));
            return frames.back();
        };
        frontEnds.viewer = [this](const std::string& appFolder, const std::string& file) -> wxWindow* {
            EXPECT_EQ(appFolder, applicationDir());
            calls.push_back({"viewer", file});
            frames.push_back(new wxFrame(nullptr, wxID_ANY, "viewer"));
            return frames.back();
        };
        frontEnds.player = [this](ListenerClose& owner, const std::string& appFolder,
                                  const std::string& file) {
            EXPECT_EQ(&owner, static_cast<ListenerClose*>(&app()));
            EXPECT_EQ(appFolder, applicationDir());
            calls.push_back({"player", file});
        };
        return frontEnds;
    }

    TempDir home;
    std::filesystem::path userFolder;
    std::vector<FrontEndCall> calls;
    std::vector<wxFrame*> frames;
    std::vector<std::string> opened;
    FileOpener previousOpener;
};

} // namespace qem::test
