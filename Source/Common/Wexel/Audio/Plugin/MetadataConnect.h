#pragma once

#include "Wexel/Audio/Plugin/NamedObjectsConnect.h"

namespace Wexel::Audio::Plugin {

// The metadata of the plug-in that holds an object (the named objects of its information record).
struct CMetadataSource {
    static constexpr const char *InterfaceID = "{0C7CC0AC-17AF-464C-B487-4463DAC47516}";
};

// An object that reads the metadata of the plug-in that holds it.
using IMetadataConnect = TNamedObjectsConnect<CMetadataSource>;

} // namespace Wexel::Audio::Plugin
