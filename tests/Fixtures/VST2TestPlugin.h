#pragma once
// The test VST 2 plug-in's control interface: the tests load the DLL themselves, set its behaviour
// with VST2TestConfigure before the host loads it, and read back the log of every request the
// plug-in received and every answer the host gave it.

#include "Platform/VST2/TimeInfo.h"

#include <cstdint>

namespace VST2Test {

// What the next plug-in made by the entry point is like.
struct CConfig {
    int32_t magic;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t numParams;
    int32_t numPrograms;
    int32_t latency;
    int32_t category;
    int32_t tailSize;
    bool hasEditor;
    bool chunks;
    bool synth;
    // Answers 1 to can-do "bypass" and bypasses itself.
    bool canBypass;
    // Answers 1 to can-do "receiveTimeInfo".
    bool receiveTimeInfo;
    // Asks the host for the time at every block.
    bool askTime;
    // A shell of two plug-ins ('WxS1' "Shell Gain A", 'WxS2' "Shell Gain B").
    bool shell;
    // Answers the speaker-arrangement request with 1.
    bool acceptArrangement;
    // Asks the host whether it can do "sizeWindow" when its editor opens.
    bool askSizeWindow;
    // MIDI events the plug-in sends to the host at every block.
    int32_t eventsOut;
    int32_t editorWidth;
    int32_t editorHeight;
    char effectName[64];
    // The dispatcher request it answers with a C++ exception (ThrowFromEntry: the entry point
    // throws instead of making a plug-in); -1: none.
    int32_t throwOpcode;
    // A shell that never ends its list: NewPluginForEver names another plug-in at every request,
    // SamePluginForEver names its first one again and again; 0: the shell of two.
    int32_t endlessShell;
    // The editor draws with OpenGL: a context of its own on its window, made at open, drawn at
    // every paint and deleted at close, as OpenGL editors do.
    bool openGLEditor;
    // When above 0: get chunk answers 16 bytes at the very end of a readable page, which a page
    // without access follows, and claims this size for them.
    int64_t chunkClaim;
    // The exception of throwOpcode is an int, of no std::exception kind, instead of a
    // std::runtime_error ("the test plug-in throws").
    bool throwInt;
};

constexpr int32_t ThrowFromEntry = -2;
constexpr int32_t NewPluginForEver = 1;
constexpr int32_t SamePluginForEver = 2;
constexpr int32_t EndlessShellRequests = 1000000;

// One logged call: 'D' a request to the dispatcher (answer: the plug-in's), 'H' a host-callback
// request (answer: the host's), 'P' a processReplacing call (value: frames, index: the block size
// set before), 'S' a set-parameter call (index, opt), 'E' a MIDI event received (index: delta
// frames, value: the four data bytes, opcode: byte size).
struct CLogEntry {
    char kind;
    int32_t opcode;
    int32_t index;
    int64_t value;
    float opt;
    int64_t answer;
    char text[96];
};

constexpr int32_t ShellIdA = 0x57785331; // 'WxS1'
constexpr int32_t ShellIdB = 0x57785332; // 'WxS2'
constexpr int32_t UniqueId = 0x5778476E; // 'WxGn'
constexpr int32_t Version = 1100;

using ConfigureFunction = void (*)(const CConfig *config);
using DefaultsFunction = void (*)(CConfig *config);
using LogCountFunction = int (*)();
using LogAtFunction = const CLogEntry *(*)(int index);
using ClearLogFunction = void (*)();
// Changes the editor's size: through the host's size-window request, or only in the rectangle.
using ResizeEditorFunction = void (*)(int width, int height, bool tellHost);
// Sets the editor's rectangle alone, as a plug-in that resizes without telling the host.
using SetEditorRectFunction = void (*)(int top, int left, int bottom, int right);
// Sends count MIDI events to the host now, outside any block; the host's answer.
using SendEventsFunction = int64_t (*)(int count);
// The last time record the host returned; false when none.
using LastTimeInfoFunction = bool (*)(VST2::TimeInfo *info);
// The editor's window, or null.
using EditorWindowFunction = void *(*)();
// The OpenGL contexts the editors have made and not deleted.
using LiveGLContextsFunction = int (*)();

} // namespace VST2Test
