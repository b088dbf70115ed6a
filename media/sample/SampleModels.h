#pragma once

// The models of the sample exhibition, made in code: meshes written as COLLADA documents (flat-coloured
// parts without shine, directional lights) and pictures written as PNG files.

#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <string>
#include <utility>
#include <vector>

namespace qem::sample {

/// One part of a model: triangles of one material, each vertex with its own normal.
struct Part
{
    std::string name;
    std::string material;
    std::vector<Ogre::Vector3> positions;
    std::vector<Ogre::Vector3> normals;
    std::vector<unsigned> triangles; ///< three vertex indices each, counter-clockwise seen from outside

    /// The box from `low` to `high`, its faces outwards.
    void box(const Ogre::Vector3& low, const Ogre::Vector3& high);
    /// The rectangle from `low` to `high` (both at one height) facing down: a ceiling, seen from below only
    /// (a view from above, as the map's, looks through it).
    void ceiling(const Ogre::Vector3& low, const Ogre::Vector3& high);
    /// The surface swept by turning `profile` ((radius, height) pairs from the bottom up) about the vertical
    /// through `centre`, in `segments` steps.
    void lathe(const std::vector<std::pair<float, float>>& profile, const Ogre::Vector3& centre,
               unsigned segments);
    /// A ball.
    void sphere(const Ogre::Vector3& centre, float radius, unsigned rings, unsigned segments);
};

struct Material
{
    std::string name;
    Ogre::ColourValue colour;
    float glow = 0.2f; ///< the share of the colour the surface shows unlit
    /// The share of the colour each light adds at most, where it shines straight at the surface. The unlit
    /// share and what the scene's lights and the visitor's headlight add together stay below the full colour
    /// on every surface a visitor sees, so that no surface is washed out to white.
    float lit = 1.0f;
};

/// A light that shines everywhere along `direction`.
struct DirectionalLight
{
    std::string name;
    Ogre::Vector3 direction;
    Ogre::ColourValue colour;
};

struct Model
{
    std::vector<Material> materials;
    std::vector<Part> parts;
    std::vector<DirectionalLight> lights;

    Part& part(const std::string& name, const std::string& material);
    /// Writes the model as a COLLADA 1.4.1 document (metres, Y up). Throws std::runtime_error when the file
    /// cannot be written.
    void writeCollada(const std::string& path) const;
};

/// A picture, drawn pixel by pixel: `colour(x, y)` for x and y from 0 to 1 (y downwards).
template <class Shade> std::vector<unsigned char> drawPicture(unsigned width, unsigned height, Shade colour)
{
    std::vector<unsigned char> rgb;
    rgb.reserve(std::size_t(width) * height * 3);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            const Ogre::ColourValue c = colour((x + 0.5f) / float(width), (y + 0.5f) / float(height));
            for (float channel : {c.r, c.g, c.b})
                rgb.push_back(
                    static_cast<unsigned char>(std::min(std::max(channel, 0.0f), 1.0f) * 255.0f + 0.5f));
        }
    }
    return rgb;
}

/// Writes RGB pixels, top row first, as a PNG file. Throws std::runtime_error when it cannot.
void writePng(const std::string& path, unsigned width, unsigned height,
              const std::vector<unsigned char>& rgb);

} // namespace qem::sample
