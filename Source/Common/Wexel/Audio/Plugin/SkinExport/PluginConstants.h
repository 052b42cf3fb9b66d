#pragma once

namespace Wexel::Containers {
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Wexel::Containers

namespace Wexel::Audio::Plugin {

class IPluginGUIConnections;

// Defines the plug-in's fixed facts as named constants of a skin document or model file, read as
// $PLUGIN_NAME$ and the like: "PLUGIN_AUDIO_INPUTS_COUNT" and "PLUGIN_AUDIO_OUTPUTS_COUNT" (with
// a process information), "PLUGIN_NAME", "PLUGIN_VERSION", "PLUGIN_COPYRIGHT" and
// "PLUGIN_MANUFACTURER" (with a product information), "PLUGIN_DATA_PATH", "PLUGIN_USER_DOCUMENTS_PATH"
// (with file paths), and the count of every kind of input and output object ("0" without the
// collection). Counts are plain decimal integers. A name already in the table takes the new value.
void DefinePluginConstants(const IPluginGUIConnections &connections, Containers::INamedAttributes &constants);

// The editor's skin constants: the plug-in's, then the variables its creator set for the skin, in
// their order, so that a variable of a constant's name replaces the constant.
void DefineSkinConstants(const IPluginGUIConnections &connections,
                         const Containers::IConstNamedAttributes &skinVariables,
                         Containers::INamedAttributes &constants);

} // namespace Wexel::Audio::Plugin
