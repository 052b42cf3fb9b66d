#pragma once

namespace Wexel::Runtime {
class IDynamicObject;
}
namespace Wexel::DataModel {
class IConstObjectInfo;
}
namespace Wexel::Audio::DSP {
struct AudioInitConfig;
}

namespace Wexel::Audio::Plugin {

class IPreferencesModel;

// Hands a newly made dynamic value (a custom-property value, a hosted plug-in value) what it may
// use of the plug-in that holds it, in this order: the metadata of the information record, the
// preferences (through a proxy factory that lives for the call: a value takes what it needs
// while it connects), and the audio set-up (the sample rate when it differs, then the whole
// record). Whatever is null, or an interface the value does not answer, is skipped. A value must
// not keep the preferences' factory past its Connect.
void ConnectDynamicValue(Runtime::IDynamicObject &value, const DataModel::IConstObjectInfo *info,
                         IPreferencesModel *preferences, const DSP::AudioInitConfig *audio);

} // namespace Wexel::Audio::Plugin
