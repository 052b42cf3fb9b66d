#pragma once

#include <cstddef>
#include <cstdint>

// The effect record of a VST 2 plug-in and the functions it carries, as the published interface
// lays them out on 64-bit Windows: natural alignment, every function pointer cdecl (on x64 the one
// Microsoft convention). Our own declarations, each offset checked below.
namespace VST2 {

using IntPtr = std::intptr_t;

struct Effect;

// The host's function through which a plug-in asks the host; the dispatcher has the same shape.
using HostCallbackFunction = IntPtr (*)(Effect *effect, int32_t opcode, int32_t index, IntPtr value, void *ptr,
                                        float opt);
using DispatcherFunction = IntPtr (*)(Effect *effect, int32_t opcode, int32_t index, IntPtr value, void *ptr,
                                      float opt);
using ProcessFunction = void (*)(Effect *effect, float **inputs, float **outputs, int32_t sampleFrames);
using ProcessDoubleFunction = void (*)(Effect *effect, double **inputs, double **outputs, int32_t sampleFrames);
using SetParameterFunction = void (*)(Effect *effect, int32_t index, float value);
using GetParameterFunction = float (*)(Effect *effect, int32_t index);
// The module's entry point ("VSTPluginMain", or "main" in older modules): null on failure.
using EntryFunction = Effect *(*)(HostCallbackFunction host);

constexpr const char *EntryPointName = "VSTPluginMain";
constexpr const char *LegacyEntryPointName = "main";

// 'V','s','t','P' read as a big-endian 32-bit integer.
constexpr int32_t EffectMagic = 0x56737450;
// The interface version a host answers to the version request.
constexpr IntPtr HostInterfaceVersion = 2400;

namespace EffectFlags {
constexpr int32_t HasEditor = 0x1;
constexpr int32_t CanReplacing = 0x10;
constexpr int32_t ProgramChunks = 0x20;
constexpr int32_t IsSynth = 0x100;
constexpr int32_t NoSoundInStop = 0x200;
constexpr int32_t CanDoubleReplacing = 0x1000;
} // namespace EffectFlags

struct Effect {
    int32_t magic;
    DispatcherFunction dispatcher;
    // The deprecated accumulating process; never called by our host.
    ProcessFunction process;
    SetParameterFunction setParameter;
    GetParameterFunction getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    // Two fields for the host's own use, zero when the plug-in makes the record.
    IntPtr hostReserved1;
    IntPtr hostReserved2;
    // Latency in samples.
    int32_t initialDelay;
    int32_t deprecatedRealQualities;
    int32_t deprecatedOffQualities;
    float deprecatedIORatio;
    void *object;
    void *user;
    int32_t uniqueID;
    int32_t version;
    ProcessFunction processReplacing;
    ProcessDoubleFunction processDoubleReplacing;
    char future[56];
};

static_assert(sizeof(IntPtr) == 8, "pointer-sized integers are 64-bit");
static_assert(alignof(Effect) == 8, "effect record alignment");
static_assert(sizeof(Effect) == 192, "effect record size");
static_assert(offsetof(Effect, magic) == 0, "effect record: magic");
static_assert(offsetof(Effect, dispatcher) == 8, "effect record: dispatcher");
static_assert(offsetof(Effect, process) == 16, "effect record: process");
static_assert(offsetof(Effect, setParameter) == 24, "effect record: setParameter");
static_assert(offsetof(Effect, getParameter) == 32, "effect record: getParameter");
static_assert(offsetof(Effect, numPrograms) == 40, "effect record: numPrograms");
static_assert(offsetof(Effect, numParams) == 44, "effect record: numParams");
static_assert(offsetof(Effect, numInputs) == 48, "effect record: numInputs");
static_assert(offsetof(Effect, numOutputs) == 52, "effect record: numOutputs");
static_assert(offsetof(Effect, flags) == 56, "effect record: flags");
static_assert(offsetof(Effect, hostReserved1) == 64, "effect record: first host field");
static_assert(offsetof(Effect, hostReserved2) == 72, "effect record: second host field");
static_assert(offsetof(Effect, initialDelay) == 80, "effect record: initialDelay");
static_assert(offsetof(Effect, deprecatedRealQualities) == 84, "effect record: realQualities");
static_assert(offsetof(Effect, deprecatedOffQualities) == 88, "effect record: offQualities");
static_assert(offsetof(Effect, deprecatedIORatio) == 92, "effect record: ioRatio");
static_assert(offsetof(Effect, object) == 96, "effect record: object");
static_assert(offsetof(Effect, user) == 104, "effect record: user");
static_assert(offsetof(Effect, uniqueID) == 112, "effect record: uniqueID");
static_assert(offsetof(Effect, version) == 116, "effect record: version");
static_assert(offsetof(Effect, processReplacing) == 120, "effect record: processReplacing");
static_assert(offsetof(Effect, processDoubleReplacing) == 128, "effect record: processDoubleReplacing");
static_assert(offsetof(Effect, future) == 136, "effect record: future");

} // namespace VST2
