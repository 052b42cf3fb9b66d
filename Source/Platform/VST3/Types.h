#pragma once

#include <cstdint>

// The basic types, result codes and calling convention of the VST3 binary interface on Windows.
// The interface is COM-like: result codes are COM's, identifiers are laid out as COM GUIDs.
namespace Steinberg {

// Every interface method uses the platform's COM calling convention: __stdcall on 32-bit Windows;
// 64-bit Windows has a single convention.
#if defined(_WIN32) && !defined(_WIN64)
#define PLUGIN_API __stdcall
#else
#define PLUGIN_API
#endif

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;
typedef int32 tresult;
typedef uint8 TBool;
typedef char16_t char16;
typedef char16 TChar;
typedef const char *FIDString;
typedef char TUID[16];

static_assert(sizeof(TBool) == 1, "TBool is one byte");
static_assert(sizeof(char16) == 2, "char16 is a UTF-16 code unit");

enum : tresult {
    kResultOk = 0x00000000,
    kResultTrue = kResultOk,
    kResultFalse = 0x00000001,
    kNoInterface = static_cast<tresult>(0x80004002),
    kInvalidArgument = static_cast<tresult>(0x80070057),
    kNotImplemented = static_cast<tresult>(0x80004001),
    kInternalError = static_cast<tresult>(0x80004005),
    kNotInitialized = static_cast<tresult>(0x8000FFFF),
    kOutOfMemory = static_cast<tresult>(0x8007000E),
};

namespace Vst {

typedef TChar String128[128];
typedef const char *CString;
typedef uint32 ParamID;
typedef double ParamValue;
typedef int32 MediaType;
typedef int32 BusDirection;
typedef int32 BusType;
typedef int32 IoMode;
typedef int32 UnitID;
typedef int32 ProgramListID;
typedef int32 KnobMode;
typedef int16 CtrlNumber;
typedef int64 TSamples;
typedef double TQuarterNotes;
typedef double SampleRate;

static_assert(sizeof(String128) == 256, "String128 is 128 UTF-16 units");

const ParamID kNoParamId = 0xFFFFFFFF;

} // namespace Vst
} // namespace Steinberg
