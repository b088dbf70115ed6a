// Makes one leak of the kind its argument names, for leak_checks_test: leaks that the leak checks are told to
// hide (a third-party library's own, the archive the renderer drops) and leaks of our own that nothing may
// hide, each made the way it happens in the program. Prints "made <kind>" once the leak is made; the leak
// checks then speak at the end of the process. Unknown kinds end with status 2.

#include "HeadlessOgre.h"
#include "LoaderTestSupport.h"
#include "RenderPanel.h"
#include "TempDir.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>
#include <OgreZip.h>

#include <pango/pangocairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// Where a leaked object's address is put and then overwritten, so that no copy of it stays where the leak
// checks would find it (a register, the stack) and take the object for one still in use.
void* volatile lost = nullptr;

void lose(void* object)
{
    lost = object;
    lost = nullptr;
}

fs::path brokenZip(const fs::path& folder)
{
    const fs::path zip = folder / "broken.zip";
    qem::test::writeFile(zip, "PK\x03\x04 and then no archive");
    return zip;
}

gboolean leakInHandler(gpointer)
{
    void* made = std::malloc(77);
    std::memset(made, 1, 77);
    lose(made);
    return G_SOURCE_REMOVE;
}

const std::map<std::string, std::function<void(const fs::path&)>> kKinds = {
    // The renderer drops an archive it cannot open; the program's resource list opens its locations with the
    // leak checks paused.
    {"renderer-archive-through-the-resource-list",
     [](const fs::path& folder) {
         qem::test::HeadlessOgre::instance();
         brokenZip(folder);
         qem::test::writeFile(folder / "resources.cfg", "Zip=broken.zip\n");
         try {
             qem::addResourceLocations(folder.string() + "/");
         } catch (const qem::RendererStartError&) {
         }
     }},
    // The same drop anywhere else is counted: no entry hides the renderer's archives.
    {"renderer-archive-elsewhere",
     [](const fs::path& folder) {
         qem::test::HeadlessOgre::instance();
         try {
             Ogre::ResourceGroupManager::getSingleton().addResourceLocation(brokenZip(folder).string(),
                                                                            "Zip");
         } catch (const Ogre::Exception&) {
         }
     }},
    // Archives of ours, made as our readers of zipped models make them and never destroyed.
    {"our-archive",
     [](const fs::path& folder) {
         qem::test::HeadlessOgre::instance();
         const fs::path zip = folder / "model.zae";
         qem::test::writeZip(zip, {{"model.dae", "<COLLADA/>"}});
         Ogre::ZipArchiveFactory zips;
         Ogre::Archive* archive = zips.createInstance(zip.string(), true);
         archive->load();
         archive->unload();
         lose(archive);
     }},
    {"our-archive-that-did-not-open",
     [](const fs::path& folder) {
         qem::test::HeadlessOgre::instance();
         Ogre::ZipArchiveFactory zips;
         Ogre::Archive* archive = zips.createInstance(brokenZip(folder).string(), true);
         try {
             archive->load();
         } catch (const Ogre::Exception&) {
         }
         lose(archive);
     }},
    // fontconfig keeps caches of its own when the toolkit lays out text, everything the toolkit handed out
    // given back.
    {"fontconfig-caches",
     [](const fs::path&) {
         PangoFontMap* fonts = pango_cairo_font_map_new();
         PangoContext* context = pango_font_map_create_context(fonts);
         PangoLayout* layout = pango_layout_new(context);
         pango_layout_set_text(layout, "Laid out text", -1);
         int width = 0;
         int height = 0;
         pango_layout_get_pixel_size(layout, &width, &height);
         g_object_unref(layout);
         g_object_unref(context);
         g_object_unref(fonts);
     }},
    // A leak of ours inside a handler GLib's loop calls, as every toolkit handler is called.
    {"our-leak-in-a-glib-handler",
     [](const fs::path&) {
         g_idle_add(leakInHandler, nullptr);
         while (g_main_context_iteration(nullptr, FALSE)) {
         }
     }},
    // A GLib string of ours never freed: GLib allocated it, but for us.
    {"our-glib-string", [](const fs::path&) { lose(g_strdup("a text of ours that nobody frees")); }},
};

} // namespace

int main(int argc, char** argv)
{
    const auto kind = argc == 3 ? kKinds.find(argv[1]) : kKinds.end();
    if (kind == kKinds.end()) {
        std::cerr << "usage: leak_cases <kind> <work folder>; kinds:";
        for (const auto& [name, make] : kKinds)
            std::cerr << " " << name;
        std::cerr << "\n";
        return 2;
    }
    kind->second(argv[2]);
    std::cout << "made " << kind->first << std::endl;
    return 0;
}
