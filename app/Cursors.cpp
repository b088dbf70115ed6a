#include "Cursors.h"

namespace qem {

const wxCursor& standardCursor()
{
    static const wxCursor cursor;
    return cursor;
}

const wxCursor& handCursor()
{
    static const wxCursor cursor(wxCURSOR_HAND);
    return cursor;
}

} // namespace qem
