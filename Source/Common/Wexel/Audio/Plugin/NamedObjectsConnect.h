#pragma once

namespace Wexel::Runtime {
class INamedObjectsFactory;
}

namespace Wexel::Audio::Plugin {

// An object that reads named objects of a source of the plug-in that holds it; the source outlives
// the connection. The source's tag gives the interface identifier (see MetadataConnect.h,
// PreferencesConnect.h).
template <class Source> class TNamedObjectsConnect {
public:
    static constexpr const char *InterfaceID = Source::InterfaceID;

    virtual void Connect(Runtime::INamedObjectsFactory &objects) = 0;
    virtual void Disconnect() = 0;
    virtual ~TNamedObjectsConnect() = default;
};

} // namespace Wexel::Audio::Plugin
