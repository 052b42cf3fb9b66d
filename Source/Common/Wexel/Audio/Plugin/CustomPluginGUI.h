#pragma once

#include "Wexel/Audio/Plugin/PluginGUI.h"

namespace Wexel::AppEngine {
class ICustomActionFactory;
}

namespace Wexel::Audio::Plugin {

// An editor that a product or a hosting editor can extend before its skin is loaded: custom action
// types for the skin's ACTION elements and variables every skin it loads can read.
class ICustomPluginGUI : public virtual IPluginGUI {
public:
    // False (and an owned factory deleted) when the name is empty or taken.
    virtual bool RegisterCustomActionFactory(const char *name, AppEngine::ICustomActionFactory *factory,
                                             bool owned) = 0;
    // From the next skin load on.
    virtual void SetSkinVariable(const char *name, const char *value) = 0;
};

} // namespace Wexel::Audio::Plugin
