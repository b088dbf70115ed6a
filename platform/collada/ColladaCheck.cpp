/*
 * Validates a parsed COLLADA document so that the counts it declares can never send the reader
 * below past its buffers. checkDocument gathers every element of interest in one walk into an
 * Elements, then checks in dependency order: node geometry references, arrays against their
 * counts, accessors against those arrays (giving each source's element count), vertices against
 * the sources, and finally every primitive's index lists against those counts. Each helper throws
 * a Refusal on the first fault it meets, and checkDocument catches it once and returns its reason
 * as the problem. The geometry flag and the set of transparent materials are filled only for a
 * document that passes.
 */
#include "ColladaCheck.h"

#include "NumberFormat.h"

#include <tinyxml.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace qem::collada {
namespace {

using Count = std::uint64_t;

/// Thrown inside the check with the reason; caught once at its end.
struct Refusal
{
    // The reason handed back as DocumentCheck::problem; it names the element at fault through
    // elementLabel where one is known.
    std::string why;
};

// Lets any helper, at any depth, end the whole check without passing return codes up;
// checkDocument turns the first refusal into the problem.
[[noreturn]] void refuse(std::string why)
{
    throw Refusal{std::move(why)};
}

// A null attribute or text reads as an empty string, so a missing value can still be compared and
// concatenated into messages.
std::string text(const char* value)
{
    return value ? value : "";
}

/// The element's id for messages, or its kind when it has none.
std::string elementLabel(const TiXmlElement& element)
{
    // An id that is present but empty falls back to the element's kind as well, so every message
    // names something.
    const char* id = element.Attribute("id");
    return id && *id ? "'" + std::string(id) + "'" : "a <" + element.ValueStr() + ">";
}

using scopelet::isBlank;

/// The blank-separated words of an element's text.
std::vector<std::string_view> words(const TiXmlElement& element)
{
    std::vector<std::string_view> found;
    // The views point into the element's own text, so they stay valid only while the parsed
    // document lives; an element with no text gives no words.
    const char* value = element.GetText();
    if (!value)
        return found;
    const std::string_view all(value);
    std::size_t i = 0;
    // Each round skips a run of blanks, then takes the run of non-blanks after it; trailing blanks
    // leave i equal to start and add nothing. For example, "  1 2 " gives "1" and "2".
    while (i < all.size()) {
        while (i < all.size() && isBlank(all[i]))
            ++i;
        const std::size_t start = i;
        while (i < all.size() && !isBlank(all[i]))
            ++i;
        if (i > start)
            found.push_back(all.substr(start, i - start));
    }
    return found;
}

std::optional<Count> wholeNumber(std::string_view word)
{
    Count value = 0;
    // from_chars on an unsigned type reads only decimal digits and skips nothing, so a sign, a
    // fraction, a leading blank, an empty word or a value above 2^64 - 1 leaves an error or unread
    // characters. "-1", "1.5" and "" all give nullopt.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

/// A whole-number attribute: `fallback` when it is missing, a refusal when it is there but no whole number.
Count countAttribute(const TiXmlElement& element, const char* name, std::optional<Count> fallback)
{
    // With no fallback, a missing attribute is itself a refusal; this is how "count" is made
    // required on arrays and accessors.
    const char* value = element.Attribute(name);
    if (!value) {
        if (!fallback)
            refuse(elementLabel(element) + " has no \"" + name + "\"");
        return *fallback;
    }
    const std::optional<Count> read = wholeNumber(value);
    if (!read)
        refuse(elementLabel(element) + " has a \"" + name + "\" that is no whole number");
    return *read;
}

/// The id a local reference "#id" names; empty for anything else.
std::string localTarget(const char* url)
{
    // Only a reference inside this document, of the form "#id", gives a target; "#" alone and
    // "other.dae#id" both give the empty string.
    const std::string value = text(url);
    return value.size() > 1 && value[0] == '#' ? value.substr(1) : std::string();
}

bool isArray(const std::string& kind)
{
    static const std::set<std::string> kArrays = {"float_array", "int_array",    "bool_array", "Name_array",
                                                  "IDREF_array", "SIDREF_array", "token_array"};
    return kArrays.count(kind) > 0;
}

bool isPrimitive(const std::string& kind)
{
    static const std::set<std::string> kPrimitives = {"triangles",  "polylist", "polygons", "lines",
                                                      "linestrips", "trifans",  "tristrips"};
    return kPrimitives.count(kind) > 0;
}

struct Elements
{
    // These are pointers into the parsed document and are valid only while it lives. geometries
    // holds the ids of <geometry> elements and usedGeometry the raw url of each
    // <instance_geometry>, so the two can be matched after the walk.
    std::vector<const TiXmlElement*> arrays, accessors, vertices, primitives, materials, effects;
    std::set<std::string> geometries;
    std::vector<std::string> usedGeometry;
};

void collect(const TiXmlElement* root, Elements& found)
{
    // Walks the whole tree with an explicit stack, so the depth of a document does not grow the
    // call stack. Children are visited even below matched elements. The visiting order only
    // decides which fault is reported first, because each list is checked as a whole.
    std::vector<const TiXmlElement*> pending{root};
    while (!pending.empty()) {
        const TiXmlElement* element = pending.back();
        pending.pop_back();
        const std::string& kind = element->ValueStr();
        // Each element lands in at most one list; a <geometry> without an id is not recorded, so
        // no <instance_geometry> can match it.
        if (isArray(kind))
            found.arrays.push_back(element);
        else if (kind == "accessor")
            found.accessors.push_back(element);
        else if (kind == "vertices")
            found.vertices.push_back(element);
        else if (isPrimitive(kind))
            found.primitives.push_back(element);
        else if (kind == "material")
            found.materials.push_back(element);
        else if (kind == "effect")
            found.effects.push_back(element);
        else if (kind == "geometry" && element->Attribute("id"))
            found.geometries.insert(element->Attribute("id"));
        else if (kind == "instance_geometry")
            found.usedGeometry.push_back(text(element->Attribute("url")));
        for (const TiXmlElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement())
            pending.push_back(child);
    }
}

/// The number of values of each array, by id, once it agrees with the array's count.
std::map<std::string, Count> checkArrays(const Elements& found)
{
    std::map<std::string, Count> arrays;
    for (const TiXmlElement* array : found.arrays) {
        // For example, <float_array count="6"> holding six words passes, and the same array with
        // count="9" is refused. The words are only counted, not parsed, so their type is not
        // checked here.
        const Count declared = countAttribute(*array, "count", std::nullopt);
        const Count held = words(*array).size();
        if (held != declared)
            refuse("the array " + elementLabel(*array) + " holds " + std::to_string(held) +
                   " values but declares " + std::to_string(declared));
        // An array without an id is still checked but no accessor can reach it. Where ids repeat,
        // the count of the array checked last replaces the earlier one.
        if (const char* id = array->Attribute("id"))
            arrays[id] = held;
    }
    return arrays;
}

/// The number of elements each source gives, by the source's id, once its accessor stays inside its array.
std::map<std::string, Count> checkAccessors(const Elements& found, const std::map<std::string, Count>& arrays)
{
    std::map<std::string, Count> sources;
    for (const TiXmlElement* accessor : found.accessors) {
        // The source must be a local "#id" reference to an array that passed checkArrays.
        const auto array = arrays.find(localTarget(accessor->Attribute("source")));
        if (array == arrays.end())
            refuse("an accessor reads '" + text(accessor->Attribute("source")) +
                   "', which is no array of the document");
        const Count count = countAttribute(*accessor, "count", std::nullopt);
        const Count stride = countAttribute(*accessor, "stride", Count{1});
        const Count offset = countAttribute(*accessor, "offset", Count{0});
        Count params = 0;
        for (const TiXmlElement* p = accessor->FirstChildElement("param"); p;
             p = p->NextSiblingElement("param"))
            ++params;
        // A zero stride would divide by zero in the bound below. More params than the stride would
        // read into the next element: stride 3 with params X, Y and Z passes, and stride 2 with
        // the same params is refused.
        if (stride == 0 || params > stride)
            refuse("an accessor of the array '" + array->first + "' has " + std::to_string(params) +
                   " parameters in a stride of " + std::to_string(stride));
        // offset + count x stride <= values, without overflowing on absurd counts.
        const Count values = array->second;
        // The offset test runs first so that values - offset cannot wrap. For example, 9 values,
        // stride 3 and offset 0 give 9 / 3 = 3, so a count of 3 passes and 4 is refused; with
        // offset 1, 8 / 3 = 2 already refuses a count of 3.
        if (offset > values || (count > 0 && count > (values - offset) / stride))
            refuse("an accessor reaches past the " + std::to_string(values) + " values of the array '" +
                   array->first + "'");
        // The accessor's source is the element two levels up (source > technique_common > accessor).
        const TiXmlNode* technique = accessor->Parent();
        const TiXmlElement* source =
            technique && technique->Parent() ? technique->Parent()->ToElement() : nullptr;
        // Only an accessor whose grandparent is a <source> with an id records a count. An accessor
        // anywhere else is still bounds-checked but gives no source.
        if (source && source->ValueStr() == "source" && source->Attribute("id"))
            sources[source->Attribute("id")] = count;
    }
    return sources;
}

/// The number of vertices each <vertices> gives (the fewest its inputs' sources give), by id.
std::map<std::string, Count> checkVertices(const Elements& found, const std::map<std::string, Count>& sources)
{
    std::map<std::string, Count> vertices;
    for (const TiXmlElement* element : found.vertices) {
        // Starts at the largest value so the first input sets it. A <vertices> with no inputs
        // keeps that value and is stored as 0, which later refuses any VERTEX index into it. For
        // example, a POSITION source of 8 and a NORMAL source of 6 give 6.
        Count fewest = std::numeric_limits<Count>::max();
        for (const TiXmlElement* input = element->FirstChildElement("input"); input;
             input = input->NextSiblingElement("input")) {
            const auto source = sources.find(localTarget(input->Attribute("source")));
            if (source == sources.end())
                refuse(elementLabel(*element) + " uses '" + text(input->Attribute("source")) +
                       "', which is no source of the document");
            fewest = std::min(fewest, source->second);
        }
        if (const char* id = element->Attribute("id"))
            vertices[id] = fewest == std::numeric_limits<Count>::max() ? 0 : fewest;
    }
    return vertices;
}

void checkPrimitives(const Elements& found, const std::map<std::string, Count>& sources,
                     const std::map<std::string, Count>& vertices)
{
    for (const TiXmlElement* primitives : found.primitives) {
        const std::string& kind = primitives->ValueStr();
        // Names the primitive's parent element, usually its <mesh>, in every message below.
        const std::string where = "the <" + kind + "> of " + elementLabel(*primitives->Parent()->ToElement());
        // For each index offset, the fewest elements among the sources read at that offset.
        std::map<Count, Count> limits;
        for (const TiXmlElement* input = primitives->FirstChildElement("input"); input;
             input = input->NextSiblingElement("input")) {
            const std::string target = localTarget(input->Attribute("source"));
            // A VERTEX input names a <vertices> element and takes its count from checkVertices;
            // every other semantic names a <source> directly.
            const bool vertex = text(input->Attribute("semantic")) == "VERTEX";
            const auto& known = vertex ? vertices : sources;
            const auto limit = known.find(target);
            if (limit == known.end())
                refuse(where + " uses '" + text(input->Attribute("source")) +
                       "', which is no source of the document");
            const Count offset = countAttribute(*input, "offset", Count{0});
            // Bounds the stride derived below at 65, which also keeps offset + 1 from wrapping to
            // a stride of zero.
            if (offset > 64)
                refuse(where + " has an input at offset " + std::to_string(offset));
            // Inputs that share an offset read the same index, so it must fit the smallest of
            // their sources. For example, VERTEX of 8 and NORMAL of 6, both at offset 0, give a
            // limit of 6 there.
            const auto [slot, fresh] = limits.emplace(offset, limit->second);
            if (!fresh)
                slot->second = std::min(slot->second, limit->second);
        }
        if (limits.empty())
            continue; // nothing is read
        // The highest offset plus one. Inputs at offsets 0, 1 and 3 give a stride of 4; offset 2
        // is read by no input and so has no bound.
        const Count stride = limits.rbegin()->first + 1;
        // A missing count is taken as 0 primitives.
        const Count count = countAttribute(*primitives, "count", Count{0});

        // Every index list: whole indices, whole vertices, each index below what its sources hold.
        Count indices = 0;
        std::vector<const TiXmlElement*> lists;
        // Takes the <p> lists directly under the primitives, then every child element of each
        // <ph>, so its hole lists are checked like any other index list.
        for (const TiXmlElement* p = primitives->FirstChildElement("p"); p; p = p->NextSiblingElement("p"))
            lists.push_back(p);
        for (const TiXmlElement* ph = primitives->FirstChildElement("ph"); ph;
             ph = ph->NextSiblingElement("ph"))
            for (const TiXmlElement* p = ph->FirstChildElement(); p; p = p->NextSiblingElement())
                lists.push_back(p);
        for (const TiXmlElement* list : lists) {
            const std::vector<std::string_view> values = words(*list);
            // For example, 7 indices at stride 2 leave the last vertex half given and are refused.
            if (values.size() % stride != 0)
                refuse(where + " has an index list that ends inside a vertex");
            for (std::size_t i = 0; i < values.size(); ++i) {
                const std::optional<Count> index = wholeNumber(values[i]);
                if (!index)
                    refuse(where + " has an index list holding '" + std::string(values[i]) +
                           "', which is no index");
                // An index's position in its list gives the offset it is read at. With stride 2,
                // positions 0, 2, 4 are bounded by offset 0's limit and 1, 3, 5 by offset 1's.
                const auto limit = limits.find(i % stride);
                if (limit != limits.end() && *index >= limit->second)
                    refuse(where + " has the index " + std::to_string(*index) + " of a source of " +
                           std::to_string(limit->second) + " elements");
            }
            // Totals the indices of all lists, so the declared counts are checked against the
            // lists together.
            indices += values.size();
        }

        // As many vertices as the primitives' counts need.
        Count needed = 0;
        if (kind == "triangles" || kind == "lines") {
            const Count corners = kind == "triangles" ? 3 : 2;
            // For example, triangles with count 2 need 6 vertices; 12 indices at stride 2 hold 6
            // and pass, while count 3 needs 9 and is refused. A count above the index total gets
            // indices + 1, already more than the lists hold, instead of a product that could wrap.
            needed = count > indices ? indices + 1 : count * corners; // no overflow on absurd counts
        } else if (kind == "polylist") {
            const TiXmlElement* vcount = primitives->FirstChildElement("vcount");
            const std::vector<std::string_view> sides =
                vcount ? words(*vcount) : std::vector<std::string_view>{};
            // Each of the first count words of <vcount> is one polygon's number of vertices, so
            // fewer words than count are refused before any is indexed.
            if (sides.size() < count)
                refuse(where + " declares " + std::to_string(count) + " polygons but gives the sides of " +
                       std::to_string(sides.size()));
            for (std::size_t i = 0; i < count; ++i) {
                const std::optional<Count> n = wholeNumber(sides[i]);
                // For example, vcount "3 4" with count 2 needs 7 vertices. A single side count
                // above the index total is refused at once.
                if (!n || *n > indices)
                    refuse(where + " gives the polygon sides '" + std::string(sides[i]) + "'");
                needed += *n;
            }
        } else if ((kind == "polygons" || kind == "linestrips" || kind == "trifans" || kind == "tristrips") &&
                   lists.size() < count) {
            // These kinds hold one list per primitive, so fewer lists than count are refused.
            // Their needed stays 0, so the final test never refuses them.
            refuse(where + " declares " + std::to_string(count) + " primitives but holds " +
                   std::to_string(lists.size()));
        }
        // indices / stride is the number of whole vertices all the lists give together.
        if (needed > indices / stride)
            refuse(where + " declares " + std::to_string(needed) + " vertices but its index list holds " +
                   std::to_string(indices / stride));
    }
}

/// Whether an effect asks for transparency in its own right.
bool asksForTransparency(const TiXmlElement& effect)
{
    // Searches the effect's whole subtree, so a <transparent> counts whatever profile or technique
    // it sits in.
    std::vector<const TiXmlElement*> pending{&effect};
    while (!pending.empty()) {
        const TiXmlElement* element = pending.back();
        pending.pop_back();
        // Only an explicit opaque mode or a texture counts; a plain colour under <transparent>
        // does not.
        if (element->ValueStr() == "transparent" &&
            (element->Attribute("opaque") || element->FirstChildElement("texture")))
            return true;
        for (const TiXmlElement* child = element->FirstChildElement(); child;
             child = child->NextSiblingElement())
            pending.push_back(child);
    }
    return false;
}

std::set<std::string> transparentMaterials(const Elements& found)
{
    std::set<std::string> effects;
    for (const TiXmlElement* effect : found.effects)
        if (effect->Attribute("id") && asksForTransparency(*effect))
            effects.insert(effect->Attribute("id"));
    std::set<std::string> materials;
    for (const TiXmlElement* material : found.materials) {
        const TiXmlElement* instance = material->FirstChildElement("instance_effect");
        // A material counts only when its <instance_effect> points by "#id" at one of the effects
        // found above.
        if (!instance || !effects.count(localTarget(instance->Attribute("url"))))
            continue;
        // Both the id and the name go in, so the import can match a material by whichever of the
        // two its reader reports.
        for (const char* name : {material->Attribute("id"), material->Attribute("name")})
            if (name)
                materials.insert(name);
    }
    return materials;
}

} // namespace

DocumentCheck checkDocument(const TiXmlDocument& document)
{
    DocumentCheck check;
    const TiXmlElement* root = document.RootElement();
    // This is tested before the try because no Refusal is involved; the other fields keep their
    // defaults.
    if (!root || root->ValueStr() != "COLLADA") {
        check.problem = "not a COLLADA document";
        return check;
    }
    Elements found;
    collect(root, found);
    try {
        // Geometry references are checked first. The counts then flow from arrays to accessors to
        // vertices to primitives, each step needing the maps of the one before.
        for (const std::string& url : found.usedGeometry)
            if (!found.geometries.count(localTarget(url.c_str())))
                refuse("a node uses the geometry '" + url + "', which the document does not hold");
        const auto arrays = checkArrays(found);
        const auto sources = checkAccessors(found, arrays);
        checkPrimitives(found, sources, checkVertices(found, sources));
    } catch (const Refusal& refusal) {
        check.problem = refusal.why;
        return check;
    }
    // These two are filled only for a document that passed; a refused one returns with them empty.
    check.usesGeometry = !found.usedGeometry.empty();
    check.transparentMaterials = transparentMaterials(found);
    return check;
}

} // namespace qem::collada
