#include "PAPixelScan.h"

#include <OgreException.h>
#include <OgreImage.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace scopelet {

namespace {

/// Where the channels of one pixel lie, in bytes from its start, and how wide they are.
struct Layout
{
    int pixelBytes = 0;
    int channelBytes = 1; ///< 1, or 2 for a 16-bit luminance
    int red = 0;
    int green = 0;
    int blue = 0;
};

Layout layoutOf(Ogre::PixelFormat format)
{
    Layout layout;
    layout.pixelBytes = static_cast<int>(Ogre::PixelUtil::getNumElemBytes(format));
    if (format == Ogre::PF_L8 || format == Ogre::PF_L16) {
        layout.channelBytes = layout.pixelBytes;
        return layout; // red, green and blue all read the one channel
    }
    int depths[4];
    Ogre::PixelUtil::getBitDepths(format, depths);
    const bool byteChannels =
        depths[0] == 8 && depths[1] == 8 && depths[2] == 8 && !Ogre::PixelUtil::isCompressed(format) &&
        !Ogre::PixelUtil::isFloatingPoint(format) && (layout.pixelBytes == 3 || layout.pixelBytes == 4);
    if (!byteChannels)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "cannot read pixels of format " + Ogre::PixelUtil::getFormatName(format),
                    "scopelet::pixelsOf");
    // The packed formats are native-endian words: a channel's bit shift names its byte.
    unsigned char shifts[4];
    Ogre::PixelUtil::getBitShifts(format, shifts);
    auto byteOf = [&](unsigned char shift) {
        const int fromLow = shift / 8;
        return OGRE_ENDIAN == OGRE_ENDIAN_LITTLE ? fromLow : layout.pixelBytes - 1 - fromLow;
    };
    layout.red = byteOf(shifts[0]);
    layout.green = byteOf(shifts[1]);
    layout.blue = byteOf(shifts[2]);
    return layout;
}

/// One pixel's red, green and blue, each from 0 to `full`.
struct Pixel
{
    unsigned int red;
    unsigned int green;
    unsigned int blue;
    unsigned int full;
    bool redLit() const { return red == full; }
    bool greenLit() const { return green == full; }
    bool blueLit() const { return blue == full; }
};

/// Visits every pixel, x across the width and y down the height (row by row; no result depends on the order).
template <typename Visit> void forEachPixel(const PixelImage& image, Visit visit)
{
    const Layout layout = layoutOf(image.format);
    if (layout.channelBytes == 2) {
        for (int y = 0; y < image.height; ++y) {
            const std::uint8_t* row = image.data + y * image.rowBytes;
            for (int x = 0; x < image.width; ++x) {
                std::uint16_t value;
                std::memcpy(&value, row + 2 * x, 2);
                visit(x, y, Pixel{value, value, value, 0xFFFFu});
            }
        }
        return;
    }
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* pixel = image.data + y * image.rowBytes;
        for (int x = 0; x < image.width; ++x, pixel += layout.pixelBytes)
            visit(x, y, Pixel{pixel[layout.red], pixel[layout.green], pixel[layout.blue], 0xFFu});
    }
}

long floorDiv(long a, long b)
{
    const long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

} // namespace

PixelImage pixelsOf(const Ogre::Image& image)
{
    PixelImage pixels;
    pixels.data = image.getData();
    pixels.width = static_cast<int>(image.getWidth());
    pixels.height = static_cast<int>(image.getHeight());
    pixels.rowBytes = image.getRowSpan();
    pixels.format = image.getFormat();
    layoutOf(pixels.format); // refuses a format the scans cannot read
    return pixels;
}

float scanSize(const PixelImage& image)
{
    long lit = 0;
    forEachPixel(image, [&](int, int, const Pixel& p) { lit += p.redLit(); });
    if (lit == 0)
        return 0.0f;
    return static_cast<float>(lit) / (static_cast<float>(image.width) * static_cast<float>(image.height));
}

float scanWidth(const PixelImage& image)
{
    int xmin = image.width;
    int xmax = 0;
    bool seen = false;
    forEachPixel(image, [&](int x, int, const Pixel& p) {
        if (p.redLit()) {
            seen = true;
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
        }
    });
    if (!seen)
        return -1.0f;
    return static_cast<float>(xmax - xmin) / static_cast<float>(image.width);
}

float scanHeight(const PixelImage& image)
{
    int ymin = image.height;
    int ymax = 0;
    bool seen = false;
    forEachPixel(image, [&](int, int y, const Pixel& p) {
        if (p.redLit()) {
            seen = true;
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    });
    if (!seen)
        return -1.0f;
    return static_cast<float>(ymax - ymin) / static_cast<float>(image.height);
}

float scanFraming(const PixelImage& image, float ux, float uy, float lx, float ly)
{
    const int x0 = static_cast<int>(ux * static_cast<float>(image.width));
    const int y0 = static_cast<int>(uy * static_cast<float>(image.height));
    const int x1 = static_cast<int>(lx * static_cast<float>(image.width));
    const int y1 = static_cast<int>(ly * static_cast<float>(image.height));
    long total = 0;
    long inside = 0;
    forEachPixel(image, [&](int x, int y, const Pixel& p) {
        if (p.redLit()) {
            ++total;
            inside += x0 <= x && x <= x1 && y0 <= y && y <= y1;
        }
    });
    if (total == 0)
        return -1.0f;
    return static_cast<float>(inside) / static_cast<float>(total);
}

float scanDistance(const PixelImage& image)
{
    // Summed as integers: exact, whatever the number of pixels.
    unsigned long long sum = 0;
    long count = 0;
    unsigned int full = 1;
    forEachPixel(image, [&](int, int, const Pixel& p) {
        full = p.full;
        if (p.red > 0) {
            sum += p.red;
            ++count;
        }
    });
    if (count == 0)
        return -1.0f;
    return static_cast<float>(static_cast<double>(sum) / full / static_cast<double>(count) * 1000.0);
}

float scanOcclusion(const PixelImage& image)
{
    long visible = 0;
    long covered = 0;
    forEachPixel(image, [&](int, int, const Pixel& p) {
        visible += p.redLit();
        covered += p.redLit() && p.greenLit();
    });
    if (visible == 0)
        return -1.0f;
    return static_cast<float>(covered) / static_cast<float>(visible);
}

float scanScreenSeparation(const PixelImage& image)
{
    const int w = image.width;
    const int h = image.height;
    enum : std::uint8_t
    {
        None,
        First,
        Second
    };
    std::vector<std::uint8_t> owner(static_cast<std::size_t>(w) * h, None);
    bool overlap = false;
    bool anyFirst = false;
    bool anySecond = false;
    forEachPixel(image, [&](int x, int y, const Pixel& p) {
        std::uint8_t& here = owner[static_cast<std::size_t>(y) * w + x];
        if (p.redLit() && p.greenLit()) {
            overlap = true;
        } else if (p.redLit() && p.green == 0) {
            here = First;
            anyFirst = true;
        } else if (p.red == 0 && p.greenLit()) {
            here = Second;
            anySecond = true;
        }
    });
    if (overlap)
        return 0.0f;
    if (!anyFirst || !anySecond)
        return -1.0f;

    // Squared distance from every pixel to the nearest pixel of the second target, exactly, in two separable
    // passes (Meijster, Roerdink and Hesselink). First, per column, the distance to the nearest such pixel in
    // that column; "none" is w + h, farther than any real distance.
    const long none = static_cast<long>(w) + h;
    std::vector<long> column(static_cast<std::size_t>(w) * h);
    for (int x = 0; x < w; ++x) {
        long g = none;
        for (int y = 0; y < h; ++y) {
            g = owner[static_cast<std::size_t>(y) * w + x] == Second ? 0 : std::min(none, g + 1);
            column[static_cast<std::size_t>(y) * w + x] = g;
        }
        for (int y = h - 2; y >= 0; --y) {
            long& here = column[static_cast<std::size_t>(y) * w + x];
            here = std::min(here, column[static_cast<std::size_t>(y + 1) * w + x] + 1);
        }
    }

    // Then, per row, the lower envelope of the parabolas (x - i)^2 + g(i)^2, with integer arithmetic only.
    long nearest = -1; // the smallest squared distance from a pixel of the first target
    std::vector<int> site(w);
    std::vector<long> start(w);
    for (int y = 0; y < h; ++y) {
        const long* g = &column[static_cast<std::size_t>(y) * w];
        const std::uint8_t* rowOwner = &owner[static_cast<std::size_t>(y) * w];
        if (std::find(rowOwner, rowOwner + w, First) == rowOwner + w)
            continue;
        auto f = [&](long x, int i) { return (x - i) * (x - i) + g[i] * g[i]; };
        int q = 0;
        site[0] = 0;
        start[0] = 0;
        for (int u = 1; u < w; ++u) {
            while (q >= 0 && f(start[q], site[q]) > f(start[q], u))
                --q;
            if (q < 0) {
                q = 0;
                site[0] = u;
            } else {
                const int i = site[q];
                const long sep =
                    floorDiv(static_cast<long>(u) * u - static_cast<long>(i) * i + g[u] * g[u] - g[i] * g[i],
                             2L * (u - i));
                if (sep + 1 < w) {
                    ++q;
                    site[q] = u;
                    start[q] = sep + 1;
                }
            }
        }
        for (int u = w - 1; u >= 0; --u) {
            if (rowOwner[u] == First) {
                const long d = f(u, site[q]);
                if (nearest < 0 || d < nearest)
                    nearest = d;
            }
            if (u == start[q])
                --q;
        }
    }
    // The closest pair's distance, computed as comparing every pair would give it (and never more than the
    // image's diagonal, where such a comparison starts).
    const float diagonal = std::sqrt(static_cast<float>(w) * w + static_cast<float>(h) * h);
    const float d = std::min(diagonal, std::sqrt(static_cast<float>(nearest)));
    return d / static_cast<float>(w);
}

float scanRelativeLocation(const PixelImage& image, bool mirrored)
{
    const int w = image.width;
    std::vector<long> redInColumn(static_cast<std::size_t>(w), 0);
    long nRed = 0;
    long nBlue = 0;
    int x2min = w;
    forEachPixel(image, [&](int x, int, const Pixel& p) {
        const int column = mirrored ? w - 1 - x : x;
        if (p.redLit()) {
            ++nRed;
            ++redInColumn[column];
        }
        if (p.blueLit()) {
            ++nBlue;
            x2min = std::min(x2min, column);
        }
    });
    if (nRed == 0 || nBlue == 0)
        return -1.0f;
    long left = 0;
    for (int x = 0; x < x2min; ++x)
        left += redInColumn[x];
    return static_cast<float>(left) / static_cast<float>(nRed);
}

void countInView(const PixelImage& image, InViewCounts& counts)
{
    forEachPixel(image, [&](int, int, const Pixel& p) {
        counts.target += p.redLit();
        counts.inside += p.redLit() && p.blueLit();
    });
}

float inViewShare(const InViewCounts& counts)
{
    if (counts.target == 0)
        return -1.0f;
    return static_cast<float>(counts.inside) / static_cast<float>(counts.target);
}

} // namespace scopelet
