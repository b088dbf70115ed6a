// From the editor to the visit: a command link saved on a stop's page is what the visit's link condition
// waits for, and a click on it in the description panel during a preview takes the visit on.

#include "DescriptionEditorTest.h"

#include "RecordingVisitListener.h"
#include "StopInstance.h"
#include "Tours.h"

#include <wx/event.h>

namespace {

using qem::runtime;
using qem::test::Rgb;

/// The editor's visit listener as far as links go: a selected link goes on to the visit.
class FrontEnd : public qem::test::RecordingVisitListener
{
public:
    void linkSelected(std::string link) override
    {
        RecordingVisitListener::linkSelected(link);
        visitLinkSelected(link);
    }
};

using DescriptionLinkVisit = qem::test::DescriptionEditorTest;

TEST_F(DescriptionLinkVisit, ASavedCommandLinkClickedDuringAPreviewTakesTheVisitOn)
{
    FrontEnd frontEnd;
    runtime().description.linkListener = &frontEnd;
    runtime().visit.visitListener = &frontEnd;
    Tour* walk = exhibition->findTour("Walk");
    startPreview(exhibition.get(), walk, walk->findInstance("A"));
    frames(100);
    ASSERT_EQ(runtime().visit.currentStop, walk->findInstance("A"));

    open(stopA);
    write("l'opera", "l'opera");
    click(dHTMLEditor::ID_ACTION);
    click(dHTMLEditor::ID_SAVE);
    EXPECT_TRUE(closeEditor());
    frames(qem::kDescriptionFadeMs + 200);

    const auto link = find(grab("link"), [](const Rgb& c) { return c.b > 200 && c.r < 60 && c.g < 60; });
    ASSERT_TRUE(link) << "the link shows in the panel";
    for (const wxEventType type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
        wxMouseEvent event(type);
        event.m_x = link->first;
        event.m_y = link->second;
        EXPECT_TRUE(routeDescriptionMouseWx(event));
    }
    frames(100);

    EXPECT_NE(std::find(frontEnd.calls.begin(), frontEnd.calls.end(), "linkSelected l'opera"),
              frontEnd.calls.end());
    EXPECT_EQ(runtime().visit.currentStop, walk->findInstance("B"));
}

} // namespace
