#pragma once

// What the element and item tests share: model files written by the tests (good and broken ones), a listener
// and an error reporter that record what they hear, the collision world's count, and small readers of XML
// elements and folders.

#include "RecordingListener.h"
#include "XmlText.h"

#include <OgreColourValue.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace qem::test {

/// Collects the errors reported to the user (title, text) while it lives.
class ReportedErrors
{
public:
    ReportedErrors();
    ~ReportedErrors();
    ReportedErrors(const ReportedErrors&) = delete;
    ReportedErrors& operator=(const ReportedErrors&) = delete;

    std::vector<std::pair<std::string, std::string>> list;
};

/// Writes a dotScene model into `folder`: "<stem>.scene" with the node and entity `stem` showing
/// "<stem>.mesh", a box `size` a side centred on its origin, whose material `material` "<stem>.material"
/// defines as glowing in `colour` (the same colour under any light). The path of the ".scene".
std::string writeBoxScene(const std::filesystem::path& folder, const std::string& stem,
                          const Ogre::ColourValue& colour, float size = 1.0f,
                          const std::string& material = "Wood");

/// `count` bytes of a fixed pseudo-random sequence of `seed`, the first of them 7: the start of no file
/// format a model comes in.
std::string randomBytes(std::size_t count, unsigned seed);

/// The collision objects in the collision-query service's world.
int collisionObjects();

/// A model file that its loader refuses: its name in the model's folder and its text (none: no file at all).
struct BrokenModel
{
    const char* name;
    const char* file;
    const char* content;
};

inline void PrintTo(const BrokenModel& model, std::ostream* out)
{
    *out << model.name;
}

/// One broken model of each kind that loads.
inline const BrokenModel kBrokenModels[] = {
    {"osm not XML", "broken.osm", "<oe_scene><entities><entity name="},
    {"scene not XML", "broken.scene", "<scene formatVersion=\"1.1\"><nodes><node name=\"a\"><entity name="},
    {"scene with a missing mesh", "broken.scene",
     R"(<scene formatVersion="1.1"><nodes><node name="n"><entity name="e" meshFile="gone.mesh"/></node>
        </nodes></scene>)"},
    {"dae cut short", "broken.dae",
     "<?xml version=\"1.0\"?><COLLADA><library_geometries><geometry id=\"g\"><mesh>"},
    {"dae garbage", "broken.dae", "\x01\x02 not a COLLADA document"},
    {"dae missing", "gone.dae", nullptr},
};

/// The element's name, its attribute names (with "@") in order, then its children's names in order.
std::vector<std::string> xmlShape(const TiXmlElement& element);
/// The names of the children of the root element of the XML text `xml`, in order.
std::vector<std::string> rootChildren(const std::string& xml);
/// The document text `xml` as another program might have written it: the root's children in reverse order,
/// an empty second "stops" after them and, with `dropEngine`, no "zov". Loading must read it as `xml`.
std::string reorderedDocument(const std::string& xml, bool dropEngine);

/// The names of what a folder holds, sorted.
std::vector<std::string> folderNames(const std::filesystem::path& folder);

} // namespace qem::test
