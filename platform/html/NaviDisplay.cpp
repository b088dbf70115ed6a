#include "NaviDisplay.h"

#include "NaviLink.h"
#include "NaviStyle.h"
#include "NaviPictures.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreOverlay.h>
#include <OgreOverlayManager.h>
#include <OgrePanelOverlayElement.h>
#include <OgrePass.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/html/styleparams.h>
#include <wx/html/winpars.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qem {

namespace {

// Browsers leave this margin around a page's body.
constexpr int kPageMargin = 8;

// The parser's link to a window: there is none, so it only keeps the page's background colour.
class PageHooks : public wxHtmlWindowInterface
{
public:
    wxColour background;

    void SetHTMLWindowTitle(const wxString&) override {}
    void OnHTMLLinkClicked(const wxHtmlLinkInfo&) override {}
    wxHtmlOpeningStatus OnHTMLOpeningURL(wxHtmlURLType, const wxString&, wxString*) const override
    {
        return wxHTML_OPEN; // decided by PageParser::OpenURL
    }
    wxPoint HTMLCoordsToWindow(wxHtmlCell*, const wxPoint& pos) const override { return pos; }
    wxWindow* GetHTMLWindow() override { return nullptr; }
    wxColour GetHTMLBackgroundColour() const override { return background.IsOk() ? background : *wxWHITE; }
    void SetHTMLBackgroundColour(const wxColour& colour) override { background = colour; }
    void SetHTMLBackgroundImage(const wxBitmapBundle&) override {}
    void SetHTMLStatusText(const wxString&) override {}
    wxCursor GetHTMLCursor(HTMLCursor) const override { return wxNullCursor; }
};

// Media types of the pictures a page may hold in "data:" addresses: those the toolkit's image handlers here
// read.
bool isPictureType(const std::string& mediaType)
{
    return mediaType == "image/png" || mediaType == "image/jpeg" || mediaType == "image/jpg" ||
           mediaType == "image/gif";
}

// A picture held in a "data:" address, decoded in memory; nothing for anything but a picture of a known
// type.
wxFSFile* openDataPicture(const wxString& url)
{
    const std::optional<DataContent> content = decodeDataAddress(std::string(url.utf8_str()));
    if (!content || !isPictureType(content->mediaType))
        return nullptr;
    wxMemoryOutputStream bytes;
    bytes.Write(content->bytes.data(), content->bytes.size());
    return new wxFSFile(new wxMemoryInputStream(bytes), "data:", wxString::FromUTF8(content->mediaType),
                        wxEmptyString, wxDateTime());
}

/// A colour of the page's style sheet, when the toolkit can read it.
std::optional<wxColour> colourOf(const std::string& value)
{
    wxColour colour;
    if (value.empty() || !wxHtmlTag::ParseAsColour(wxString::FromUTF8(styleColour(value)), &colour))
        return std::nullopt;
    return colour;
}

// A named place of the page ("a name=..."), found by the page's "#place" addresses.
class AnchorCell : public wxHtmlCell
{
public:
    explicit AnchorCell(const wxString& name) : mName(name) {}

    void Draw(wxDC&, int, int, int, int, wxHtmlRenderingInfo&) override {}

    const wxHtmlCell* Find(int condition, const void* param) const override
    {
        if (condition == wxHTML_COND_ISANCHOR && mName == *static_cast<const wxString*>(param))
            return this;
        return wxHtmlCell::Find(condition, param);
    }

private:
    wxString mName;
};

// Links as the toolkit draws them (the link colour, underlined, a "style" attribute of their own on top),
// except that the page's style sheet may take the underline away.
class LinkHandler : public wxHtmlWinTagHandler
{
public:
    explicit LinkHandler(const bool& underlined) : mUnderlined(underlined) {}

    wxString GetSupportedTags() override { return "A"; }

    bool HandleTag(const wxHtmlTag& tag) override
    {
        wxHtmlWinParser& parser = *m_WParser;
        wxString name;
        if (tag.GetParamAsString("NAME", &name))
            parser.GetContainer()->InsertCell(new AnchorCell(name));
        wxString href;
        if (!tag.GetParamAsString("HREF", &href))
            return false;

        const wxHtmlLinkInfo link = parser.GetLink();
        const wxColour colour = parser.GetActualColor();
        const wxColour background = parser.GetActualBackgroundColor();
        const int backgroundMode = parser.GetActualBackgroundMode();
        const int size = parser.GetFontSize();
        const int bold = parser.GetFontBold();
        const int italic = parser.GetFontItalic();
        const int underlined = parser.GetFontUnderlined();
        const wxString face = parser.GetFontFace();

        parser.SetActualColor(parser.GetLinkColor());
        parser.GetContainer()->InsertCell(new wxHtmlColourCell(parser.GetLinkColor()));
        parser.SetFontUnderlined(mUnderlined);
        parser.GetContainer()->InsertCell(new wxHtmlFontCell(parser.CreateCurrentFont()));
        parser.SetLink(wxHtmlLinkInfo(href, tag.GetParam("TARGET")));
        ApplyStyle(wxHtmlStyleParams(tag));

        ParseInner(tag);

        parser.SetLink(link);
        parser.SetFontSize(size);
        parser.SetFontBold(bold);
        parser.SetFontFace(face);
        parser.SetFontItalic(italic);
        parser.SetFontUnderlined(underlined);
        parser.GetContainer()->InsertCell(new wxHtmlFontCell(parser.CreateCurrentFont()));
        parser.SetActualColor(colour);
        parser.GetContainer()->InsertCell(new wxHtmlColourCell(colour));
        if (backgroundMode != parser.GetActualBackgroundMode() ||
            background != parser.GetActualBackgroundColor()) {
            parser.SetActualBackgroundMode(backgroundMode);
            parser.SetActualBackgroundColor(background);
            parser.GetContainer()->InsertCell(new wxHtmlColourCell(
                background, backgroundMode == wxBRUSHSTYLE_TRANSPARENT ? wxHTML_CLR_TRANSPARENT_BACKGROUND
                                                                       : wxHTML_CLR_BACKGROUND));
        }
        return true;
    }

private:
    const bool& mUnderlined;
};

// A parser that opens local files only: "file:" addresses, and relative references of a page that has a
// folder; and pictures held in the page itself ("data:" addresses, as the rich-text editor writes them). It
// starts each page as the page's style sheet says (background, text and link colours, alignment, whether
// links are underlined); attributes of the page's "body" still come after.
class PageParser : public wxHtmlWinParser
{
public:
    explicit PageParser(wxHtmlWindowInterface* hooks) : wxHtmlWinParser(hooks)
    {
        AddTagHandler(new LinkHandler(mUnderlinedLinks)); // in place of the toolkit's own
    }

    bool hasFolder = false;
    PageStyle style;

    wxFSFile* OpenURL(wxHtmlURLType type, const wxString& url) const override
    {
        const std::string scheme = addressScheme(std::string(url.utf8_str()));
        if (scheme == "file" || (scheme.empty() && hasFolder))
            return wxHtmlWinParser::OpenURL(type, url);
        if (scheme == "data" && type == wxHTML_URL_IMAGE)
            return openDataPicture(url);
        return nullptr;
    }

    void InitParser(const wxString& source) override
    {
        if (const std::optional<wxColour> background = colourOf(style.background))
            GetWindowInterface()->SetHTMLBackgroundColour(*background);
        wxHtmlWinParser::InitParser(source);
        if (const std::optional<wxColour> text = colourOf(style.color)) {
            SetActualColor(*text);
            GetContainer()->InsertCell(new wxHtmlColourCell(*text));
        }
        if (const std::optional<wxColour> links = colourOf(style.linkColor))
            SetLinkColor(*links);
        mUnderlinedLinks = style.linkDecoration.find("none") == std::string::npos;
        const std::map<std::string, int> alignments = {
            {"left", wxHTML_ALIGN_LEFT}, {"center", wxHTML_ALIGN_CENTER}, {"right", wxHTML_ALIGN_RIGHT}};
        if (const auto alignment = alignments.find(style.textAlign); alignment != alignments.end()) {
            SetAlign(alignment->second);
            GetContainer()->SetAlignHor(alignment->second);
        }
    }

private:
    bool mUnderlinedLinks = true;
};

void addImageHandlers()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
        wxImage::AddHandler(new wxJPEGHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
}

// The toolkit's HTML parser and its first bitmap cost a good part of a start-up to make: a page is parsed,
// and the parser and the bitmap made, only when the page is first laid out, hit-tested or drawn, which a
// panel fading in does not need at once.
class WxPageView : public NaviPageView
{
public:
    WxPageView() { addImageHandlers(); }

    ~WxPageView() override
    {
        if (mDc)
            mDc->SelectObject(wxNullBitmap);
    }

    void setDocument(const std::string& html, const std::string& folder) override
    {
        mCell.reset();
        mHtml = html;
        mFolder = folder;
        mParsed = false;
    }

    int layout(int width) override
    {
        parse();
        if (!mCell)
            return 0;
        mCell->Layout(width);
        return mCell->GetHeight();
    }

    int anchorTop(const std::string& name) override
    {
        parse();
        if (!mCell)
            return -1;
        const wxString anchor = wxString::FromUTF8(name);
        const wxHtmlCell* cell = mCell->Find(wxHTML_COND_ISANCHOR, &anchor);
        return cell ? cell->GetAbsPos(mCell.get()).y : -1;
    }

    std::string linkAt(int x, int y) override
    {
        parse();
        if (!mCell)
            return {};
        wxHtmlCell* cell = mCell->FindCellByPos(x, y, wxHTML_FIND_EXACT);
        if (!cell)
            return {};
        const wxPoint at = cell->GetAbsPos(mCell.get());
        const wxHtmlLinkInfo* link = cell->GetLink(x - at.x, y - at.y);
        return link ? std::string(link->GetHref().utf8_str()) : std::string();
    }

    std::vector<NaviLinkArea> linkAreas() override
    {
        parse();
        std::vector<NaviLinkArea> areas;
        if (mCell)
            collectLinks(mCell.get(), areas);
        return areas;
    }

    void render(int width, int height, int scrollY, bool transparent,
                std::vector<std::uint8_t>& rgba) override
    {
        parse();
        wxLogNull quiet;
        wxMemoryDC& dc = canvas();
        if (mBitmap->GetWidth() != width || mBitmap->GetHeight() != height) {
            dc.SelectObject(wxNullBitmap);
            *mBitmap = wxBitmap(width, height, 24);
            dc.SelectObject(*mBitmap);
        }
        rgba.resize(static_cast<std::size_t>(width) * height * 4);
        const std::size_t pixels = static_cast<std::size_t>(width) * height;

        if (!transparent || mHooks.background.IsOk()) {
            const wxImage image =
                paint(mHooks.background.IsOk() ? mHooks.background : *wxWHITE, height, scrollY);
            const unsigned char* rgb = image.GetData();
            for (std::size_t i = 0; i < pixels; ++i) {
                std::copy(rgb + 3 * i, rgb + 3 * i + 3, &rgba[4 * i]);
                rgba[4 * i + 3] = 255;
            }
            return;
        }
        // What the page leaves unpainted shows through: drawn once on black and once on white, a pixel's
        // alpha is how little it changed with the background, and its colour the one drawn on black,
        // unblended.
        const wxImage onBlack = paint(*wxBLACK, height, scrollY);
        const wxImage onWhite = paint(*wxWHITE, height, scrollY);
        const unsigned char* black = onBlack.GetData();
        const unsigned char* white = onWhite.GetData();
        for (std::size_t i = 0; i < pixels; ++i) {
            int change = 0;
            for (int c = 0; c < 3; ++c)
                change += std::max(0, white[3 * i + c] - black[3 * i + c]);
            const int alpha = 255 - std::min(255, change / 3);
            for (int c = 0; c < 3; ++c)
                rgba[4 * i + c] =
                    alpha == 0 ? 0 : static_cast<std::uint8_t>(std::min(255, black[3 * i + c] * 255 / alpha));
            rgba[4 * i + 3] = static_cast<std::uint8_t>(alpha);
        }
    }

private:
    /// Adds the linked words below `cell`, in document order, to `areas`: a word that follows one of the same
    /// link widens that link's area.
    void collectLinks(const wxHtmlCell* cell, std::vector<NaviLinkArea>& areas) const
    {
        for (; cell; cell = cell->GetNext()) {
            if (const wxHtmlCell* child = cell->GetFirstChild()) {
                collectLinks(child, areas);
                continue;
            }
            const wxHtmlLinkInfo* link = cell->GetLink();
            if (!link)
                continue;
            const wxPoint at = cell->GetAbsPos(mCell.get());
            const wxRect word(at.x, at.y, cell->GetWidth(), cell->GetHeight());
            const std::string href(link->GetHref().utf8_str());
            if (!areas.empty() && areas.back().href == href) {
                NaviLinkArea& last = areas.back();
                const wxRect merged = wxRect(last.x, last.y, last.width, last.height).Union(word);
                last = {href, merged.x, merged.y, merged.width, merged.height};
            } else {
                areas.push_back({href, word.x, word.y, word.width, word.height});
            }
        }
    }

    /// Parses the document taken last, once.
    void parse()
    {
        if (mParsed)
            return;
        mParsed = true;
        wxLogNull quiet; // the toolkit would show its complaints (a missing image) in message boxes
        mHooks.background = wxColour();
        if (!mParser)
            mParser = std::make_unique<PageParser>(&mHooks);
        mFileSystem = std::make_unique<wxFileSystem>();
        if (!mFolder.empty())
            mFileSystem->ChangePathTo(wxString::FromUTF8(mFolder), true);
        mParser->hasFolder = !mFolder.empty();
        mParser->style = readPageStyle(mHtml);
        mParser->SetFS(mFileSystem.get());
        mParser->SetDC(&canvas());
        const std::string html = withPictureProportions(
            mHtml, [this](const std::string& address) { return pictureSize(address); });
        mCell.reset(static_cast<wxHtmlContainerCell*>(mParser->Parse(wxString::FromUTF8(html))));
        if (!mCell)
            return;
        static const int kSides[] = {wxHTML_INDENT_TOP, wxHTML_INDENT_RIGHT, wxHTML_INDENT_BOTTOM,
                                     wxHTML_INDENT_LEFT};
        for (std::size_t side = 0; side < 4; ++side)
            mCell->SetIndent(kPageMargin + std::max(0, mParser->style.padding[side]), kSides[side],
                             wxHTML_UNITS_PIXELS);
    }

    /// The size of a picture of the page, opened as the parser opens it; nothing when it cannot be read.
    std::optional<PictureSize> pictureSize(const std::string& address) const
    {
        const std::unique_ptr<wxFSFile> file(mParser->OpenURL(wxHTML_URL_IMAGE, wxString::FromUTF8(address)));
        wxImage picture;
        if (!file || !file->GetStream() || !picture.LoadFile(*file->GetStream(), wxBITMAP_TYPE_ANY))
            return std::nullopt;
        return PictureSize{picture.GetWidth(), picture.GetHeight()};
    }

    /// The bitmap's drawing context, which the page is laid out with and drawn into.
    wxMemoryDC& canvas()
    {
        if (!mDc) {
            mBitmap = std::make_unique<wxBitmap>(1, 1, 24);
            mDc = std::make_unique<wxMemoryDC>(*mBitmap);
        }
        return *mDc;
    }

    wxImage paint(const wxColour& background, int height, int scrollY)
    {
        wxMemoryDC& dc = canvas();
        dc.SetBackground(wxBrush(background));
        dc.Clear();
        if (mCell) {
            wxDefaultHtmlRenderingStyle style;
            wxHtmlRenderingInfo info;
            info.SetStyle(&style);
            mCell->Draw(dc, 0, -scrollY, 0, height, info);
        }
        dc.SelectObject(wxNullBitmap); // the bitmap holds the drawing only once the DC lets it go
        wxImage image = mBitmap->ConvertToImage();
        dc.SelectObject(*mBitmap);
        return image;
    }

    PageHooks mHooks;
    std::unique_ptr<PageParser> mParser;
    std::string mHtml;
    std::string mFolder;
    bool mParsed = true; // nothing to parse yet
    std::unique_ptr<wxFileSystem> mFileSystem;
    std::unique_ptr<wxBitmap> mBitmap;
    std::unique_ptr<wxMemoryDC> mDc;
    std::unique_ptr<wxHtmlContainerCell> mCell;
};

class OverlaySurface : public NaviSurface
{
public:
    OverlaySurface(const std::string& name, unsigned char tier)
    {
        static unsigned serial = 0; // names stay unique across managers and panels of the same name
        mName = "QEM/HtmlPanel/" + std::to_string(++serial) + "/" + name;

        auto& overlays = Ogre::OverlayManager::getSingleton();
        mOverlay = overlays.create(mName);
        // Above the program's own overlays; the highest z-order the renderer allows is 650.
        mOverlay->setZOrder(static_cast<Ogre::ushort>(std::min(650, 600 + tier)));
        mPanel =
            static_cast<Ogre::PanelOverlayElement*>(overlays.createOverlayElement("Panel", mName + "/Panel"));
        mPanel->setMetricsMode(Ogre::GMM_PIXELS);

        mMaterial = Ogre::MaterialManager::getSingleton().create(mName + "/Material", Ogre::RGN_INTERNAL);
        Ogre::Pass* pass = mMaterial->getTechnique(0)->getPass(0);
        pass->setLightingEnabled(false);
        pass->setDepthCheckEnabled(false);
        pass->setDepthWriteEnabled(false);
        pass->setCullingMode(Ogre::CULL_NONE);
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        mUnit = pass->createTextureUnitState();
        mUnit->setTextureFiltering(Ogre::TFO_NONE);
        mUnit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        setAlpha(1.0f);
        mPanel->setMaterialName(mMaterial->getName(), Ogre::RGN_INTERNAL);

        mOverlay->add2D(mPanel);
        mOverlay->hide();
    }

    ~OverlaySurface() override
    {
        auto& overlays = Ogre::OverlayManager::getSingleton();
        mOverlay->remove2D(mPanel);
        overlays.destroyOverlayElement(mPanel);
        overlays.destroy(mOverlay);
        Ogre::MaterialManager::getSingleton().remove(mMaterial);
        mMaterial.reset();
        if (mTexture)
            Ogre::TextureManager::getSingleton().remove(mTexture);
        mTexture.reset();
    }

    void setGeometry(int x, int y, int width, int height) override
    {
        mPanel->setPosition(x, y);
        mPanel->setDimensions(width, height);
        if (mTexture && static_cast<int>(mTexture->getWidth()) == width &&
            static_cast<int>(mTexture->getHeight()) == height)
            return;
        auto& textures = Ogre::TextureManager::getSingleton();
        if (mTexture)
            textures.remove(mTexture);
        mTexture =
            textures.createManual(mName + "/Texture", Ogre::RGN_INTERNAL, Ogre::TEX_TYPE_2D, width, height, 0,
                                  Ogre::PF_BYTE_RGBA, Ogre::TU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
        mUnit->setTexture(mTexture);
    }

    void setAlpha(float alpha) override
    {
        mUnit->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, 1.0f, alpha);
    }

    void setVisible(bool visible) override
    {
        if (visible)
            mOverlay->show();
        else
            mOverlay->hide();
    }

    void upload(const std::vector<std::uint8_t>& rgba, int width, int height) override
    {
        if (!mTexture)
            return;
        const Ogre::PixelBox box(width, height, 1, Ogre::PF_BYTE_RGBA,
                                 const_cast<std::uint8_t*>(rgba.data()));
        mTexture->getBuffer()->blitFromMemory(box);
    }

    Ogre::Overlay* overlay() override { return mOverlay; }

private:
    std::string mName;
    Ogre::Overlay* mOverlay = nullptr;
    Ogre::PanelOverlayElement* mPanel = nullptr;
    Ogre::MaterialPtr mMaterial;
    Ogre::TextureUnitState* mUnit = nullptr;
    Ogre::TexturePtr mTexture;
};

} // namespace

NaviDisplayBackend::NaviDisplayBackend(Ogre::Viewport* viewport) : mViewport(viewport)
{
    if (!viewport)
        throw std::runtime_error("the HTML panels need a viewport");
    if (!wxTheApp || !wxTheApp->IsGUI())
        throw std::runtime_error("the HTML panels need the toolkit's GUI application");
    if (!Ogre::OverlayManager::getSingletonPtr())
        throw std::runtime_error("the HTML panels need the renderer's overlay system");
}

std::unique_ptr<NaviPageView> NaviDisplayBackend::createPageView()
{
    return std::make_unique<WxPageView>();
}

std::unique_ptr<NaviSurface> NaviDisplayBackend::createSurface(const std::string& name, unsigned char tier)
{
    return std::make_unique<OverlaySurface>(name, tier);
}

void NaviDisplayBackend::viewportSize(Ogre::Viewport* viewport, int& width, int& height)
{
    Ogre::Viewport* target = viewport ? viewport : mViewport;
    width = target->getActualWidth();
    height = target->getActualHeight();
}

} // namespace qem
