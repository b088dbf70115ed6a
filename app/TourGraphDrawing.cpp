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

/// As much of `text` as fits `width` pixels, `measure` giving a text's size: the whole text when it fits,
/// otherwise its beginning, with no blank at its end, and "…".
template <typename Measure> std::string shortened(const std::string& text, int width, Measure&& measure)
{
    if (measure(text).GetWidth() <= width)
        return text;
    const wxString whole = qem::toWx(text);
    const wxString ellipsis = wxString::FromUTF8("\u2026");
    const auto fits = [&](std::size_t length) {
        return measure(qem::fromWx(whole.Left(length) + ellipsis)).GetWidth() <= width;
    };
    // The longest beginning that fits, found by halves: a longer beginning is never narrower.
    std::size_t low = 0;
    std::size_t high = whole.length();
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    wxString kept = whole.Left(low);
    kept.Trim();
    return qem::fromWx(kept + ellipsis);
}

/// The label box at `topLeft` with its texts, `fit` giving a text as shown and `measure` its size.
template <typename Fit, typename Measure>
LabelShown layoutWith(const std::string& first, const std::string& second, Point topLeft, Fit&& fit,
                      Measure&& measure)
{
    LabelShown shown;
    shown.first = fit(first);
    const bool twoLines = !second.empty();
    if (twoLines)
        shown.second = fit(second);
    const wxSize firstSize = measure(shown.first);
    const wxSize secondSize = twoLines ? measure(shown.second) : wxSize();
    const Label label = labelLayout(topLeft, firstSize.GetWidth(), firstSize.GetHeight(), twoLines,
                                    secondSize.GetWidth(), secondSize.GetHeight());
    shown.box = label.box;
    shown.firstText = {label.first.x, label.first.y, firstSize.GetWidth(), firstSize.GetHeight()};
    if (twoLines)
        shown.secondText = {label.second.x, label.second.y, secondSize.GetWidth(), secondSize.GetHeight()};
    return shown;
}

/// Draws a label laid out as `shown`, `draw` drawing a text.
template <typename Draw> void drawLabelShown(wxDC& dc, bool highlighted, const LabelShown& shown, Draw&& draw)
{
    dc.SetPen(outlinePen(highlighted));
    dc.SetBrush(fillBrush(highlighted));
    dc.DrawRectangle(toWx(shown.box));
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    draw(shown.first, Point{shown.firstText.left, shown.firstText.top});
    if (!shown.second.empty())
        draw(shown.second, Point{shown.secondText.left, shown.secondText.top});
}

} // namespace

struct Painter::Kept
{
    std::unordered_map<std::string, TextPicture> texts;
    /// Each label text as shown, shortened where it must be.
    std::unordered_map<std::string, std::string> fitted;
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
    mKept->fitted.clear();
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
    drawLabelShown(dc, highlighted, layoutLabel(dc, first, second, topLeft),
                   [&](const std::string& text, Point at) { drawText(dc, textPicture(dc, text), at); });
}

LabelShown Painter::layoutLabel(const wxDC& dc, const std::string& first, const std::string& second,
                                Point topLeft)
{
    return layoutWith(
        first, second, topLeft, [&](const std::string& text) { return fittedText(dc, text); },
        [&](const std::string& text) { return textPicture(dc, text).size; });
}

void Painter::useFont(const wxDC& dc)
{
    if (mKept->measuring && dc.GetFont() == mKept->font)
        return;
    clear();
    mKept->font = dc.GetFont();
    mKept->measuring.reset(wxGraphicsContext::Create());
    mKept->measuring->SetFont(mKept->font, *wxBLACK);
}

const TextPicture& Painter::textPicture(const wxDC& dc, const std::string& text)
{
    useFont(dc);
    auto kept = mKept->texts.find(text);
    if (kept != mKept->texts.end())
        return kept->second;
    if (mKept->texts.size() >= kMostTextPictures)
        clear();
    TextPicture picture = makeTextPicture(qem::toWx(text), mKept->font, *mKept->measuring);
    return mKept->texts.emplace(text, std::move(picture)).first->second;
}

const std::string& Painter::fittedText(const wxDC& dc, const std::string& text)
{
    useFont(dc);
    auto kept = mKept->fitted.find(text);
    if (kept != mKept->fitted.end())
        return kept->second;
    if (mKept->fitted.size() >= kMostTextPictures)
        clear();
    // Measured as the pictures are made, without making a picture of every try.
    wxGraphicsContext& measuring = *mKept->measuring;
    std::string fitted = shortened(text, kLabelTextWidth, [&measuring](const std::string& tried) {
        wxDouble width = 0, height = 0;
        measuring.GetTextExtent(qem::toWx(tried), &width, &height);
        return wxSize(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    });
    return mKept->fitted.emplace(text, std::move(fitted)).first->second;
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
    const auto measure = [&](const std::string& text) { return dc.GetTextExtent(qem::toWx(text)); };
    const LabelShown shown = layoutWith(
        first, second, topLeft,
        [&](const std::string& text) { return shortened(text, kLabelTextWidth, measure); }, measure);
    drawLabelShown(dc, highlighted, shown,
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

std::string labelTextAt(StopInstance& instance, Point point)
{
    if (const Behavior* transition = transitionAt(instance, point))
        return describe(transition->condition.get()) + "\n" + describe(transition->action.get());
    if (instance.getEntry() && hitsEntryLabel(instance, point))
        return instance.getEntry()->describe();
    if (instance.getExit() && hitsExitLabel(instance, point))
        return instance.getExit()->describe();
    return {};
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
