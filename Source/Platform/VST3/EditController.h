/*
 * Joins three parties around parameters named by a ParamID: the controller, which describes them
 * and converts their values; the view it creates; and the host, which hands over an
 * IComponentHandler. Values cross these interfaces normalized, from 0 to 1, and plain values
 * appear in the two conversion methods. Host changes come in through setParamNormalized, while the
 * user's edits go out through the handler.
 */
#pragma once

#include "Platform/VST3/PluginFactory.h"
#include "Platform/VST3/Stream.h"

#include <cstddef>

// The edit controller (parameters, their texts and the editor view), the host's component handler
// that receives the controller's own edits, and the MIDI controller mapping.
namespace Steinberg {

class IPlugView;

namespace Vst {

struct ParameterInfo {
    enum ParameterFlags : int32 {
        kNoFlags = 0,
        kCanAutomate = 1 << 0,
        kIsReadOnly = 1 << 1,
        kIsWrapAround = 1 << 2,
        kIsList = 1 << 3,
        kIsHidden = 1 << 4,
        kIsProgramChange = 1 << 15,
        kIsBypass = 1 << 16,
    };

    ParamID id;
    String128 title;
    String128 shortTitle;
    String128 units;
    // The number of steps, one less than the number of states: 0 is continuous, 1 is a switch, and
    // 3 gives four states at 0, 1/3, 2/3 and 1.
    int32 stepCount;
    ParamValue defaultNormalizedValue;
    UnitID unitId;
    int32 flags;
};

// Three texts of 256 bytes run from 4 to 772, and stepCount ends at 776, which already suits the
// 8-byte value after it, so there is no padding.
static_assert(sizeof(ParameterInfo) == 792 && alignof(ParameterInfo) == 8, "ParameterInfo layout");
static_assert(offsetof(ParameterInfo, title) == 4 && offsetof(ParameterInfo, shortTitle) == 260 &&
                  offsetof(ParameterInfo, units) == 516 && offsetof(ParameterInfo, stepCount) == 772 &&
                  offsetof(ParameterInfo, defaultNormalizedValue) == 776 && offsetof(ParameterInfo, unitId) == 784 &&
                  offsetof(ParameterInfo, flags) == 788,
              "ParameterInfo offsets");

// Bits that combine in one restartComponent call: changed latency and titles are 8 | 16 = 24.
enum RestartFlags : int32 {
    kReloadComponent = 1 << 0,
    kIoChanged = 1 << 1,
    kParamValuesChanged = 1 << 2,
    kLatencyChanged = 1 << 3,
    kParamTitlesChanged = 1 << 4,
    kMidiCCAssignmentChanged = 1 << 5,
    kNoteExpressionChanged = 1 << 6,
    kIoTitlesChanged = 1 << 7,
    kPrefetchableSupportChanged = 1 << 8,
    kRoutingInfoChanged = 1 << 9,
    kKeyswitchChanged = 1 << 10,
    kParamIDMappingChanged = 1 << 11,
};

enum KnobModes : int32 { kCircularMode = 0, kRelativCircularMode = 1, kLinearMode = 2 };

// MIDI controller numbers beyond the 128 control changes.
enum ControllerNumbers : int32 { kAfterTouch = 128, kPitchBend = 129, kCtrlProgramChange = 130 };

// The editor's view name.
constexpr const char *ViewType_kEditor = "editor";

// An edit is a bracket: beginEdit, the performEdit calls, then endEdit with the same id, so that a
// host can record the gesture as one.
class IComponentHandler : public FUnknown {
public:
    virtual tresult PLUGIN_API beginEdit(ParamID id) = 0;
    virtual tresult PLUGIN_API performEdit(ParamID id, ParamValue valueNormalized) = 0;
    virtual tresult PLUGIN_API endEdit(ParamID id) = 0;
    virtual tresult PLUGIN_API restartComponent(int32 flags) = 0;

    static constexpr InterfaceID iid{0x93A0BEA3, 0x0BD045DB, 0x8E890B0C, 0xC1E46AC6};
};

class IComponentHandler2 : public FUnknown {
public:
    virtual tresult PLUGIN_API setDirty(TBool state) = 0;
    virtual tresult PLUGIN_API requestOpenEditor(FIDString name) = 0;
    virtual tresult PLUGIN_API startGroupEdit() = 0;
    virtual tresult PLUGIN_API finishGroupEdit() = 0;

    static constexpr InterfaceID iid{0xF040B4B3, 0xA36045EC, 0xABCDC045, 0xB4D5A2CC};
};

class IEditController : public IPluginBase {
public:
    // Takes the component's state, not the controller's own, so that the parameters can follow the
    // processor; setState is for what the controller itself saved through getState.
    virtual tresult PLUGIN_API setComponentState(IBStream *state) = 0;
    virtual tresult PLUGIN_API setState(IBStream *state) = 0;
    virtual tresult PLUGIN_API getState(IBStream *state) = 0;
    virtual int32 PLUGIN_API getParameterCount() = 0;
    virtual tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo &info) = 0;
    // An array parameter is a plain pointer in C++, so the 128-character limit isn't enforced and
    // the callee has to keep to it, terminator included.
    virtual tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue valueNormalized, String128 string) = 0;
    virtual tresult PLUGIN_API getParamValueByString(ParamID id, TChar *string, ParamValue &valueNormalized) = 0;
    virtual ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue valueNormalized) = 0;
    virtual ParamValue PLUGIN_API plainParamToNormalized(ParamID id, ParamValue plainValue) = 0;
    virtual ParamValue PLUGIN_API getParamNormalized(ParamID id) = 0;
    virtual tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) = 0;
    virtual tresult PLUGIN_API setComponentHandler(IComponentHandler *handler) = 0;
    virtual IPlugView *PLUGIN_API createView(FIDString name) = 0;

    static constexpr InterfaceID iid{0xDCD7BBE3, 0x7742448D, 0xA874AACC, 0x979C759E};
};

class IEditController2 : public FUnknown {
public:
    virtual tresult PLUGIN_API setKnobMode(KnobMode mode) = 0;
    virtual tresult PLUGIN_API openHelp(TBool onlyCheck) = 0;
    virtual tresult PLUGIN_API openAboutBox(TBool onlyCheck) = 0;

    static constexpr InterfaceID iid{0x7F4EFE59, 0xF3204967, 0xAC27A3AE, 0xAFB63038};
};

class IMidiMapping : public FUnknown {
public:
    // Looks up the parameter for one bus, channel and controller; the answer arrives in id, and
    // the result code tells whether there is one.
    virtual tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel,
                                                           CtrlNumber midiControllerNumber, ParamID &id) = 0;

    static constexpr InterfaceID iid{0xDF0FF9F7, 0x49B74669, 0xB63AB732, 0x7ADBF5E5};
};

} // namespace Vst
} // namespace Steinberg
