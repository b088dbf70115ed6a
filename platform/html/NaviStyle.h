#pragma once

// What a page's own style sheets say of how the page as a whole and its links look, as far as the panel's
// HTML renderer can draw it: the renderer itself reads no style sheet, so a page styled only through one
// (the menu of tours, for one) would show as a plain white page with blue underlined links.

#include <array>
#include <string>
#include <string_view>

namespace qem {

/// The declarations of the rules for the page ("body" or "html") and for its links ("a" or "a:link") in
/// the page's "style" elements, each a later rule's over an earlier one's. Values are as written, trimmed,
/// without "!important"; an empty value was not given.
struct PageStyle
{
    std::string background;     ///< "background-color", or the colour of a one-word "background"
    std::string color;          ///< the text's "color"
    std::string textAlign;      ///< "text-align", lower case
    std::string linkColor;      ///< the links' "color"
    std::string linkDecoration; ///< the links' "text-decoration" (or "text-decoration-line"), lower case
    /// "padding" and its sides in pixels (top, right, bottom, left); -1 where no length in pixels was given.
    std::array<int, 4> padding{-1, -1, -1, -1};
};

/// Reads the rules of every "style" element of the page. Comments, at-rules and rules for anything else
/// are skipped; text that is not a style sheet gives what it can, never an error.
PageStyle readPageStyle(std::string_view html);

/// A colour of a style sheet in the form the toolkit reads: "#rgb" widened to "#rrggbb", anything else as it
/// is ("#rrggbb", "rgb(...)", a colour name).
std::string styleColour(std::string_view value);

} // namespace qem
