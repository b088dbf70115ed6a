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

/// The span of the lit pixels across the columns (or down the rows) as a share of the width (or height), from
/// the first lit one to the last; -1 when none is lit.
float litExtent(const PixelImage& image, bool columns)
{
    const int size = columns ? image.width : image.height;
    int first = size;
    int last = 0;
    forEachPixel(image, [&](int x, int y, const Pixel& p) {
        if (p.redLit()) {
            first = std::min(first, columns ? x : y);
            last = std::max(last, columns ? x : y);
        }
    });
    if (first == size)
        return -1.0f;
    return static_cast<float>(last - first) / static_cast<float>(size);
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
    return litExtent(image, true);
}

float scanHeight(const PixelImage& image)
{
    return litExtent(image, false);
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
    std::vector<std::uint8_t> secondInColumn(static_cast<std::size_t>(w), 0);
    std::vector<std::uint8_t> firstInRow(static_cast<std::size_t>(h), 0);
    bool overlap = false;
    forEachPixel(image, [&](int x, int y, const Pixel& p) {
        std::uint8_t& here = owner[static_cast<std::size_t>(y) * w + x];
        if (p.redLit() && p.greenLit()) {
            overlap = true;
        } else if (p.redLit() && p.green == 0) {
            here = First;
            firstInRow[y] = 1;
        } else if (p.red == 0 && p.greenLit()) {
            here = Second;
            secondInColumn[x] = 1;
        }
    });
    if (overlap)
        return 0.0f;
    std::vector<int> columns; // those holding a pixel of the second target, left to right
    for (int x = 0; x < w; ++x)
        if (secondInColumn[x])
            columns.push_back(x);
    if (columns.empty() || std::find(firstInRow.begin(), firstInRow.end(), 1) == firstInRow.end())
        return -1.0f;

    // The smallest squared distance from a pixel of the first target to one of the second, exactly, in two
    // separable passes (after Meijster, Roerdink and Hesselink). First, in each column that holds the second
    // target, the distance from every row to its nearest pixel there, swept down and then up.
    const int n = static_cast<int>(columns.size());
    std::vector<long> vertical(static_cast<std::size_t>(n) * h); // column by column
    for (int c = 0; c < n; ++c) {
        long* g = &vertical[static_cast<std::size_t>(c) * h];
        const std::uint8_t* pixel = &owner[static_cast<std::size_t>(columns[c])];
        long last = -1; // no pixel of the second target above yet
        for (int y = 0; y < h; ++y, pixel += w) {
            if (*pixel == Second)
                last = y;
            g[y] = last < 0 ? -1 : y - last;
        }
        last = -1;
        pixel = &owner[static_cast<std::size_t>(h - 1) * w + columns[c]];
        for (int y = h - 1; y >= 0; --y, pixel -= w) {
            if (*pixel == Second)
                last = y;
            if (last >= 0 && (g[y] < 0 || last - y < g[y]))
                g[y] = last - y;
        }
    }

    // Then, in each row that holds the first target, the lower envelope of the parabolas (x - column)^2 +
    // g^2 over those columns, in integers only, read at the first target's pixels. Columns left of a site's
    // start belong to an earlier site.
    long nearest = -1;
    std::vector<int> site(static_cast<std::size_t>(n));
    std::vector<long> start(static_cast<std::size_t>(n));
    for (int y = 0; y < h; ++y) {
        if (!firstInRow[y])
            continue;
        auto g = [&](int c) { return vertical[static_cast<std::size_t>(c) * h + y]; };
        auto f = [&](long x, int c) { return (x - columns[c]) * (x - columns[c]) + g(c) * g(c); };
        int k = 0;
        site[0] = 0;
        start[0] = 0;
        for (int c = 1; c < n; ++c) {
            while (k >= 0 && f(start[k], site[k]) > f(start[k], c))
                --k;
            if (k < 0) {
                k = 0;
                site[0] = c;
                continue;
            }
            const long i = columns[site[k]];
            const long u = columns[c];
            const long from =
                1 + floorDiv(u * u - i * i + g(c) * g(c) - g(site[k]) * g(site[k]), 2 * (u - i));
            if (from < w) {
                ++k;
                site[k] = c;
                start[k] = from;
            }
        }
        const std::uint8_t* rowOwner = &owner[static_cast<std::size_t>(y) * w];
        int segment = 0;
        for (int x = 0; x < w; ++x) {
            while (segment < k && start[segment + 1] <= x)
                ++segment;
            if (rowOwner[x] == First) {
                const long d = f(x, site[segment]);
                if (nearest < 0 || d < nearest)
                    nearest = d;
            }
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
