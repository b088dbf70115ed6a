#pragma once

// Where the renderer's configuration (render system and its options) comes from when a front end starts.

#include <OgreCommon.h>

#include <memory>
#include <string>

namespace Ogre {
class Root;
}

namespace qem {

/// Supplies a renderer configuration when no saved one can be restored, and whenever the player asks anew.
class RendererConfigProvider
{
public:
    virtual ~RendererConfigProvider() = default;

    /// Chooses the render system and its options on `root` (the root's active render system afterwards) and
    /// saves them to the root's configuration file. False when the user cancelled: nothing is chosen then.
    virtual bool configure(Ogre::Root& root) = 0;
};

/// The renderer's own configuration dialog (an X window on this platform), shown with the X resources of the
/// application folder's "media/xresources" (a font its layout fits). Without one, the first render system
/// with its default options is taken, as the renderer itself does.
class NativeConfigDialog : public RendererConfigProvider
{
public:
    bool configure(Ogre::Root& root) override;
};

/// Accepts at once, with no window: the named render system with the given options (options the render
/// system does not know are left out). For tests and unattended runs; false when the render system is not
/// loaded or refuses the options.
class AutoAcceptConfig : public RendererConfigProvider
{
public:
    explicit AutoAcceptConfig(std::string renderSystem = "OpenGL Rendering Subsystem",
                              Ogre::NameValuePairList options = {{"Full Screen", "No"}, {"VSync", "No"}});
    bool configure(Ogre::Root& root) override;

private:
    std::string mRenderSystem;
    Ogre::NameValuePairList mOptions;
};

/// Saves the root's configuration to its file ("ogre.cfg" of the user data folder); a file that cannot be
/// written is written to the renderer's log and nothing more: the configuration is then asked for at the next
/// start.
void saveRendererConfiguration(Ogre::Root& root);

/// Chooses a render system before the configuration is asked for, so that the dialog comes up with one chosen
/// and can be accepted as it is: the saved one with its saved options when the saved configuration names a
/// render system that is loaded, else the first one loaded. Nothing when one is chosen already.
void preselectRenderSystem(Ogre::Root& root);

/// Restores the saved configuration ("ogre.cfg" of the user data folder); when that is missing or no longer
/// valid, asks `provider`, with a render system preselected. False when neither gives a configuration.
bool obtainRendererConfiguration(Ogre::Root& root, RendererConfigProvider& provider);

/// The provider the front ends ask: the native dialog unless replaced (tests install an AutoAcceptConfig).
RendererConfigProvider& rendererConfigProvider();
/// Replaces the provider; null restores the native dialog.
void setRendererConfigProvider(std::unique_ptr<RendererConfigProvider> provider);

} // namespace qem
