/*
 * Turns what the editor's connections tell about a plug-in into named text constants. Every value
 * is stored as text, so counts go through CountOf first. A missing process, product or path
 * provider leaves its names undefined, while a missing collection still gives a count.
 * DefineSkinConstants builds on DefinePluginConstants and then copies the skin's own variables
 * over the result.
 */
#include "Wexel/Audio/Plugin/SkinExport/PluginConstants.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/Files/DataFolders.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <memory>
#include <string>

namespace Wexel::Audio::Plugin {

namespace {

// Takes a pointer so that an absent collection can be counted too: three items give "3", null
// gives "0".
template <class Collection> std::string CountOf(const Collection *collection) {
    return std::to_string(collection ? collection->GetCount() : 0);
}

} // namespace

void DefinePluginConstants(const IPluginGUIConnections &connections, Containers::INamedAttributes &constants) {
    if (const DSP::IProcessInfo *process = connections.GetProcessInfo()) {
        // The temporary string lives until the end of the statement, which covers the call that
        // reads its characters.
        constants.SetValue("PLUGIN_AUDIO_INPUTS_COUNT", CountOf(&process->GetInputs()).c_str());
        constants.SetValue("PLUGIN_AUDIO_OUTPUTS_COUNT", CountOf(&process->GetOutputs()).c_str());
    }
    if (const DSP::IConstFilterProductInfo *product = connections.GetProductInfo()) {
        constants.SetValue("PLUGIN_NAME", product->GetName());
        constants.SetValue("PLUGIN_VERSION", product->GetVersion());
        constants.SetValue("PLUGIN_COPYRIGHT", product->GetCopyright());
        constants.SetValue("PLUGIN_MANUFACTURER", product->GetVendor());
    }
    constants.SetValue("PLUGIN_DATA_PATH", System::GetModuleDataFolder().GetCString());
    if (const IAudioPluginDataPath *paths = connections.GetDataPath())
        constants.SetValue("PLUGIN_USER_DOCUMENTS_PATH", paths->GetUserDocumentsFolder());
    constants.SetValue("PLUGIN_INPUT_PARAMS_COUNT", CountOf(connections.GetInputParams()).c_str());
    constants.SetValue("PLUGIN_INPUT_CURVES_COUNT", CountOf(connections.GetInputCurves()).c_str());
    constants.SetValue("PLUGIN_INPUT_SURFACES_COUNT", CountOf(connections.GetInputSurfaces()).c_str());
    constants.SetValue("PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", CountOf(connections.GetInputCustomProperties()).c_str());
    constants.SetValue("PLUGIN_OUTPUT_PARAMS_COUNT", CountOf(connections.GetOutputParams()).c_str());
    // Skins know the secondary outputs as private ones, as in the "dsp.private_output" identifiers
    // of ExportParams.
    constants.SetValue("PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", CountOf(connections.GetSecondaryOutputParams()).c_str());
    constants.SetValue("PLUGIN_OUTPUT_CURVES_COUNT", CountOf(connections.GetOutputCurves()).c_str());
    constants.SetValue("PLUGIN_OUTPUT_SURFACES_COUNT", CountOf(connections.GetOutputSurfaces()).c_str());
    constants.SetValue("PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT",
                       CountOf(connections.GetOutputCustomProperties()).c_str());
}

void DefineSkinConstants(const IPluginGUIConnections &connections,
                         const Containers::IConstNamedAttributes &skinVariables,
                         Containers::INamedAttributes &constants) {
    // Has to come before the loop: a skin variable called PLUGIN_NAME then overwrites the
    // product's name, where the reverse order would lose the variable.
    DefinePluginConstants(connections, constants);
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(skinVariables.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(skinVariables.CreateValuesIterator());
    // Names and values are walked in step, and the loop stops as soon as either iterator is done,
    // so a name is never paired with a value past the end.
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        constants.SetValue(names->GetValue(), values->GetValue());
}

} // namespace Wexel::Audio::Plugin
