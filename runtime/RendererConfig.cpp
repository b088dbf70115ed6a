#include "RendererConfig.h"

#include "Process.h"
#include "RuntimeState.h"

#include <Bites/OgreBitesConfigDialog.h>
#include <OgreConfigDialog.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace qem {

namespace {

/// An environment variable set while it lives; then it has its old value again, or none.
class EnvironmentSetting
{
public:
    EnvironmentSetting(const char* name, const std::string& value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentSetting()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    const char* mName;
    std::optional<std::string> mOld;
};

/// The C library's locale is the C locale while it lives; then it is the one before again.
class CLocaleWhile
{
public:
    CLocaleWhile() : mOld(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C"); }
    ~CLocaleWhile() { std::setlocale(LC_ALL, mOld.c_str()); }
    CLocaleWhile(const CLocaleWhile&) = delete;
    CLocaleWhile& operator=(const CLocaleWhile&) = delete;

private:
    std::string mOld;
};

} // namespace

bool NativeConfigDialog::configure(Ogre::Root& root)
{
    // The dialog is an X Toolkit program whose fixed layout fits a small font only: the toolkit reads the
    // resources the program keeps for it (media/xresources), or the dialog's Accept button is cut.
    const EnvironmentSetting resources("XUSERFILESEARCHPATH", applicationDir() + "media/xresources/%N");
    // Its texts are the renderer's, in English. Under another language's locale the toolkit looks for a set
    // of fonts for every character set of that locale and warns on the terminal about those the X server has
    // none of; in the C locale it needs the one font it is given.
    const CLocaleWhile plainText;
    // Shown as the renderer's root would show it, but without the root's second attempt to restore the saved
    // configuration first: that was tried already (obtainRendererConfiguration, preselectRenderSystem), and
    // a configuration saved for another renderer, which names an option this one lacks, throws there.
    Ogre::ConfigDialog* dialog = OgreBites::getNativeConfigDialog();
    if (!dialog) {
        try {
            return root.showConfigDialog(nullptr);
        } catch (const Ogre::Exception& e) {
            // it saves what was chosen, which a folder that cannot be written refuses
            Ogre::LogManager::getSingleton().logWarning("The renderer configuration is not kept: " +
                                                        e.getDescription());
            return root.getRenderSystem() != nullptr;
        }
    }
    if (!dialog->display())
        return false;
    saveRendererConfiguration(root);
    return true;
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
    saveRendererConfiguration(root);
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

void saveRendererConfiguration(Ogre::Root& root)
{
    try {
        root.saveConfig();
    } catch (const Ogre::Exception& e) {
        Ogre::LogManager::getSingleton().logWarning("The renderer configuration is not kept: " +
                                                    e.getDescription());
    }
}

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
