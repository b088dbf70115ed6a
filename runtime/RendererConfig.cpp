#include "RendererConfig.h"

#include "RuntimeState.h"

#include <Bites/OgreBitesConfigDialog.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

namespace qem {

bool NativeConfigDialog::configure(Ogre::Root& root)
{
    // The dialog saves the configuration itself when it is accepted.
    return root.showConfigDialog(OgreBites::getNativeConfigDialog());
}

AutoAcceptConfig::AutoAcceptConfig(std::string renderSystem, Ogre::NameValuePairList options)
    : mRenderSystem(std::move(renderSystem)), mOptions(std::move(options))
{
}

bool AutoAcceptConfig::configure(Ogre::Root& root)
{
    Ogre::RenderSystem* rs = root.getRenderSystemByName(mRenderSystem);
    if (!rs)
        return false;
    const Ogre::ConfigOptionMap& known = rs->getConfigOptions();
    for (const auto& [name, value] : mOptions)
        if (known.count(name))
            rs->setConfigOption(name, value);
    if (!rs->validateConfigOptions().empty())
        return false;
    root.setRenderSystem(rs);
    root.saveConfig();
    return true;
}

namespace {

/// Restores the saved configuration; false when it is missing or not usable.
bool restoreSavedConfiguration(Ogre::Root& root)
{
    try {
        return root.restoreConfig();
    } catch (const Ogre::Exception& e) {
        // A configuration written for another renderer version names options this one lacks.
        Ogre::LogManager::getSingleton().logWarning("The saved renderer configuration is not usable: " +
                                                    e.getDescription());
        return false;
    }
}

} // namespace

void preselectRenderSystem(Ogre::Root& root)
{
    if (root.getRenderSystem())
        return;
    // The renderer's dialog offers no render system until one is picked from its list, and refuses to be
    // accepted before: on a first start there would be nothing to accept.
    restoreSavedConfiguration(root);
    if (!root.getRenderSystem() && !root.getAvailableRenderers().empty())
        root.setRenderSystem(root.getAvailableRenderers().front());
}

bool obtainRendererConfiguration(Ogre::Root& root, RendererConfigProvider& provider)
{
    if (restoreSavedConfiguration(root))
        return true;
    preselectRenderSystem(root);
    return provider.configure(root);
}

RendererConfigProvider& rendererConfigProvider()
{
    auto& provider = runtime().configProvider;
    if (!provider)
        provider = std::make_unique<NativeConfigDialog>();
    return *provider;
}

void setRendererConfigProvider(std::unique_ptr<RendererConfigProvider> provider)
{
    runtime().configProvider = std::move(provider);
}

} // namespace qem
