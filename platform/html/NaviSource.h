#pragma once

#include "NaviHistory.h"

#include <string>

namespace qem {

/// A document ready for a page view: UTF-8 HTML and the local folder its relative images come from.
struct NaviDocument
{
    std::string html;
    std::string folder;
};

/// What a panel shows for a page of its history: the page given as text; the local file, read and decoded (a
/// picture file is shown on a page of its own); or, for a missing or unreadable file, a network address or
/// any other address, a short page saying why it cannot be shown. Only local files are ever read.
NaviDocument fetchDocument(const NaviPage& page);

} // namespace qem
