#pragma once

#include "Platform/VST3/FUID.h"
#include "Platform/VST3/EditController.h"

#include <string>
#include <vector>

// The classes of the test module and the parameters and programs of its two plug-ins.
namespace VST3TestModule {

// "Wexel Test Gain": a processor component with a separate controller class.
extern const Steinberg::FUID GainProcessorClass;
extern const Steinberg::FUID GainControllerClass;
// "Wexel Test Single": one object that is component, processor and controller.
extern const Steinberg::FUID SingleClass;

struct CParameterDescription {
    Steinberg::Vst::ParamID id;
    const char16_t *title;
    const char16_t *units;
    Steinberg::int32 stepCount;
    double defaultNormalized;
    Steinberg::int32 flags;
    // Plain value = normalized value x scale.
    double scale;
};

struct CPluginDescription {
    const char *logName;
    std::vector<CParameterDescription> parameters;
    Steinberg::Vst::ProgramListID programListId;
    std::vector<const char16_t *> programs;
};

const CPluginDescription &GainDescription();
// The gain's parameters followed by hidden automatable slots for MIDI controllers.
constexpr Steinberg::Vst::ParamID ControllerSlotCount = 16 * 130;
const CPluginDescription &GainWithControllerSlotsDescription();
// The same hidden slots in front of the gain's parameters, as some synths list them.
const CPluginDescription &GainBehindControllerSlotsDescription();
const CPluginDescription &SingleDescription();

} // namespace VST3TestModule

namespace VST3TestModule {

// The interface's name for the log ("unknown" for an identifier the module does not know).
const char *InterfaceName(const char *iid);
// UTF-16 to 8-bit text, for the log (characters above 0x7F become '?').
std::string Narrow(const char16_t *text);
// 8-bit text into a 128-unit buffer, terminated.
void Widen(const std::string &text, char16_t *buffer);

} // namespace VST3TestModule
