/*
 * Builds simple meshes in code and writes them out as COLLADA documents and PNG pictures. Every
 * shape method appends vertices after those a part already has and offsets its triangle indices by
 * that count, so many shapes can share one part. The shapes are the flat faces of `quad`, and
 * `lathe` together with `sphere`, which builds a profile and hands it to `lathe`. `writeCollada`
 * turns a model's materials, parts and lights into one XML text, linked by ids derived from their
 * names through `idOf`. `writePng` encodes an RGB buffer, such as `drawPicture` returns, through
 * wxWidgets.
 */
#include "SampleModels.h"

#include "AtomicFile.h"

#include <OgreMatrix3.h>

#include <wx/image.h>

#include <cmath>
#include <locale>
#include <sstream>
#include <stdexcept>

namespace qem::sample {

namespace {

/// One face of a box: its centre, outward normal and the half sides along u (rightwards seen from outside)
/// and v (upwards), u x v being the normal.
void quad(Part& part, const Ogre::Vector3& centre, const Ogre::Vector3& normal, const Ogre::Vector3& u,
          const Ogre::Vector3& v)
{
    // New vertices start at the current count: a part's second face starts at index 4, so its
    // triangles are 4 5 6 4 6 7.
    const unsigned base = unsigned(part.positions.size());
    // Corners go counter-clockwise seen from outside, because u x v points along the normal. Each
    // face gets its own four vertices, so a box's edges stay sharp.
    for (const Ogre::Vector3& corner : {centre - u - v, centre + u - v, centre + u + v, centre - u + v}) {
        part.positions.push_back(corner);
        part.normals.push_back(normal);
    }
    for (unsigned index : {0u, 1u, 2u, 0u, 2u, 3u})
        part.triangles.push_back(base + index);
}

std::string numbers(const std::vector<float>& values)
{
    std::ostringstream text;
    // The classic locale keeps the decimal point a "." and drops digit grouping whatever the
    // user's locale, as COLLADA needs.
    text.imbue(std::locale::classic());
    for (std::size_t i = 0; i < values.size(); ++i)
        text << (i ? " " : "") << values[i];
    return text.str();
}

std::string colour(const Ogre::ColourValue& c, float scale = 1.0f)
{
    // Alpha stays 1 and is not scaled. Colour (0.5, 0.4, 0.2) with scale 0.2 gives "0.1 0.08 0.04
    // 1".
    return numbers({c.r * scale, c.g * scale, c.b * scale, 1.0f});
}

/// An id usable in a document: letters and digits, the rest as "_".
std::string idOf(const std::string& name)
{
    std::string id;
    for (char c : name)
        id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return id;
}

} // namespace

void Part::box(const Ogre::Vector3& low, const Ogre::Vector3& high)
{
    const Ogre::Vector3 c = (low + high) / 2.0f;
    const Ogre::Vector3 h = (high - low) / 2.0f;
    // Each call passes u and v so that u x v equals the face's normal; for +X, (0,0,-1) x (0,1,0)
    // = (1,0,0). A box adds 24 vertices and 36 indices.
    quad(*this, c + Ogre::Vector3(h.x, 0, 0), Ogre::Vector3::UNIT_X, {0, 0, -h.z}, {0, h.y, 0});
    quad(*this, c - Ogre::Vector3(h.x, 0, 0), Ogre::Vector3::NEGATIVE_UNIT_X, {0, 0, h.z}, {0, h.y, 0});
    quad(*this, c + Ogre::Vector3(0, h.y, 0), Ogre::Vector3::UNIT_Y, {h.x, 0, 0}, {0, 0, -h.z});
    quad(*this, c - Ogre::Vector3(0, h.y, 0), Ogre::Vector3::NEGATIVE_UNIT_Y, {h.x, 0, 0}, {0, 0, h.z});
    quad(*this, c + Ogre::Vector3(0, 0, h.z), Ogre::Vector3::UNIT_Z, {h.x, 0, 0}, {0, h.y, 0});
    quad(*this, c - Ogre::Vector3(0, 0, h.z), Ogre::Vector3::NEGATIVE_UNIT_Z, {-h.x, 0, 0}, {0, h.y, 0});
}

void Part::ceiling(const Ogre::Vector3& low, const Ogre::Vector3& high)
{
    const Ogre::Vector3 h = (high - low) / 2.0f;
    // `low` and `high` share their height. With u along +X and v along +Z, u x v is -Y, so the
    // quad faces down.
    quad(*this, (low + high) / 2.0f, Ogre::Vector3::NEGATIVE_UNIT_Y, {h.x, 0, 0}, {0, 0, h.z});
}

void Part::lathe(const std::vector<std::pair<float, float>>& profile, const Ogre::Vector3& centre,
                 unsigned segments)
{
    const unsigned rings = unsigned(profile.size());
    const unsigned base = unsigned(positions.size());
    for (unsigned j = 0; j < rings; ++j) {
        // The profile's outward normal: its tangent turned a quarter, averaged over the two edges at a point.
        const auto& below = profile[j > 0 ? j - 1 : j];
        // At the first and last profile points the neighbour clamps to the point itself, giving a
        // one-sided difference. For the vase's first point (0, -0.45) with next (0.16, -0.45), dr
        // = 0.16 and dy = 0, so the normal points straight down.
        const auto& above = profile[j + 1 < rings ? j + 1 : j];
        const float dr = above.first - below.first;
        const float dy = above.second - below.second;
        // The seam column is made twice (s = 0 and s = segments, at the same place), so each ring
        // has segments + 1 vertices and the quads need no wrap-around.
        for (unsigned s = 0; s <= segments; ++s) {
            const float angle = Ogre::Math::TWO_PI * float(s) / float(segments);
            const float c = std::cos(angle), sn = std::sin(angle);
            positions.push_back(
                centre + Ogre::Vector3(profile[j].first * c, profile[j].second, profile[j].first * sn));
            // The tangent (dr, dy) turned a quarter gives the outward direction (dy, -dr), which
            // is then spun about the vertical to the segment's angle.
            normals.push_back(Ogre::Vector3(dy * c, -dr, dy * sn).normalisedCopy());
        }
    }
    const unsigned row = segments + 1;
    for (unsigned j = 0; j + 1 < rings; ++j) {
        for (unsigned s = 0; s < segments; ++s) {
            // a and b are neighbours on ring j, d and c the same columns on ring j + 1. A profile
            // of one point adds vertices but no triangles.
            const unsigned a = base + j * row + s, b = a + 1, d = a + row, c = d + 1;
            for (unsigned index : {a, d, c, a, c, b})
                triangles.push_back(index);
        }
    }
}

void Part::sphere(const Ogre::Vector3& centre, float radius, unsigned rings, unsigned segments)
{
    std::vector<std::pair<float, float>> profile;
    for (unsigned j = 0; j <= rings; ++j) {
        // The profile runs from the bottom pole (-90°) to the top (+90°) in `rings` steps; with 12
        // rings each step is 15°. The radius at each pole is cos(±90°), about zero.
        const float angle = -Ogre::Math::HALF_PI + Ogre::Math::PI * float(j) / float(rings);
        profile.emplace_back(radius * std::cos(angle), radius * std::sin(angle));
    }
    lathe(profile, centre, segments);
}

Part& Model::part(const std::string& name, const std::string& material)
{
    // The returned reference lives only until the next call. A further `part` may grow the vector
    // and move every part.
    parts.push_back(Part{name, material, {}, {}, {}});
    return parts.back();
}

void Model::writeCollada(const std::string& path) const
{
    // The whole text is built in memory first, so an exception while building it writes no file.
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">\n"
        << "  <asset><unit name=\"meter\" meter=\"1\"/><up_axis>Y_UP</up_axis></asset>\n";
    // A model without lights writes no light library at all.
    if (!lights.empty()) {
        out << "  <library_lights>\n";
        for (const DirectionalLight& light : lights)
            out << "    <light id=\"" << idOf(light.name) << "-light\" name=\"" << light.name
                << "\"><technique_common><directional><color>"
                << numbers({light.colour.r, light.colour.g, light.colour.b})
                << "</color></directional></technique_common></light>\n";
        out << "  </library_lights>\n";
    }
    // No shine: a reader's default specular colour would whiten every surface a light or the headlight
    // faces.
    out << "  <library_effects>\n";
    // Emission is the colour times `glow`, and diffuse is the colour times `lit`; specular is
    // fixed black.
    for (const Material& material : materials)
        out << "    <effect id=\"" << idOf(material.name)
            << "-fx\"><profile_COMMON><technique sid=\"common\"><phong>"
            << "<emission><color>" << colour(material.colour, material.glow) << "</color></emission>"
            << "<diffuse><color>" << colour(material.colour, material.lit) << "</color></diffuse>"
            << "<specular><color>0 0 0 1</color></specular><shininess><float>1</float></shininess>"
            << "</phong></technique></profile_COMMON></effect>\n";
    out << "  </library_effects>\n  <library_materials>\n";
    for (const Material& material : materials)
        out << "    <material id=\"" << idOf(material.name) << "\" name=\"" << material.name
            << "\"><instance_effect url=\"#" << idOf(material.name) << "-fx\"/></material>\n";
    out << "  </library_materials>\n  <library_geometries>\n";
    // Every part becomes one geometry with ids id-positions, id-normals and id-vertices.
    for (const Part& part : parts) {
        const std::string id = idOf(part.name);
        std::vector<float> positions, normals;
        for (const Ogre::Vector3& p : part.positions)
            positions.insert(positions.end(), {p.x, p.y, p.z});
        for (const Ogre::Vector3& n : part.normals)
            normals.insert(normals.end(), {n.x, n.y, n.z});
        const auto source = [&](const std::string& kind, const std::vector<float>& values) {
            out << "        <source id=\"" << id << "-" << kind << "\"><float_array id=\"" << id << "-"
                << kind << "-array\" count=\"" << values.size() << "\">" << numbers(values)
                << "</float_array><technique_common><accessor source=\"#" << id << "-" << kind
                << "-array\" count=\"" << values.size() / 3
                << "\" stride=\"3\"><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
                << "<param name=\"Z\" type=\"float\"/></accessor></technique_common></source>\n";
        };
        out << "    <geometry id=\"" << id << "\" name=\"" << part.name << "\">\n      <mesh>\n";
        source("positions", positions);
        source("normals", normals);
        // Positions and normals sit under one vertices element read by a single VERTEX input. Each
        // index therefore picks a position and its normal together, which needs both lists to have
        // one entry per vertex.
        out << "        <vertices id=\"" << id << "-vertices\"><input semantic=\"POSITION\" source=\"#" << id
            << "-positions\"/><input semantic=\"NORMAL\" source=\"#" << id << "-normals\"/></vertices>\n"
            << "        <triangles material=\"surface\" count=\"" << part.triangles.size() / 3
            << "\"><input semantic=\"VERTEX\" source=\"#" << id << "-vertices\" offset=\"0\"/><p>";
        for (std::size_t i = 0; i < part.triangles.size(); ++i)
            out << (i ? " " : "") << part.triangles[i];
        out << "</p></triangles>\n      </mesh>\n    </geometry>\n";
    }
    out << "  </library_geometries>\n  <library_visual_scenes>\n    <visual_scene id=\"scene\">\n";
    for (const Part& part : parts)
        out << "      <node id=\"" << idOf(part.name) << "-node\" name=\"" << part.name
            << "\"><instance_geometry url=\"#" << idOf(part.name)
            << "\"><bind_material><technique_common><instance_material symbol=\"surface\" "
            << "target=\"#" << idOf(part.material) << "\"/></technique_common></bind_material>"
            << "</instance_geometry></node>\n";
    for (const DirectionalLight& light : lights) {
        // A directional light shines down its node's -Z axis.
        const Ogre::Quaternion turn =
            Ogre::Vector3::NEGATIVE_UNIT_Z.getRotationTo(light.direction.normalisedCopy());
        Ogre::Matrix3 rotation;
        turn.ToRotationMatrix(rotation);
        std::vector<float> matrix;
        // The rotation fills the top-left 3 x 3 of a row-major 4 x 4 matrix. Translation stays
        // zero and the last row is 0 0 0 1, since only the direction matters for a directional
        // light.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                matrix.push_back(r < 3 && c < 3 ? rotation[r][c] : (r == c ? 1.0f : 0.0f));
        out << "      <node id=\"" << idOf(light.name) << "-node\" name=\"" << light.name << "\"><matrix>"
            << numbers(matrix) << "</matrix><instance_light url=\"#" << idOf(light.name)
            << "-light\"/></node>\n";
    }
    out << "    </visual_scene>\n  </library_visual_scenes>\n"
        << "  <scene><instance_visual_scene url=\"#scene\"/></scene>\n</COLLADA>\n";
    writeFileAtomically(path, out.str());
}

void writePng(const std::string& path, unsigned width, unsigned height, const std::vector<unsigned char>& rgb)
{
    // The PNG handler is registered only if no handler for the type is there yet, so repeated
    // calls add none.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxImage image(int(width), int(height), false);
    // `rgb` is expected to hold width x height x 3 bytes, top row first, as `drawPicture` returns.
    std::copy(rgb.begin(), rgb.end(), image.GetData());
    if (!image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG))
        throw std::runtime_error("The picture \"" + path + "\" cannot be written.");
}

} // namespace qem::sample
