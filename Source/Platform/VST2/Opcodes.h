#pragma once

#include <cstdint>

// The request numbers of the VST 2 interface that our host sends (the plug-in's dispatcher) and
// answers (the host callback), with the plug-in categories and the string limits.
namespace VST2 {

namespace EffectOpcode {
constexpr int32_t Open = 0;
constexpr int32_t Close = 1;
constexpr int32_t SetProgram = 2;
constexpr int32_t GetProgram = 3;
constexpr int32_t SetProgramName = 4;
constexpr int32_t GetProgramName = 5;
constexpr int32_t GetParamLabel = 6;
constexpr int32_t GetParamDisplay = 7;
constexpr int32_t GetParamName = 8;
constexpr int32_t SetSampleRate = 10;
constexpr int32_t SetBlockSize = 11;
constexpr int32_t MainsChanged = 12;
constexpr int32_t EditGetRect = 13;
constexpr int32_t EditOpen = 14;
constexpr int32_t EditClose = 15;
constexpr int32_t EditIdle = 19;
constexpr int32_t GetChunk = 23;
constexpr int32_t SetChunk = 24;
constexpr int32_t ProcessEvents = 25;
constexpr int32_t GetProgramNameIndexed = 29;
constexpr int32_t GetInputProperties = 33;
constexpr int32_t GetOutputProperties = 34;
constexpr int32_t GetPlugCategory = 35;
constexpr int32_t SetSpeakerArrangement = 42;
constexpr int32_t SetBypass = 44;
constexpr int32_t GetEffectName = 45;
constexpr int32_t GetVendorString = 47;
constexpr int32_t GetProductString = 48;
constexpr int32_t CanDo = 51;
constexpr int32_t GetTailSize = 52;
// Deprecated, still sent by hosts for editors that idle there.
constexpr int32_t Idle = 53;
constexpr int32_t ShellGetNextPlugin = 70;
} // namespace EffectOpcode

namespace HostOpcode {
constexpr int32_t Automate = 0;
constexpr int32_t Version = 1;
constexpr int32_t CurrentId = 2;
constexpr int32_t GetTime = 7;
constexpr int32_t ProcessEvents = 8;
constexpr int32_t SizeWindow = 15;
constexpr int32_t GetSampleRate = 16;
constexpr int32_t GetBlockSize = 17;
constexpr int32_t GetVendorString = 32;
constexpr int32_t GetProductString = 33;
constexpr int32_t GetVendorVersion = 34;
constexpr int32_t CanDo = 37;
constexpr int32_t GetLanguage = 38;
constexpr int32_t BeginEdit = 43;
constexpr int32_t EndEdit = 44;
} // namespace HostOpcode

// The answers to the category request (GetPlugCategory).
namespace PlugCategory {
constexpr int32_t Unknown = 0;
constexpr int32_t Effect = 1;
constexpr int32_t Synth = 2;
constexpr int32_t Analysis = 3;
constexpr int32_t Mastering = 4;
constexpr int32_t Spatializer = 5;
constexpr int32_t RoomFx = 6;
constexpr int32_t SurroundFx = 7;
constexpr int32_t Restoration = 8;
constexpr int32_t OfflineProcess = 9;
constexpr int32_t Shell = 10;
constexpr int32_t Generator = 11;
} // namespace PlugCategory

// The longest texts the interface promises, terminator excluded; hosts pass larger buffers.
namespace StringLimit {
constexpr int ProgramName = 24;
constexpr int ParamText = 8;
constexpr int VendorOrProduct = 64;
constexpr int EffectName = 32;
// The name buffer of the shell's next-plug-in request.
constexpr int ShellName = 128;
} // namespace StringLimit

} // namespace VST2
