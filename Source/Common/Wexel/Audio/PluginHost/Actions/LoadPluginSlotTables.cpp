/*
 * Gives each connected load-plugin action its own parameter mapping, and builds the menus that
 * edit that mapping and the slot's MIDI routes. OnConnected must come first: it creates the slot
 * entry, keyed by the action's address, that the mapping calls look up, and without an entry they
 * do nothing. The mapping's parameters then follow the plug-in as it is adopted and released,
 * until OnDisconnected drops the entry. The assignments and routes themselves live in the skin's
 * custom properties, in tables whose entries name the slot they belong to, so code reading them
 * filters by slot index. Menus are a snapshot of those tables, taken when they are built.
 */
#include "Wexel/Audio/PluginHost/Actions/LoadPluginSlotTables.h"

#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginActionParts.h"
#include "Wexel/Audio/PluginHost/AudioPluginIOWindow.h"
#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/Mapping/HiddenParams.h"
#include "Wexel/Audio/PluginHost/Mapping/MIDIRoutingTable.h"
#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"
#include "Wexel/Audio/PluginHost/Mapping/PluginMIDIRoutes.h"
#include "Wexel/Audio/PluginHost/Mapping/PluginParamsMapping.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/GUI/Dialogs/MessageBox.h"
#include "Wexel/GUI/Menus/Menu.h"

#include <windows.h>

#include <array>
#include <string>

namespace Wexel::Audio::PluginHost {

namespace {

// Null when the skin has no mapping property or its value yields no such table; callers treat both
// as no assignments. The cast relies on the class ID passed to GetInterface being that of the same
// class.
const CParamsMappingTable *StoredMapping(const CLoadAudioPluginAction &action) {
    const auto *property = action.GetObjects().mappingProperty;
    return property ? static_cast<const CParamsMappingTable *>(
                          property->GetValue().GetInterface(CParamsMappingTable::ClassID))
                    : nullptr;
}

const CMIDIRoutingTable *StoredRouting(const CLoadAudioPluginAction &action) {
    const auto *property = action.GetObjects().routingProperty;
    return property
               ? static_cast<const CMIDIRoutingTable *>(property->GetValue().GetInterface(CMIDIRoutingTable::ClassID))
               : nullptr;
}

// Turns a null name into an empty one, since the callers build std::string from the result and
// that must not be given null.
const char *NameOf(const DataModel::IConstObjectInfo &info) {
    const char *name = info.GetName();
    return name ? name : "";
}

int Count(const std::vector<std::string> &list) {
    return static_cast<int>(list.size());
}

int AddItem(GUI::IMenu &menu, DataModel::Objects::CAction *item, bool checked = false) {
    const int position = menu.AddCommandItem(item, true, nullptr);
    menu.CheckItem(position, checked);
    return position;
}

// The check mark on a submenu tells the user that something inside it is set, without opening it.
int AddSubMenu(GUI::IMenu &menu, GUI::CMenu *subMenu, bool checked) {
    const int position = menu.AddSubMenu(subMenu, true);
    menu.CheckItem(position, checked);
    return position;
}

} // namespace

// One connected action's mapping and the message boxes it shows over the action's widget.
class CLoadPluginSlotTables::CSlot final : public IParamsMappingPrompts {
public:
    explicit CSlot(CLoadAudioPluginAction &action) : m_action(action) {}

    void ShowError(const char *text, const char *title) override { Show(text, title, MB_ICONERROR); }
    void ShowWarning(const char *text, const char *title) override { Show(text, title, MB_ICONWARNING); }

    // Lives inside the slot and reports through it, so the slot's address must stay fixed while
    // the mapping is connected; the slot is held by pointer for that.
    CPluginParamsMapping mapping;

private:
    // Without a widget the message is dropped. The caller's icon flag is combined with a single OK
    // button.
    void Show(const char *text, const char *title, unsigned int type) {
        if (m_action.GetObjects().widget)
            GUI::ShowTemplateMessageBox(m_action.GetOwnerWindow(), text, title,
                                        type | MB_OK | GUI::MessageBoxNoResourceStrings);
    }

    // Not owned: the action must disconnect before it is destroyed, which removes this slot.
    CLoadAudioPluginAction &m_action;
};

CLoadPluginSlotTables::CLoadPluginSlotTables() = default;

// Defined here, where CSlot is a complete type, because destroying the owned slots needs its
// definition.
CLoadPluginSlotTables::~CLoadPluginSlotTables() = default;

// Null for an action that is not connected. The pointer is good only until the action disconnects
// or connects again, as either destroys the slot.
CPluginParamsMapping *CLoadPluginSlotTables::GetMapping(const CLoadAudioPluginAction &action) const {
    const auto found = m_slots.find(&action);
    return found == m_slots.end() ? nullptr : &found->second->mapping;
}

void CLoadPluginSlotTables::OnConnected(CLoadAudioPluginAction &action) {
    const CLoadAudioPluginAction::CObjects &objects = action.GetObjects();
    // A repeated connect reuses the map entry but replaces the slot, and with it the old mapping.
    auto &slot = m_slots[&action];
    slot = std::make_unique<CSlot>(action);
    CParamsMappingTargets targets;
    targets.mappingProperty = objects.mappingProperty;
    targets.controls = objects.mappingControls;
    targets.labels = objects.mappingLabels;
    targets.indicators = objects.mappingIndicators;
    targets.message = objects.message;
    targets.invoker = action.GetSkinInvoker();
    targets.skinCapture = action.GetSkinCapture();
    // The slot must already exist here, as it serves as the mapping's message prompts.
    targets.prompts = slot.get();
    slot->mapping.Connect(targets, action.GetSlotIndex());
    // The action may already hold a plug-in when it connects, so its parameters are handed over
    // now; without one this sets null.
    OnPluginAdopted(action);
}

void CLoadPluginSlotTables::OnDisconnected(CLoadAudioPluginAction &action) {
    m_slots.erase(&action);
}

void CLoadPluginSlotTables::OnPluginAdopted(CLoadAudioPluginAction &action) {
    if (CPluginParamsMapping *mapping = GetMapping(action)) {
        Plugin::IAudioPlugin *plugin = action.GetPlugin();
        mapping->SetPluginParameters(plugin ? &plugin->GetAudioProcessor().GetParameters() : nullptr);
    }
}

// Passes null directly instead of going through OnPluginAdopted, so the mapping lets go of the
// parameters whatever GetPlugin still returns at this moment.
void CLoadPluginSlotTables::OnPluginReleased(CLoadAudioPluginAction &action) {
    if (CPluginParamsMapping *mapping = GetMapping(action))
        mapping->SetPluginParameters(nullptr);
}

void CLoadPluginSlotTables::ClearSlotMapping(CLoadAudioPluginAction &action) {
    // The index -1 stands for all of the slot's assignments, as in the menu's "Reset All
    // Assignments".
    if (CPluginParamsMapping *mapping = GetMapping(action))
        mapping->MapParameterAndStore(-1);
}

// Collects this slot's parameter indices in table order. With entries (slot 0, parameter 5), (slot
// 1, parameter 2) and (slot 0, parameter 7), slot 0 gets {5, 7}; the table positions are not
// returned.
std::vector<int> CLoadPluginSlotTables::GetSlotMapping(CLoadAudioPluginAction &action) {
    std::vector<int> indices;
    if (const CParamsMappingTable *table = StoredMapping(action))
        for (int32_t i = 0; i < table->GetCount(); ++i)
            if ((*table)[i].pluginPropIndex == action.GetSlotIndex())
                indices.push_back((*table)[i].paramIndex);
    return indices;
}

// Assigns the parameters in the given order and stops at the first that fails, keeping those
// before it: if 8 fails in {3, 8, 9}, 3 is stored, 9 is not tried and the result is false. Having
// no mapping or no property to store in counts as success.
bool CLoadPluginSlotTables::MapParameters(CLoadAudioPluginAction &action, const std::vector<int> &indices) {
    CPluginParamsMapping *mapping = GetMapping(action);
    DataModel::Objects::ICaptureCustomProperty *property = action.GetObjects().mappingProperty;
    if (!mapping || !property)
        return true;
    // The loop below leaves by break and not by return, so that this capture is always matched by
    // the release.
    property->Capture();
    // Edits go to a copy and are stored with one SetValue, so the property changes once however
    // many parameters are mapped.
    CParamsMappingTable working;
    if (const CParamsMappingTable *stored = StoredMapping(action))
        working = *stored;
    bool mappedAll = true;
    bool mappedAny = false;
    for (int index : indices) {
        if (!mapping->MapParameter(working, index)) {
            mappedAll = false;
            break;
        }
        mappedAny = true;
    }
    // Nothing is written when no parameter was mapped, including for an empty list.
    if (mappedAny)
        property->SetValue(working);
    property->Release();
    return mappedAll;
}

// The two menus are independent: the parameter map needs a connected slot, a mapping property and
// a property value, while the MIDI menus need only the routing property.
void CLoadPluginSlotTables::AddMenus(CLoadAudioPluginAction &action, GUI::CPopupMenu &menu) {
    const auto found = m_slots.find(&action);
    if (found != m_slots.end() && action.GetObjects().mappingProperty && action.GetPropertyValue())
        AddParamsMapMenu(action, *found->second, menu);
    if (action.GetObjects().routingProperty)
        AddMIDIMenus(action, menu);
}

void CLoadPluginSlotTables::AddParamsMapMenu(CLoadAudioPluginAction &action, CSlot &slot, GUI::CPopupMenu &menu) {
    Plugin::IAudioPlugin *plugin = action.GetPlugin();
    if (!plugin)
        return;
    auto &parameters = plugin->GetAudioProcessor().GetParameters();
    const int32_t count = parameters.GetCount();
    // Inverts the table: for each parameter, the table position it is assigned to, or -1. With
    // four parameters and slot 0, the entries (0, 2), (1, 3), (0, 9) give {-1, -1, 0, -1}.
    std::vector<int32_t> assigned(static_cast<std::size_t>(count), -1);
    bool anyAssigned = false;
    if (const CParamsMappingTable *table = StoredMapping(action))
        for (int32_t i = 0; i < table->GetCount(); ++i) {
            const CParamsMappingTable::PluginParamIndex &entry = (*table)[i];
            // The table is shared by all slots and may hold indices beyond this plug-in's
            // parameter count, which would overrun the vector. If a parameter appears twice, the
            // later position wins.
            if (entry.pluginPropIndex == action.GetSlotIndex() && entry.paramIndex >= 0 && entry.paramIndex < count) {
                assigned[static_cast<std::size_t>(entry.paramIndex)] = i;
                anyAssigned = true;
            }
        }

    CPluginParamsMapping &mapping = slot.mapping;
    auto *map = new GUI::CMenu("Params Map");
    // The commands keep a reference to the slot's mapping, not a copy, so the slot must stay
    // connected for as long as the menu's items can run.
    AddItem(*map, MakeItem("Map All Params", [&mapping] { mapping.MapAllParameters(); }));
    AddItem(*map,
            MakeItem(mapping.IsLearning() ? "Learn Mode (On)" : "Learn Mode (Off)",
                     [&mapping] { mapping.ToggleLearning(); }),
            mapping.IsLearning());
    AddItem(*map, MakeItem("Reset All Assignments", [&mapping] { mapping.MapParameterFromMenu(-1); }));
    map->AddSeparator();
    const std::vector<CLoadAudioPluginAction::CParam *> &controls = action.GetObjects().mappingControls;
    // The parameters the plug-in keeps to itself are listed only while assigned, to be unassigned.
    bool anyListed = false;
    for (int32_t p = 0; p < count; ++p) {
        // A table position doubles as an index into the skin's mapping controls, which is how the
        // label below finds the control's name.
        const int32_t k = assigned[static_cast<std::size_t>(p)];
        if (k < 0 && !IsOfferedToUser(parameters, p))
            continue;
        anyListed = true;
        std::string label = NameOf(parameters.GetAt(p).GetInfo());
        if (k >= 0) {
            // The control list may be shorter than the table or contain null, so both are checked.
            // At position 2, a parameter "Gain" reads "Gain (Cutoff)" if that control is named
            // Cutoff, else "Gain (Assign # 2)".
            const bool hasControl = k < static_cast<int32_t>(controls.size()) && controls[static_cast<std::size_t>(k)];
            label += hasControl ? " (" + std::string(NameOf(controls[static_cast<std::size_t>(k)]->GetInfo())) + ")"
                                : " (Assign # " + std::to_string(k) + ")";
        }
        AddItem(*map, MakeItem(label.c_str(), [&mapping, p] { mapping.MapParameterFromMenu(p); }), k >= 0);
    }
    const int position = AddSubMenu(menu, map, anyAssigned);
    // With no parameter listed the whole submenu is disabled, and the commands at its top cannot
    // be reached either.
    menu.EnableItem(position, anyListed);
}

// Reads the routing table once into flags per port, then builds the input and output menus from
// them. A direction without ports gets no menu.
void CLoadPluginSlotTables::AddMIDIMenus(CLoadAudioPluginAction &action, GUI::CPopupMenu &menu) {
    const std::vector<std::string> &inputs = action.GetList("midi_input_ports");
    const std::vector<std::string> &outputs = action.GetList("midi_output_ports");
    const int32_t slotIndex = action.GetSlotIndex();
    std::vector<bool> inputRouted(inputs.size(), false);
    // Index 0 is a route for all channels; 1 to 16 are the single channels.
    std::vector<std::array<bool, 17>> channels(inputs.size(), std::array<bool, 17>{});
    std::vector<bool> outputRouted(outputs.size(), false);
    bool anyInput = false;
    bool anyOutput = false;
    if (const CMIDIRoutingTable *table = StoredRouting(action))
        for (const CMIDIRoutingTable::MIDIConnection &c : table->GetConnections()) {
            // A connection from a port to this slot is an input, one from this slot to a port is
            // an output; connections of other slots or between other kinds of ends are ignored.
            if (c.destinationType == CMIDIRoutingTable::Plugin && c.destinationIndex == slotIndex &&
                c.sourceType == CMIDIRoutingTable::Port) {
                // Set before the range check, so a route to a port that is not in the list still
                // checks the top submenu: with two inputs listed and a source index of 5, "MIDI
                // Input" is checked but neither port is.
                anyInput = true;
                if (c.sourceIndex >= 0 && c.sourceIndex < Count(inputs)) {
                    inputRouted[static_cast<std::size_t>(c.sourceIndex)] = true;
                    // A channel outside 0 to 16 still marks its port as routed but sets no channel
                    // flag.
                    if (c.channel >= 0 && c.channel <= 16)
                        channels[static_cast<std::size_t>(c.sourceIndex)][static_cast<std::size_t>(c.channel)] = true;
                }
            } else if (c.sourceType == CMIDIRoutingTable::Plugin && c.sourceIndex == slotIndex &&
                       c.destinationType == CMIDIRoutingTable::Port) {
                anyOutput = true;
                if (c.destinationIndex >= 0 && c.destinationIndex < Count(outputs))
                    outputRouted[static_cast<std::size_t>(c.destinationIndex)] = true;
            }
        }
    const auto none = [](const std::vector<bool> &routed) {
        for (bool r : routed)
            if (r)
                return false;
        return true;
    };
    const auto all = [](const std::vector<bool> &routed) {
        for (bool r : routed)
            if (!r)
                return false;
        return true;
    };
    // Each edit reads the table as it is when the item is chosen.
    CPluginMIDIRoutes routes(action.GetObjects().routingProperty, slotIndex, Count(inputs), Count(outputs));

    if (!inputs.empty()) {
        auto *input = new GUI::CMenu("MIDI Input");
        // Port -1 means every port and channel 0 every channel. Each command holds its own copy of
        // the routes object, so it does not depend on this function's locals.
        AddItem(*input, MakeItem("None", [routes]() mutable { routes.RemoveInputRoutes(-1, 0); }), none(inputRouted));
        // Checked once every port has some route, even if only on a single channel.
        AddItem(*input, MakeItem("All Inputs", [routes]() mutable { routes.AddInputRoute(-1, 0); }), all(inputRouted));
        input->AddSeparator();
        for (int32_t p = 0; p < Count(inputs); ++p) {
            const auto &flags = channels[static_cast<std::size_t>(p)];
            auto *port = new GUI::CMenu(inputs[static_cast<std::size_t>(p)].c_str());
            AddItem(*port, MakeItem("None", [routes, p]() mutable { routes.RemoveInputRoutes(p, 0); }),
                    !inputRouted[static_cast<std::size_t>(p)]);
            // Checked only for a route stored with channel 0; sixteen separate channel routes do
            // not check it.
            AddItem(*port, MakeItem("All Channels", [routes, p]() mutable { routes.AddInputRoute(p, 0); }), flags[0]);
            port->AddSeparator();
            for (int32_t n = 1; n <= 16; ++n) {
                const bool checked = flags[static_cast<std::size_t>(n)];
                AddItem(*port,
                        MakeItem(("Channel " + std::to_string(n)).c_str(),
                                 [routes, p, n, checked]() mutable {
                                     // The check mark the user saw decides whether the item adds
                                     // or removes, since it was captured when the menu was built.
                                     if (checked)
                                         routes.RemoveInputRoutes(p, n);
                                     else
                                         routes.AddInputRoute(p, n);
                                 }),
                        checked);
            }
            AddSubMenu(*input, port, inputRouted[static_cast<std::size_t>(p)]);
        }
        AddSubMenu(menu, input, anyInput);
    }
    if (!outputs.empty()) {
        auto *output = new GUI::CMenu("MIDI Output");
        AddItem(*output, MakeItem("None", [routes]() mutable { routes.RemoveOutputRoutes(-1); }), none(outputRouted));
        AddItem(*output, MakeItem("All Outputs", [routes]() mutable { routes.AddOutputRoute(-1); }), all(outputRouted));
        output->AddSeparator();
        // Outputs have no channel level: each port is one item that switches its route on or off.
        for (int32_t p = 0; p < Count(outputs); ++p) {
            const bool checked = outputRouted[static_cast<std::size_t>(p)];
            AddItem(*output,
                    MakeItem(outputs[static_cast<std::size_t>(p)].c_str(),
                             [routes, p, checked]() mutable {
                                 if (checked)
                                     routes.RemoveOutputRoutes(p);
                                 else
                                     routes.AddOutputRoute(p);
                             }),
                    checked);
        }
        AddSubMenu(menu, output, anyOutput);
    }
}

// Returns false without a plug-in; otherwise the result is that of the editing window. The same
// channel count is passed for both of its channel arguments.
bool CLoadPluginSlotTables::EditIOMap(CLoadAudioPluginAction &action, IAudioPluginPropertyValue &value, int channels,
                                      DSP::CProcessorIOMap &map) {
    Plugin::IAudioPlugin *plugin = action.GetPlugin();
    if (!plugin)
        return false;
    Core::CString name;
    const auto *custom = action.GetObjects().customName;
    // A custom name that is null or empty falls back to the plug-in's own name.
    if (custom && custom->GetValue() && *custom->GetValue())
        name = custom->GetValue();
    else
        value.GetPluginName(name);
    return CAudioPluginIOWindow::EditMap(map, plugin->GetAudioProcessor(), channels, channels, name.GetCString(),
                                         action.GetOwnerWindow());
}

} // namespace Wexel::Audio::PluginHost
