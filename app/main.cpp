#include "QEMApplication.h"
#include "ToolkitStores.h"

#include <cstdlib>

wxIMPLEMENT_APP_NO_MAIN(QEMApplication);

int main(int argc, char** argv)
{
    // The 3-D views hand the renderer X11 window ids, so the toolkit must draw through X11 also on a
    // Wayland desktop; it reads this before it starts.
    setenv("GDK_BACKEND", "x11", 1);
    // They read where to keep their settings and caches as they start, too.
    qem::keepToolkitStoresWithTheProcess();
    return wxEntry(argc, argv);
}
