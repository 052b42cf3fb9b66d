#pragma once

#include "Wexel/DataModel/CaptureObject.h"

#include <memory>

namespace Wexel::Core {
class IEnable;
class IEventProvider;
} // namespace Wexel::Core

namespace Wexel::Audio::Plugin {

class IMIDICCSetting;

// The values of a MIDI CC setting that the settings dialogs edit.
enum class EMIDICCValue { Automation, MIDI, Channel, Number, Curve, Min, Max };

// One value of the setting seen as a parameter: the flags as booleans, the channel as an integer
// from 1 (an output) or 0 (an input: any channel) to 16, the controller 0 to 127 (65 by default),
// the response curve 0 to 12 (6, linear, by default), and the minimum and maximum as the edited
// parameter's own values (its record named "Min " or "Max " and its name, defaulting to its minimum
// or maximum). The parameter relays the changed event given, or else announces each of its own
// writes. The setting, the record and the event outlive it.
std::unique_ptr<DataModel::Objects::ICaptureParam> MakeMIDICCSettingParam(IMIDICCSetting &setting, EMIDICCValue value,
                                                                          bool isOutput,
                                                                          const DataModel::Objects::IConstParamInfo &param,
                                                                          Core::IEventProvider *changed);

// A switch (a learner, a widget's enable state) seen as a boolean parameter, relaying the changed
// event given or announcing its own writes.
std::unique_ptr<DataModel::Objects::ICaptureParam> MakeSwitchParam(Core::IEnable &target, Core::IEventProvider *changed);

} // namespace Wexel::Audio::Plugin
