#include "ModelResources.h"

#include "ErrorReport.h"
#include "MaterialScriptGate.h"
#include "ModelFault.h"
#include "SceneHelpers.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreGpuProgramManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreScriptCompiler.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <map>
#include <set>

namespace qem {
namespace {

/// The name of `group`'s own resource for `name` in `manager`: group + "/" + name, or that name numbered when
/// another group has taken it. The group may hold a resource of that name already.
template <class Manager>
std::string nameInGroup(Manager& manager, const std::string& name, const std::string& group)
{
    const std::string base = group + "/" + name;
    std::string candidate = base;
    for (unsigned n = 0;; candidate = numberedName(base, n++)) {
        auto existing = manager.getByName(candidate, group);
        if (!existing || existing->getGroup() == group)
            return candidate;
    }
}

/// The copy in `group` of the resource `name` of `manager`: the one the group has already, else the one
/// `copy`(free name) makes.
template <class Manager, class Copy>
auto copyInGroup(Manager& manager, const std::string& name, const std::string& group, Copy copy)
{
    const std::string own = nameInGroup(manager, name, group);
    auto existing = manager.getByName(own, group);
    return existing ? existing : copy(own);
}

/// While it lives, the scripts of `group` declare nothing under a name another group holds already. The
/// renderer keeps one name for one material or GPU program across all groups, and would refuse the second
/// model that declares one: a material or a program declared under a taken name is declared under the group's
/// own name for it instead (nameInGroup), and the group's own uses of the program follow it. Shared parameter
/// sets outlive every group; one declared before is shared rather than declared again. Every other script
/// event goes on to the listener that was installed before.
class OwnScriptNames : public Ogre::ScriptCompilerListener
{
public:
    explicit OwnScriptNames(std::string group)
        : mGroup(std::move(group)), mPrevious(Ogre::ScriptCompilerManager::getSingleton().getListener())
    {
        Ogre::ScriptCompilerManager::getSingleton().setListener(this);
    }
    ~OwnScriptNames() override { Ogre::ScriptCompilerManager::getSingleton().setListener(mPrevious); }
    OwnScriptNames(const OwnScriptNames&) = delete;
    OwnScriptNames& operator=(const OwnScriptNames&) = delete;

    // The whole file is read by now, inheritance included, and nothing is declared yet: renaming the objects
    // here renames exactly what the file declares.
    bool postConversion(Ogre::ScriptCompiler* compiler, const Ogre::AbstractNodeListPtr& nodes) override
    {
        if (compiler->getResourceGroup() == mGroup) {
            declareOwnNames(*nodes);
            // Programs come before the materials that use them (".program" files are read first), and
            // within one file in any order: every use is renamed once the whole file is.
            if (!mPrograms.empty())
                for (const Ogre::AbstractNodePtr& node : *nodes)
                    followProgramNames(*node);
        }
        return mPrevious ? mPrevious->postConversion(compiler, nodes) : true;
    }

    Ogre::ConcreteNodeListPtr importFile(Ogre::ScriptCompiler* compiler, const Ogre::String& name) override
    {
        return mPrevious ? mPrevious->importFile(compiler, name)
                         : Ogre::ScriptCompilerListener::importFile(compiler, name);
    }
    void preConversion(Ogre::ScriptCompiler* compiler, Ogre::ConcreteNodeListPtr nodes) override
    {
        if (mPrevious)
            mPrevious->preConversion(compiler, nodes);
    }
    // The compiler tells an error with the file and line it met it on. Where it has lost them (line -1: an
    // import of one object that the imported script does not define) the file it passes is read from the
    // front of a list that may be empty, which holds no text at all; the listener installed before, like the
    // renderer's own, would read it, and the compiler itself copies it once told. No listener can make that
    // road safe: the gate keeps every such import from the compiler (ImportFault::Undefined), and the file
    // is not read here on it. Any other error the compiler meets leaves out what it could not read (a
    // material, a pass, an import) and goes on: it goes to the log, in the program's words.
    void handleError(Ogre::ScriptCompiler* compiler, Ogre::uint32 code, const Ogre::String& file, int line,
                     const Ogre::String& message) override
    {
        const bool placed = line >= 0;
        if (mPrevious && placed)
            mPrevious->handleError(compiler, code, file, line, message);
        const std::string group = "\"" + compiler->getResourceGroup() + "\"";
        std::string said =
            placed ? "The script \"" + file + "\" of " + group + " holds on line " + std::to_string(line)
                   : "A script of " + group + " holds";
        said += " what the renderer left out: " + Ogre::ScriptCompiler::formatErrorCode(code);
        if (!message.empty())
            said += " (" + message + ")";
        logMessage(said + ".");
    }
    bool handleEvent(Ogre::ScriptCompiler* compiler, Ogre::ScriptCompilerEvent* event, void* result) override
    {
        return mPrevious && mPrevious->handleEvent(compiler, event, result);
    }

private:
    static bool endsWith(const std::string& text, const char* end)
    {
        return Ogre::StringUtil::endsWith(text, end, false);
    }

    void declareOwnNames(Ogre::AbstractNodeList& nodes)
    {
        auto& materials = Ogre::MaterialManager::getSingleton();
        // GPU programs need a render system, which a renderer may lack.
        Ogre::GpuProgramManager* programs = Ogre::GpuProgramManager::getSingletonPtr();
        for (auto node = nodes.begin(); node != nodes.end();) {
            auto* object = (*node)->type == Ogre::ANT_OBJECT
                               ? static_cast<Ogre::ObjectAbstractNode*>(node->get())
                               : nullptr;
            if (!object || object->name.empty()) {
                ++node;
                continue;
            }
            if (object->cls == "material") {
                const Ogre::MaterialPtr taken = materials.getByName(object->name, mGroup);
                if (taken && taken->getGroup() != mGroup)
                    object->name = nameInGroup(materials, object->name, mGroup);
            } else if (programs && endsWith(object->cls, "_program")) {
                // vertex_program, fragment_program, geometry_program, ...
                const Ogre::GpuProgramPtr taken = programs->getByName(object->name, mGroup);
                if (taken && taken->getGroup() != mGroup) {
                    const std::string own = nameInGroup(*programs, object->name, mGroup);
                    mPrograms[object->name] = own;
                    object->name = own;
                }
            } else if (programs && object->cls == "shared_params" &&
                       programs->getAvailableSharedParameters().count(object->name)) {
                node = nodes.erase(node);
                continue;
            }
            ++node;
        }
    }

    /// Gives the group's uses of its renamed programs the new names: references from passes
    /// (vertex_program_ref, shadow_caster_fragment_program_ref, ...) and programs named inside a program
    /// ("delegate", "attach").
    void followProgramNames(Ogre::AbstractNode& node)
    {
        const auto follow = [this](std::string& name) {
            const auto renamed = mPrograms.find(name);
            if (renamed != mPrograms.end())
                name = renamed->second;
        };
        if (node.type == Ogre::ANT_PROPERTY) {
            auto& property = static_cast<Ogre::PropertyAbstractNode&>(node);
            if (property.name == "delegate" || property.name == "attach")
                for (const Ogre::AbstractNodePtr& value : property.values)
                    if (value->type == Ogre::ANT_ATOM)
                        follow(static_cast<Ogre::AtomAbstractNode&>(*value).value);
        } else if (node.type == Ogre::ANT_OBJECT) {
            auto& object = static_cast<Ogre::ObjectAbstractNode&>(node);
            if (endsWith(object.cls, "_program_ref"))
                follow(object.name);
            for (const Ogre::AbstractNodePtr& child : object.children)
                followProgramNames(*child);
        }
    }

    std::string mGroup;
    Ogre::ScriptCompilerListener* mPrevious;
    std::map<std::string, std::string> mPrograms; ///< the group's programs declared under other names
};

/// While it lives, the scripts of the resource group `group` reach the renderer's compiler only when the
/// program's reader finds every one of them safe with what their imports bring in (ScriptImportWalk). When
/// the group's scripts are about to be parsed, every file of a script kind (scriptFileEndings) in each of its
/// locations is checked, location by location in the group's order, by name within one: the first refusal in
/// that order is the one told, whatever order the renderer parses them in, and an import of the model's files
/// (ModelFiles.h) checks its folders in the same order. A script the renderer parses that was not among them
/// (of a kind of its own) is checked when it comes. Once one is refused, no script of the group is parsed.
class ScriptGate : public Ogre::ResourceGroupListener
{
public:
    explicit ScriptGate(std::string group)
        : mGroup(std::move(group)), mWalk([this](const std::string& name) { return openImport(name); })
    {
        Ogre::ResourceGroupManager::getSingleton().addResourceGroupListener(this);
    }
    ~ScriptGate() override { Ogre::ResourceGroupManager::getSingleton().removeResourceGroupListener(this); }
    ScriptGate(const ScriptGate&) = delete;
    ScriptGate& operator=(const ScriptGate&) = delete;

    /// Why a script was refused; empty when none was.
    const std::string& refusal() const { return mRefusal; }

    void resourceGroupScriptingStarted(const Ogre::String& group, size_t) override
    {
        mActive = group == mGroup;
        if (mActive && mRefusal.empty())
            mRefusal = refusalOfLocations();
    }
    void resourceGroupScriptingEnded(const Ogre::String&) override { mActive = false; }

    void scriptParseStarted(const Ogre::String& script, bool& skip) override
    {
        if (!mActive)
            return;
        if (mRefusal.empty() && !mChecked.count(script))
            mRefusal = refusalOf(script);
        skip = !mRefusal.empty();
    }

private:
    /// The first refusal among the script files of the group's locations, in order.
    std::string refusalOfLocations()
    {
        for (const auto& location :
             Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(mGroup)) {
            Ogre::Archive& archive = *location.archive;
            std::vector<std::string> scripts;
            for (const std::string& ending : scriptFileEndings()) {
                const Ogre::StringVectorPtr found = archive.find("*" + ending, location.recursive);
                scripts.insert(scripts.end(), found->begin(), found->end());
            }
            std::sort(scripts.begin(), scripts.end());
            scripts.erase(std::unique(scripts.begin(), scripts.end()), scripts.end());
            for (const std::string& script : scripts) {
                mChecked.insert(script);
                Ogre::DataStreamPtr stream;
                try {
                    stream = archive.open(script);
                } catch (const std::exception&) {
                }
                if (std::string why = refusalOfText(script, stream); !why.empty())
                    return why;
            }
        }
        return {};
    }

    /// Why `script` is refused, read in every location of the group that holds one of its name, as the
    /// renderer parses each of them; empty when none is.
    std::string refusalOf(const std::string& script)
    {
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const Ogre::FileInfoListPtr files = groups.findResourceFileInfo(mGroup, script);
        for (const Ogre::FileInfo& file : *files) {
            Ogre::DataStreamPtr stream;
            try {
                stream = file.archive->open(file.filename);
            } catch (const std::exception&) {
            }
            if (std::string why = refusalOfText(script, stream); !why.empty())
                return why;
        }
        return {};
    }

    std::string refusalOfText(const std::string& script, const Ogre::DataStreamPtr& stream)
    {
        std::string text;
        try {
            if (!stream)
                return unreadableScriptText(script);
            text = stream->getAsString();
        } catch (const std::exception&) {
            return unreadableScriptText(script);
        }
        const std::optional<ImportFault> fault = mWalk.check(script, text);
        return fault ? importFaultText(*fault) : std::string();
    }

    /// What an import of `name` finds, as the compiler opens it: the file of that name in the group (or,
    /// when the group has none, in another group of the global pool), by the name as written.
    ImportedScript openImport(const std::string& name) const
    {
        try {
            const Ogre::DataStreamPtr stream =
                Ogre::ResourceGroupManager::getSingleton().openResource(name, mGroup, nullptr, false);
            if (!stream)
                return {}; // the compiler says in the log that it is not there, and goes on
            return {ImportedScript::Found, stream->getAsString()};
        } catch (const std::exception&) {
            return {ImportedScript::Unreadable, {}};
        }
    }

    std::string mGroup;
    ScriptImportWalk mWalk;
    bool mActive = false;
    std::set<std::string> mChecked; ///< the scripts of the locations, checked before the first was parsed
    std::string mRefusal;
};

/// A texture of `group` named `name` that loads what `texture` loads, as it loads it.
Ogre::TexturePtr copyTexture(const Ogre::Texture& texture, const std::string& name, const std::string& group)
{
    Ogre::TexturePtr copy = Ogre::TextureManager::getSingleton().create(name, group);
    copy->setTextureType(texture.getTextureType());
    copy->setUsage(texture.getUsage());
    copy->setNumMipmaps(texture.getNumMipmaps());
    copy->setGamma(texture.getGamma());
    copy->setHardwareGammaEnabled(texture.isHardwareGammaEnabled());
    copy->setFormat(texture.getDesiredFormat());
    copy->setDesiredBitDepths(texture.getDesiredIntegerBitDepth(), texture.getDesiredFloatBitDepth());
    copy->setLayerNames(textureSourceFiles(texture));
    return copy;
}

void claimTextures(const Ogre::Material& material, const std::string& group)
{
    auto& textures = Ogre::TextureManager::getSingleton();
    for (Ogre::Technique* technique : material.getTechniques())
        for (Ogre::Pass* pass : technique->getPasses())
            for (Ogre::TextureUnitState* unit : pass->getTextureUnitStates()) {
                if (unit->getContentType() != Ogre::TextureUnitState::CONTENT_NAMED)
                    continue;
                for (unsigned frame = 0; frame < unit->getNumFrames(); ++frame) {
                    const std::string name = unit->getFrameTextureName(frame);
                    if (name.empty())
                        continue;
                    const Ogre::TexturePtr texture = textures.getByName(name, group);
                    if (!texture) {
                        unit->setFrameTextureName(name, frame); // declared again, in the material's group
                    } else if (texture->getGroup() != group && !texture->isManuallyLoaded()) {
                        // Manual textures (render targets and the like) have no file to load a copy from.
                        unit->_setTexturePtr(copyInGroup(textures, name, group,
                                                         [&](const std::string& copyName) {
                                                             return copyTexture(*texture, copyName, group);
                                                         }),
                                             frame);
                    }
                }
            }
}

void collectEntities(const Ogre::SceneNode* node, std::vector<Ogre::Entity*>& entities)
{
    for (Ogre::MovableObject* object : node->getAttachedObjects())
        if (object->getMovableType() == Ogre::EntityFactory::FACTORY_TYPE_NAME)
            entities.push_back(static_cast<Ogre::Entity*>(object));
    for (const Ogre::Node* child : node->getChildren())
        collectEntities(static_cast<const Ogre::SceneNode*>(child), entities);
}

} // namespace

std::vector<std::string> textureSourceFiles(const Ogre::Texture& texture)
{
    // The renderer keeps the layers to itself; a member pointer taken through a derived class reads them.
    struct Layers : Ogre::Texture
    {
        static const std::vector<Ogre::String>& of(const Ogre::Texture& t)
        {
            return t.*(&Layers::mLayerNames);
        }
    };
    const std::vector<Ogre::String>& layers = Layers::of(texture);
    return layers.empty() ? std::vector<Ogre::String>{texture.getName()} : layers;
}

Ogre::MeshPtr meshOfGroup(const std::string& file, const std::string& group)
{
    auto& meshes = Ogre::MeshManager::getSingleton();
    Ogre::MeshPtr mesh = meshes.getByName(file, group);
    if (!mesh) {
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const bool own = groups.resourceExists(group, file);
        if (!own && !groups.resourceExistsInAnyGroup(file))
            OGRE_EXCEPT(Ogre::Exception::ERR_FILE_NOT_FOUND, "Cannot find the mesh '" + file + "'",
                        "qem::meshOfGroup");
        try {
            mesh = meshes.load(file, own ? group : Ogre::RGN_AUTODETECT);
        } catch (...) {
            // A mesh that could not be read leaves no dead resource of its name behind.
            if (Ogre::MeshPtr left = meshes.getByName(file, group))
                meshes.remove(left->getHandle());
            throw;
        }
    }
    if (mesh->getGroup() == group)
        return mesh;
    return copyInGroup(meshes, file, group, [&](const std::string& copyName) {
        mesh->load();
        return mesh->clone(copyName, group);
    });
}

Ogre::TexturePtr textureOfGroup(const std::string& file, const std::string& group)
{
    auto& textures = Ogre::TextureManager::getSingleton();
    const Ogre::TexturePtr shared = textures.getByName(file, group);
    if (!shared || shared->getGroup() == group)
        return textures.load(file, group, Ogre::TEX_TYPE_2D);
    Ogre::TexturePtr copy = copyInGroup(textures, file, group, [&](const std::string& copyName) {
        Ogre::TexturePtr made = textures.create(copyName, group);
        made->setTextureType(Ogre::TEX_TYPE_2D);
        made->setNumMipmaps(textures.getDefaultNumMipmaps());
        made->setLayerNames({file});
        return made;
    });
    copy->load();
    return copy;
}

void initialiseModelGroup(const std::string& group)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    if (!groups.resourceGroupExists(group))
        groups.createResourceGroup(group, true);
    if (groups.isResourceGroupInitialised(group))
        return;
    OwnScriptNames names(group);
    const ScriptGate gate(group);
    try {
        groups.initialiseResourceGroup(group);
    } catch (const Ogre::Exception& stopped) {
        // Where the compiler cannot go on (an object without a name, one defined twice) it throws, and the
        // scripts after that point are not read: every loader takes the model without what they define.
        if (gate.refusal().empty())
            logMessage("The renderer stopped reading the scripts of \"" + group +
                       "\": " + stopped.getDescription());
    }
    if (!gate.refusal().empty())
        throw UnsafeScript(gate.refusal());
}

Ogre::MaterialPtr materialOfGroup(const Ogre::MaterialPtr& material, const std::string& group)
{
    if (!material || material->getGroup() == group)
        return material;
    auto& materials = Ogre::MaterialManager::getSingleton();
    const Ogre::MaterialPtr own =
        materials.getByName(nameInGroup(materials, material->getName(), group), group);
    return own ? own : material;
}

void claimModelResources(Ogre::SceneNode* node, const std::string& group)
{
    const bool textures = Ogre::TextureManager::getSingletonPtr() != nullptr;
    auto& materials = Ogre::MaterialManager::getSingleton();
    std::vector<Ogre::Entity*> entities;
    collectEntities(node, entities);
    std::set<const Ogre::Material*> claimed;
    for (Ogre::Entity* entity : entities)
        for (std::size_t i = 0; i < entity->getNumSubEntities(); ++i) {
            Ogre::SubEntity* sub = entity->getSubEntity(i);
            const Ogre::MaterialPtr material = sub->getMaterial();
            if (!material)
                continue;
            // The group's own definition of the name is where a copy would go: copyInGroup takes it.
            const Ogre::MaterialPtr own =
                material->getGroup() == group
                    ? material
                    : copyInGroup(materials, material->getName(), group, [&](const std::string& copyName) {
                          return material->clone(copyName, true, group);
                      });
            // The textures first: taking the material loads it, and whatever textures it shows then.
            if (textures && claimed.insert(own.get()).second)
                claimTextures(*own, group);
            if (own != material)
                sub->setMaterial(own);
        }
}

} // namespace qem
