#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Controls/DropDownList.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"
#include "Wexel/GUI/Windows/Window.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Wexel::Audio::DSP {
class CProcessorIOMap;
}
namespace Wexel::Audio::Plugin {
class IAudioProcessor;
}
namespace Wexel::DataModel::GUIWidgets {
class CGUISysParamDropDownList;
}

namespace Wexel::Audio::PluginHost {

// The modal window in which the user wires a hosted plug-in's audio channels: how many of its
// inputs and outputs are used ("Automatic" or a number) and which host channel each used one reads
// or writes. Every choice goes into the map at once; the caller applies the map when Run answers
// true ("Ok") and the map changed. One window per use: construct, Run, destroy.
class CAudioPluginIOWindow : public GUI::CWindow, public GUI::CWidgetEventsTarget {
public:
    // The map is edited, the processor gives the channels it offers and runs with; neither is
    // owned. The host channel counts are what the channel lists offer.
    CAudioPluginIOWindow(DSP::CProcessorIOMap &map, Plugin::IAudioProcessor &processor, int32_t hostInputChannels,
                         int32_t hostOutputChannels);
    ~CAudioPluginIOWindow() override;

    // The "Audio I/O..." command: edits a copy of the map in a window titled "<plug-in name> Audio
    // I/O" and writes it back only when the user confirmed a change; true when it did.
    static bool EditMap(DSP::CProcessorIOMap &map, Plugin::IAudioProcessor &processor, int32_t hostInputChannels,
                        int32_t hostOutputChannels, const char *pluginName, HWND__ *owner);

    // Centred on the owner (or the screen), shown modally with the owner disabled; true after "Ok",
    // false after "Cancel", Escape or the close box.
    bool Run(HWND__ *owner);

    bool Create(HWND__ *owner) override;
    IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    // Builds the content once the native window exists.
    bool OnCreate(const GUI::IWindowCreateEvent &event) override;
    void OnDestroy(const GUI::IEvent &event) override;

    // The texts of the count lists: "Automatic (<n>)" while the side is automatic and n is what the
    // processor runs with (else "Automatic"), then "0 Inputs", "1 Input", "2 Inputs"...
    static std::vector<Core::CString> CountItems(bool inputs, bool automatic, int32_t running, int32_t offered);

private:
    using CCountParam = DataModel::TCaptureParamWrapper<DSP::CProcessorIOMap, int>;
    // A text of the window's face colour, hosted in a child window of its own.
    struct CLabel {
        explicit CLabel(const char *text);
        GUI::LightWidgets::CTextLightWidget text;
        GUI::CLightWidgetAdapter host;
    };
    class CChannelChoice;

    void BuildContent(GUI::IWidget &content);
    void UpdateVisibility();
    void RefillLists();
    void OnCountChanged();
    void OnChannelChosen(bool input, int index);
    void FinishOk();
    void FinishCancel();
    void Finish(bool ok);

    DSP::CProcessorIOMap &m_map;
    Plugin::IAudioProcessor &m_processor;
    const int32_t m_hostInputChannels;
    const int32_t m_hostOutputChannels;
    const int32_t m_offeredInputs;
    const int32_t m_offeredOutputs;
    std::unique_ptr<CCountParam> m_inputsCount;
    std::unique_ptr<CCountParam> m_outputsCount;
    std::unique_ptr<Core::ICommand> m_countChanged;
    std::vector<std::unique_ptr<GUI::Widgets::CDropDownList>> m_inputLists;
    std::vector<std::unique_ptr<GUI::Widgets::CDropDownList>> m_outputLists;
    std::vector<std::unique_ptr<CChannelChoice>> m_listCommands;
    GUI::Widgets::CButton m_okButton;
    GUI::Widgets::CButton m_cancelButton;
    std::unique_ptr<Core::ICommand> m_okCommand;
    std::unique_ptr<Core::ICommand> m_cancelCommand;
    bool m_result = false;
    bool m_refilling = false;
    // Made by the content build, gone with the native window.
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamDropDownList> m_inputsCountList;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamDropDownList> m_outputsCountList;
    std::vector<std::unique_ptr<CLabel>> m_labels;
    CLabel *m_inputsHeader = nullptr;
    CLabel *m_outputsHeader = nullptr;
    std::vector<CLabel *> m_inputRowLabels;
    std::vector<CLabel *> m_outputRowLabels;
};

} // namespace Wexel::Audio::PluginHost
