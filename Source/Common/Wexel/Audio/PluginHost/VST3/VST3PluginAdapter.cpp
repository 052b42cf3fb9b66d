#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"

#include "Platform/VST3/Messages.h"
#include "Platform/VST3/MemoryStream.h"
#include "Platform/VST3/PlugView.h"
#include "Wexel/Audio/PluginHost/PluginCallGuard.h"
#include "Wexel/Audio/PluginHost/PluginModule.h"
#include "Wexel/Audio/PluginHost/VST3/VST3AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3Category.h"
#include "Wexel/Audio/PluginHost/VST3/VST3ComponentHandler.h"
#include "Wexel/Audio/PluginHost/VST3/VST3EditorAdapter.h"
#include "Wexel/Audio/PluginHost/VST3/VST3HostApplication.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/System/MessageLog.h"

#include <cstring>

namespace Wexel::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A text field of a class description, which the plug-in may have left unterminated.
Core::CString FieldText(const char *field, size_t size) {
    return Core::CString(std::string(field, strnlen(field, size)).c_str());
}

void ReportAdapterFailure(Core::IMessageLog *log, const char *format, const char *argument) {
    if (!log)
        return;
    Core::CString text;
    text.Format(format, argument);
    log->AddMessage(Core::IMessageLog::kError, text.GetCString(), 0);
}

// Name, vendor, copyright, version and category of the class from the factory's descriptions.
DSP::CFilterProductInfo ReadProductInfo(IPluginFactory *factory, const FUID &classId) {
    DSP::CFilterProductInfo info("", "", "", "", "", DSP::CFilterProductInfo::UnspecifiedCategory, "");
    if (IPtr<IPluginFactory2> factory2{QueryInterface<IPluginFactory2>(factory)}) {
        for (int32 index = 0; index < factory2->countClasses(); ++index) {
            PClassInfo2 classInfo = {};
            if (factory2->getClassInfo2(index, &classInfo) != kResultOk || FUID(classInfo.cid) != classId)
                continue;
            const Core::CString vendor = FieldText(classInfo.vendor, sizeof classInfo.vendor);
            info.SetName(FieldText(classInfo.name, sizeof classInfo.name).GetCString());
            info.SetVendor(vendor.GetCString());
            info.SetCopyright(vendor.GetCString());
            info.SetVersion(FieldText(classInfo.version, sizeof classInfo.version).GetCString());
            info.SetCategory(CategoryFromSubCategories(
                FieldText(classInfo.subCategories, sizeof classInfo.subCategories).GetCString()));
            return info;
        }
    }
    for (int32 index = 0; index < factory->countClasses(); ++index) {
        PClassInfo classInfo = {};
        if (factory->getClassInfo(index, &classInfo) != kResultOk || FUID(classInfo.cid) != classId)
            continue;
        info.SetName(FieldText(classInfo.name, sizeof classInfo.name).GetCString());
        PFactoryInfo factoryInfo = {};
        if (factory->getFactoryInfo(&factoryInfo) == kResultOk) {
            const Core::CString vendor = FieldText(factoryInfo.vendor, sizeof factoryInfo.vendor);
            info.SetVendor(vendor.GetCString());
            info.SetCopyright(vendor.GetCString());
        }
        break;
    }
    return info;
}

template <class I> I *CreateFromFactory(IPluginFactory *factory, const char *classId) {
    void *object = nullptr;
    if (factory->createInstance(classId, I::iid.bytes, &object) != kResultOk)
        return nullptr;
    return static_cast<I *>(object);
}

// The controller: the component itself (isComponent), the class it names, or else the last class of
// the controller category that can be made.
IEditController *FindController(IPluginFactory *factory, IComponent *component, bool &isComponent) {
    isComponent = false;
    if (IEditController *controller = QueryInterface<IEditController>(component)) {
        isComponent = true;
        return controller;
    }
    TUID controllerClass = {};
    if (component->getControllerClassId(controllerClass) == kResultOk)
        if (IEditController *controller = CreateFromFactory<IEditController>(factory, controllerClass))
            return controller;
    IEditController *found = nullptr;
    for (int32 index = 0; index < factory->countClasses(); ++index) {
        PClassInfo classInfo = {};
        if (factory->getClassInfo(index, &classInfo) != kResultOk ||
            FieldText(classInfo.category, sizeof classInfo.category) != ClassCategory::ComponentController)
            continue;
        if (IEditController *controller = CreateFromFactory<IEditController>(factory, classInfo.cid)) {
            if (found)
                found->release();
            found = controller;
        }
    }
    return found;
}

void ConnectOrDisconnect(IComponent *component, IEditController *controller, bool connect) {
    IPtr<IConnectionPoint> controllerPoint(QueryInterface<IConnectionPoint>(controller));
    IPtr<IConnectionPoint> componentPoint(QueryInterface<IConnectionPoint>(component));
    if (!controllerPoint || !componentPoint)
        return;
    if (connect) {
        controllerPoint->connect(componentPoint.Get());
        componentPoint->connect(controllerPoint.Get());
    } else {
        controllerPoint->disconnect(componentPoint.Get());
        componentPoint->disconnect(controllerPoint.Get());
    }
}

} // namespace

std::vector<CVST3ModuleClass> GetVST3ModuleClasses(const char *modulePath, Core::IMessageLog *log) {
    std::vector<CVST3ModuleClass> classes;
    CVST3Module module;
    if (!module.Load(modulePath, log))
        return classes;
    IPluginFactory *factory = module.GetFactory();
    const bool listed = PluginHost::GuardPluginCall([&] {
        for (int32 index = 0; index < factory->countClasses(); ++index) {
            PClassInfo classInfo = {};
            if (factory->getClassInfo(index, &classInfo) != kResultOk ||
                FieldText(classInfo.category, sizeof classInfo.category) != ClassCategory::AudioEffect)
                continue;
            classes.push_back({FUID(classInfo.cid), FieldText(classInfo.name, sizeof classInfo.name)});
        }
    });
    if (!listed) {
        classes.clear();
        ReportAdapterFailure(log, "The VST3 module \"%s\" threw an exception while its classes were listed",
                             modulePath);
    } else if (classes.empty())
        ReportAdapterFailure(log, "The VST3 module \"%s\" offers no audio plug-in", modulePath);
    return classes;
}

CVST3PluginAdapter *CreateVST3PluginAdapter(const char *modulePath, const FUID &classId, Core::IMessageLog *log) {
    auto module = std::make_unique<CVST3Module>();
    if (!module->Load(modulePath, log))
        return nullptr;
    // Unwinding may release the module before an exception the plug-in threw is done with: its code
    // stays loaded until then.
    HINSTANCE__ *reference = PluginHost::ReferencePluginModule(module->GetLibrary());
    const auto make = [&]() -> CVST3PluginAdapter * {
        IPluginFactory *factory = module->GetFactory();
        IPtr<IComponent> component(CreateFromFactory<IComponent>(factory, classId.GetBytes()));
        if (!component) {
            char text[33];
            classId.ToString(text);
            ReportAdapterFailure(log, "The VST3 module offers no audio plug-in of the class %s", text);
            return nullptr;
        }
        IPtr<Vst::IAudioProcessor> processor(QueryInterface<Vst::IAudioProcessor>(component.Get()));
        if (!processor) {
            ReportAdapterFailure(log, "The VST3 plug-in of \"%s\" processes no audio", modulePath);
            return nullptr;
        }
        const DSP::CFilterProductInfo productInfo = ReadProductInfo(factory, classId);
        IPtr<CVST3HostApplication> hostApplication(new CVST3HostApplication);
        if (component->initialize(static_cast<IHostApplication *>(hostApplication.Get())) != kResultOk) {
            component->terminate();
            ReportAdapterFailure(log, "The VST3 plug-in \"%s\" refused to initialise", productInfo.GetName());
            return nullptr;
        }
        bool controllerIsComponent = false;
        IPtr<IEditController> controller(FindController(factory, component.Get(), controllerIsComponent));
        // A component that answers as its own controller is initialised once, and terminated once,
        // whatever it answers for FUnknown.
        if (controller && !controllerIsComponent)
            controller->initialize(static_cast<IHostApplication *>(hostApplication.Get()));
        auto adapter = std::unique_ptr<CVST3PluginAdapter>(
            new CVST3PluginAdapter(std::move(module), component.Get(), processor.Get(), controller.Get(),
                                   controllerIsComponent, hostApplication.Detach(), classId, productInfo));
        const std::string &busFailure = adapter->m_processor->GetDiscoveryFailure();
        if (!busFailure.empty()) {
            ReportAdapterFailure(log, ("The VST3 plug-in \"%s\" " + busFailure).c_str(), productInfo.GetName());
            // The plug-in's objects go before the module that holds their code.
            controller.Reset();
            processor.Reset();
            component.Reset();
            adapter.reset();
            return nullptr;
        }
        return adapter.release();
    };
    CVST3PluginAdapter *adapter = nullptr;
    const bool made = PluginHost::GuardPluginCall([&] { adapter = make(); });
    if (!made)
        ReportAdapterFailure(log, "The VST3 plug-in of \"%s\" threw an exception while it was made", modulePath);
    PluginHost::FreePluginModule(reference);
    return adapter;
}

CVST3PluginAdapter::CVST3PluginAdapter(std::unique_ptr<CVST3Module> module, IComponent *component,
                                       Vst::IAudioProcessor *processor, IEditController *controller,
                                       bool controllerIsComponent, CVST3HostApplication *hostApplication,
                                       const FUID &classId, const DSP::CFilterProductInfo &productInfo)
    : m_productInfo(productInfo), m_module(std::move(module)), m_component(component), m_controller(controller),
      m_controllerIsComponent(controllerIsComponent), m_hostApplication(hostApplication),
      m_presetFile(classId, component, controller), m_classId(classId) {
    m_module->ReleaseFactory();
    m_component->addRef();
    if (m_controller) {
        m_controller->addRef();
        ConnectOrDisconnect(m_component, m_controller, true);
        IPtr<MemoryStream> state(new MemoryStream);
        if (m_component->getState(state.Get()) == kResultOk &&
            state->seek(0, IBStream::kIBSeekSet, nullptr) == kResultOk)
            m_controller->setComponentState(state.Get());
    }
    m_processor = std::make_unique<CVST3AudioProcessor>(processor, m_component, m_controller);
    if (m_controller) {
        m_componentHandler = new CVST3ComponentHandler(&m_processor->GetHostParameters());
        m_controller->setComponentHandler(m_componentHandler);
        if (IPtr<IEditController2> controller2{QueryInterface<IEditController2>(m_controller)})
            controller2->setKnobMode(kLinearMode);
        IPtr<IPlugView> view(m_controller->createView(ViewType_kEditor));
        if (IsVST3ViewUsable(view.Get()))
            m_editor = new CVST3EditorAdapter(view.Get());
    }
    BuildVST3Presets(m_controller, m_componentHandler, m_presets);
}

CVST3PluginAdapter::~CVST3PluginAdapter() {
    if (m_controller)
        ConnectOrDisconnect(m_component, m_controller, false);
    m_processor->Detach();
    if (m_editor)
        m_editor->Detach();
    if (m_componentHandler)
        m_componentHandler->Clear();
    m_presets.Clear();
    m_presetFile.Unbind();
    // An exception the plug-in throws while it ends goes no further: the module is unloaded all the same.
    if (m_controller) {
        if (!m_controllerIsComponent)
            PluginHost::GuardPluginCall([this] { m_controller->terminate(); });
        PluginHost::GuardPluginCall([this] { m_controller->release(); });
    }
    PluginHost::GuardPluginCall([this] { m_component->terminate(); });
    PluginHost::GuardPluginCall([this] { m_component->release(); });
    m_module->Unload();
    if (m_componentHandler)
        m_componentHandler->release();
    if (m_editor)
        m_editor->release();
    m_processor.reset();
    m_hostApplication->release();
}

Plugin::IAudioProcessor &CVST3PluginAdapter::GetAudioProcessor() {
    return *m_processor;
}

Plugin::IPluginEditor *CVST3PluginAdapter::GetEditor() {
    return m_editor;
}

namespace {

// The object's state as bytes; false when it gives none.
template <class Object> bool GetPluginState(Object *object, IPtr<MemoryStream> &state) {
    state = IPtr<MemoryStream>(new MemoryStream);
    return object->getState(state.Get()) == kResultOk;
}

// A stored state as a stream at its start; null when nothing is stored under the name.
IPtr<MemoryStream> ReadPluginState(const Serialization::IReadDataStream &stream, const char *name) {
    void *data = nullptr;
    std::size_t size = 0;
    if (!stream.ReadBinary(name, &data, &size))
        return IPtr<MemoryStream>();
    IPtr<MemoryStream> state(new MemoryStream(data, static_cast<int64>(size)));
    delete[] static_cast<char *>(data);
    return state;
}

} // namespace

bool CVST3PluginAdapter::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool written = stream.WriteInt("version", 1) && stream.WriteBool("bypassed", m_processor->IsBypassed());
    IPtr<MemoryStream> state;
    if (!GetPluginState(m_component, state))
        return false;
    written = stream.WriteBinary("chunk", state->GetData(), static_cast<std::size_t>(state->GetSize())) && written;
    if (m_controller && GetPluginState(m_controller, state))
        written = stream.WriteBinary("controllerChunk", state->GetData(), static_cast<std::size_t>(state->GetSize())) &&
                  written;
    return written;
}

bool CVST3PluginAdapter::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    m_restoreFailure.clear();
    int32_t version = 0;
    const bool versionRead = stream.ReadInt("version", &version);
    bool bypassed = false;
    const bool bypassedRead = stream.ReadBool("bypassed", &bypassed);
    if (bypassedRead)
        m_processor->SetBypass(bypassed);
    // A controller that does not follow the component's state, or keeps none of its own, says so
    // with kNotImplemented: no refusal.
    const auto controllerTook = [](tresult result) { return result == kResultOk || result == kNotImplemented; };
    IPtr<MemoryStream> state = ReadPluginState(stream, "chunk");
    if (state && state->GetSize() > 0) {
        if (m_component->setState(state.Get()) != kResultOk)
            m_restoreFailure = "refused its stored state (setState)";
        else if (m_controller && state->seek(0, IBStream::kIBSeekSet, nullptr) == kResultOk &&
                 !controllerTook(m_controller->setComponentState(state.Get())))
            m_restoreFailure = "refused its stored state in its controller (setComponentState)";
    }
    if (m_controller && m_restoreFailure.empty()) {
        IPtr<MemoryStream> controllerState = ReadPluginState(stream, "controllerChunk");
        if (controllerState && controllerState->GetSize() > 0 &&
            !controllerTook(m_controller->setState(controllerState.Get())))
            m_restoreFailure = "refused the stored state of its controller (setState)";
    }
    // The values shown are the plug-in's again.
    m_processor->GetHostParameters().ForgetHostValues();
    return ((versionRead && bypassedRead && state) || stream.IsDifferential()) && m_restoreFailure.empty();
}

} // namespace Wexel::Audio::VST3Host
