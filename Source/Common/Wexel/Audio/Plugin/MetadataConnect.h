#pragma once

namespace Wexel::Runtime {
class INamedObjectsFactory;
}

namespace Wexel::Audio::Plugin {

// An object that reads the metadata of the plug-in that holds it (the named objects of its
// information record). The metadata outlive the connection.
class IMetadataConnect {
public:
    static constexpr const char *InterfaceID = "{0C7CC0AC-17AF-464C-B487-4463DAC47516}";

    virtual void Connect(Runtime::INamedObjectsFactory &metadata) = 0;
    virtual void Disconnect() = 0;
    virtual ~IMetadataConnect() = default;
};

} // namespace Wexel::Audio::Plugin
