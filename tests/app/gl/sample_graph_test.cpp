// The sample exhibition's tours as the editor's tour graph lays them out, in English and in Italian (whose
// texts are longer): every label's texts stay inside its box, no stop's circle, name or label covers another,
// and all of it lies inside the graph's scroll area, where it can be scrolled to.

#include "EditorTest.h"

#include "Behavior.h"
#include "Exhibition.h"
#include "Language.h"
#include "StopInstance.h"
#include "TourGraphDrawing.h"
#include "Tours.h"

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qem::graph;

/// Something the graph draws: a stop's circle, or the rectangle a name or a label takes.
struct Shape
{
    std::string what;
    Rect rect;
    bool round = false; ///< a circle centred in `rect`, as wide as it
};

bool overlap(const Rect& a, const Rect& b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

/// Whether a circle and a rectangle share a point: the rectangle's point nearest the centre lies inside.
bool overlap(const Rect& circle, const Rect& rect, bool)
{
    const double r = circle.width / 2.0;
    const double cx = circle.left + r, cy = circle.top + r;
    const double nx = std::clamp(cx, double(rect.left), double(rect.left + rect.width));
    const double ny = std::clamp(cy, double(rect.top), double(rect.top + rect.height));
    return std::hypot(nx - cx, ny - cy) < r;
}

bool overlap(const Shape& a, const Shape& b)
{
    if (a.round && b.round) {
        const double ra = a.rect.width / 2.0, rb = b.rect.width / 2.0;
        return std::hypot(a.rect.left + ra - b.rect.left - rb, a.rect.top + ra - b.rect.top - rb) < ra + rb;
    }
    if (a.round)
        return overlap(a.rect, b.rect, true);
    if (b.round)
        return overlap(b.rect, a.rect, true);
    return overlap(a.rect, b.rect);
}

std::ostream& operator<<(std::ostream& out, const Shape& shape)
{
    return out << shape.what << " (" << shape.rect.left << ", " << shape.rect.top << ", " << shape.rect.width
               << " x " << shape.rect.height << ")";
}

class SampleGraphTest : public qem::test::EditorTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (GetParam())
            locale.reset(qem::makeLocale(wxLANGUAGE_ITALIAN, qem::applicationDir()));
        // The graph paints in the toolkit's normal font.
        measure = std::make_unique<wxMemoryDC>();
        measure->SetFont(*wxNORMAL_FONT);
    }

    wxSize extent(const std::string& text) { return measure->GetTextExtent(wxString::FromUTF8(text)); }

    /// A label box at `topLeft` with its one or two lines as the graph draws them: the box, which holds
    /// everything the label draws. A text that runs closer to the box's sides than the graph allows, or a
    /// label that draws anything outside its box, fails the test.
    Rect label(const std::string& what, Point topLeft, const std::string& first,
               const std::string& second = {})
    {
        const LabelShown shown = painter.layoutLabel(*measure, first, second, topLeft);
        for (const auto& [text, rect] :
             {std::pair(shown.first, shown.firstText), std::pair(shown.second, shown.secondText)}) {
            if (text.empty())
                continue;
            EXPECT_TRUE(rect.left >= shown.box.left + kLabelPadding &&
                        rect.left + rect.width <= shown.box.left + kLabelPadding + kLabelTextWidth)
                << "the text \"" << text << "\" of " << what << " (" << rect.left << " to "
                << rect.left + rect.width << ") runs out of its box (" << shown.box.left << " to "
                << shown.box.left + shown.box.width << ")";
        }

        // The label alone, with a margin around its box, on a background of its own.
        const int margin = 20;
        wxBitmap picture(shown.box.width + 2 * margin, shown.box.height + 2 * margin, 24);
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(*wxBLUE_BRUSH);
            dc.Clear();
            dc.SetFont(*wxNORMAL_FONT);
            painter.drawLabel(dc, false, first, second, {margin, margin});
        }
        const wxImage image = picture.ConvertToImage();
        const Rect box{margin, margin, shown.box.width, shown.box.height};
        int outside = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (!box.contains({x, y}) &&
                    wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) != *wxBLUE)
                    ++outside;
        EXPECT_EQ(outside, 0) << what << " (\"" << shown.first << "\", \"" << shown.second
                              << "\") draws outside its box";
        return shown.box;
    }

    /// Everything the graph draws for the tour.
    std::vector<Shape> shapes(const Tour& tour)
    {
        std::vector<Shape> all;
        for (const StopInstance* instance : tour.getInstances()) {
            const Node node = nodeOf(*instance);
            const std::string name = instance->getStopName();
            all.push_back({"the circle of " + name, circleBox(node), true});
            const wxSize text = extent(name);
            const Point at = nameOrigin(node, text.x);
            all.push_back({"the name of " + name, {at.x, at.y, text.x, text.y}});
            if (const Condition* entry = instance->getEntry()) {
                const Rect box = entryLabelBox(node);
                const std::string what = "the entry of " + name;
                all.push_back({what, label(what, {box.left, box.top}, entry->describe())});
            }
            if (const Condition* exit = instance->getExit()) {
                const Rect box = exitLabelBox(node);
                const std::string what = "the exit of " + name;
                all.push_back({what, label(what, {box.left, box.top}, exit->describe())});
            }
            for (std::size_t i = 0; i < instance->getSuccessors().size(); ++i) {
                const StopInstance& successor = *instance->getSuccessors()[i];
                const Behavior& transition = instance->getTransitions().at(i);
                const Transition shape =
                    transitionShape(center(node), center(nodeOf(successor)), instance->getRadius(),
                                    successor.hasSuccessor(instance));
                const std::string what = "the transition from " + name + " to " + successor.getStopName();
                all.push_back({what, label(what, shape.labelTopLeft, transition.condition->describe(),
                                           transition.action->describe())});
            }
        }
        return all;
    }

    std::unique_ptr<wxLocale> locale;
    std::unique_ptr<wxMemoryDC> measure;
    Painter painter;
};

TEST_P(SampleGraphTest, NoCircleOrLabelCoversAnother)
{
    ASSERT_NE(startEditor(true), nullptr);
    ASSERT_NE(frame->exhibition, nullptr);
    const Tours& tours = frame->exhibition->getTours();
    ASSERT_EQ(tours.size(), 2u);
    const Rect area{0, 0, 2000, 2000};
    for (int t = 0; t < int(tours.size()); ++t) {
        const Tour* tour = tours.getTour(t);
        SCOPED_TRACE(tour->getName());
        const std::vector<Shape> all = shapes(*tour);
        for (std::size_t i = 0; i < all.size(); ++i) {
            const Rect& r = all[i].rect;
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.left + r.width <= area.width &&
                        r.top + r.height <= area.height)
                << all[i] << " lies outside the scroll area";
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                // A stop's name stands inside its own circle.
                const bool ownName = all[i].round && all[j].what == "the name of " + all[i].what.substr(14);
                if (!ownName) {
                    EXPECT_FALSE(overlap(all[i], all[j])) << all[i] << " covers " << all[j];
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, SampleGraphTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Italian" : "English";
                         });

} // namespace
