#pragma once

#include "Wexel/Audio/Plugin/NamedObjectsConnect.h"

namespace Wexel::Audio::Plugin {

// The settings of the user's preferences (a hosted plug-in value reads its plug-ins folder there).
struct CPreferencesSource {
    static constexpr const char *InterfaceID = "{E00CA5A9-58FA-4e78-B724-556D1F9F9E2D}";
};

// An object that reads settings of the user's preferences.
using IPreferencesConnect = TNamedObjectsConnect<CPreferencesSource>;

// Answers the preferences connection through functions of their own names, for a class that also
// reads another source through the same shape of interface (a hosted plug-in value reads the
// metadata too).
class CPreferencesConnection : public virtual IPreferencesConnect {
public:
    void Connect(Runtime::INamedObjectsFactory &preferences) final { ConnectPreferences(preferences); }
    void Disconnect() final { DisconnectPreferences(); }

    virtual void ConnectPreferences(Runtime::INamedObjectsFactory &preferences) = 0;
    virtual void DisconnectPreferences() = 0;
};

} // namespace Wexel::Audio::Plugin
