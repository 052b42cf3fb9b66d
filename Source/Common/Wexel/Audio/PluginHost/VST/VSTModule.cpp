#include "Wexel/Audio/PluginHost/VST/VSTModule.h"

#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/PluginCallGuard.h"
#include "Wexel/Audio/PluginHost/PluginModule.h"
#include "Wexel/Audio/PluginHost/VST/VSTHostCallback.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginAdapter.h"
#include "Wexel/Core/System/MessageLog.h"

#include <windows.h>

#include <cstring>
#include <set>
#include <string>

namespace Wexel::Audio::VSTHost {

namespace {

// Counts beyond these are no plug-in's: a record with them is not one we can trust.
constexpr int32_t MaxChannels = 256;
constexpr int32_t MaxParams = 100000;
constexpr int32_t MaxPrograms = 100000;
constexpr std::size_t MaxShellPlugins = 4096;

void Report(Core::IMessageLog *log, const char *path, const std::string &reason) {
    if (!log)
        return;
    const std::string text = "\"" + std::string(path ? path : "") + "\": " + reason;
    log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
}

// A reason for the report that ends with what the plug-in threw.
std::string Thrown(const char *reason, const std::string &caught) {
    return std::string(reason) + ": " + caught;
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

// Calls the entry point; false, with what it threw, when it threw.
bool CallEntry(VST2::EntryFunction entry, VST2::Effect *&effect, std::string &caught) {
    effect = nullptr;
    return PluginHost::GuardPluginCall([&] { effect = entry(HostCallback); }, &caught);
}

// A request to the plug-in; false, with what it threw, when it threw.
bool GuardedDispatch(VST2::Effect *effect, int32_t opcode, VST2::IntPtr &answer, std::string &caught,
                     void *ptr = nullptr) {
    answer = 0;
    return PluginHost::GuardPluginCall([&] { answer = ModuleDispatch(effect, opcode, 0, 0, ptr); }, &caught);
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

// A listed record, discarded however the listing ends, the host's own failure included.
struct CListedRecord {
    VST2::Effect *effect = nullptr;
    HINSTANCE__ *module = nullptr;
    ~CListedRecord() { Discard(effect, module); }
};

constexpr const char *ThrewWhileListed = "the plug-in threw an exception while it was listed";

// A shell's plug-ins until it answers 0, or names one it named before; the fault when it names
// more than any shell holds or throws.
std::string ListShell(VST2::Effect *effect, std::vector<CVSTModulePlugin> &plugins) {
    std::set<int32_t> named;
    for (;;) {
        char name[VST2::StringLimit::ShellName] = {};
        VST2::IntPtr answer = 0;
        std::string caught;
        if (!GuardedDispatch(effect, VST2::EffectOpcode::ShellGetNextPlugin, answer, caught, name))
            return Thrown(ThrewWhileListed, caught);
        const auto id = static_cast<int32_t>(answer);
        if (id == 0 || !named.insert(id).second)
            return std::string();
        if (plugins.size() == MaxShellPlugins)
            return "the shell names more plug-ins than any shell holds: it never ends its list";
        name[sizeof(name) - 1] = 0;
        plugins.push_back({id, name});
    }
}

// Lists the plug-ins of a usable record; the fault, or empty.
std::string ListPlugins(VST2::Effect *effect, const char *path, std::vector<CVSTModulePlugin> &plugins) {
    VST2::IntPtr category = 0;
    std::string caught;
    if (!GuardedDispatch(effect, VST2::EffectOpcode::GetPlugCategory, category, caught))
        return Thrown(ThrewWhileListed, caught);
    if (category == VST2::PlugCategory::Shell)
        return ListShell(effect, plugins);
    VST2::IntPtr opened = 0;
    if (!GuardedDispatch(effect, VST2::EffectOpcode::Open, opened, caught))
        return Thrown(ThrewWhileListed, caught);
    plugins.push_back({0, ModuleName(path)});
    return std::string();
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
    std::string caught;
    if (entry && !CallEntry(entry, effect, caught)) {
        Report(log, path, Thrown("the plug-in threw an exception from its entry point", caught));
        PluginHost::FreePluginModule(module);
        return plugins;
    }
    CListedRecord listed{effect, module};
    std::string fault = !entry    ? "the module exports no VST 2 entry point"
                        : !effect ? "the plug-in could not be made"
                                  : "";
    if (fault.empty())
        if (const char *recordFault = RecordFault(effect))
            fault = recordFault;
    if (fault.empty()) {
        effect->hostReserved1 = 0;
        effect->hostReserved2 = 0;
        fault = ListPlugins(effect, path, plugins);
    }
    if (!fault.empty()) {
        Report(log, path, fault);
        plugins.clear();
    }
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
    std::string caught;
    SetCurrentShellId(shellId);
    const bool entered = CallEntry(entry, effect, caught);
    SetCurrentShellId(0);
    if (!entered) {
        Report(log, path, Thrown("the plug-in threw an exception from its entry point", caught));
        PluginHost::FreePluginModule(module);
        return nullptr;
    }
    const char *fault = !effect ? "the plug-in could not be made" : RecordFault(effect);
    if (fault) {
        Report(log, path, fault);
        Discard(effect, module);
        return nullptr;
    }
    // A constructor that throws leaves the plug-in open and the module loaded: both are ours to end,
    // also when the host's own code failed in it, whose exception goes on.
    const auto discard = [&] {
        effect->hostReserved1 = 0;
        Discard(effect, module);
    };
    CVSTPluginAdapter *adapter = nullptr;
    try {
        if (PluginHost::GuardPluginCall(
                [&] { adapter = new CVSTPluginAdapter(effect, module, ModuleName(path).c_str()); }, &caught))
            return adapter;
    } catch (...) {
        discard();
        throw;
    }
    Report(log, path, Thrown("the plug-in threw an exception while it was opened", caught));
    discard();
    return nullptr;
}

} // namespace Wexel::Audio::VSTHost
