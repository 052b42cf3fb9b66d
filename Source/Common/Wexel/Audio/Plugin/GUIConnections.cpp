/*
 * Copies a connections table through its interface, so the source may be any implementation. The
 * pointers are copied, not the objects behind them, and both tables then refer to the same
 * instance's objects.
 */
#include "Wexel/Audio/Plugin/GUIConnections.h"

namespace Wexel::Audio::Plugin {

// Every entry is listed by hand: a field added to the class must be added here too, or it keeps
// its old value after a copy.
void CGUIConnections::CopyFrom(const IPluginGUIConnections *other) {
    if (!other) {
        *this = CGUIConnections();
        return;
    }
    productInfo = other->GetProductInfo();
    packageInfo = other->GetPackageInfo();
    processInfo = other->GetProcessInfo();
    inputChannelsCount = other->GetInputChannelsCount();
    outputChannelsCount = other->GetOutputChannelsCount();
    inputBusesCount = other->GetInputBusesCount();
    outputBusesCount = other->GetOutputBusesCount();
    inputParams = other->GetInputParams();
    inputStrings = other->GetInputStrings();
    inputCurves = other->GetInputCurves();
    inputSurfaces = other->GetInputSurfaces();
    inputCustomProperties = other->GetInputCustomProperties();
    outputParams = other->GetOutputParams();
    secondaryOutputParams = other->GetSecondaryOutputParams();
    outputStrings = other->GetOutputStrings();
    outputCurves = other->GetOutputCurves();
    outputSurfaces = other->GetOutputSurfaces();
    outputCustomProperties = other->GetOutputCustomProperties();
    model = other->GetModel();
    serializable = other->GetSerializable();
    historyManager = other->GetHistoryManager();
    midiController = other->GetMIDIController();
    defaultSettings = other->GetDefaultSettings();
    defaultInputCCSwitch = other->GetDefaultInputCCSwitch();
    defaultOutputCCSwitch = other->GetDefaultOutputCCSwitch();
    presetsManager = other->GetPresetsManager();
    dataPath = other->GetDataPath();
    sampleRate = other->GetSampleRate();
    maxBlockSize = other->GetMaxBlockSize();
    // The settings are copied by value, so later changes in the source do not show here; a source
    // without settings gives the defaults.
    pluginSettings = other->GetPluginSettings() ? *other->GetPluginSettings() : CPluginSettings();
    editorTickCommand = other->GetEditorTickCommand();
}

} // namespace Wexel::Audio::Plugin
