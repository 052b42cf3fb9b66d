/*
 * Defines the table through which an editor reaches a plug-in instance, as an interface of getters
 * and a plain record that implements it. The instance writes its pointers into the record's public
 * fields, and the editor reads them through the interface, or takes its own table with CopyFrom.
 * The table neither creates nor deletes what it points to, so a copy is cheap but is useful only
 * as long as the instance's objects live. The plug-in settings are the exception, being held by
 * value.
 */
#pragma once

#include "Wexel/Audio/Plugin/PluginSettings.h"
#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectFactory.h"

namespace Wexel::Core {
// Forward declarations are enough here because the table only stores and returns pointers; code
// that calls through one needs the full definition.
class ICommand;
}
namespace Wexel::Serialization {
class ISerializable;
class IHistoryManager;
} // namespace Wexel::Serialization
namespace Wexel::Audio::DSP {
class IConstFilterProductInfo;
class IProcessInfo;
} // namespace Wexel::Audio::DSP

namespace Wexel::Audio::Plugin {

class IAudioPluginDataPath;
class IAudioPluginDefaultSettings;
class IAudioPluginModel;
class IMIDIController;
class IPackageInfo;
class IPresetsManager;

using CInputParams = Containers::IVector<DataModel::Objects::ICaptureParam>;
using COutputParams = Containers::IVector<DataModel::Objects::IConstCaptureParam>;
using CInputStrings =
    Containers::IVector<DataModel::TICaptureObjectFactory<const char *, DataModel::Objects::IConstStringInfo>>;
using CInputCurves = Containers::IVector<
    DataModel::TICaptureObjectFactory<const Math::IFunction &, DataModel::Objects::IConstCurveInfo>>;
using CInputSurfaces = Containers::IVector<
    DataModel::TICaptureObjectFactory<const Math::IBinaryFunction &, DataModel::Objects::IConstSurfaceInfo>>;
using CInputCustomProperties =
    Containers::IVector<DataModel::TICaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue &,
                                                          DataModel::Objects::IConstCustomPropertyInfo>>;
using COutputStrings =
    Containers::IVector<DataModel::TIConstCaptureObjectFactory<const char *, DataModel::Objects::IConstStringInfo>>;
using COutputCurves = Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IFunction &, DataModel::Objects::IConstCurveInfo>>;
using COutputSurfaces = Containers::IVector<
    DataModel::TIConstCaptureObjectFactory<const Math::IBinaryFunction &, DataModel::Objects::IConstSurfaceInfo>>;
using COutputCustomProperties =
    Containers::IVector<DataModel::TIConstCaptureObjectFactory<const DataModel::Objects::IDynamicPropertyValue &,
                                                               DataModel::Objects::IConstCustomPropertyInfo>>;

// Everything an editor may reach in a plug-in instance, one getter per entry. Entries the
// instance does not have are null. The objects belong to the instance and live until it is shut
// down.
class IPluginGUIConnections {
public:
    virtual const DSP::IConstFilterProductInfo *GetProductInfo() const = 0;
    virtual const IPackageInfo *GetPackageInfo() const = 0;
    virtual const DSP::IProcessInfo *GetProcessInfo() const = 0;
    // The counts come as value objects and not as plain numbers, so a reader that keeps the
    // pointer can ask for the current count again. They are read-only through this interface.
    virtual const Core::TIConstValue<int> *GetInputChannelsCount() const = 0;
    virtual const Core::TIConstValue<int> *GetOutputChannelsCount() const = 0;
    virtual const Core::TIConstValue<int> *GetInputBusesCount() const = 0;
    virtual const Core::TIConstValue<int> *GetOutputBusesCount() const = 0;
    // "Bypass" first, then the DSP's input parameters.
    virtual CInputParams *GetInputParams() const = 0;
    // Unlike the parameters, which are listed as capture objects, the strings, curves, surfaces
    // and custom properties are listed as factories of them.
    virtual CInputStrings *GetInputStrings() const = 0;
    virtual CInputCurves *GetInputCurves() const = 0;
    virtual CInputSurfaces *GetInputSurfaces() const = 0;
    virtual CInputCustomProperties *GetInputCustomProperties() const = 0;
    // The elements of the output lists are const types: an editor can read outputs but not set
    // them through this table.
    virtual COutputParams *GetOutputParams() const = 0;
    // A list apart from GetOutputParams, with the same element type; an index into one does not
    // apply to the other.
    virtual COutputParams *GetSecondaryOutputParams() const = 0;
    virtual COutputStrings *GetOutputStrings() const = 0;
    virtual COutputCurves *GetOutputCurves() const = 0;
    virtual COutputSurfaces *GetOutputSurfaces() const = 0;
    virtual COutputCustomProperties *GetOutputCustomProperties() const = 0;
    virtual IAudioPluginModel *GetModel() const = 0;
    // The instance's state, for presets and undo.
    virtual Serialization::ISerializable *GetSerializable() const = 0;
    // May be null like the other entries, so undo has to be treated as optional.
    virtual Serialization::IHistoryManager *GetHistoryManager() const = 0;
    virtual IMIDIController *GetMIDIController() const = 0;
    virtual IAudioPluginDefaultSettings *GetDefaultSettings() const = 0;
    // Whether the instance follows the global default MIDI mappings of its inputs and outputs.
    virtual Core::TIValue<bool> *GetDefaultInputCCSwitch() const = 0;
    // Not const, unlike the channel counts: an editor may change both switches through these
    // pointers.
    virtual Core::TIValue<bool> *GetDefaultOutputCCSwitch() const = 0;
    virtual IPresetsManager *GetPresetsManager() const = 0;
    virtual const IAudioPluginDataPath *GetDataPath() const = 0;
    // The sample rate and the block size are both double values, so code that needs a whole number
    // of samples has to convert the latter.
    virtual const Core::TIConstValue<double> *GetSampleRate() const = 0;
    virtual const Core::TIConstValue<double> *GetMaxBlockSize() const = 0;
    // Another implementation may return null here, which is why CopyFrom tests it.
    virtual const CPluginSettings *GetPluginSettings() const = 0;
    // For the editor to run on its own thread when the settings ask for it, else null.
    virtual Core::ICommand *GetEditorTickCommand() const = 0;
    // Virtual, so that a table can be deleted through a pointer to the interface.
    virtual ~IPluginGUIConnections() = default;
};

// The connections table as a record the instance fills; a copy copies every entry and the
// settings.
class CGUIConnections : public virtual IPluginGUIConnections {
public:
    // Every entry as the other table gives it, or every entry null and the default settings.
    void CopyFrom(const IPluginGUIConnections *other);

    // Each getter returns the field of the same name with no check, so a caller gets null until
    // the instance has filled that field.
    const DSP::IConstFilterProductInfo *GetProductInfo() const override { return productInfo; }
    const IPackageInfo *GetPackageInfo() const override { return packageInfo; }
    const DSP::IProcessInfo *GetProcessInfo() const override { return processInfo; }
    // These four share one type. The compiler would not notice two of them swapped, here or in
    // CopyFrom.
    const Core::TIConstValue<int> *GetInputChannelsCount() const override { return inputChannelsCount; }
    const Core::TIConstValue<int> *GetOutputChannelsCount() const override { return outputChannelsCount; }
    const Core::TIConstValue<int> *GetInputBusesCount() const override { return inputBusesCount; }
    const Core::TIConstValue<int> *GetOutputBusesCount() const override { return outputBusesCount; }
    // The getters are const but hand out pointers to modifiable objects: a const table protects
    // its entries, not what they point to.
    CInputParams *GetInputParams() const override { return inputParams; }
    CInputStrings *GetInputStrings() const override { return inputStrings; }
    CInputCurves *GetInputCurves() const override { return inputCurves; }
    CInputSurfaces *GetInputSurfaces() const override { return inputSurfaces; }
    CInputCustomProperties *GetInputCustomProperties() const override { return inputCustomProperties; }
    COutputParams *GetOutputParams() const override { return outputParams; }
    // Has the same type as the getter above, so a mix-up of the two lists would compile.
    COutputParams *GetSecondaryOutputParams() const override { return secondaryOutputParams; }
    COutputStrings *GetOutputStrings() const override { return outputStrings; }
    COutputCurves *GetOutputCurves() const override { return outputCurves; }
    COutputSurfaces *GetOutputSurfaces() const override { return outputSurfaces; }
    COutputCustomProperties *GetOutputCustomProperties() const override { return outputCustomProperties; }
    IAudioPluginModel *GetModel() const override { return model; }
    Serialization::ISerializable *GetSerializable() const override { return serializable; }
    Serialization::IHistoryManager *GetHistoryManager() const override { return historyManager; }
    IMIDIController *GetMIDIController() const override { return midiController; }
    IAudioPluginDefaultSettings *GetDefaultSettings() const override { return defaultSettings; }
    Core::TIValue<bool> *GetDefaultInputCCSwitch() const override { return defaultInputCCSwitch; }
    Core::TIValue<bool> *GetDefaultOutputCCSwitch() const override { return defaultOutputCCSwitch; }
    IPresetsManager *GetPresetsManager() const override { return presetsManager; }
    const IAudioPluginDataPath *GetDataPath() const override { return dataPath; }
    const Core::TIConstValue<double> *GetSampleRate() const override { return sampleRate; }
    const Core::TIConstValue<double> *GetMaxBlockSize() const override { return maxBlockSize; }
    // Never null in this class, since it is the address of a member. The pointer is valid only as
    // long as this table, and CopyFrom changes the settings behind it in place.
    const CPluginSettings *GetPluginSettings() const override { return &pluginSettings; }
    Core::ICommand *GetEditorTickCommand() const override { return editorTickCommand; }

    // The null initializers of these fields are what CopyFrom relies on when it is given no table:
    // it assigns a freshly constructed record over this one. A new pointer field needs one as
    // well.
    const DSP::IConstFilterProductInfo *productInfo = nullptr;
    const IPackageInfo *packageInfo = nullptr;
    const DSP::IProcessInfo *processInfo = nullptr;
    const Core::TIConstValue<int> *inputChannelsCount = nullptr;
    const Core::TIConstValue<int> *outputChannelsCount = nullptr;
    const Core::TIConstValue<int> *inputBusesCount = nullptr;
    const Core::TIConstValue<int> *outputBusesCount = nullptr;
    // None of the pointers is owned. The class has no destructor that frees them, and copies share
    // them.
    CInputParams *inputParams = nullptr;
    CInputStrings *inputStrings = nullptr;
    CInputCurves *inputCurves = nullptr;
    CInputSurfaces *inputSurfaces = nullptr;
    CInputCustomProperties *inputCustomProperties = nullptr;
    COutputParams *outputParams = nullptr;
    COutputParams *secondaryOutputParams = nullptr;
    COutputStrings *outputStrings = nullptr;
    COutputCurves *outputCurves = nullptr;
    COutputSurfaces *outputSurfaces = nullptr;
    COutputCustomProperties *outputCustomProperties = nullptr;
    IAudioPluginModel *model = nullptr;
    Serialization::ISerializable *serializable = nullptr;
    Serialization::IHistoryManager *historyManager = nullptr;
    IMIDIController *midiController = nullptr;
    IAudioPluginDefaultSettings *defaultSettings = nullptr;
    // The switches are pointers to the instance's values, so a change made through one table is
    // seen through its copies.
    Core::TIValue<bool> *defaultInputCCSwitch = nullptr;
    Core::TIValue<bool> *defaultOutputCCSwitch = nullptr;
    IPresetsManager *presetsManager = nullptr;
    const IAudioPluginDataPath *dataPath = nullptr;
    const Core::TIConstValue<double> *sampleRate = nullptr;
    const Core::TIConstValue<double> *maxBlockSize = nullptr;
    // Held by value, so each table has its own settings and a copy does not follow later changes
    // in the source.
    CPluginSettings pluginSettings;
    // Stays null unless the instance supplies a command, so it must be tested before it is run.
    Core::ICommand *editorTickCommand = nullptr;
};

} // namespace Wexel::Audio::Plugin
