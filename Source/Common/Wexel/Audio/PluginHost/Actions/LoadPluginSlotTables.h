#pragma once

#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginAction.h"

#include <map>
#include <memory>

namespace Wexel::Audio::PluginHost {

class CPluginParamsMapping;

// What the shared parameter-mapping and MIDI-routing tables of a skin give each of its plug-in
// slots: the slot's hosted parameters mapped onto its controls (menu "Params Map": one item per
// parameter, all at once, learn mode, reset), its MIDI routes ("MIDI Input", "MIDI Output"), and
// the audio I/O window of its plug-in. One object serves every action of an editor; each connected
// action has its own mapping. GUI thread only.
class CLoadPluginSlotTables final : public ILoadPluginSlotExtension {
public:
    CLoadPluginSlotTables();
    CLoadPluginSlotTables(const CLoadPluginSlotTables &) = delete;
    CLoadPluginSlotTables &operator=(const CLoadPluginSlotTables &) = delete;
    ~CLoadPluginSlotTables() override;

    void OnConnected(CLoadAudioPluginAction &action) override;
    void OnDisconnected(CLoadAudioPluginAction &action) override;
    void OnPluginAdopted(CLoadAudioPluginAction &action) override;
    void OnPluginReleased(CLoadAudioPluginAction &action) override;
    void ClearSlotMapping(CLoadAudioPluginAction &action) override;
    std::vector<int> GetSlotMapping(CLoadAudioPluginAction &action) override;
    bool MapParameters(CLoadAudioPluginAction &action, const std::vector<int> &indices) override;
    void AddMenus(CLoadAudioPluginAction &action, GUI::CPopupMenu &menu) override;
    bool EditIOMap(CLoadAudioPluginAction &action, IAudioPluginPropertyValue &value, int channels,
                   DSP::CProcessorIOMap &map) override;

    // The mapping of a connected action, or null.
    CPluginParamsMapping *GetMapping(const CLoadAudioPluginAction &action) const;

private:
    class CSlot;

    void AddParamsMapMenu(CLoadAudioPluginAction &action, CSlot &slot, GUI::CPopupMenu &menu);
    void AddMIDIMenus(CLoadAudioPluginAction &action, GUI::CPopupMenu &menu);

    std::map<const CLoadAudioPluginAction *, std::unique_ptr<CSlot>> m_slots;
};

} // namespace Wexel::Audio::PluginHost
