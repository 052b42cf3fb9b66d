// A VST 2 plug-in built by the project for its hosting tests only: a gain (twice parameter 0)
// with a latency, parameters and programs or an opaque chunk, an editor window in which a drag
// edits a parameter (drawn with GDI or OpenGL), a shell of two plug-ins, the faults of broken
// modules (a shell that never ends its list, a chunk larger than its memory, C++ exceptions), and a
// log of every request it gets and every answer the host gives it. Its behaviour is set through VST2TestConfigure before the host calls the
// entry point. Built a second time, with VST2_TEST_LEGACY_ENTRY, as a module that exports only
// the legacy entry point "main".
#include "Fixtures/VST2TestPlugin.h"

#include "Platform/VST2/Effect.h"
#include "Platform/VST2/EditorRect.h"
#include "Platform/VST2/Events.h"
#include "Platform/VST2/Opcodes.h"
#include "Platform/VST2/PinProperties.h"
#include "Platform/VST2/Speakers.h"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace VST2;
using VST2Test::CConfig;
using VST2Test::CLogEntry;

// DllMain stores the DLL's own handle here. EditorClass registers the window classes under it and
// EditOpen creates the editor with it, so both name the same module, which is not the host's
// executable.
HINSTANCE g_module = nullptr;

// The starting point that a test alters: VST2TestDefaults hands it out, and VST2TestConfigure goes
// back to it when given null. The braces zero the whole struct, so a switch that is not set here,
// such as shell, chunks or askTime, is off.
CConfig DefaultConfig() {
    CConfig config{};
    config.magic = EffectMagic;
    config.numInputs = 2;
    config.numOutputs = 2;
    config.numParams = 3;
    config.numPrograms = 4;
    config.latency = 0;
    config.category = PlugCategory::Effect;
    config.hasEditor = true;
    config.acceptArrangement = true;
    config.editorWidth = 320;
    config.editorHeight = 200;
    std::strcpy(config.effectName, "Wexel Test Gain");
    // Dispatcher throws on the request whose opcode equals this field. Left at the zero of the
    // braces, it would throw on opcode 0.
    config.throwOpcode = -1;
    return config;
}

// Held for each access to g_log, because requests can come in on the host's audio thread while a
// test reads the log on another.
std::mutex g_logLock;
std::vector<CLogEntry> g_log;
// MakeEffect copies this into each new instance, so a change reaches only effects made afterwards.
// The exception is ShellDispatcher, which reads endlessShell from here at each list request.
CConfig g_config = DefaultConfig();

// Appends one entry. The kind tells who spoke: H for a question to the host, D for a dispatcher
// request, P for a processed block, S for a set parameter, E for a MIDI event received. Some kinds
// reuse the number fields for other values, as their callers show. A null text leaves the entry's
// text empty, and a long one is cut to fit.
void Log(char kind, int32_t opcode, int32_t index, IntPtr value, float opt, IntPtr answer, const char *text) {
    CLogEntry entry{};
    entry.kind = kind;
    entry.opcode = opcode;
    entry.index = index;
    entry.value = value;
    entry.opt = opt;
    entry.answer = answer;
    if (text)
        std::snprintf(entry.text, sizeof(entry.text), "%s", text);
    // The entry is filled before the lock is taken, so other threads wait only for the append.
    std::lock_guard<std::mutex> guard(g_logLock);
    g_log.push_back(entry);
}

// One loaded effect with all its state. The host holds a pointer to the effect member, whose
// object field points back here, so an instance must stay at its address from MakeEffect until the
// Close request deletes it.
struct CInstance {
    Effect effect{};
    HostCallbackFunction host = nullptr;
    CConfig config{};
    // Values by program, then by parameter. MakeEffect creates at least one program and SetProgram
    // refuses numbers outside the list, so current is a valid first index.
    std::vector<std::vector<float>> programs;
    std::vector<std::string> programNames;
    int current = 0;
    // Backs the pointer that GetChunk gives the host, which stays valid until the next GetChunk or
    // Close.
    std::vector<char> chunk;
    // One ring of latency samples for each input channel, with the next position to read and write
    // in delayIndex. Both stay empty when the latency is 0.
    std::vector<std::vector<float>> delays;
    std::vector<int> delayIndex;
    IntPtr blockSize = 0;
    bool bypassed = false;
    // EditGetRect gives the host the address of this member, not a copy, so it has to live as long
    // as the instance.
    EditorRect rect{};
    HWND editor = nullptr;
    HGLRC glContext = nullptr;
    int dragged = -1; // the parameter a drag in the editor edits
    // Tells whether the host answered the latest time request of ProcessReplacing; lastTime keeps
    // the last answer it did give.
    bool haveTime = false;
    TimeInfo lastTime{};
};

// The newest instance, on which the exported test functions act. It turns null when that instance
// closes, even if older ones are still open.
CInstance *g_last = nullptr;

// Puts a question to the host and logs it with the answer. The entry is written after the call
// returns, so requests the host makes of the plug-in while answering stand earlier in the log than
// the question that caused them. Without a host callback the answer is 0.
IntPtr AskHost(CInstance &instance, int32_t opcode, int32_t index, IntPtr value, void *ptr, float opt) {
    const IntPtr answer = instance.host ? instance.host(&instance.effect, opcode, index, value, ptr, opt) : 0;
    const char *text = nullptr;
    char buffer[96] = {};
    if (opcode == HostOpcode::CanDo)
        text = static_cast<const char *>(ptr);
    else if ((opcode == HostOpcode::GetVendorString || opcode == HostOpcode::GetProductString) && ptr) {
        // These two requests have the host write into ptr, so the text can be read only after the
        // call. At most 95 characters of it are logged.
        std::snprintf(buffer, sizeof(buffer), "%s", static_cast<const char *>(ptr));
        text = buffer;
    }
    Log('H', opcode, index, value, opt, answer, text);
    return answer;
}

// Reverses the link MakeEffect sets in effect.object, so it works only on effects made there and
// not yet closed.
CInstance &Of(Effect *effect) {
    return *static_cast<CInstance *>(effect->object);
}

// The limit counts the terminator: a limit of 9 lets through 8 characters. A null destination is
// ignored.
void CopyText(void *ptr, const char *text, std::size_t limit) {
    if (ptr)
        std::snprintf(static_cast<char *>(ptr), limit, "%s", text);
}

// A drag in the editor edits a parameter as a user does: the editor's height is split into one
// band per parameter, the band pressed is the parameter, and the mouse's x across the width is
// its value, told to the host between a begin and an end of the edit.
void DragParameter(HWND window, UINT message, LPARAM lParam) {
    // EditOpen sets this pointer once the window exists; until then it is null and mouse messages
    // do nothing.
    auto *instance = reinterpret_cast<CInstance *>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!instance || instance->config.numParams <= 0)
        return;
    RECT client;
    GetClientRect(window, &client);
    // While the mouse is captured it can be left of or above the window. The signed casts keep
    // such positions negative: -1 arrives as 65535 in the low word and becomes -1 again.
    const int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
    if (message == WM_LBUTTONDOWN) {
        // With a height of 200 and 3 parameters, y = 100 gives 300 / 200 = band 1 and y = 199
        // gives 597 / 200 = band 2. The clamp below keeps a press outside these bounds on a real
        // parameter.
        const int band = client.bottom > 0 ? y * instance->config.numParams / client.bottom : 0;
        instance->dragged = std::min(std::max(band, 0), instance->config.numParams - 1);
        // Capture brings the moves and the release here even when the mouse leaves the window.
        // Without it a release outside would leave the edit open at the host.
        SetCapture(window);
        AskHost(*instance, HostOpcode::BeginEdit, instance->dragged, 0, nullptr, 0);
    }
    // A move or release whose press did not begin in this window belongs to no edit.
    if (instance->dragged < 0)
        return;
    // The release only closes the edit; the value stays as the last press or move set it.
    if (message == WM_LBUTTONUP) {
        ReleaseCapture();
        AskHost(*instance, HostOpcode::EndEdit, instance->dragged, 0, nullptr, 0);
        instance->dragged = -1;
        return;
    }
    // Dividing by the width less one lets the last pixel reach the full value: at a width of 320,
    // x = 0 gives 0 and x = 319 gives 1. A width of 1 or less gives 0 instead of a division by
    // zero.
    const float value = client.right > 1 ? std::min(std::max(float(x) / float(client.right - 1), 0.0f), 1.0f) : 0.0f;
    // Stored before the host is told, so a host that reads the parameter back while handling
    // Automate gets the new value.
    instance->programs[instance->current][instance->dragged] = value;
    AskHost(*instance, HostOpcode::Automate, instance->dragged, 0, nullptr, value);
}

// Raised by MakeGLContext and lowered by EditClose, so a test can see whether closing the editors
// gave their contexts back.
std::atomic<int> g_liveGLContexts{0};

void DrawGL(HWND window, HGLRC context) {
    HDC dc = GetDC(window);
    if (wglMakeCurrent(dc, context)) {
        glClearColor(0.2f, 0.5f, 0.8f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
        SwapBuffers(dc);
        // Leaves no context current on the thread, which the host or another editor may use for
        // drawing of its own.
        wglMakeCurrent(nullptr, nullptr);
    }
    ReleaseDC(window, dc);
}

// A double-buffered RGBA context on the editor's window; null when the display has none.
HGLRC MakeGLContext(HWND window) {
    HDC dc = GetDC(window);
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof format;
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = 24;
    format.cDepthBits = 24;
    // A window needs a pixel format before a context can be created for it. ChoosePixelFormat
    // returns 0 when it finds none, and the next line then skips the remaining steps and yields
    // null.
    const int chosen = ChoosePixelFormat(dc, &format);
    HGLRC context = chosen && SetPixelFormat(dc, chosen, &format) ? wglCreateContext(dc) : nullptr;
    // The pixel format belongs to the window, so DrawGL can fetch the device context anew and
    // still use this GL context.
    ReleaseDC(window, dc);
    if (context)
        ++g_liveGLContexts;
    return context;
}

// Sends presses, releases and moves with the left button down to DragParameter, and paints with
// OpenGL when the instance has a context. If MakeGLContext failed, an OpenGL editor falls through
// to the GDI fill below.
LRESULT CALLBACK EditorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON))) {
        DragParameter(window, message, lParam);
        return 0;
    }
    auto *owner = reinterpret_cast<CInstance *>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_PAINT && owner && owner->glContext) {
        PAINTSTRUCT paint;
        // Needed though OpenGL does the drawing: BeginPaint marks the window as painted, and
        // without it Windows would keep sending WM_PAINT.
        BeginPaint(window, &paint);
        DrawGL(window, owner->glContext);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(RGB(40, 120, 200));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The editor's window class; an OpenGL editor's windows keep their own device context.
const char *EditorClass(bool openGL) {
    // The initialiser of a static local runs once, so both classes are registered at the first
    // editor and reused by later ones.
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = EditorProc;
        windowClass.hInstance = g_module;
        windowClass.lpszClassName = "WexelVST2TestEditor";
        RegisterClassA(&windowClass);
        // The same structure serves for the second class, with only the style and the name
        // changed.
        windowClass.style = CS_OWNDC;
        windowClass.lpszClassName = "WexelVST2TestGLEditor";
        RegisterClassA(&windowClass);
        return true;
    }();
    return registered && openGL ? "WexelVST2TestGLEditor" : "WexelVST2TestEditor";
}

// The rectangle's order is top, left, bottom, right, so the height comes before the width: 320 by
// 200 is stored as 0, 0, 200, 320. An open editor window is resized as well; otherwise the size
// waits for EditOpen.
void SetRect(CInstance &instance, int width, int height) {
    instance.rect = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    if (instance.editor)
        SetWindowPos(instance.editor, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

const char *ParamName(int index) {
    static const char *names[] = {"Gain", "Mix", "Tone"};
    return index >= 0 && index < 3 ? names[index] : "Extra";
}

// The chunk is the raw bytes of the current program's floats, 12 bytes for 3 parameters. Names and
// other programs are not in it.
void MakeChunk(CInstance &instance) {
    const std::vector<float> &values = instance.programs[instance.current];
    instance.chunk.assign(reinterpret_cast<const char *>(values.data()),
                          reinterpret_cast<const char *>(values.data() + values.size()));
}

// 16 bytes at the very end of a readable page, which a page without access follows.
void *FencedChunk() {
    // Allocated at the first call and kept from then on. What is stored is the border between the
    // two pages, not the start of the allocation.
    static char *pages = [] {
        SYSTEM_INFO system;
        GetSystemInfo(&system);
        char *base = static_cast<char *>(
            VirtualAlloc(nullptr, 2 * system.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD previous = 0;
        // Reading the first byte past the border now raises an access violation instead of
        // returning stray memory.
        VirtualProtect(base + system.dwPageSize, system.dwPageSize, PAGE_NOACCESS, &previous);
        return base + system.dwPageSize;
    }();
    // A host that copies the claimed size from here faults at the 17th byte, so a claim above 16
    // shows whether it guards the copy.
    return pages - 16;
}

// Takes back what MakeChunk produced. A null pointer or any size other than that of the current
// program's values, 12 bytes for 3 parameters, changes nothing.
void ApplyChunk(CInstance &instance, const void *data, IntPtr size) {
    std::vector<float> &values = instance.programs[instance.current];
    if (!data || size != static_cast<IntPtr>(values.size() * sizeof(float)))
        return;
    std::memcpy(values.data(), data, static_cast<std::size_t>(size));
}

// Answers one request without logging it. Text for the log goes into note, a buffer of 96 bytes
// that Dispatcher owns and logs afterwards. Opcodes not listed answer 0.
IntPtr Dispatch(CInstance &instance, int32_t opcode, int32_t index, IntPtr value, void *ptr, float, char *note) {
    const CConfig &config = instance.config;
    // Counts the programs really held, because MakeEffect may create fewer than config.numPrograms
    // tells the host.
    const int programCount = static_cast<int>(instance.programs.size());
    switch (opcode) {
    case EffectOpcode::Open: {
        // Opening runs through a fixed series of questions, so that the log afterwards holds the
        // host's answer to each.
        AskHost(instance, HostOpcode::Version, 0, 0, nullptr, 0);
        AskHost(instance, HostOpcode::CurrentId, 0, 0, nullptr, 0);
        char text[128];
        // The buffer starts without any zero byte, so the end of the logged text comes from the
        // terminator the host writes.
        std::memset(text, 'x', sizeof(text));
        AskHost(instance, HostOpcode::GetVendorString, 0, 0, text, 0);
        AskHost(instance, HostOpcode::GetProductString, 0, 0, text, 0);
        AskHost(instance, HostOpcode::GetVendorVersion, 0, 0, nullptr, 0);
        AskHost(instance, HostOpcode::GetSampleRate, 0, 0, nullptr, 0);
        AskHost(instance, HostOpcode::GetBlockSize, 0, 0, nullptr, 0);
        AskHost(instance, HostOpcode::GetLanguage, 0, 0, nullptr, 0);
        static const char *canDos[] = {"sendVstEvents",       "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents",
                                       "receiveVstMidiEvent", "sizeWindow",       "shellCategory",   "bypass",
                                       "openFileSelector"};
        for (const char *canDo : canDos)
            AskHost(instance, HostOpcode::CanDo, 0, 0, const_cast<char *>(canDo), 0);
        // The same question with no text at all, which a host must also survive.
        AskHost(instance, HostOpcode::CanDo, 0, 0, nullptr, 0);
        AskHost(instance, HostOpcode::GetTime, 0, 0, nullptr, 0);
        // An edit reported while Open is still running. The value 0.5 is the one MakeEffect gives
        // each parameter, so the plug-in and the host agree.
        AskHost(instance, HostOpcode::Automate, 0, 0, nullptr, 0.5f);
        return 0;
    }
    // The instance is still needed for the log entry, so Dispatcher deletes it after this returns.
    case EffectOpcode::Close:
        return 0;
    case EffectOpcode::SetProgram:
        if (value >= 0 && value < programCount)
            instance.current = static_cast<int>(value);
        return 0;
    case EffectOpcode::GetProgram:
        return instance.current;
    case EffectOpcode::SetProgramName:
        if (ptr) {
            // Keeps 24 characters, which with the terminator fill the 25 that GetProgramName
            // copies out. The note records the host's text before this cut.
            instance.programNames[instance.current] = std::string(static_cast<const char *>(ptr)).substr(0, 24);
            std::snprintf(note, 96, "%s", static_cast<const char *>(ptr));
        }
        return 0;
    case EffectOpcode::GetProgramName:
        CopyText(ptr, instance.programNames[instance.current].c_str(), 25);
        return 0;
    case EffectOpcode::GetParamLabel:
        CopyText(ptr, index == 0 ? "dB" : "%", 9);
        return 0;
    case EffectOpcode::GetParamDisplay:
        if (index >= 0 && index < config.numParams) {
            char text[16];
            std::snprintf(text, sizeof(text), "%.3f", instance.programs[instance.current][index]);
            CopyText(ptr, text, 9);
        }
        return 0;
    case EffectOpcode::GetParamName:
        CopyText(ptr, ParamName(index), 9);
        return 0;
    case EffectOpcode::SetBlockSize:
        instance.blockSize = value;
        return 0;
    // The host gets a pointer to the instance's own rectangle and so sees later changes by SetRect
    // or VST2TestSetEditorRect through it.
    case EffectOpcode::EditGetRect:
        if (!config.hasEditor || !ptr)
            return 0;
        *static_cast<EditorRect **>(ptr) = &instance.rect;
        return 1;
    case EffectOpcode::EditOpen: {
        if (!config.hasEditor)
            return 0;
        // The window becomes a child of the host's window in ptr. Its size is the difference of
        // the rectangle's edges, so a rectangle with a shifted origin still gives the right size.
        instance.editor = CreateWindowExA(
            0, EditorClass(config.openGLEditor), "", WS_CHILD | WS_VISIBLE, 0, 0, instance.rect.right - instance.rect.left,
            instance.rect.bottom - instance.rect.top, static_cast<HWND>(ptr), nullptr, g_module, nullptr);
        // Links the window to its instance for EditorProc and DragParameter. Messages sent during
        // creation come before this and find no instance.
        SetWindowLongPtrA(instance.editor, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&instance));
        if (config.openGLEditor && instance.editor) {
            instance.glContext = MakeGLContext(instance.editor);
            // Asks for a fresh paint now that the context exists, so that the editor is drawn by
            // OpenGL.
            InvalidateRect(instance.editor, nullptr, FALSE);
        }
        // The title of the window the editor opens in, as the host shows it meanwhile.
        GetWindowTextA(GetAncestor(static_cast<HWND>(ptr), GA_ROOT), note, 96);
        if (config.askSizeWindow)
            AskHost(instance, HostOpcode::CanDo, 0, 0, const_cast<char *>("sizeWindow"), 0);
        return instance.editor ? 1 : 0;
    }
    case EffectOpcode::EditClose:
        // The context goes before the window it was made for, and the count drops only if there
        // was one.
        if (instance.glContext) {
            wglDeleteContext(instance.glContext);
            instance.glContext = nullptr;
            --g_liveGLContexts;
        }
        if (instance.editor)
            DestroyWindow(instance.editor);
        // Keeps SetRect and VST2TestEditorWindow from using the destroyed window.
        instance.editor = nullptr;
        return 0;
    case EffectOpcode::GetChunk:
        if (!config.chunks || !ptr)
            return 0;
        // Claims the configured size whatever the memory holds; only the 16 bytes of FencedChunk
        // can be read.
        if (config.chunkClaim > 0) {
            *static_cast<void **>(ptr) = FencedChunk();
            return static_cast<IntPtr>(config.chunkClaim);
        }
        MakeChunk(instance);
        *static_cast<void **>(ptr) = instance.chunk.data();
        return static_cast<IntPtr>(instance.chunk.size());
    case EffectOpcode::SetChunk:
        if (config.chunks)
            ApplyChunk(instance, ptr, value);
        return 0;
    case EffectOpcode::ProcessEvents: {
        const Events *events = static_cast<const Events *>(ptr);
        if (!events)
            return 0;
        for (int32_t i = 0; i < events->numEvents; ++i) {
            const Event *event = events->events[i];
            if (!event || event->type != EventType::Midi)
                continue;
            const MidiEvent *midi = reinterpret_cast<const MidiEvent *>(event);
            // The four MIDI bytes land in the low half and the rest stays zero. On little-endian
            // Windows the bytes 0x90, 60, 100, 0 are logged as 0x00643C90.
            int64_t bytes = 0;
            std::memcpy(&bytes, midi->midiData, 4);
            // In an E entry the opcode field holds the event's byte size and the index field its
            // frame offset. Events of other types are skipped.
            Log('E', midi->byteSize, midi->deltaFrames, static_cast<IntPtr>(bytes), 0, 0, nullptr);
        }
        return 1;
    }
    case EffectOpcode::GetProgramNameIndexed:
        if (index < 0 || index >= programCount)
            return 0;
        CopyText(ptr, instance.programNames[index].c_str(), 25);
        return 1;
    case EffectOpcode::GetInputProperties:
    case EffectOpcode::GetOutputProperties: {
        const bool input = opcode == EffectOpcode::GetInputProperties;
        if (!ptr || index < 0 || index >= (input ? config.numInputs : config.numOutputs))
            return 0;
        PinProperties *pin = static_cast<PinProperties *>(ptr);
        // Pins are numbered from 1 in the label: index 0 of the inputs is "Test In 1".
        std::snprintf(pin->label, sizeof(pin->label), "Test %s %d", input ? "In" : "Out", index + 1);
        pin->flags = PinFlags::IsActive;
        return 1;
    }
    case EffectOpcode::GetPlugCategory:
        return config.shell ? PlugCategory::Shell : config.category;
    case EffectOpcode::SetSpeakerArrangement: {
        // The two arrangements travel in different arguments: the input's address in value, the
        // output's in ptr.
        const SpeakerArrangement *in = reinterpret_cast<const SpeakerArrangement *>(value);
        const SpeakerArrangement *out = static_cast<const SpeakerArrangement *>(ptr);
        // Each side is noted as type, channel count and type of the first speaker. A null
        // arrangement shows as 99:99:0, which tells it apart from one with no channels.
        std::snprintf(note, 96, "in %d:%d:%d out %d:%d:%d", in ? in->type : 99, in ? in->numChannels : 99,
                      in && in->numChannels > 0 ? in->speakers[0].type : 0, out ? out->type : 99,
                      out ? out->numChannels : 99, out && out->numChannels > 0 ? out->speakers[0].type : 0);
        return config.acceptArrangement ? 1 : 0;
    }
    case EffectOpcode::SetBypass:
        // The state is stored and obeyed by ProcessReplacing even when the answer says that bypass
        // is not supported.
        instance.bypassed = value != 0;
        return config.canBypass ? 1 : 0;
    case EffectOpcode::GetEffectName:
        CopyText(ptr, config.effectName, 33);
        return 1;
    case EffectOpcode::GetVendorString:
        CopyText(ptr, "Wexel Tests", 65);
        return 1;
    case EffectOpcode::GetProductString:
        CopyText(ptr, "Test Gain Product", 65);
        return 1;
    case EffectOpcode::CanDo: {
        const char *text = static_cast<const char *>(ptr);
        if (text)
            std::snprintf(note, 96, "%s", text);
        // The answers are 1 for yes and -1 for no; other questions get 0, which commits to
        // neither.
        if (text && std::strcmp(text, "bypass") == 0)
            return config.canBypass ? 1 : -1;
        if (text && std::strcmp(text, "receiveTimeInfo") == 0)
            return config.receiveTimeInfo ? 1 : -1;
        return 0;
    }
    case EffectOpcode::GetTailSize:
        return config.tailSize;
    default:
        return 0;
    }
}

IntPtr Dispatcher(Effect *effect, int32_t opcode, int32_t index, IntPtr value, void *ptr, float opt);

// Stands in for Dispatcher on the shell itself and answers only its category, the list of its
// plug-ins and Close. The position in the list is static, so all shells of the module share it,
// and one listing must finish before another begins.
IntPtr ShellDispatcher(Effect *effect, int32_t opcode, int32_t index, IntPtr value, void *ptr, float opt) {
    static int next = 0;
    IntPtr answer = 0;
    if (opcode == EffectOpcode::GetPlugCategory)
        answer = PlugCategory::Shell;
    else if (opcode == EffectOpcode::ShellGetNextPlugin && g_config.endlessShell) {
        // It ends after EndlessShellRequests only, so that a host that does not stop it shows the
        // list it made instead of hanging; it logs its first requests only.
        if (next >= VST2Test::EndlessShellRequests)
            return 0;
        if (ptr)
            std::snprintf(static_cast<char *>(ptr), 128, "Endless %d", next);
        // With NewPluginForEver each request gets a new id, ShellIdA plus the position. The other
        // endless mode repeats ShellIdA, so a host must notice that it has seen the id before.
        answer = VST2Test::ShellIdA + (g_config.endlessShell == VST2Test::NewPluginForEver ? next : 0);
        // Requests 1 to 100 are logged; from the 101st on the answer goes back without an entry.
        if (++next > 100)
            return answer;
    } else if (opcode == EffectOpcode::ShellGetNextPlugin) {
        if (next == 0 && ptr)
            std::strcpy(static_cast<char *>(ptr), "Shell Gain A");
        else if (next == 1 && ptr)
            std::strcpy(static_cast<char *>(ptr), "Shell Gain B");
        // Successive requests answer ShellIdA, ShellIdB and 0. The 0 ends the list and sets the
        // position back, so the next request starts again with ShellIdA.
        answer = next == 0 ? VST2Test::ShellIdA : next == 1 ? VST2Test::ShellIdB : 0;
        next = answer ? next + 1 : 0;
    } else if (opcode == EffectOpcode::Close) {
        // A host may close the shell halfway through the list; the reset lets the next shell start
        // at the first plug-in.
        next = 0;
        Log('D', opcode, index, value, opt, 0, nullptr);
        if (g_last == effect->object)
            g_last = nullptr;
        delete static_cast<CInstance *>(effect->object);
        return 0;
    }
    Log('D', opcode, index, value, opt, answer, nullptr);
    return answer;
}

// Handles one block in a fixed order: log it, ask for the time, send events to the host, then
// write the audio.
void ProcessReplacing(Effect *effect, float **inputs, float **outputs, int32_t frames) {
    CInstance &instance = Of(effect);
    // A P entry holds the announced block size in index and the frames of this call in value, so a
    // test can compare the two.
    Log('P', 0, static_cast<int32_t>(instance.blockSize), frames, 0, 0, nullptr);
    // Calls the host directly, so this request leaves no entry in the log. The answer is copied
    // because the structure belongs to the host and may change after the call.
    if (instance.config.askTime) {
        const TimeInfo *time =
            reinterpret_cast<const TimeInfo *>(instance.host(effect, HostOpcode::GetTime, 0, 0xFFFF, nullptr, 0));
        instance.haveTime = time != nullptr;
        if (time)
            instance.lastTime = *time;
    }
    // Sends each event in a list of its own. Event k lies at frame k with 60 + k as its second
    // byte, so k = 2 gives frame 2 and 62, and a test can check that none was lost or reordered.
    // The event and list live only until the loop's next turn, so the host must copy what it
    // keeps.
    for (int32_t k = 0; k < instance.config.eventsOut; ++k) {
        std::vector<char> list(EventsSize(1));
        MidiEvent midi{};
        midi.type = EventType::Midi;
        midi.byteSize = sizeof(MidiEvent);
        midi.deltaFrames = k;
        midi.midiData[0] = static_cast<char>(0x90);
        midi.midiData[1] = static_cast<char>(60 + k);
        midi.midiData[2] = 100;
        Events *events = reinterpret_cast<Events *>(list.data());
        events->numEvents = 1;
        events->events[0] = reinterpret_cast<Event *>(&midi);
        AskHost(instance, HostOpcode::ProcessEvents, 0, 0, events, 0);
    }
    // Read once, so a parameter change takes effect at the next block. The initial 0.5 gives a
    // gain of 1 and a value of 1 doubles the signal. Bypass sets the gain to 1 but keeps the delay
    // below, so the latency stays the same.
    const float gain = instance.bypassed ? 1.0f : 2.0f * instance.programs[instance.current][0];
    const int latency = instance.config.latency;
    // Outputs beyond this count have no input to match and are filled with silence.
    const int channels = std::min(effect->numInputs, effect->numOutputs);
    for (int c = 0; c < effect->numOutputs; ++c) {
        for (int32_t n = 0; n < frames; ++n) {
            float x = c < channels ? inputs[c][n] : 0.0f;
            if (latency > 0 && c < channels) {
                std::vector<float> &line = instance.delays[c];
                int &at = instance.delayIndex[c];
                // The old sample is read before the new one takes its place, so each comes out
                // exactly latency frames later. With a latency of 3 the position runs 0, 1, 2, 0,
                // and frame 3 yields the input of frame 0. The ring carries over from block to
                // block.
                const float delayed = line[at];
                line[at] = x;
                at = (at + 1) % latency;
                x = delayed;
            }
            outputs[c][n] = x * gain;
        }
    }
}

// Changes the current program only. The call is logged even when the index is out of range and
// nothing is stored. Unlike a drag in the editor, it reports nothing back to the host.
void SetParameter(Effect *effect, int32_t index, float value) {
    CInstance &instance = Of(effect);
    Log('S', 0, index, 0, value, 0, nullptr);
    if (index >= 0 && index < instance.config.numParams)
        instance.programs[instance.current][index] = value;
}

// Not logged, unlike SetParameter; an index out of range reads as 0.
float GetParameter(Effect *effect, int32_t index) {
    CInstance &instance = Of(effect);
    if (index < 0 || index >= instance.config.numParams)
        return 0.0f;
    return instance.programs[instance.current][index];
}

// The entry for the host's requests: throws if configured to, lets Dispatch answer, logs the
// request with its answer, and frees the instance on Close.
IntPtr Dispatcher(Effect *effect, int32_t opcode, int32_t index, IntPtr value, void *ptr, float opt) {
    CInstance &instance = Of(effect);
    // Thrown before Dispatch runs, so the request has no effect, and logged first, since nothing
    // after the throw is reached.
    if (opcode == instance.config.throwOpcode) {
        Log('D', opcode, index, value, opt, 0, "throws");
        // An int is not a std::exception, so a host that catches only that type does not catch
        // this one.
        if (instance.config.throwInt)
            throw opcode;
        throw std::runtime_error("the test plug-in throws");
    }
    char note[96] = {};
    // A chunk is binary, so the log notes only whether SetChunk came with data.
    if (opcode == EffectOpcode::GetChunk || opcode == EffectOpcode::SetChunk)
        std::snprintf(note, sizeof(note), "%s", opcode == EffectOpcode::SetChunk && ptr ? "data" : "");
    const IntPtr answer = Dispatch(instance, opcode, index, value, ptr, opt, note);
    // For these requests ptr holds text that Dispatch has just written for the host, so it is
    // copied to the log after the call.
    if (opcode == EffectOpcode::SetSampleRate || opcode == EffectOpcode::GetParamName ||
        opcode == EffectOpcode::GetParamLabel || opcode == EffectOpcode::GetEffectName ||
        opcode == EffectOpcode::GetProgramName || opcode == EffectOpcode::GetProgramNameIndexed)
        if (ptr && note[0] == 0 && opcode != EffectOpcode::SetSampleRate)
            std::snprintf(note, sizeof(note), "%s", static_cast<const char *>(ptr));
    Log('D', opcode, index, value, opt, answer, note);
    // Last of all, since the log entry and the check of g_last still need the instance. Afterwards
    // the host's effect pointer is dead.
    if (opcode == EffectOpcode::Close) {
        if (g_last == &instance)
            g_last = nullptr;
        delete &instance;
    }
    return answer;
}

// Builds an instance from the current configuration and returns the effect inside it, which the
// host gives back through the Close request. A null name keeps the configured one.
Effect *MakeEffect(HostCallbackFunction host, int32_t uniqueId, const char *name) {
    CInstance *instance = new CInstance;
    instance->host = host;
    instance->config = g_config;
    const CConfig &config = instance->config;
    if (name)
        std::snprintf(instance->config.effectName, sizeof(instance->config.effectName), "%s", name);
    Effect &effect = instance->effect;
    // Magic and counts are passed on as configured, even when they make no sense, so a test can
    // present a broken effect to the host.
    effect.magic = config.magic;
    effect.dispatcher = Dispatcher;
    effect.setParameter = SetParameter;
    effect.getParameter = GetParameter;
    effect.processReplacing = ProcessReplacing;
    effect.numPrograms = config.numPrograms;
    effect.numParams = config.numParams;
    effect.numInputs = config.numInputs;
    effect.numOutputs = config.numOutputs;
    effect.flags = EffectFlags::CanReplacing | (config.hasEditor ? EffectFlags::HasEditor : 0) |
                   (config.chunks ? EffectFlags::ProgramChunks : 0) | (config.synth ? EffectFlags::IsSynth : 0);
    effect.initialDelay = config.latency;
    effect.deprecatedIORatio = 1.0f;
    effect.object = instance;
    effect.uniqueID = uniqueId;
    effect.version = VST2Test::Version;
    // The storage is limited where the reported counts are not: 5000 programs are reported as 5000
    // but stored as one, and a negative count cannot become a huge allocation.
    const int programs = config.numPrograms > 0 && config.numPrograms < 1000 ? config.numPrograms : 1;
    const int params = config.numParams > 0 && config.numParams < 1000 ? config.numParams : 0;
    instance->programs.assign(programs, std::vector<float>(params, 0.5f));
    for (int k = 0; k < programs; ++k)
        instance->programNames.push_back("Program " + std::to_string(k + 1));
    const int channels = config.numInputs > 0 && config.numInputs < 64 ? config.numInputs : 0;
    if (config.latency > 0) {
        instance->delays.assign(channels, std::vector<float>(config.latency, 0.0f));
        instance->delayIndex.assign(channels, 0);
    }
    SetRect(*instance, config.editorWidth, config.editorHeight);
    g_last = instance;
    return &effect;
}

// Shared by both exported entry points. In shell mode the host's current id decides what is made:
// one of the two plug-ins, or for any other id the shell that lists them.
Effect *Entry(HostCallbackFunction host) {
    Log('D', -1, 0, 0, 0, 0, "entry");
    if (!host)
        return nullptr;
    if (g_config.throwOpcode == VST2Test::ThrowFromEntry)
        throw std::runtime_error("the test plug-in's entry point throws");
    if (g_config.shell) {
        // No effect exists yet, so the host is called with null in its place and the question is
        // logged by hand; AskHost needs an instance.
        const IntPtr id = host(nullptr, HostOpcode::CurrentId, 0, 0, nullptr, 0);
        Log('H', HostOpcode::CurrentId, 0, 0, 0, id, nullptr);
        if (id == VST2Test::ShellIdA)
            return MakeEffect(host, VST2Test::ShellIdA, "Shell Gain A");
        if (id == VST2Test::ShellIdB)
            return MakeEffect(host, VST2Test::ShellIdB, "Shell Gain B");
        Effect *shell = MakeEffect(host, 0x57785348, "Shell");
        // Replaces the dispatcher MakeEffect has set, so that the shell answers list requests.
        shell->dispatcher = ShellDispatcher;
        return shell;
    }
    return MakeEffect(host, VST2Test::UniqueId, nullptr);
}

} // namespace

#ifdef VST2_TEST_LEGACY_ENTRY
// C++ keeps the name main for the program's entry: the export gets it through its symbol name.
extern "C" __declspec(dllexport) Effect *LegacyEntry(HostCallbackFunction host) __asm__("main");
// The export and the symbol name come from the declaration above, which has to precede this
// definition.
extern "C" Effect *LegacyEntry(HostCallbackFunction host) {
    return Entry(host);
}
#else
extern "C" __declspec(dllexport) Effect *VSTPluginMain(HostCallbackFunction host) {
    return Entry(host);
}
#endif

extern "C" __declspec(dllexport) void VST2TestDefaults(CConfig *config) {
    *config = DefaultConfig();
}

// Call this before the entry point, because instances copy the configuration when they are made.
// It also empties the log, so the entries that follow belong to the new setup.
extern "C" __declspec(dllexport) void VST2TestConfigure(const CConfig *config) {
    g_config = config ? *config : DefaultConfig();
    std::lock_guard<std::mutex> guard(g_logLock);
    g_log.clear();
}

extern "C" __declspec(dllexport) int VST2TestLogCount() {
    std::lock_guard<std::mutex> guard(g_logLock);
    return static_cast<int>(g_log.size());
}

// The pointer leads into the log itself, so it holds only until the next entry is added or the log
// is cleared. An index out of range gives null.
extern "C" __declspec(dllexport) const CLogEntry *VST2TestLogAt(int index) {
    std::lock_guard<std::mutex> guard(g_logLock);
    return index >= 0 && index < static_cast<int>(g_log.size()) ? &g_log[index] : nullptr;
}

extern "C" __declspec(dllexport) void VST2TestClearLog() {
    std::lock_guard<std::mutex> guard(g_logLock);
    g_log.clear();
}

// Resizes the plug-in's own window first and then, if asked, requests the same of the host, with
// the width as index and the height as value.
extern "C" __declspec(dllexport) void VST2TestResizeEditor(int width, int height, bool tellHost) {
    if (!g_last)
        return;
    SetRect(*g_last, width, height);
    if (tellHost)
        AskHost(*g_last, HostOpcode::SizeWindow, width, height, nullptr, 0);
}

// Changes only the reported rectangle and not an open window, and allows an origin other than
// zero, which SetRect does not.
extern "C" __declspec(dllexport) void VST2TestSetEditorRect(int top, int left, int bottom, int right) {
    if (g_last)
        g_last->rect = {static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                        static_cast<int16_t>(right)};
}

// Sends count events in one list, unlike ProcessReplacing, and returns the host's answer, or -1
// without an instance. Event k has frame offset k and k as its third byte, so order and
// completeness can be checked.
extern "C" __declspec(dllexport) int64_t VST2TestSendEvents(int count) {
    if (!g_last)
        return -1;
    // Sized in full beforehand, so the addresses stored in the list stay valid while the loop
    // fills it.
    std::vector<MidiEvent> midi(count);
    std::vector<char> list(EventsSize(count));
    Events *events = reinterpret_cast<Events *>(list.data());
    events->numEvents = count;
    for (int k = 0; k < count; ++k) {
        midi[k] = MidiEvent{};
        midi[k].type = EventType::Midi;
        midi[k].byteSize = sizeof(MidiEvent);
        midi[k].deltaFrames = k;
        midi[k].midiData[0] = static_cast<char>(0xB0);
        midi[k].midiData[1] = 7;
        midi[k].midiData[2] = static_cast<char>(k);
        events->events[k] = reinterpret_cast<Event *>(&midi[k]);
    }
    return AskHost(*g_last, HostOpcode::ProcessEvents, 0, 0, events, 0);
}

// Gives false and leaves info untouched unless the latest block that asked for the time got an
// answer.
extern "C" __declspec(dllexport) bool VST2TestLastTimeInfo(TimeInfo *info) {
    if (!g_last || !g_last->haveTime)
        return false;
    *info = g_last->lastTime;
    return true;
}

extern "C" __declspec(dllexport) void *VST2TestEditorWindow() {
    return g_last ? g_last->editor : nullptr;
}

extern "C" __declspec(dllexport) int VST2TestLiveGLContexts() {
    return g_liveGLContexts.load();
}

// Runs before any exported function can be called, so the handle is there before the first editor
// class is registered.
BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        g_module = instance;
    return TRUE;
}
