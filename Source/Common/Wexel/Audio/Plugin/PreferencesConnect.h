#pragma once

namespace Wexel::Runtime {
class INamedObjectsFactory;
}

namespace Wexel::Audio::Plugin {

// An object that reads settings of the user's preferences (a hosted plug-in value reads its
// plug-ins folder there). The preferences outlive the connection.
class IPreferencesConnect {
public:
    static constexpr const char *InterfaceID = "{E00CA5A9-58FA-4e78-B724-556D1F9F9E2D}";

    virtual void Connect(Runtime::INamedObjectsFactory &preferences) = 0;
    virtual void Disconnect() = 0;
    virtual ~IPreferencesConnect() = default;
};

} // namespace Wexel::Audio::Plugin
