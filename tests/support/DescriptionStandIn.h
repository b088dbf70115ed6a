#pragma once

// The description panel over a stand-in HTML layer: a panel manager whose pages are laid out and drawn by a
// fake (no toolkit, no renderer), installed in the runtime state as scene set-up would make it.

#include "DescriptionPanel.h"
#include "NaviBackend.h"
#include "NaviManager.h"
#include "RecordingVisitListener.h"
#include "RuntimeState.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace qem::test {

/// A page 400 pixels high whose first link (href="...") lies everywhere on it.
class StandInPageView : public qem::NaviPageView
{
public:
    explicit StandInPageView(std::vector<std::string>& documents) : mDocuments(documents) {}

    void setDocument(const std::string& html, const std::string&) override
    {
        mDocuments.push_back(html);
        mLink.clear();
        const std::string key = "href=\"";
        const std::size_t at = html.find(key);
        if (at != std::string::npos)
            mLink = html.substr(at + key.size(), html.find('"', at + key.size()) - at - key.size());
    }
    int layout(int) override { return 400; }
    int anchorTop(const std::string&) override { return -1; }
    std::string linkAt(int, int) override { return mLink; }
    void render(int width, int height, int, bool, std::vector<std::uint8_t>& rgba) override
    {
        rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    }

private:
    std::vector<std::string>& mDocuments;
    std::string mLink;
};

class StandInSurface : public qem::NaviSurface
{
public:
    void setGeometry(int, int, int, int) override {}
    void setAlpha(float) override {}
    void setVisible(bool) override {}
    void upload(const std::vector<std::uint8_t>&, int, int) override {}
    Ogre::Overlay* overlay() override { return nullptr; }
};

/// Viewports as large as the runtime's window.
class StandInBackend : public qem::NaviBackend
{
public:
    explicit StandInBackend(std::vector<std::string>& documents) : mDocuments(documents) {}

    std::unique_ptr<qem::NaviPageView> createPageView() override
    {
        return std::make_unique<StandInPageView>(mDocuments);
    }
    std::unique_ptr<qem::NaviSurface> createSurface(const std::string&, unsigned char) override
    {
        return std::make_unique<StandInSurface>();
    }
    void viewportSize(Ogre::Viewport*, int& width, int& height) override
    {
        width = static_cast<int>(qem::runtime().view.windowWidth);
        height = static_cast<int>(qem::runtime().view.windowHeight);
    }

private:
    std::vector<std::string>& mDocuments;
};

/// The runtime state with a stand-in panel manager on a 1024 x 768 window, a frame border of 4 and a title
/// bar 20 pixels high, the time under the test's control. The state is cleared again after the test.
class DescriptionPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qem::runtime() = qem::RuntimeState();
        qem::runtime().view.windowWidth = 1024;
        qem::runtime().view.windowHeight = 768;
        qem::DescriptionPanelState& state = qem::runtime().description;
        state.manager = new NaviManager(std::make_unique<StandInBackend>(documents), [this] { return now; });
        state.border = 4;
        state.titleHeight = 20;
        state.linkListener = &listener;
    }
    void TearDown() override
    {
        qem::destroyDescriptionDisplay();
        qem::runtime() = qem::RuntimeState();
    }

    /// The panel "Display", once a description made it.
    Navi* panel() const { return qem::runtime().description.panel; }
    /// Lets time pass and runs a frame.
    void frame(std::uint64_t milliseconds)
    {
        now += milliseconds;
        updateDescriptionDisplay();
    }

    std::vector<std::string> documents; ///< every document the panel was given, in order
    std::uint64_t now = 1000;
    RecordingVisitListener listener;
};

} // namespace qem::test
