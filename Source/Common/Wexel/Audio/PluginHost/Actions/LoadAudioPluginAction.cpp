/*
 * Ties one plug-in slot to the objects of a skin model. The constructor keeps the identifiers as
 * text; Connect looks them up, adds listeners and adopts the plug-in that the slot's property
 * holds. From then on a change of that property leads to OnPluginPropertyChanged, which releases
 * the old plug-in, adopts the new one and updates the name, error, bypass and loaded objects.
 * Events of the hosted parameters are counted under m_trackingLock and passed to the skin's
 * thread, where they become state-changed calls and undo commits. Disconnect undoes all this and
 * must run while the model's objects still exist.
 */
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginAction.h"

#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginActionParts.h"
#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/DataModel/GUIWidgets/GUISysStringFineEditDialog.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <cstdlib>

namespace Wexel::Audio::PluginHost {

namespace {

// In the order of EIdentifier, whose values index both this table and m_ids: entry 4,
// "plugin_custom_name_string_id", is kCustomName. A new attribute goes into both at the same
// place, and the bound of 16 in the constructor and in GetIdentifier has to grow with them.
const char *const kIdentifierAttributes[] = {
    "plugin_property_id",
    "sample_rate_param_id",
    "max_block_size_param_id",
    "plugin_name_string_id",
    "plugin_custom_name_string_id",
    "plugin_error_param_id",
    "plugin_bypass_param_id",
    "plugin_show_editor_param_id",
    "plugin_editor_h_position_param_id",
    "plugin_editor_v_position_param_id",
    "plugin_loaded_param_id",
    "track_plugin_undo_param_id",
    "vst_path_string_id",
    "message_string_id",
    "param_mapping_property_id",
    "midi_routing_property_id",
};
// The first three entries match EList. The two MIDI port lists have no enumerator and are reached
// by attribute name through GetList.
const char *const kListAttributes[] = {"mapping_parameters_ids", "mapping_parameters_names_strings_ids",
                                       "mapping_enabled_param_ids", "midi_input_ports", "midi_output_ports"};
enum EIdentifier {
    kPluginProperty,
    kSampleRate,
    kMaxBlockSize,
    kName,
    kCustomName,
    kError,
    kBypass,
    kShowEditor,
    kHPosition,
    kVPosition,
    kLoaded,
    kTrackUndo,
    kVSTPath,
    kMessage,
    kMappingProperty,
    kRoutingProperty,
};
enum EList { kMappingControls, kMappingLabels, kMappingIndicators };

// Interface identifiers for GetInterface. Find casts the untyped result without a check, so each
// must stay paired with the type it is used for in Connect: CProperty for the first, GUI::IWidget
// for the second.
const char *const kCustomPropertyId = "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}";
const char *const kWidgetId = "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}";

std::string Attribute(const Containers::IConstNamedAttributes &attributes, const char *name) {
    const char *value = attributes.GetValue(name);
    return value ? value : "";
}

// Split at ";": an empty text gives no item, two adjacent separators an empty one.
std::vector<std::string> SplitList(const std::string &text) {
    std::vector<std::string> items;
    if (text.empty())
        return items;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(';', start);
        items.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return items;
        // After a trailing separator start equals the text's length, which find and substr both
        // accept, so "a;" gives "a" and an empty item, just as "a;;b" gives "a", "" and "b".
        start = end + 1;
    }
}

// The number after "dsp.input_property" (every occurrence taken out), -1 without one.
int SlotIndex(const std::string &id) {
    Core::CString rest(id.c_str());
    rest.Replace("dsp.input_property", "");
    const char *text = rest.GetCString();
    char *end = nullptr;
    const long index = std::strtol(text, &end, 10);
    return end == text ? -1 : static_cast<int>(index);
}

template <class T> const char *TypeId() {
    return Runtime::TTypeInfo<T>::GetInstance()->GetTypeID();
}

} // namespace

// Stores the attributes as text and touches no skin object, so it can run before the model's
// objects exist; a missing attribute becomes an empty string.
CLoadAudioPluginAction::CLoadAudioPluginAction(const Containers::IConstNamedAttributes &attributes,
                                               Core::ICapture *skinCapture, Core::ICommand *stateChanged,
                                               Plugin::IPreferencesModel *preferences,
                                               ILoadPluginSlotExtension *extension)
    : m_skinCapture(skinCapture), m_stateChanged(stateChanged), m_preferences(preferences), m_extension(extension) {
    for (int i = 0; i < 16; ++i)
        m_ids[i] = Attribute(attributes, kIdentifierAttributes[i]);
    // These two identifiers fall back to fixed names when the attribute is missing or empty. The
    // other identifiers stay empty, which Connect takes as "not wanted" for the optional objects.
    if (m_ids[kSampleRate].empty())
        m_ids[kSampleRate] = "dsp.sample_rate";
    if (m_ids[kMaxBlockSize].empty())
        m_ids[kMaxBlockSize] = "dsp.max_block_size";
    for (int i = 0; i < 5; ++i)
        m_lists[i] = SplitList(Attribute(attributes, kListAttributes[i]));
    m_displayPrefix = Attribute(attributes, "display_prefix");
    m_genericEditorSkinPath = Attribute(attributes, "generic_editor_skin_path");
}

CLoadAudioPluginAction::~CLoadAudioPluginAction() = default;

// An unknown attribute gives a reference to a static empty string, so the result stays valid and
// cannot be told from an attribute that was left empty. The std::string on the left makes this a
// comparison of text, not of pointers.
const std::string &CLoadAudioPluginAction::GetIdentifier(const char *attribute) const {
    static const std::string none;
    for (int i = 0; i < 16; ++i)
        if (std::string(kIdentifierAttributes[i]) == attribute)
            return m_ids[i];
    if (std::string("display_prefix") == attribute)
        return m_displayPrefix;
    if (std::string("generic_editor_skin_path") == attribute)
        return m_genericEditorSkinPath;
    return none;
}

const std::vector<std::string> &CLoadAudioPluginAction::GetList(const char *attribute) const {
    static const std::vector<std::string> none;
    for (int i = 0; i < 5; ++i)
        if (std::string(kListAttributes[i]) == attribute)
            return m_lists[i];
    return none;
}

// Hands back the log used so far, so that a caller can put it back afterwards. With a null log,
// lookups and load refusals are not reported.
Core::IMessageLog *CLoadAudioPluginAction::SetMessageLog(Core::IMessageLog *log) {
    Core::IMessageLog *previous = m_log;
    m_log = log;
    return previous;
}

// Looks the object up by identifier, then asks it for the interface. The cast from the untyped
// result is unchecked, so T must be the type that interfaceId stands for. The message tells an
// identifier that does not exist from an object of another type.
template <class T>
T *CLoadAudioPluginAction::Find(AppEngine::IAppModelConnect &model, const std::string &id, const char *interfaceId,
                                bool report) {
    Runtime::IDynamicObject *found = model.FindObject(id.c_str());
    T *typed = found ? static_cast<T *>(found->GetInterface(interfaceId)) : nullptr;
    if (!typed && report && m_log) {
        const std::string text = found ? id + ": Unknown object identifier (wrong object type)."
                                       : id + ": Unknown identifier (object does not exist).";
        m_log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
    }
    return typed;
}

namespace {

// A read-only parameter is a constant parameter of the skin or a writable one seen as constant.
CLoadAudioPluginAction::CConstParam *AsConstParam(Runtime::IDynamicObject *object) {
    if (!object)
        return nullptr;
    if (auto *constant = static_cast<CLoadAudioPluginAction::CConstParam *>(
            object->GetInterface(TypeId<DataModel::Objects::IConstCaptureParam>())))
        return constant;
    // The untyped pointer has to be cast to CParam, the type asked for; the conversion to
    // CConstParam on return then adjusts the address if the base lies elsewhere in the object.
    return static_cast<CLoadAudioPluginAction::CParam *>(
        object->GetInterface(TypeId<DataModel::Objects::ICaptureParam>()));
}

CLoadAudioPluginAction::CString *AsString(Runtime::IDynamicObject *object) {
    return object ? static_cast<CLoadAudioPluginAction::CString *>(
                        object->GetInterface(TypeId<DataModel::Objects::ICaptureString>()))
                  : nullptr;
}

} // namespace

// Starts with Disconnect, so connecting again does not add the same listeners twice. A failed
// lookup is logged and leaves a null pointer, and the rest is still connected; the result depends
// on the plug-in property, the sample rate and "alive" alone.
bool CLoadAudioPluginAction::Connect(AppEngine::IAppModelConnect &model) {
    Disconnect();
    m_invoker = model.GetThreadInvoker();
    CObjects &o = m_objects;
    const auto constParam = [&](const std::string &id) {
        CConstParam *param = AsConstParam(model.FindObject(id.c_str()));
        // Neither the constant nor the writable interface was found. This second lookup is made
        // for its log message, and its result is not used.
        if (!param)
            Find<void>(model, id, TypeId<DataModel::Objects::IConstCaptureParam>(), true);
        return param;
    };
    const auto param = [&](const std::string &id) {
        return Find<CParam>(model, id, TypeId<DataModel::Objects::ICaptureParam>(), true);
    };
    const auto string = [&](const std::string &id) {
        CString *text = AsString(model.FindObject(id.c_str()));
        if (!text)
            Find<void>(model, id, TypeId<DataModel::Objects::ICaptureString>(), true);
        return text;
    };
    const auto property = [&](const std::string &id) { return Find<CProperty>(model, id, kCustomPropertyId, true); };

    o.pluginProperty = property(m_ids[kPluginProperty]);
    // "dsp.input_property3" gives slot 3; an identifier without a number after that text gives -1.
    m_slotIndex = SlotIndex(m_ids[kPluginProperty]);
    o.sampleRate = constParam(m_ids[kSampleRate]);
    o.maxBlockSize = constParam(m_ids[kMaxBlockSize]);
    o.connectedInputs = constParam("dsp.connected_inputs_count");
    o.connectedOutputs = constParam("dsp.connected_outputs_count");
    o.inputBuses = constParam("dsp.input_busses_count");
    o.outputBuses = constParam("dsp.output_busses_count");
    o.alive = constParam("alive");
    o.widget = Find<GUI::IWidget>(model, "wexelUI.widget", kWidgetId, true);

    // An empty identifier gives null without a message, while one that is given but not found is
    // logged by the lookup.
    const auto optional = [&](int index, auto lookup) { return m_ids[index].empty() ? nullptr : lookup(m_ids[index]); };
    o.name = optional(kName, string);
    o.customName = optional(kCustomName, string);
    o.error = optional(kError, param);
    o.loaded = optional(kLoaded, param);
    o.bypass = optional(kBypass, param);
    o.showEditor = optional(kShowEditor, param);
    o.hPosition = optional(kHPosition, param);
    o.vPosition = optional(kVPosition, param);
    o.trackUndo = optional(kTrackUndo, param);
    o.vstPath = optional(kVSTPath, string);
    o.mappingProperty = optional(kMappingProperty, property);
    o.routingProperty = optional(kRoutingProperty, property);
    o.message = optional(kMessage, string);
    // Failed lookups are stored as null instead of being skipped, so entry i of each list still
    // belongs to the i-th identifier of its attribute.
    for (const std::string &id : m_lists[kMappingControls])
        o.mappingControls.push_back(param(id));
    for (const std::string &id : m_lists[kMappingLabels])
        o.mappingLabels.push_back(string(id));
    for (const std::string &id : m_lists[kMappingIndicators])
        o.mappingIndicators.push_back(param(id));

    // The property may already hold a plug-in, for which no event will come, so the handler is
    // called once by hand. This happens before the extension's OnConnected, so an extension can
    // get OnPluginAdopted first. The bypass listener is not yet added either, so the value set
    // during adoption does not come back through it.
    if (o.pluginProperty) {
        o.pluginProperty->GetValueChangedEventProvider().AddListener(m_propertyChanged);
        OnPluginPropertyChanged();
    }
    if (m_extension)
        m_extension->OnConnected(*this);
    if (o.customName) {
        o.customName->GetValueChangedEventProvider().AddListener(m_customNameChanged);
        UpdatePluginName();
    }
    if (o.alive)
        o.alive->GetValueChangedEventProvider().AddListener(m_aliveChanged);
    if (o.trackUndo)
        o.trackUndo->GetValueChangedEventProvider().AddListener(m_trackUndoChanged);
    if (o.bypass)
        o.bypass->GetValueChangedEventProvider().AddListener(m_bypassChanged);
    if (o.showEditor)
        o.showEditor->GetValueChangedEventProvider().AddListener(m_showEditorChanged);
    for (CParam *position : {o.hPosition, o.vPosition})
        if (position)
            position->GetValueChangedEventProvider().AddListener(m_positionChanged);
    if (o.widget)
        o.widget->GetOwnerChangedEvent().AddListener(m_ownerChanged);
    return o.pluginProperty && o.sampleRate && o.alive;
}

// Takes everything down in dependency order: first the listeners, then the dialog and the editor
// window, then the plug-in they work on. Can be called when nothing is connected, as Connect does
// at its start, since each object is checked for null.
void CLoadAudioPluginAction::Disconnect() {
    CObjects &o = m_objects;
    if (o.widget)
        o.widget->GetOwnerChangedEvent().RemoveListener(m_ownerChanged);
    if (o.pluginProperty)
        o.pluginProperty->GetValueChangedEventProvider().RemoveListener(m_propertyChanged);
    if (o.customName)
        o.customName->GetValueChangedEventProvider().RemoveListener(m_customNameChanged);
    if (o.alive)
        o.alive->GetValueChangedEventProvider().RemoveListener(m_aliveChanged);
    if (o.trackUndo)
        o.trackUndo->GetValueChangedEventProvider().RemoveListener(m_trackUndoChanged);
    if (o.bypass)
        o.bypass->GetValueChangedEventProvider().RemoveListener(m_bypassChanged);
    if (o.showEditor)
        o.showEditor->GetValueChangedEventProvider().RemoveListener(m_showEditorChanged);
    for (CParam *position : {o.hPosition, o.vPosition})
        if (position)
            position->GetValueChangedEventProvider().RemoveListener(m_positionChanged);
    if (m_renameDialog && m_renameDialog->IsCreated())
        m_renameDialog->Destroy();
    m_renameDialog.reset();
    DestroyEditorWindow();
    // From here RunOnSkinThread drops its commands, so an event of a hosted parameter that arrives
    // during the release queues nothing more for the skin.
    m_invoker = nullptr;
    ReleasePlugin();
    if (m_extension)
        m_extension->OnDisconnected(*this);
    // Cleared last, because the steps above and the extension's OnDisconnected can still reach the
    // skin objects through this action.
    m_objects = CObjects();
}

bool CLoadAudioPluginAction::IsPluginLoaded() const {
    return m_plugin != nullptr;
}

// A skin without the "alive" object counts as alive; with one, a value of zero means not alive.
bool CLoadAudioPluginAction::IsAlive() const {
    return !m_objects.alive || m_objects.alive->GetValue() != 0.0;
}

Plugin::IAudioPlugin *CLoadAudioPluginAction::GetPlugin() const {
    return m_plugin;
}

// Null when there is no property or its value does not offer the plug-in interface, which the rest
// of the code takes as an empty slot. A result whose GetAudioPlugin is null is a different case: a
// plug-in was chosen but is not there.
IAudioPluginPropertyValue *CLoadAudioPluginAction::GetPropertyValue() const {
    if (!m_objects.pluginProperty)
        return nullptr;
    const DataModel::Objects::IDynamicPropertyValue &value = m_objects.pluginProperty->GetValue();
    return static_cast<IAudioPluginPropertyValue *>(
        const_cast<DataModel::Objects::IDynamicPropertyValue &>(value).GetInterface(
            IAudioPluginPropertyValue::InterfaceID));
}

// Reads the skin's parameters at the time of the call. A missing object gives 0, but -1 for the
// two connected counts, where 0 is a possible count and so could not show that the value is
// missing. The cast cuts off fractions: 512.0 becomes 512.
DSP::AudioInitConfig CLoadAudioPluginAction::GetAudioInitConfig() const {
    const CObjects &o = m_objects;
    DSP::AudioInitConfig config;
    const auto integer = [](const CConstParam *param, int32_t missing) {
        return param ? static_cast<int32_t>(param->GetValue()) : missing;
    };
    config.sampleRate = o.sampleRate ? o.sampleRate->GetValue() : 0.0;
    config.maxBlockSize = integer(o.maxBlockSize, 0);
    config.connectedInputs = integer(o.connectedInputs, -1);
    config.connectedOutputs = integer(o.connectedOutputs, -1);
    config.inputBuses = integer(o.inputBuses, 0);
    config.outputBuses = integer(o.outputBuses, 0);
    return config;
}

HWND__ *CLoadAudioPluginAction::GetOwnerWindow() const {
    return m_objects.widget ? m_objects.widget->GetOwnerHandle() : nullptr;
}

// Handles three cases: no value (empty slot), a value without a plug-in (missing, error set to 1)
// and a value with a plug-in (adopted, error set to 0). The old plug-in is fully released before
// the new one is taken.
void CLoadAudioPluginAction::OnPluginPropertyChanged() {
    // Has to be read before the window is destroyed or emptied below, as it decides at the end
    // whether the new plug-in's editor is opened.
    const bool wasShown = IsEditorShown();
    IAudioPluginPropertyValue *value = GetPropertyValue();
    Plugin::IAudioPlugin *plugin = value ? value->GetAudioPlugin() : nullptr;
    // The same plug-in again needs no work. A null plug-in does not return here, so a change from
    // an empty slot to a missing plug-in still updates the error and the name.
    if (plugin && plugin == m_plugin)
        return;
    m_lastPresetPath.Clear();
    if (m_adopted) {
        if (m_editorWindow) {
            // With no successor the window goes and its stored position is reset. With one, the
            // window stays and just lets go of the old editor, which must happen before
            // ReleasePlugin; the end of this method then either opens the new editor or destroys
            // the window.
            if (!plugin) {
                DestroyEditorWindow();
                for (CParam *position : {m_objects.hPosition, m_objects.vPosition})
                    if (position)
                        SetCaptured(*position, NoPosition);
                OnEditorClosed();
            } else {
                m_editorWindow->SetEditor(nullptr, nullptr, nullptr);
            }
        }
        ReleasePlugin();
    }
    if (value) {
        // m_plugin is a bare pointer taken from the property's value. The clone is kept beside it
        // for as long as the plug-in is in use, and ReleasePlugin clears the two together.
        m_adopted.reset(value->Clone());
        m_plugin = plugin;
    }
    if (!m_plugin) {
        if (m_objects.error)
            m_objects.error->SetValue(value ? 1.0 : 0.0);
        if (m_objects.bypass)
            m_objects.bypass->SetValue(0.0);
        if (value && m_log) {
            if (auto *base =
                    static_cast<CAudioPluginPropertyValue *>(value->GetInterface(CAudioPluginPropertyValue::ClassID)))
                // A warning: the skin is sound, and an error would fail its load (the editor would
                // then ask for another skin and end up without one). Told once: the next opening
                // of the editor over the same value says nothing ("More Info" still tells why).
                if (base->MarkLoadRefusalReported())
                    m_log->AddMessage(Core::IMessageLog::kWarning, base->GetLoadRefusal().GetCString(), 0);
        }
    } else {
        SubscribeHostedParams(true);
        if (m_objects.error)
            m_objects.error->SetValue(0.0);
        // On adoption the plug-in's own bypass state goes to the skin, not the other way round. If
        // this raises OnBypassChanged, the same state is written back.
        if (m_objects.bypass)
            m_objects.bypass->SetValue(m_plugin->GetAudioProcessor().IsBypassed() ? 1.0 : 0.0);
        if (m_extension)
            m_extension->OnPluginAdopted(*this);
    }
    UpdatePluginName();
    if (m_objects.loaded)
        m_objects.loaded->SetValue(m_plugin ? 1.0 : 0.0);
    if (m_plugin) {
        if (wasShown && m_objects.widget)
            OpenEditor(GetOwnerWindow());
        else if (m_editorWindow)
            m_editorWindow->Destroy();
    }
}

// Adds or removes the three listeners on each parameter of the hosted plug-in. It works through
// m_plugin, so removal must come before that pointer is cleared. A listener added in one branch
// needs its removal in the other.
void CLoadAudioPluginAction::SubscribeHostedParams(bool subscribe) {
    if (!m_plugin)
        return;
    auto &params = m_plugin->GetAudioProcessor().GetParameters();
    for (int i = 0; i < params.GetCount(); ++i) {
        CParam &hosted = params.GetAt(i);
        if (subscribe) {
            hosted.GetCaptureEvent().AddListener(m_paramCaptured);
            hosted.GetValueChangedEventProvider().AddListener(m_paramChanged);
            hosted.GetReleaseEvent().AddListener(m_paramReleased);
        } else {
            hosted.GetCaptureEvent().RemoveListener(m_paramCaptured);
            hosted.GetValueChangedEventProvider().RemoveListener(m_paramChanged);
            hosted.GetReleaseEvent().RemoveListener(m_paramReleased);
        }
    }
}

// The order matters: the extension is told while the plug-in is still reachable, the generic
// editor goes next, the listeners are removed while m_plugin is still set, and the adopted value
// is dropped last.
void CLoadAudioPluginAction::ReleasePlugin() {
    if (m_extension && m_adopted)
        m_extension->OnPluginReleased(*this);
    m_genericEditor.reset();
    SubscribeHostedParams(false);
    m_plugin = nullptr;
    m_adopted.reset();
    std::lock_guard<std::mutex> lock(m_trackingLock);
    // Forgets a gesture that was under way. A capture whose release will not be heard any more
    // would otherwise keep the count above zero and hold back the commits of the next plug-in.
    m_pendingCaptures = 0;
    m_changed = false;
}

// A custom name that is not empty replaces the product name. Without a plug-in the text tells a
// value whose plug-in is missing from an empty slot.
void CLoadAudioPluginAction::UpdatePluginName() {
    if (!m_objects.name)
        return;
    if (m_plugin) {
        Core::CString name(m_plugin->GetProductInfo().GetProductName());
        const char *custom = m_objects.customName ? m_objects.customName->GetValue() : nullptr;
        if (custom && *custom)
            name = custom;
        m_objects.name->SetValue(name.GetCString());
        if (m_editorWindow)
            m_editorWindow->SetTitlePrefix(GetTitlePrefix().GetCString());
    } else if (m_objects.pluginProperty) {
        m_objects.name->SetValue(GetPropertyValue() ? "Plug-In Missing!" : "No Plug-in");
    }
}

// With the prefix "Track 1 / " and the custom name "Lead" the title starts with "Track 1 / Lead /
// "; without a custom name the prefix stands alone.
Core::CString CLoadAudioPluginAction::GetTitlePrefix() const {
    Core::CString prefix(m_displayPrefix.c_str());
    const char *custom = m_objects.customName ? m_objects.customName->GetValue() : nullptr;
    if (custom && *custom) {
        prefix.Append(custom);
        prefix.Append(" / ");
    }
    return prefix;
}

void CLoadAudioPluginAction::OnBypassChanged() {
    if (m_plugin && m_objects.bypass)
        m_plugin->GetAudioProcessor().SetBypass(m_objects.bypass->GetValue() != 0.0);
}

void CLoadAudioPluginAction::OnTrackUndoChanged() {
    if (m_objects.trackUndo)
        m_trackUndo = m_objects.trackUndo->GetValue() != 0.0;
}

// Counts the parameters being held, so that moving several at once ends in one commit: two
// captures give 2, the first release gives 1 and commits nothing, the second gives 0 and asks for
// the commit.
void CLoadAudioPluginAction::OnHostedParamCaptured() {
    std::lock_guard<std::mutex> lock(m_trackingLock);
    ++m_pendingCaptures;
}

void CLoadAudioPluginAction::OnHostedParamChanged() {
    {
        std::lock_guard<std::mutex> lock(m_trackingLock);
        // Until the flag is cleared, further changes return here, so a drag through a hundred
        // values queues one state-changed command instead of a hundred.
        if (m_changed)
            return;
        m_changed = true;
    }
    // Called after the lock is released: on the skin's thread the command runs at once, and
    // CommitTrackedChange takes m_trackingLock itself, which a std::mutex does not allow twice on
    // one thread.
    RunOnSkinThread(m_runStateChanged);
}

void CLoadAudioPluginAction::OnHostedParamReleased() {
    bool commit = false;
    {
        std::lock_guard<std::mutex> lock(m_trackingLock);
        // A release can come without its capture, for instance when the plug-in was adopted in the
        // middle of a gesture; the count must not fall below zero.
        if (m_pendingCaptures > 0)
            --m_pendingCaptures;
        commit = m_pendingCaptures == 0;
    }
    if (commit && m_trackUndo)
        RunOnSkinThread(m_commit);
}

// Runs the command at once when already on the invoker's thread and queues it otherwise, so the
// caller cannot rely on it having finished. Without an invoker, as after Disconnect, the command
// is dropped.
void CLoadAudioPluginAction::RunOnSkinThread(Core::ICommand &command) {
    if (!m_invoker)
        return;
    if (m_invoker->IsInvokerThread())
        command.Execute();
    else
        m_invoker->InvokeAsync(&command, false);
}

void CLoadAudioPluginAction::RunStateChanged() {
    if (m_stateChanged)
        m_stateChanged->Execute();
}

// Can run some time after the release that asked for it, so it checks the tracking switch and the
// capture count again. If undo tracking was switched off meanwhile, or another parameter is held
// by then, nothing is committed.
void CLoadAudioPluginAction::CommitTrackedChange() {
    if (!m_trackUndo)
        return;
    bool commit = false;
    {
        std::lock_guard<std::mutex> lock(m_trackingLock);
        commit = m_pendingCaptures == 0 && m_changed;
        m_changed = false;
    }
    if (!commit)
        return;
    // The state-changed command runs between the skin's Capture and Release, so whoever listens to
    // that capture sees the change as one complete gesture. Both calls are left out when no
    // capture was given.
    if (m_skinCapture)
        m_skinCapture->Capture();
    RunStateChanged();
    if (m_skinCapture)
        m_skinCapture->Release();
}

} // namespace Wexel::Audio::PluginHost
