/*
 * Makes an adapter that runs a VST3 plug-in for the host, lists a module's audio classes, and
 * saves and restores plug-in state. CreateVST3PluginAdapter loads the module and calls Make, which
 * creates the component, finds its processor and controller, initialises them and passes them to
 * an adapter, whose Wire connects them to the host. CPluginObjects owns the component and
 * controller until that handover; afterwards the adapter's destructor ends them before it unloads
 * the module. State travels as binary chunks, one for the component and an optional one for the
 * controller.
 */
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
    // strnlen stops at the field's size, so a name that fills its array without a zero is cut
    // there instead of being read past its end.
    return Core::CString(std::string(field, strnlen(field, size)).c_str());
}

// The format takes argument for its %s. Without a log nothing is reported, and the callers still
// return their failure.
void ReportAdapterFailure(Core::IMessageLog *log, const char *format, const char *argument) {
    if (!log)
        return;
    Core::CString text;
    text.Format(format, argument);
    log->AddMessage(Core::IMessageLog::kError, text.GetCString(), 0);
}

// Reports what a plug-in threw from one of its calls.
void ReportThrown(Core::IMessageLog *log, const char *modulePath, const char *call, const std::string &caught) {
    if (!log)
        return;
    // A std::string may not be built from null, so a null path becomes an empty one.
    const std::string text = "The VST3 plug-in of \"" + std::string(modulePath ? modulePath : "") +
                             "\" threw an exception from " + call + ": " + caught;
    log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
}

// Whether a class description's category is the one named, whether or not the plug-in ended it.
bool IsCategory(const char (&category)[sizeof PClassInfo::category], const char *name) {
    // The array reference keeps sizeof at the field's full length, where a pointer parameter would
    // give the size of a pointer. The comparison ends at a zero or at the end of the field.
    return std::strncmp(category, name, sizeof category) == 0;
}

// What the factory says of one class: its first description of each kind, and the factory's own.
struct CClassDescription {
    // Each flag says whether the struct after it holds a valid answer. Without its flag a struct
    // may still contain data, such as the last class that did not match, so test the flag first.
    bool hasInfo2 = false;
    PClassInfo2 info2 = {};
    bool hasInfo = false;
    PClassInfo info = {};
    bool hasFactoryInfo = false;
    PFactoryInfo factoryInfo = {};
};

// The plug-in's calls that describe the class.
CClassDescription DescribeClass(IPluginFactory *factory, const FUID &classId) {
    CClassDescription description;
    if (IPtr<IPluginFactory2> factory2{QueryInterface<IPluginFactory2>(factory)}) {
        // The flag doubles as the loop's stop, so the struct is not overwritten once the class is
        // found. The id is compared only after getClassInfo2 succeeded.
        for (int32 index = 0; index < factory2->countClasses() && !description.hasInfo2; ++index)
            description.hasInfo2 = factory2->getClassInfo2(index, &description.info2) == kResultOk &&
                                   FUID(description.info2.cid) == classId;
        if (description.hasInfo2)
            return description;
    }
    // Reached when the factory has no IPluginFactory2 or does not list the class through it.
    // PClassInfo carries no vendor, so the factory's own description is fetched to supply one.
    for (int32 index = 0; index < factory->countClasses() && !description.hasInfo; ++index)
        description.hasInfo =
            factory->getClassInfo(index, &description.info) == kResultOk && FUID(description.info.cid) == classId;
    if (description.hasInfo)
        description.hasFactoryInfo = factory->getFactoryInfo(&description.factoryInfo) == kResultOk;
    return description;
}

// Name, vendor, copyright, version and category of the class from the factory's descriptions.
DSP::CFilterProductInfo ProductInfoOf(const CClassDescription &description) {
    // What the factory does not describe stays as set here. A class known only by PClassInfo keeps
    // an empty version and the unspecified category, and one not described at all keeps an empty
    // name too.
    DSP::CFilterProductInfo info("", "", "", "", "", DSP::CFilterProductInfo::UnspecifiedCategory, "");
    if (description.hasInfo2) {
        const PClassInfo2 &classInfo = description.info2;
        const Core::CString vendor = FieldText(classInfo.vendor, sizeof classInfo.vendor);
        info.SetName(FieldText(classInfo.name, sizeof classInfo.name).GetCString());
        info.SetVendor(vendor.GetCString());
        info.SetCopyright(vendor.GetCString());
        info.SetVersion(FieldText(classInfo.version, sizeof classInfo.version).GetCString());
        info.SetCategory(
            CategoryFromSubCategories(FieldText(classInfo.subCategories, sizeof classInfo.subCategories).GetCString()));
    } else if (description.hasInfo) {
        info.SetName(FieldText(description.info.name, sizeof description.info.name).GetCString());
        if (description.hasFactoryInfo) {
            const Core::CString vendor =
                FieldText(description.factoryInfo.vendor, sizeof description.factoryInfo.vendor);
            info.SetVendor(vendor.GetCString());
            info.SetCopyright(vendor.GetCString());
        }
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
    // The query yields a reference of its own, which has to be released apart from the component's
    // even when both are one object.
    if (IEditController *controller = QueryInterface<IEditController>(component)) {
        isComponent = true;
        return controller;
    }
    TUID controllerClass = {};
    // A class id that is given but cannot be created falls through to the search below.
    if (component->getControllerClassId(controllerClass) == kResultOk)
        if (IEditController *controller = CreateFromFactory<IEditController>(factory, controllerClass))
            return controller;
    IEditController *found = nullptr;
    for (int32 index = 0; index < factory->countClasses(); ++index) {
        PClassInfo classInfo = {};
        if (factory->getClassInfo(index, &classInfo) != kResultOk ||
            !IsCategory(classInfo.category, ClassCategory::ComponentController))
            continue;
        // A newly made controller replaces the one before it, which is released at once. With
        // three that can be made, two are released and the third is returned, so the caller gets a
        // single reference.
        if (IEditController *controller = CreateFromFactory<IEditController>(factory, classInfo.cid)) {
            if (found)
                found->release();
            found = controller;
        }
    }
    return found;
}

// Both objects need a connection point; when either lacks one, nothing is connected or
// disconnected. Messages pass in both directions, so each side is told of the other.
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

// The plug-in's objects while an adapter is made of them: what was initialised is terminated and
// every reference released, however the making ends, unless an adapter took them over.
struct CPluginObjects {
    IComponent *component = nullptr;
    Vst::IAudioProcessor *processor = nullptr;
    IEditController *controller = nullptr;
    bool componentInitialised = false;
    // Not for a component that answers as its own controller: it is initialised once.
    bool controllerInitialised = false;

    CPluginObjects() = default;
    CPluginObjects(const CPluginObjects &) = delete;
    CPluginObjects &operator=(const CPluginObjects &) = delete;
    ~CPluginObjects() { Release(); }

    // Terminates the controller before the component and only then drops the references, since
    // terminate needs living objects. The guards are separate so that a throw from one call does
    // not skip the rest. Clearing the members lets Make call this early and the destructor run it
    // again with no effect.
    void Release() {
        if (controllerInitialised)
            PluginHost::GuardPluginCall([this] { controller->terminate(); });
        if (componentInitialised)
            PluginHost::GuardPluginCall([this] { component->terminate(); });
        // The three interface types differ, so the pointers are cast to their common base to share
        // one list.
        for (FUnknown *object : {static_cast<FUnknown *>(controller), static_cast<FUnknown *>(processor),
                                 static_cast<FUnknown *>(component)})
            if (object)
                PluginHost::GuardPluginCall([object] { object->release(); });
        component = nullptr;
        processor = nullptr;
        controller = nullptr;
        componentInitialised = controllerInitialised = false;
    }
};

} // namespace

// Returns null after reporting the failure, or an adapter the caller owns. An exception from the
// plug-in is caught at each step and reported with the name of the call that threw.
CVST3PluginAdapter *CVST3PluginAdapter::Make(std::unique_ptr<CVST3Module> module, const char *modulePath,
                                             const FUID &classId, Core::IMessageLog *log) {
    IPluginFactory *factory = module->GetFactory();
    std::string caught;
    // A local, while module is a parameter: on an early return the objects are terminated and
    // released before the module is unloaded, which their code requires.
    CPluginObjects objects;
    if (!PluginHost::GuardPluginCall(
            [&] { objects.component = CreateFromFactory<IComponent>(factory, classId.GetBytes()); }, &caught)) {
        ReportThrown(log, modulePath, "createInstance", caught);
        return nullptr;
    }
    if (!objects.component) {
        // The id's 16 bytes print as 32 hexadecimal digits, and one more character holds the
        // terminating zero.
        char text[33];
        classId.ToString(text);
        ReportAdapterFailure(log, "The VST3 module offers no audio plug-in of the class %s", text);
        return nullptr;
    }
    if (!PluginHost::GuardPluginCall(
            [&] { objects.processor = QueryInterface<Vst::IAudioProcessor>(objects.component); }, &caught)) {
        ReportThrown(log, modulePath, "queryInterface", caught);
        return nullptr;
    }
    if (!objects.processor) {
        ReportAdapterFailure(log, "The VST3 plug-in of \"%s\" processes no audio", modulePath);
        return nullptr;
    }
    // Read while the factory is still held, because Wire releases it, and before initialize,
    // because the message for a refusal needs the plug-in's name.
    CClassDescription description;
    if (!PluginHost::GuardPluginCall([&] { description = DescribeClass(factory, classId); }, &caught)) {
        ReportThrown(log, modulePath, "its factory's class descriptions", caught);
        return nullptr;
    }
    const DSP::CFilterProductInfo productInfo = ProductInfoOf(description);
    IPtr<CVST3HostApplication> hostApplication(new CVST3HostApplication);
    IHostApplication *context = static_cast<IHostApplication *>(hostApplication.Get());
    tresult initialised = kResultFalse;
    // A component that fails to initialise is terminated all the same.
    objects.componentInitialised = true;
    if (!PluginHost::GuardPluginCall([&] { initialised = objects.component->initialize(context); }, &caught)) {
        ReportThrown(log, modulePath, "initialize", caught);
        return nullptr;
    }
    if (initialised != kResultOk) {
        ReportAdapterFailure(log, "The VST3 plug-in \"%s\" refused to initialise", productInfo.GetName());
        return nullptr;
    }
    bool controllerIsComponent = false;
    if (!PluginHost::GuardPluginCall(
            [&] { objects.controller = FindController(factory, objects.component, controllerIsComponent); }, &caught)) {
        ReportThrown(log, modulePath, "the search for its controller", caught);
        return nullptr;
    }
    // A component that answers as its own controller is initialised once, and terminated once,
    // whatever it answers for FUnknown.
    if (objects.controller && !controllerIsComponent) {
        // Set before the call, so that a controller that throws from initialize is still
        // terminated.
        objects.controllerInitialised = true;
        if (!PluginHost::GuardPluginCall([&] { objects.controller->initialize(context); }, &caught)) {
            ReportThrown(log, modulePath, "the controller's initialize", caught);
            return nullptr;
        }
    }
    // From here on the adapter terminates and releases the component and the controller.
    std::unique_ptr<CVST3PluginAdapter> adapter(new CVST3PluginAdapter(std::move(module), objects.component,
                                                                       objects.controller, controllerIsComponent,
                                                                       hostApplication.Detach(), classId, productInfo));
    // The adapter owns these now; left set, they would be terminated and released twice. The
    // processor stays here because the adapter's constructor does not take it.
    objects.component = nullptr;
    objects.controller = nullptr;
    objects.componentInitialised = false;
    objects.controllerInitialised = false;
    const bool wired = PluginHost::GuardPluginCall([&] { adapter->Wire(objects.processor); }, &caught);
    // The processor keeps references of its own: the plug-in's objects go before the module.
    objects.Release();
    // The adapter may be only partly wired here. Returning destroys it, and its destructor checks
    // which of its parts exist.
    if (!wired) {
        ReportThrown(log, modulePath, "the calls that wire it to the host", caught);
        return nullptr;
    }
    // Wire ran to its end, so m_processor is set. A failure text from it ends the making, and the
    // adapter's destructor takes the plug-in down.
    const std::string &busFailure = adapter->m_processor->GetDiscoveryFailure();
    if (!busFailure.empty()) {
        ReportAdapterFailure(log, ("The VST3 plug-in \"%s\" " + busFailure).c_str(), productInfo.GetName());
        return nullptr;
    }
    return adapter.release();
}

// Loads the module only for the listing. The local CVST3Module unloads it on return, so the result
// holds copies of ids and names and nothing that points into the module.
std::vector<CVST3ModuleClass> GetVST3ModuleClasses(const char *modulePath, Core::IMessageLog *log) {
    std::vector<CVST3ModuleClass> classes;
    CVST3Module module;
    if (!module.Load(modulePath, log))
        return classes;
    IPluginFactory *factory = module.GetFactory();
    std::string caught;
    bool listed = true;
    // The loop has no condition of its own because countClasses is a plug-in call too and has to
    // run inside the guard; more carries its answer out.
    for (int32 index = 0;; ++index) {
        bool more = false;
        PClassInfo classInfo = {};
        tresult described = kResultFalse;
        listed = PluginHost::GuardPluginCall(
            [&] {
                more = index < factory->countClasses();
                if (more)
                    described = factory->getClassInfo(index, &classInfo);
            },
            &caught);
        if (!listed || !more)
            break;
        // A class the factory fails to describe is passed over and the listing goes on.
        if (described == kResultOk && IsCategory(classInfo.category, ClassCategory::AudioEffect))
            classes.push_back({FUID(classInfo.cid), FieldText(classInfo.name, sizeof classInfo.name)});
    }
    // A throw discards the classes already found, so the caller does not mistake a list cut short
    // for the whole one.
    if (!listed) {
        classes.clear();
        if (log) {
            const std::string text = "The VST3 module \"" + std::string(modulePath ? modulePath : "") +
                                     "\" threw an exception while its classes were listed: " + caught;
            log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
        }
    } else if (classes.empty())
        ReportAdapterFailure(log, "The VST3 module \"%s\" offers no audio plug-in", modulePath);
    return classes;
}

// Returns an adapter the caller owns, or null when the module does not load or Make fails.
CVST3PluginAdapter *CreateVST3PluginAdapter(const char *modulePath, const FUID &classId, Core::IMessageLog *log) {
    auto module = std::make_unique<CVST3Module>();
    if (!module->Load(modulePath, log))
        return nullptr;
    // The host's own failure may unwind past an adapter that unloads the module before the plug-in's
    // objects made for it are released: its code stays loaded until then.
    HINSTANCE__ *reference = PluginHost::ReferencePluginModule(module->GetLibrary());
    CVST3PluginAdapter *adapter = nullptr;
    try {
        adapter = CVST3PluginAdapter::Make(std::move(module), modulePath, classId, log);
    } catch (...) {
        PluginHost::FreePluginModule(reference);
        throw;
    }
    // Make has returned and its plug-in objects are gone, so the extra reference is no longer
    // needed; a finished adapter keeps the library loaded through its own module.
    PluginHost::FreePluginModule(reference);
    return adapter;
}

// Takes over the caller's references to the component, the controller, which may be null, and the
// host application; the destructor releases them. The processor, the component handler and the
// editor are made later, in Wire.
CVST3PluginAdapter::CVST3PluginAdapter(std::unique_ptr<CVST3Module> module, IComponent *component,
                                       IEditController *controller, bool controllerIsComponent,
                                       CVST3HostApplication *hostApplication, const FUID &classId,
                                       const DSP::CFilterProductInfo &productInfo)
    : m_productInfo(productInfo), m_module(std::move(module)), m_component(component), m_controller(controller),
      m_controllerIsComponent(controllerIsComponent), m_hostApplication(hostApplication),
      m_presetFile(classId, component, controller), m_classId(classId) {}

// Calls the plug-in without guards of its own, so it has to run inside one, as in Make. The order
// matters: the component handler needs the processor's host parameters, and the presets need the
// handler.
void CVST3PluginAdapter::Wire(Vst::IAudioProcessor *processor) {
    // The component and controller exist and the descriptions are read, so the factory has no
    // further use here.
    m_module->ReleaseFactory();
    if (m_controller) {
        // Set before connecting, so that a throw halfway through still makes the destructor
        // disconnect.
        m_connected = true;
        ConnectOrDisconnect(m_component, m_controller, true);
        // Gives the controller the component's current state, so that both start from the same
        // values. getState leaves the stream at the end of what it wrote; without the seek the
        // controller would find nothing to read.
        IPtr<MemoryStream> state(new MemoryStream);
        if (m_component->getState(state.Get()) == kResultOk &&
            state->seek(0, IBStream::kIBSeekSet, nullptr) == kResultOk)
            m_controller->setComponentState(state.Get());
    }
    m_processor = std::make_unique<CVST3AudioProcessor>(processor, m_component, m_controller);
    if (m_controller) {
        // The handler gets a pointer to parameters reached through m_processor, so the destructor
        // calls Clear on it before m_processor goes.
        m_componentHandler = new CVST3ComponentHandler(&m_processor->GetHostParameters());
        m_controller->setComponentHandler(m_componentHandler);
        if (IPtr<IEditController2> controller2{QueryInterface<IEditController2>(m_controller)})
            controller2->setKnobMode(kLinearMode);
        IPtr<IPlugView> view(m_controller->createView(ViewType_kEditor));
        // A view that fails this test leaves the plug-in without an editor, and the rest of the
        // wiring goes on.
        if (IsVST3ViewUsable(view.Get()))
            m_editor = new CVST3EditorAdapter(view.Get());
    }
    BuildVST3Presets(m_controller, m_componentHandler, m_presets);
}

// What calls into the plug-in has to happen before Unload, where its code goes away. The host's
// own objects are let go only after that, so a plug-in that reaches for the handler, the editor or
// the host application while it terminates or unloads still finds them.
CVST3PluginAdapter::~CVST3PluginAdapter() {
    // An exception the plug-in throws while it ends goes no further: the module is unloaded all the same.
    if (m_connected)
        PluginHost::GuardPluginCall([this] { ConnectOrDisconnect(m_component, m_controller, false); });
    // m_processor is unset when Wire threw before making it. The editor and the handler may be
    // unset for that reason too, or because there is no controller.
    if (m_processor)
        m_processor->Detach();
    if (m_editor)
        m_editor->Detach();
    if (m_componentHandler)
        m_componentHandler->Clear();
    // The presets and the preset file were given the controller, the latter the component as well,
    // so they let go before these are released.
    m_presets.Clear();
    m_presetFile.Unbind();
    if (m_controller) {
        // A component that is its own controller is terminated once, further down, but its
        // controller reference is separate and is released here all the same.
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

// Needs an adapter that Make returned, since m_processor is set only by Wire.
Plugin::IAudioProcessor &CVST3PluginAdapter::GetAudioProcessor() {
    return *m_processor;
}

Plugin::IPluginEditor *CVST3PluginAdapter::GetEditor() {
    return m_editor;
}

namespace {

// The object's state as bytes; false when it gives none, or throws.
template <class Object> bool GetPluginState(Object *object, IPtr<MemoryStream> &state) {
    // A new stream for each call: SerializeTo passes the same pointer for the component and then
    // the controller, and the bytes of the first must not end up in the second.
    state = IPtr<MemoryStream>(new MemoryStream);
    bool given = false;
    return PluginHost::GuardPluginCall([&] { given = object->getState(state.Get()) == kResultOk; }) && given;
}

// A stored state as a stream at its start; null when nothing is stored under the name.
IPtr<MemoryStream> ReadPluginState(const Serialization::IReadDataStream &stream, const char *name) {
    void *data = nullptr;
    std::size_t size = 0;
    // Null differs from an empty stream: a stored chunk of 0 bytes gives a stream of size 0, which
    // DeSerializeFrom counts as present though it is not handed to the plug-in.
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
    // A component that gives no state fails the whole save, though the version and bypass are
    // written by then. A controller that gives none is merely left out.
    if (!GetPluginState(m_component, state))
        return false;
    // The write stands before written in the expression, so it takes place even after an earlier
    // one failed, and the result still reports that failure.
    written = stream.WriteBinary("chunk", state->GetData(), static_cast<std::size_t>(state->GetSize())) && written;
    if (m_controller && GetPluginState(m_controller, state))
        written = stream.WriteBinary("controllerChunk", state->GetData(), static_cast<std::size_t>(state->GetSize())) &&
                  written;
    return written;
}

bool CVST3PluginAdapter::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    ForgetRestoreFailure();
    int32_t version = 0;
    const bool versionRead = stream.ReadInt("version", &version);
    bool bypassed = false;
    const bool bypassedRead = stream.ReadBool("bypassed", &bypassed);
    IPtr<MemoryStream> state = ReadPluginState(stream, "chunk");
    // A bypass the stream does not hold is passed as null, which leaves the plug-in's current one
    // alone.
    const bool taken = TakeStoredState(stream, bypassedRead ? &bypassed : nullptr, state.Get());
    // The values shown are the plug-in's again.
    m_processor->GetHostParameters().ForgetHostValues();
    // A full stream must hold version, bypass and chunk, while a differential one may leave them
    // out; in both the plug-in must have taken what was there. With only "bypassed" stored, a
    // differential stream gives true once the bypass is set, and a full one gives false although
    // it was set.
    return ((versionRead && bypassedRead && state) || stream.IsDifferential()) && taken;
}

// Applies the bypass, the component's state, that same state in the controller, and last the
// controller's own state. The first step that fails ends the restore, and what was applied before
// it stays.
bool CVST3PluginAdapter::TakeStoredState(const Serialization::IReadDataStream &stream, const bool *bypassed,
                                         MemoryStream *state) {
    // A controller that does not follow the component's state, or keeps none of its own, says so
    // with kNotImplemented: no refusal.
    const auto controllerTook = [](tresult result) { return result == kResultOk || result == kNotImplemented; };
    if (bypassed && !GuardRestoreCall("bypass", [&] { m_processor->SetBypass(*bypassed); }))
        return false;
    if (state && state->GetSize() > 0) {
        if (!HandRestoreState("setState", "refused its stored state (setState)",
                              [&] { return m_component->setState(state) == kResultOk; }))
            return false;
        // setState has moved the stream's position, so it goes back to the start before the
        // controller reads the same bytes.
        if (m_controller && state->seek(0, IBStream::kIBSeekSet, nullptr) == kResultOk &&
            !HandRestoreState("setComponentState", "refused its stored state in its controller (setComponentState)",
                              [&] { return controllerTook(m_controller->setComponentState(state)); }))
            return false;
    }
    if (!m_controller)
        return true;
    IPtr<MemoryStream> controllerState = ReadPluginState(stream, "controllerChunk");
    // A missing or empty controller chunk counts as success, because SerializeTo leaves it out for
    // a controller that gives no state.
    return !controllerState || controllerState->GetSize() == 0 ||
           HandRestoreState("the controller's setState", "refused the stored state of its controller (setState)",
                            [&] { return controllerTook(m_controller->setState(controllerState.Get())); });
}

} // namespace Wexel::Audio::VST3Host
