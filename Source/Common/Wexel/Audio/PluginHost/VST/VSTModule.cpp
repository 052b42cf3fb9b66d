#include "Wexel/Audio/PluginHost/VST/VSTModule.h"

#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/PluginCallGuard.h"
#include "Wexel/Audio/PluginHost/PluginModule.h"
#include "Wexel/Audio/PluginHost/VST/VSTHostCallback.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginAdapter.h"
#include "Wexel/Core/System/MessageLog.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <set>

namespace Wexel::Audio::VSTHost {

namespace {

// Counts beyond these are no plug-in's: a record with them is not one we can trust.
constexpr int32_t MaxChannels = 256;
constexpr int32_t MaxParams = 100000;
constexpr int32_t MaxPrograms = 100000;
constexpr std::size_t MaxShellPlugins = 4096;

void Report(Core::IMessageLog *log, const char *path, const char *reason) {
    if (!log)
        return;
    char text[1024];
    std::snprintf(text, sizeof(text), "\"%s\": %s", path ? path : "", reason);
    log->AddMessage(Core::IMessageLog::kError, text, 0);
}

VST2::EntryFunction FindEntry(HINSTANCE__ *module) {
    void *entry = PluginHost::GetPluginModuleExport(module, VST2::EntryPointName);
    if (!entry)
        entry = PluginHost::GetPluginModuleExport(module, VST2::LegacyEntryPointName);
    return reinterpret_cast<VST2::EntryFunction>(entry);
}

// Why the record cannot be hosted, or null when it can.
const char *RecordFault(const VST2::Effect *effect) {
    if (effect->magic != VST2::EffectMagic)
        return "the plug-in's record is not a VST 2 effect (wrong magic number)";
    if (!effect->dispatcher || !effect->setParameter || !effect->getParameter)
        return "the plug-in's record lacks its dispatcher or parameter functions";
    if (!effect->processReplacing)
        return "the plug-in cannot process audio in place of its outputs";
    if (effect->numInputs < 0 || effect->numInputs > MaxChannels || effect->numOutputs < 0 ||
        effect->numOutputs > MaxChannels)
        return "the plug-in declares an impossible number of inputs or outputs";
    if (effect->numParams < 0 || effect->numParams > MaxParams || effect->numPrograms < 0 ||
        effect->numPrograms > MaxPrograms)
        return "the plug-in declares an impossible number of parameters or programs";
    if (effect->initialDelay < 0 || effect->initialDelay > (1 << 24))
        return "the plug-in declares an impossible latency";
    return nullptr;
}

VST2::IntPtr ModuleDispatch(VST2::Effect *effect, int32_t opcode, int32_t index = 0, VST2::IntPtr value = 0,
                            void *ptr = nullptr) {
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
}

// Calls the entry point; false when it threw.
bool CallEntry(VST2::EntryFunction entry, VST2::Effect *&effect) {
    effect = nullptr;
    return PluginHost::GuardPluginCall([&] { effect = entry(HostCallback); });
}

// Closes a refused plug-in and frees its module. A record without the magic number is not one:
// nothing is called through it, and its module stays loaded rather than pull code from under
// whatever the entry point started.
void Discard(VST2::Effect *effect, HINSTANCE__ *module) {
    if (effect && effect->magic != VST2::EffectMagic)
        return;
    if (effect && effect->dispatcher)
        PluginHost::GuardPluginCall([&] { ModuleDispatch(effect, VST2::EffectOpcode::Close); });
    PluginHost::FreePluginModule(module);
}

// A shell's plug-ins until it answers 0, or names one it named before; the fault when it names
// more than any shell holds.
const char *ListShell(VST2::Effect *effect, std::vector<CVSTModulePlugin> &plugins) {
    std::set<int32_t> named;
    for (;;) {
        char name[VST2::StringLimit::ShellName] = {};
        const auto id =
            static_cast<int32_t>(ModuleDispatch(effect, VST2::EffectOpcode::ShellGetNextPlugin, 0, 0, name));
        if (id == 0 || !named.insert(id).second)
            return nullptr;
        if (plugins.size() == MaxShellPlugins)
            return "the shell names more plug-ins than any shell holds: it never ends its list";
        name[sizeof(name) - 1] = 0;
        plugins.push_back({id, name});
    }
}

// Lists the plug-ins of a usable record; the fault, or null.
const char *ListPlugins(VST2::Effect *effect, const char *path, std::vector<CVSTModulePlugin> &plugins) {
    if (ModuleDispatch(effect, VST2::EffectOpcode::GetPlugCategory) == VST2::PlugCategory::Shell)
        return ListShell(effect, plugins);
    ModuleDispatch(effect, VST2::EffectOpcode::Open);
    plugins.push_back({0, ModuleName(path)});
    return nullptr;
}

} // namespace

std::string ModuleName(const char *path) {
    std::string name(path ? path : "");
    const std::size_t slash = name.find_last_of("\\/");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

std::vector<CVSTModulePlugin> GetVSTModulePlugins(const char *path, Core::IMessageLog *log) {
    std::vector<CVSTModulePlugin> plugins;
    HINSTANCE__ *module = PluginHost::LoadPluginModule(path);
    if (!module) {
        Report(log, path, "the module could not be loaded");
        return plugins;
    }
    VST2::EntryFunction entry = FindEntry(module);
    VST2::Effect *effect = nullptr;
    if (entry && !CallEntry(entry, effect)) {
        Report(log, path, "the plug-in threw an exception from its entry point");
        PluginHost::FreePluginModule(module);
        return plugins;
    }
    const char *fault = !entry    ? "the module exports no VST 2 entry point"
                        : !effect ? "the plug-in could not be made"
                                  : RecordFault(effect);
    if (!fault) {
        effect->hostReserved1 = 0;
        effect->hostReserved2 = 0;
        if (!PluginHost::GuardPluginCall([&] { fault = ListPlugins(effect, path, plugins); }))
            fault = "the plug-in threw an exception while it was listed";
    }
    if (fault) {
        Report(log, path, fault);
        plugins.clear();
    }
    Discard(effect, module);
    return plugins;
}

CVSTPluginAdapter *CreateVSTPluginAdapter(const char *path, int32_t shellId, Core::IMessageLog *log) {
    HINSTANCE__ *module = PluginHost::LoadPluginModule(path);
    if (!module) {
        Report(log, path, "the module could not be loaded");
        return nullptr;
    }
    VST2::EntryFunction entry = FindEntry(module);
    if (!entry) {
        Report(log, path, "the module exports no VST 2 entry point");
        PluginHost::FreePluginModule(module);
        return nullptr;
    }
    VST2::Effect *effect = nullptr;
    SetCurrentShellId(shellId);
    const bool entered = CallEntry(entry, effect);
    SetCurrentShellId(0);
    if (!entered) {
        Report(log, path, "the plug-in threw an exception from its entry point");
        PluginHost::FreePluginModule(module);
        return nullptr;
    }
    const char *fault = !effect ? "the plug-in could not be made" : RecordFault(effect);
    if (fault) {
        Report(log, path, fault);
        Discard(effect, module);
        return nullptr;
    }
    // A constructor that throws leaves the plug-in open and the module loaded: both are ours to end.
    CVSTPluginAdapter *adapter = nullptr;
    if (PluginHost::GuardPluginCall(
            [&] { adapter = new CVSTPluginAdapter(effect, module, ModuleName(path).c_str()); }))
        return adapter;
    Report(log, path, "the plug-in threw an exception while it was opened");
    effect->hostReserved1 = 0;
    Discard(effect, module);
    return nullptr;
}

} // namespace Wexel::Audio::VSTHost
