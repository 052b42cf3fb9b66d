/*
 * Queries a dynamic value for each interface it may implement and feeds the ones found from the
 * matching argument, the three sources being independent, so a missing record does not keep the
 * preferences or the audio set-up from arriving.
 */
#include "Wexel/Audio/Plugin/ConnectDynamicValue.h"

#include "Wexel/Audio/DSP/AudioInit.h"
#include "Wexel/Audio/Plugin/MetadataConnect.h"
#include "Wexel/Audio/Plugin/PreferencesConnect.h"
#include "Wexel/Audio/Plugin/PreferencesModel.h"
#include "Wexel/Audio/Plugin/SampleRateValue.h"
#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/DataModel/ObjectInfo.h"
#include "Wexel/DataModel/Objects/NamedObjectsMTProxyFactory.h"

namespace Wexel::Audio::Plugin {

namespace {

// The ID asked for and the type cast to both come from I, so they cannot disagree; a null answer
// stays null through the cast.
template <class I> I *Find(Runtime::IDynamicObject &value) {
    return static_cast<I *>(value.GetInterface(I::InterfaceID));
}

} // namespace

void ConnectDynamicValue(Runtime::IDynamicObject &value, const DataModel::IConstObjectInfo *info,
                         IPreferencesModel *preferences, const DSP::AudioInitConfig *audio) {
    if (info) {
        // The record lends its factory for look-ups only.
        auto *metadata = const_cast<Runtime::INamedObjectsFactory *>(
            dynamic_cast<const Runtime::INamedObjectsFactory *>(info->GetNamedObjectsFactory()));
        // Null both when the record has no factory and when its factory is not an
        // INamedObjectsFactory, since dynamic_cast passes null on.
        if (metadata)
            if (auto *connect = Find<IMetadataConnect>(value))
                connect->Connect(*metadata);
    }
    if (preferences)
        if (auto *connect = Find<IPreferencesConnect>(value)) {
            DataModel::Objects::CNamedObjectsMTProxyFactory proxies(&preferences->GetNamedObjectsFactory(),
                                                                    preferences->GetThreadInvoker());
            connect->Connect(proxies);
        }
    if (audio) {
        if (auto *rate = Find<ISampleRateValue>(value))
            if (rate->GetSampleRate() != audio->sampleRate)
                rate->SetSampleRate(audio->sampleRate);
        if (auto *init = Find<DSP::IAudioInit>(value)) {
            // The copy ends with this block, so a value must not keep a reference to it after
            // Init.
            const DSP::AudioInitConfig copy = *audio;
            init->Init(copy);
        }
    }
}

} // namespace Wexel::Audio::Plugin
