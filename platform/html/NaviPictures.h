#pragma once

// Pictures of a page that give only their width or only their height. Browsers draw such a picture in its own
// proportions; the toolkit's HTML renderer takes the missing dimension from the picture as it is, so that a
// 640 x 480 picture given a width of 120 comes out 120 x 480. The page is given the missing dimension before
// the renderer reads it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qem {

/// A picture's own size, in pixels.
struct PictureSize
{
    int width = 0;
    int height = 0;
};

/// What a page's picture address names: its size, or nothing when the picture cannot be read.
using PictureSizeOf = std::function<std::optional<PictureSize>(const std::string& address)>;

/// The page (UTF-8 HTML) with every picture tag ("img", any letter case) that gives a width in pixels but no
/// height, or a height but no width, given the other dimension too, in the proportion of the picture's own
/// size (rounded to whole pixels). `sizeOf` is asked for the picture's "src" address, its character
/// references decoded. Every other tag stays as it is: one giving both dimensions or neither, a dimension in
/// per cent or that is no number, no "src", a picture `sizeOf` cannot read or of no size, an unterminated
/// tag, and tags inside comments.
std::string withPictureProportions(std::string_view html, const PictureSizeOf& sizeOf);

} // namespace qem
