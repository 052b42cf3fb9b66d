// The test VST3 module: a factory of two plug-ins ("Wexel Test Gain" with its separate controller,
// "Wexel Test Single" in one object), the module's entry points, and the exports through which
// the tests read the call log, choose behaviours and drive the plug-in's own edits and view.
#include "Fixtures/VST3TestModule/CallLog.h"
#include "Fixtures/VST3TestModule/StatelessController.h"
#include "Fixtures/VST3TestModule/TestPlugin.h"
#include "Fixtures/VST3TestModule/TestView.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace VST3TestModule {

using namespace Steinberg;

namespace {

struct CClassEntry {
    const FUID &cid;
    const char *category;
    const char *name;
    const char *subCategories;
    const char *version;
};

const CClassEntry Classes[] = {
    {GainProcessorClass, ClassCategory::AudioEffect, "Wexel Test Gain", "Fx|Analyzer", "1.2.3"},
    {GainControllerClass, ClassCategory::ComponentController, "Wexel Test Gain Controller", "", "1.2.3"},
    {SingleClass, ClassCategory::AudioEffect, "Wexel Test Single", "Fx", "0.9"},
};

const int ClassCount = sizeof Classes / sizeof Classes[0];

void Copy(char *target, size_t size, const char *text) {
    std::strncpy(target, text, size - 1);
    target[size - 1] = 0;
}

class CTestFactory : public TUnknownImpl<IPluginFactory2> {
public:
    CTestFactory() { LogCall("module.factory made"); }

    tresult PLUGIN_API queryInterface(const TUID iid, void **obj) override {
        LogCall(std::string("factory.queryInterface ") + InterfaceName(iid));
        if (IPluginFactory2::iid.Equals(iid) && HasFlag("no-factory2")) {
            *obj = nullptr;
            return kNoInterface;
        }
        return TUnknownImpl::queryInterface(iid, obj);
    }

    tresult PLUGIN_API getFactoryInfo(PFactoryInfo *info) override {
        LogCall("factory.getFactoryInfo");
        if (!info)
            return kInvalidArgument;
        std::memset(info, 0, sizeof *info);
        Copy(info->vendor, sizeof info->vendor, "Wexel Test Factory");
        Copy(info->url, sizeof info->url, "https://example.invalid");
        info->flags = PFactoryInfo::kUnicode;
        return kResultOk;
    }

    int32 PLUGIN_API countClasses() override {
        LogCall("factory.countClasses");
        return HasFlag("no-classes") ? 0 : ClassCount;
    }

    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo *info) override {
        LogCall("factory.getClassInfo " + std::to_string(index));
        return Describe(index, info);
    }

    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2 *info) override {
        LogCall("factory.getClassInfo2 " + std::to_string(index));
        if (Describe(index, info) != kResultOk)
            return kInvalidArgument;
        Copy(info->subCategories, sizeof info->subCategories, Classes[index].subCategories);
        Copy(info->vendor, sizeof info->vendor, "Wexel Tests");
        Copy(info->version, sizeof info->version, Classes[index].version);
        Copy(info->sdkVersion, sizeof info->sdkVersion, "VST 3.7");
        return kResultOk;
    }

    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void **obj) override {
        if (!obj)
            return kInvalidArgument;
        *obj = nullptr;
        const CClassEntry *entry = nullptr;
        for (const CClassEntry &candidate : Classes)
            if (cid && std::memcmp(candidate.cid.GetBytes(), cid, sizeof(TUID)) == 0)
                entry = &candidate;
        LogCall(std::string("factory.createInstance ") + (entry ? entry->name : "unknown") + " " + InterfaceName(iid));
        if (HasFlag("throw-create"))
            throw std::runtime_error("createInstance throws");
        if (!entry)
            return kInvalidArgument;
        CTestPlugin *plugin = nullptr;
        const CPluginDescription &gain = HasFlag("hidden-parameters-first") ? GainBehindControllerSlotsDescription()
                                         : HasFlag("hidden-parameters")     ? GainWithControllerSlotsDescription()
                                                                            : GainDescription();
        if (&entry->cid == &GainProcessorClass)
            plugin = new CTestPlugin(CTestPlugin::ERole::Processor, gain);
        else if (&entry->cid == &GainControllerClass && HasFlag("controller-without-state"))
            plugin = new CStatelessController(gain);
        else if (&entry->cid == &GainControllerClass)
            plugin = new CTestPlugin(CTestPlugin::ERole::Controller, gain);
        else
            plugin = new CTestPlugin(CTestPlugin::ERole::Single, SingleDescription());
        const tresult result = plugin->queryInterface(iid, obj);
        plugin->release();
        return result;
    }

protected:
    ~CTestFactory() override { LogCall("factory.destroyed"); }

private:
    // The fields both class descriptions share.
    template <class Info> static tresult Describe(int32 index, Info *info) {
        if (!info || index < 0 || index >= ClassCount)
            return kInvalidArgument;
        std::memset(info, 0, sizeof *info);
        Classes[index].cid.CopyTo(info->cid);
        info->cardinality = PClassInfo::kManyInstances;
        Copy(info->category, sizeof info->category, Classes[index].category);
        Copy(info->name, sizeof info->name, Classes[index].name);
        return kResultOk;
    }
};

} // namespace
} // namespace VST3TestModule

using namespace VST3TestModule;

extern "C" {

__declspec(dllexport) bool InitDll() {
    LogCall("module.InitDll");
    if (HasFlag("throw-init-dll"))
        throw std::runtime_error("InitDll throws");
    return !HasFlag("init-dll-fails");
}

__declspec(dllexport) bool ExitDll() {
    LogCall("module.ExitDll");
    return true;
}

__declspec(dllexport) Steinberg::IPluginFactory *PLUGIN_API GetPluginFactory() {
    LogCall("module.GetPluginFactory");
    if (HasFlag("throw-factory"))
        throw std::runtime_error("GetPluginFactory throws");
    if (HasFlag("no-factory"))
        return nullptr;
    return new CTestFactory;
}

// The calls received so far, one per line; the text lives until the next call of this export.
__declspec(dllexport) const char *WexelTestVST3Log() {
    static std::string snapshot;
    snapshot = GetCallLog();
    return snapshot.c_str();
}

__declspec(dllexport) void WexelTestVST3ClearLog() {
    ClearCallLog();
}

// Space-separated behaviours, replacing those set before: "init-dll-fails", "no-factory",
// "no-classes", "no-factory2", "refuse-initialize", "no-controller-id", "no-view", "view-no-hwnd",
// "echo-perform", "no-bypass-parameter", "latency-3"; "throw-init-dll", "throw-factory",
// "throw-create", "throw-initialize", "throw-terminate" throw a C++ exception from that call;
// "fixed-size-reads" (states are read in requests of 7 bytes until one comes back short, as
// plug-ins read them), "foreign-identity" (the single object answers FUnknown with another of its
// bases on every other query), "values-from-process" (the single object's values change only in
// process and with a state, not with setParamNormalized), "hidden-parameters" (the gain has 2080
// hidden slots for MIDI controllers behind its parameters), "many-buses" (12 stereo input and 12
// stereo output buses that take any arrangement), "huge-bus-count" (0x7FFFFFFF audio input buses).
// "controller-without-state": the gain's controller keeps no state of its own (getState and
// setState answer kNotImplemented; it follows the component's state). "hidden-parameters-first"
// (the gain's 2080 hidden slots for MIDI controllers come in front of its parameters).
// "throw-at-" followed by a call of one word as the log names it ("throw-at-processor.setState",
// "throw-at-controller.setComponentState") makes that call throw a std::runtime_error after it is
// logged.
__declspec(dllexport) void WexelTestVST3Configure(const char *flags) {
    SetFlags(flags);
}

// The current controller calls its component handler: "begin", "perform", "end" (id, value),
// "restart" (flags in value), or asks it for "handler2", "unithandler" or another interface
// ("view"). The handler's answer, or kNotInitialized without a controller or handler.
__declspec(dllexport) int WexelTestVST3HandlerCall(const char *call, unsigned id, double value) {
    CTestPlugin *controller = CTestPlugin::GetCurrentController();
    return controller ? controller->CallHandler(call, id, value) : Steinberg::kNotInitialized;
}

// The current view asks its frame for a new size; the frame's answer.
__declspec(dllexport) int WexelTestVST3ResizeView(int width, int height) {
    CTestView *view = CTestView::GetCurrent();
    return view ? view->RequestResize(width, height) : Steinberg::kNotInitialized;
}
}
