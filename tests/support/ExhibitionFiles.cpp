/*
 * Support for the element and item tests, mostly free functions: a recorder that hooks the
 * program's error reporter for its lifetime, a writer of a glowing box model (mesh, material
 * script and dotScene), a seeded byte generator, the collision world's object count, and helpers
 * that flatten, reorder and print TinyXML trees or list a folder. The XML helpers share
 * parseElement and xmlText, so a document can be read, rearranged and printed back for comparison.
 */
#include "ExhibitionFiles.h"

#include "ErrorReport.h"
#include "LoaderTestSupport.h"

#include "MgrIntersectionTest.h"

#include <btBulletCollisionCommon.h>
#include <tinyxml.h>

#include <algorithm>

namespace qem::test {

ReportedErrors::ReportedErrors()
{
    // The lambda captures this, so the hook must be removed before the object dies, which the
    // destructor does.
    qem::setErrorReporter(
        [this](const std::string& title, const std::string& text) { list.emplace_back(title, text); });
}

ReportedErrors::~ReportedErrors()
{
    qem::setErrorReporter({});
}

std::string writeBoxScene(const std::filesystem::path& folder, const std::string& stem,
                          const Ogre::ColourValue& colour, float size, const std::string& material)
{
    writeBoxMesh(folder / (stem + ".mesh"), material, size);
    // std::to_string prints six decimals, so 0.5 becomes "0.500000" in the material script.
    const auto number = [](float value) { return std::to_string(value); };
    writeFile(folder / (stem + ".material"),
              "material " + material +
                  "\n{\n technique\n {\n  pass\n  {\n   ambient 0 0 0\n   diffuse 0 0 0\n" + "   emissive " +
                  number(colour.r) + " " + number(colour.g) + " " + number(colour.b) + "\n  }\n }\n}\n");
    const std::filesystem::path scene = folder / (stem + ".scene");
    writeFile(scene, "<scene formatVersion=\"1.1\"><nodes><node name=\"" + stem + "\"><entity name=\"" +
                         stem + "\" meshFile=\"" + stem + ".mesh\"/></node></nodes></scene>");
    return scene.string();
}

std::string randomBytes(std::size_t count, unsigned seed)
{
    std::string bytes;
    unsigned state = seed;
    for (std::size_t i = 0; i < count; ++i) {
        // A linear congruential step; bits 16 to 23 of each state form the byte, so a given seed
        // always yields the same bytes.
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    // Overwriting after generation leaves the later bytes as the sequence gave them.
    if (!bytes.empty())
        bytes[0] = '\x07';
    return bytes;
}

int collisionObjects()
{
    btCollisionWorld* world = MgrIntersectionTest::GetCollisionWorld();
    // Zero when the world has not been made yet.
    return world ? world->getNumCollisionObjects() : 0;
}

std::vector<std::string> xmlShape(const TiXmlElement& element)
{
    std::vector<std::string> names{element.ValueStr()};
    for (const TiXmlAttribute* a = element.FirstAttribute(); a; a = a->Next())
        names.push_back(std::string("@") + a->Name());
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        names.push_back(child->ValueStr());
    return names;
}

std::vector<std::string> rootChildren(const std::string& xml)
{
    const std::unique_ptr<TiXmlElement> root = parseElement(xml);
    std::vector<std::string> names = root ? xmlShape(*root) : std::vector<std::string>();
    // Attribute entries start with '@' and the root's own name comes first, so both are dropped:
    // `<a x="1"><b/><c/></a>` gives a, @x, b, c, then b, c.
    names.erase(
        std::remove_if(names.begin(), names.end(), [](const std::string& name) { return name[0] == '@'; }),
        names.end());
    if (!names.empty())
        names.erase(names.begin());
    return names;
}

std::string reorderedDocument(const std::string& xml, bool dropEngine)
{
    const std::unique_ptr<TiXmlElement> scene = parseElement(xml);
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* child = scene->FirstChildElement(); child; child = child->NextSiblingElement())
        if (!dropEngine || child->ValueStr() != "zov")
            children.push_back(child);
    TiXmlElement reordered(scene->ValueStr());
    // Walking the pointers backwards reverses the order; InsertEndChild adds copies, so the new
    // tree does not depend on the parsed one.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        reordered.InsertEndChild(**it);
    reordered.InsertEndChild(TiXmlElement("stops"));
    return xmlText(reordered);
}

std::vector<std::string> folderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // directory_iterator gives no fixed order, so sorting makes results comparable between runs.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qem::test
