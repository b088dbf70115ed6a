#include "TourGraphDrawing.h"

#include "Behavior.h"
#include "FormKit.h"
#include "StopInstance.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace qem::graph {

namespace {

// The toolkit's own "MEDIUM GREY" and "LIGHT GREY" stock objects differ between its versions; the graph's
// greys are these.
const wxColour kOutlineGrey(100, 100, 100);
const wxColour kFillGrey(192, 192, 192);

const wxPen& outlinePen(bool highlighted)
{
    static const wxPen grey(kOutlineGrey, 1, wxPENSTYLE_SOLID);
    return highlighted ? *wxBLACK_PEN : grey;
}

const wxBrush& fillBrush(bool highlighted)
{
    static const wxBrush grey(kFillGrey, wxBRUSHSTYLE_SOLID);
    return highlighted ? *wxWHITE_BRUSH : grey;
}

/// An entry or exit arrow is black when its condition is set, grey when it is not.
const wxPen& markerPen(bool set)
{
    return outlinePen(set);
}

wxRect toWx(const Rect& rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

void drawArrow(wxDC& dc, const Arrow& arrow)
{
    for (const Segment& segment : arrow)
        dc.DrawLine(segment.from.x, segment.from.y, segment.to.x, segment.to.y);
}

std::string describe(const Condition* condition)
{
    return condition ? condition->describe() : std::string();
}

std::string describe(const Action* action)
{
    return action ? action->describe() : std::string();
}

} // namespace

void drawCrisp(wxDC& dc)
{
    // Blending the edges of the long arrows costs several times what drawing them does.
    if (wxGraphicsContext* context = dc.GetGraphicsContext())
        context->SetAntialiasMode(wxANTIALIAS_NONE);
}

Node nodeOf(const StopInstance& instance)
{
    const Ogre::Image& thumbnail = instance.getThumbnail();
    return {instance.x, instance.y, static_cast<int>(thumbnail.getWidth()),
            static_cast<int>(thumbnail.getHeight()), instance.getRadius()};
}

/// A text as the graph draws it: black, in a font, on nothing. Its size is the text's extent in that font.
struct TextPicture
{
    wxBitmap bitmap; ///< Not valid for an empty text, which draws nothing.
    wxSize size;
};

namespace {

/// More pictures than any shown tour needs: past them, texts that edits replaced are forgotten together.
constexpr std::size_t kMostTextPictures = 4096;

/// `text` in black on a transparent picture of its size in `font`, as `measuring` (a context in that font)
/// measures it: laid over a device context its glyphs blend exactly as text drawn there would, whatever lies
/// under them.
TextPicture makeTextPicture(const wxString& text, const wxFont& font, wxGraphicsContext& measuring)
{
    TextPicture picture;
    if (text.empty())
        return picture;
    wxDouble width = 0, height = 0;
    measuring.GetTextExtent(text, &width, &height);
    picture.size = wxSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    if (picture.size.GetWidth() <= 0 || picture.size.GetHeight() <= 0)
        return picture;
    wxImage image(picture.size, true);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), picture.size.GetWidth() * picture.size.GetHeight(), 0);
    {
        std::unique_ptr<wxGraphicsContext> context(wxGraphicsContext::Create(image));
        if (!context)
            return picture;
        context->SetAntialiasMode(wxANTIALIAS_NONE);
        context->SetFont(font, *wxBLACK);
        context->DrawText(text, 0, 0);
    }
    picture.bitmap = wxBitmap(image);
    return picture;
}

/// The label box at `topLeft` with its texts, `measure` giving a text's size and `draw` drawing it.
template <typename Measure, typename Draw>
void drawLabelWith(wxDC& dc, bool highlighted, const std::string& first, const std::string& second,
                   Point topLeft, Measure&& measure, Draw&& draw)
{
    dc.SetPen(outlinePen(highlighted));
    dc.SetBrush(fillBrush(highlighted));
    const wxSize firstSize = measure(first);
    const bool twoLines = !second.empty();
    const wxSize secondSize = twoLines ? measure(second) : wxSize();
    const Label label = labelLayout(topLeft, firstSize.GetWidth(), firstSize.GetHeight(), twoLines,
                                    secondSize.GetWidth(), secondSize.GetHeight());

    dc.DrawRectangle(toWx(label.box));
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    draw(first, label.first);
    if (twoLines)
        draw(second, label.second);
}

} // namespace

struct Painter::Kept
{
    std::unordered_map<std::string, TextPicture> texts;
    /// The font the pictures were made in.
    wxFont font;
    /// Measures texts in that font as the pictures' own contexts lay them out.
    std::unique_ptr<wxGraphicsContext> measuring;
};

Painter::Painter() : mKept(std::make_unique<Kept>())
{
}

Painter::~Painter() = default;

void Painter::clear()
{
    mKept->texts.clear();
}

bool Painter::drawStopInstance(wxDC& dc, const StopInstance& instance, const wxBitmap& thumbnail,
                               bool highlighted)
{
    if (!thumbnail.IsOk())
        return false;
    drawCrisp(dc);
    const Node node = nodeOf(instance);

    dc.SetPen(outlinePen(highlighted));
    dc.SetBrush(fillBrush(highlighted));
    dc.DrawEllipse(toWx(circleBox(node)));
    dc.DrawRectangle(toWx(frameBox(node)));
    dc.DrawBitmap(thumbnail, node.x, node.y, true);

    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    const TextPicture& name = textPicture(dc, instance.getStopName());
    drawText(dc, name, nameOrigin(node, name.size.GetWidth()));

    const Condition* entry = instance.getEntry();
    dc.SetPen(markerPen(entry != nullptr));
    drawArrow(dc, entryArrow(node));
    if (entry) {
        const Rect box = entryLabelBox(node);
        drawLabel(dc, highlighted, entry->describe(), std::string(), {box.left, box.top});
    }

    const Condition* exit = instance.getExit();
    dc.SetPen(markerPen(exit != nullptr));
    drawArrow(dc, exitArrow(node));
    if (exit) {
        const Rect box = exitLabelBox(node);
        drawLabel(dc, highlighted, exit->describe(), std::string(), {box.left, box.top});
    }
    return true;
}

void Painter::drawTransitions(wxDC& dc, const StopInstance& instance, bool highlighted)
{
    drawCrisp(dc);
    const Point from = center(nodeOf(instance));
    const BehaviorList& transitions = instance.getTransitions();
    const std::vector<StopInstance*>& successors = instance.getSuccessors();
    for (std::size_t i = 0; i < successors.size() && i < transitions.size(); ++i) {
        const Transition shape = transitionShape(from, center(nodeOf(*successors[i])), instance.getRadius(),
                                                 successors[i]->hasSuccessor(&instance));
        // Arrows are black whatever was drawn before them (the connecting line has a pen of its own).
        dc.SetPen(*wxBLACK_PEN);
        drawArrow(dc, shape.arrow);
        const Behavior& transition = transitions.at(i);
        drawLabel(dc, highlighted, describe(transition.condition.get()), describe(transition.action.get()),
                  shape.labelTopLeft);
    }
}

void Painter::drawLabel(wxDC& dc, bool highlighted, const std::string& first, const std::string& second,
                        Point topLeft)
{
    drawCrisp(dc);
    drawLabelWith(
        dc, highlighted, first, second, topLeft,
        [&](const std::string& text) { return textPicture(dc, text).size; },
        [&](const std::string& text, Point at) { drawText(dc, textPicture(dc, text), at); });
}

const TextPicture& Painter::textPicture(const wxDC& dc, const std::string& text)
{
    if (!mKept->measuring || dc.GetFont() != mKept->font) {
        clear();
        mKept->font = dc.GetFont();
        mKept->measuring.reset(wxGraphicsContext::Create());
        mKept->measuring->SetFont(mKept->font, *wxBLACK);
    }
    auto kept = mKept->texts.find(text);
    if (kept != mKept->texts.end())
        return kept->second;
    if (mKept->texts.size() >= kMostTextPictures)
        clear();
    TextPicture picture = makeTextPicture(qem::toWx(text), mKept->font, *mKept->measuring);
    return mKept->texts.emplace(text, std::move(picture)).first->second;
}

void Painter::drawText(wxDC& dc, const TextPicture& text, Point at)
{
    if (text.bitmap.IsOk())
        dc.DrawBitmap(text.bitmap, at.x, at.y, true);
}

void drawLabelNow(wxDC& dc, bool highlighted, const std::string& first, const std::string& second,
                  Point topLeft)
{
    drawCrisp(dc);
    drawLabelWith(
        dc, highlighted, first, second, topLeft,
        [&](const std::string& text) { return dc.GetTextExtent(qem::toWx(text)); },
        [&](const std::string& text, Point at) { dc.DrawText(qem::toWx(text), at.x, at.y); });
}

Behavior* transitionAt(StopInstance& instance, Point point)
{
    std::vector<Successor> successors;
    for (const StopInstance* successor : instance.getSuccessors())
        successors.push_back({center(nodeOf(*successor)), successor->hasSuccessor(&instance)});
    const int index = transitionIndexAt(center(nodeOf(instance)), successors, point);
    if (index < 0 || static_cast<std::size_t>(index) >= instance.getTransitions().size())
        return nullptr;
    return &instance.getTransitions().at(static_cast<std::size_t>(index));
}

bool hitsEntryLabel(const StopInstance& instance, Point point)
{
    return entryHitBox(nodeOf(instance), instance.getEntry() != nullptr).contains(point);
}

bool hitsExitLabel(const StopInstance& instance, Point point)
{
    return exitHitBox(nodeOf(instance), instance.getExit() != nullptr).contains(point);
}

} // namespace qem::graph
