#pragma once

// A stop's own description page as the description editor writes it, and the command links read back out
// of it. Pure functions over text.
//
// The editor writes two forms of link, both as script calls that the description panel reads as data:
//     javascript:Client.linkSelected('open','<address>')   an address link: the address opens in the viewer
//     javascript:Client.linkSelected('<text>','0')         a command link, named by its own text
// The texts are script strings (backslashes and apostrophes escaped, every "%" written "%25", since the
// panel decodes addresses as a browser does), and the page holds the whole address HTML-escaped in its
// attribute, so that any text (an apostrophe in "l'opera", a double quote) keeps the link whole.

#include <string>
#include <string_view>
#include <vector>

namespace qem {

/// The address of a command link named `text`.
std::string commandLinkAddress(const std::string& text);

/// The address of a link that opens `address` (as given: the caller completes it, completeAddress).
std::string addressLinkAddress(const std::string& address);

/// The page with its first paragraph framed: on the page's second line (which holds the first paragraph),
/// the first "<table border=0 cellpadding=0 cellspacing=0>" (the toolkit's HTML writer renders an indented
/// paragraph so) becomes "<table border=1 cellpadding=5 cellspacing=0 width=\"100%\">". The second line ends
/// with "\n"; every other line keeps its text and its own line end. A page of fewer than two lines stays as
/// it is.
std::string frameFirstParagraph(std::string_view page);

/// The names of the page's command links in page order, duplicates kept. The lines are joined without
/// separator and read from the start: each "javascript:Client.linkSelected('" that does not begin an address
/// link runs to the next "','0')", and the escaped text between them is decoded back into the link's name
/// (the name the panel reports when the link is clicked). A link whose attribute ends before that (a link
/// that runs an action) names nothing; a link without its end ends the reading.
std::vector<std::string> commandLinkNames(std::string_view page);

} // namespace qem
