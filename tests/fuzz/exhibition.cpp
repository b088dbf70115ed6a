// The exhibition document as the editor, the viewer and the player load it: engine settings ("zov"),
// navigation, the environment with its structure, items, stops (viewpoints, descriptions, behaviours) and
// tours (instances, entry and exit conditions, transitions), from a document in an exhibition folder of its
// own. A document that loads is saved, loaded from what was saved and saved again: the two saves must be
// the same text. The check the visitors' front ends make before their renderer starts refuses none that
// loads.

#include "FuzzRuntime.h"
#include "FuzzStructure.h"

#include "DefaultEngine.h"
#include "Exhibition.h"
#include "HeadlessOgre.h"
#include "MgrIntersectionTest.h"
#include "NaviText.h"
#include "TempDir.h"
#include "XmlRead.h"
#include "ZOVCameraEvaluator.h"
#include "ZOVSolver.h"
#include "ZovCore.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

/// Whether `path` has a ".." part ("/" and "\" both separate parts, as documents are read).
bool hasParentPart(const std::string& path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

/// Whether an attribute or a text anywhere in the document names a path through a parent folder. The reader
/// loads models from where the document says, inside or outside the exhibition folder; no input of the
/// fuzzer may make it read outside the folder it was given.
bool namesParentFolder(const TiXmlNode* root)
{
    for (const TiXmlNode* node = root; node;) {
        if (const TiXmlElement* element = node->ToElement()) {
            for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
                if (hasParentPart(a->ValueStr()))
                    return true;
        } else if (node->ToText() && hasParentPart(node->ValueStr())) {
            return true;
        }
        // Depth first without recursion: a deep document must not exhaust the stack here.
        if (node->FirstChild()) {
            node = node->FirstChild();
            continue;
        }
        while (node && node != root && !node->NextSibling())
            node = node->Parent();
        node = node && node != root ? node->NextSibling() : nullptr;
    }
    return false;
}

/// The walkable structure a document's environment holds, or none.
const TiXmlElement* structureOf(const TiXmlElement* scene)
{
    const TiXmlElement* environment = scene->FirstChildElement("environment");
    return environment ? environment->FirstChildElement("connectivity") : nullptr;
}

/// The last error the program reported to the user.
std::string& lastError()
{
    static std::string text;
    return text;
}

/// The runtime the document needs, made once: the scene, the collision world and the default engine.
void setUpOnce()
{
    static const bool done = [] {
        Ogre::SceneManager* sm = qem::fuzz::runtimeScene();
        MgrIntersectionTest::Init();
        createDefaultEngine(sm, 0.1f, 1000.0f);
        qem::setErrorReporter(
            [](const std::string& title, const std::string& text) { lastError() = title + ": " + text; });
        return true;
    }();
    (void)done;
}

/// The first line in which two texts differ, with its number, as each has it.
std::string firstDifference(const std::string& first, const std::string& second)
{
    std::size_t start = 0, line = 1;
    for (std::size_t i = 0; i < first.size() && i < second.size() && first[i] == second[i]; ++i) {
        if (first[i] == '\n') {
            start = i + 1;
            ++line;
        }
    }
    const auto lineOf = [start](const std::string& text) {
        return text.substr(start, text.find('\n', start) - start);
    };
    return "line " + std::to_string(line) + ":\n  " + lineOf(first) + "\n  " + lineOf(second);
}

/// Ends the process as a crash, which the fuzzer saves the input of.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "exhibition: %s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    setUpOnce();
    Ogre::SceneManager* sm = qem::runtime().sceneManager;
    Ogre::Root* root = &qem::test::HeadlessOgre::instance().root();

    const std::string path = qem::fuzz::writeInput(qem::fuzz::text(data, size), "Show.qem");
    // Looked at as the reader reads it: ill-formed UTF-8 as U+FFFD.
    TiXmlDocument parsed;
    if (scopelet::parseXmlText(parsed, qem::sanitizeUtf8(qem::fuzz::text(data, size)), TIXML_ENCODING_UTF8) &&
        parsed.RootElement() &&
        (namesParentFolder(&parsed) || !qem::fuzz::smallStructure(structureOf(parsed.RootElement()))))
        return 0;

    // What the visitors' front ends look at before their renderer starts reads any document; it refuses
    // none that loads.
    const bool readable = Exhibition::readFailure(path).empty();
    static_cast<void>(Exhibition::missingEnvironmentModel(path));

    // A document that cannot be loaded leaves the engine and the scene as they were. Each input starts from
    // the engine's start-up settings, as a new exhibition does.
    qem::useDefaultEngineSettings();
    const ZovCore& engine = *qem::runtime().engine;
    const ZOVSolver* solver = engine.getSolver();
    const ZOVCameraEvaluator* evaluator = engine.getCameraEvaluator();
    const unsigned short sceneChildren = sm->getRootSceneNode()->numChildren();
    std::unique_ptr<Exhibition> document = Exhibition::load(sm, root, nullptr, path, nullptr);
    if (!document) {
        if (engine.getSolver() != solver || engine.getCameraEvaluator() != evaluator ||
            sm->getRootSceneNode()->numChildren() != sceneChildren)
            fail("a document that could not be loaded changed the engine or the scene");
        return 0;
    }
    if (!readable)
        fail("a document that the check before the start refuses loads");
    const bool saved = document->save();
    document.reset();
    if (!saved)
        fail("a document that loaded could not be saved: " + lastError());
    const std::string first = qem::test::readFile(path);

    document = Exhibition::load(sm, root, nullptr, path, nullptr);
    if (!document)
        fail("a saved document does not load again: " + lastError());
    const bool savedAgain = document->save();
    document.reset();
    const std::string second = qem::test::readFile(path);
    if (!savedAgain || second != first)
        fail("a saved document, loaded and saved again, changed in " + firstDifference(first, second));
    return 0;
}
