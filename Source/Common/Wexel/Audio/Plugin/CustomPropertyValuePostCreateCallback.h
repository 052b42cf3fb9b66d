#pragma once

#include "Wexel/Audio/DSP/AudioInit.h"
#include "Wexel/Audio/Plugin/InfoCreationObserver.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"

namespace Wexel::Audio::Plugin {

class IPreferencesModel;

// Sets up every custom-property value the plug-in makes (read from a state or a preset, a copy of
// the default, a copy of the current value updated in place) before its content is read or it is
// used: the metadata of its property's information record, the user's preferences and the audio
// set-up the plug-in was last prepared for. A hosted plug-in value so finds its plug-ins folder
// before it loads the module its state names.
class CCustomPropertyValuePostCreateCallback final
    : public TInfoCreationObserver<DataModel::Objects::IDynamicPropertyValue,
                                   DataModel::Objects::IConstCustomPropertyInfo> {
public:
    // The preferences (may be null) outlive the callback.
    CCustomPropertyValuePostCreateCallback(IPreferencesModel *preferences, const DSP::AudioInitConfig &audio)
        : m_preferences(preferences), m_audio(audio) {}

    void SetInfo(const DataModel::Objects::IConstCustomPropertyInfo *info) override { m_info = info; }

    void OnObjectCreated(DataModel::Objects::IDynamicPropertyValue *value) override;

private:
    IPreferencesModel *m_preferences;
    DSP::AudioInitConfig m_audio;
    const DataModel::Objects::IConstCustomPropertyInfo *m_info = nullptr;
};

} // namespace Wexel::Audio::Plugin
