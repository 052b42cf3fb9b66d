/*
 * Builds and runs a modal dialog that edits a channel map in place. The constructor makes the
 * count parameters, one drop-down list per offered channel and the listeners; OnCreate then lays
 * out the widgets in the native window, and Run blocks until the window goes and answers with the
 * result. A count choice is written to the map and leads to OnCountChanged, which shows or hides
 * rows and refills the lists, while a channel choice goes into the map through OnChannelChosen.
 * EditMap runs all this on a copy, so the caller's map changes only after Ok with a real
 * difference.
 */
#include "Wexel/Audio/PluginHost/AudioPluginIOWindow.h"

#include <windows.h>

#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Layout/LayoutOptions.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Wexel::Audio::PluginHost {

namespace {

// Takes the largest channel count among the processor's main layout and its alternatives: with 2
// main inputs and alternatives of 1 and 6 the answer is 6, unless MaxChannels is lower. Without
// process info the answer is 0 and the side gets no channel rows.
int32_t OfferedChannels(const Plugin::IAudioProcessor &processor, bool inputs) {
    const DSP::IProcessInfo *info = processor.GetProcessInfo();
    if (!info)
        return 0;
    // The process info itself can be passed as a layout, so one lambda counts both it and its
    // alternatives.
    auto count = [inputs](const DSP::IIOConfiguration &layout) {
        return inputs ? layout.GetInputs().GetCount() : layout.GetOutputs().GetCount();
    };
    int32_t offered = count(*info);
    const auto &alternatives = info->GetIOConfigurations();
    for (int i = 0; i < alternatives.GetCount(); ++i)
        offered = std::max(offered, static_cast<int32_t>(count(alternatives.GetAt(i))));
    return std::min(offered, DSP::CProcessorIOMap::MaxChannels);
}

// Unlike OfferedChannels, this reads the layout in use now; it only feeds the number shown in
// "Automatic (n)". A processor without a current layout counts as 0.
int32_t RunningChannels(const Plugin::IAudioProcessor &processor, bool inputs) {
    const DSP::IIOConfiguration *layout = processor.GetCurrentIOConfiguration();
    if (!layout)
        return 0;
    return inputs ? layout->GetInputs().GetCount() : layout->GetOutputs().GetCount();
}

// The format must hold exactly one int conversion. A text longer than 63 characters is cut, not
// overrun.
Core::CString Format(const char *format, int value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return Core::CString(text);
}

// The values run from -1, which stands for automatic, to the offered count, in the same order as
// the texts of CountItems. With 2 offered channels that is -1, 0, 1, 2 against four texts, so a
// change to one side must be made to the other as well.
DataModel::Objects::CParamInfo CountInfo(const char *name, int32_t offered) {
    return DataModel::Objects::CParamInfo(DataModel::Objects::ParamType::Integer, -1, offered, -1, name, "", "");
}

} // namespace

// Run by a channel list's selection change, with the list's side and index.
class CAudioPluginIOWindow::CChannelChoice : public Core::ICommand {
public:
    // The index is the zero-based row of the list on its side. The command keeps only a reference
    // to the window, whose destructor detaches it.
    CChannelChoice(CAudioPluginIOWindow &owner, bool input, int index)
        : m_owner(owner), m_input(input), m_index(index) {}
    void Execute() override { m_owner.OnChannelChosen(m_input, m_index); }

private:
    CAudioPluginIOWindow &m_owner;
    bool m_input;
    int m_index;
};

// The adapter is given the address of the text, so text has to stay declared before host: members
// are built in declaration order and destroyed in reverse.
CAudioPluginIOWindow::CLabel::CLabel(const char *label) : text(false), host(&text, false) {
    Graphics::CTextDrawer &drawer = text.GetTextDrawer();
    // The label sits in a child window with its own background, so it is painted in the system's
    // dialog face colour to blend in.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    drawer.SetBackgroundColor(Graphics::CRGBColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    drawer.SetAutoSize(true);
    text.GetTextValue().SetValue(label);
}

// Map and processor are kept by reference and must outlive the window. The host counts are clamped
// to 0..MaxChannels, so a host count of -1 becomes 0 and the channel lists then offer "None"
// alone. The offered counts are read once here and fix how many rows the window has.
CAudioPluginIOWindow::CAudioPluginIOWindow(DSP::CProcessorIOMap &map, Plugin::IAudioProcessor &processor,
                                           int32_t hostInputChannels, int32_t hostOutputChannels)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), m_map(map), m_processor(processor),
      m_hostInputChannels(std::max(0, std::min(hostInputChannels, DSP::CProcessorIOMap::MaxChannels))),
      m_hostOutputChannels(std::max(0, std::min(hostOutputChannels, DSP::CProcessorIOMap::MaxChannels))),
      m_offeredInputs(OfferedChannels(processor, true)), m_offeredOutputs(OfferedChannels(processor, false)) {
    using Gesture = CCountParam::Gesture;
    // The two lambdas tie the parameter to the map: the count is read from it and written to it,
    // without a separate step on Ok.
    m_inputsCount.reset(DataModel::CreateCaptureValueWrapper<CCountParam>(
        CountInfo("Audio Inputs", m_offeredInputs), &m_map, [](DSP::CProcessorIOMap &m) { return m.GetInputsCount(); },
        [](DSP::CProcessorIOMap &m, int count) { m.SetInputsCount(count); }, Gesture(), Gesture(), nullptr, nullptr,
        nullptr));
    m_outputsCount.reset(DataModel::CreateCaptureValueWrapper<CCountParam>(
        CountInfo("Audio Outputs", m_offeredOutputs), &m_map,
        [](DSP::CProcessorIOMap &m) { return m.GetOutputsCount(); },
        [](DSP::CProcessorIOMap &m, int count) { m.SetOutputsCount(count); }, Gesture(), Gesture(), nullptr, nullptr,
        nullptr));
    // One command serves both parameters, because OnCountChanged refreshes both sides whichever of
    // them changed.
    m_countChanged =
        std::make_unique<Core::TCommand<CAudioPluginIOWindow>>(this, &CAudioPluginIOWindow::OnCountChanged);
    m_inputsCount->GetValueChangedEventProvider().AddListener(*m_countChanged);
    m_outputsCount->GetValueChangedEventProvider().AddListener(*m_countChanged);

    // The commands of both sides share one vector, inputs first. With 2 inputs and 2 outputs,
    // command 2 belongs to output row 0. The destructor walks the lists in this same order to pair
    // each with its command.
    for (bool input : {true, false}) {
        auto &lists = input ? m_inputLists : m_outputLists;
        const int32_t offered = input ? m_offeredInputs : m_offeredOutputs;
        for (int32_t i = 0; i < offered; ++i) {
            lists.push_back(std::make_unique<GUI::Widgets::CDropDownList>());
            m_listCommands.push_back(std::make_unique<CChannelChoice>(*this, input, i));
            lists.back()->GetSelectionChangedEvent().AddListener(*m_listCommands.back());
        }
    }

    m_okButton.SetText("Ok");
    m_cancelButton.SetText("Cancel");
    GetDefaultButtonManager().AddButton(&m_okButton);
    GetDefaultButtonManager().AddButton(&m_cancelButton);
    // Posted, so that the window goes outside the button's own notification.
    struct CPostedFinish : Core::ICommand {
        CPostedFinish(CAudioPluginIOWindow &owner, bool ok) : owner(owner), ok(ok) {}
        void Execute() override {
            owner.GetThreadInvoker().InvokeAsync(
                new Core::TCommand<CAudioPluginIOWindow>(&owner, ok ? &CAudioPluginIOWindow::FinishOk
                                                                    : &CAudioPluginIOWindow::FinishCancel),
                true);
        }
        CAudioPluginIOWindow &owner;
        bool ok;
    };
    m_okCommand = std::make_unique<CPostedFinish>(*this, true);
    m_cancelCommand = std::make_unique<CPostedFinish>(*this, false);
    m_okButton.GetClickEvent().AddListener(*m_okCommand);
    m_cancelButton.GetClickEvent().AddListener(*m_cancelCommand);
    SetCloseOnEscape(true);
}

// The listeners are detached first, while the commands and the objects that raise the events all
// still exist.
CAudioPluginIOWindow::~CAudioPluginIOWindow() {
    GetDefaultButtonManager().RemoveAllButtons();
    m_okButton.GetClickEvent().RemoveListener(*m_okCommand);
    m_cancelButton.GetClickEvent().RemoveListener(*m_cancelCommand);
    m_inputsCount->GetValueChangedEventProvider().RemoveListener(*m_countChanged);
    m_outputsCount->GetValueChangedEventProvider().RemoveListener(*m_countChanged);
    // One running index over both sides repeats the constructor's fill order; swapping the sides
    // here would remove the wrong commands.
    std::size_t command = 0;
    for (auto *lists : {&m_inputLists, &m_outputLists})
        for (auto &list : *lists)
            list->GetSelectionChangedEvent().RemoveListener(*m_listCommands[command++]);
    // After Finish the native window is already gone. Otherwise it is destroyed here, while the
    // child widgets still exist and a virtual OnDestroy call still reaches this class.
    if (IsCreated())
        Destroy();
    // The count lists were built on the count parameters, so they are released while those are
    // still alive.
    m_inputsCountList.reset();
    m_outputsCountList.reset();
}

// A text's position is its count plus one, with the automatic text at 0, which gives offered + 2
// texts. The running number is used only when automatic is true.
std::vector<Core::CString> CAudioPluginIOWindow::CountItems(bool inputs, bool automatic, int32_t running,
                                                            int32_t offered) {
    std::vector<Core::CString> items;
    items.push_back(automatic ? Format("Automatic (%d)", running) : Core::CString("Automatic"));
    for (int32_t c = 0; c <= offered; ++c)
        items.push_back(
            Format(c == 1 ? (inputs ? "%d Input" : "%d Output") : (inputs ? "%d Inputs" : "%d Outputs"), c));
    return items;
}

bool CAudioPluginIOWindow::EditMap(DSP::CProcessorIOMap &map, Plugin::IAudioProcessor &processor,
                                   int32_t hostInputChannels, int32_t hostOutputChannels, const char *pluginName,
                                   HWND__ *owner) {
    // The window writes each choice into its map at once, so working on a copy is what makes
    // Cancel possible: the copy is simply dropped.
    DSP::CProcessorIOMap copy(map);
    CAudioPluginIOWindow window(copy, processor, hostInputChannels, hostOutputChannels);
    // The native window is created ahead of Run so that it can take its title before it is shown;
    // Run then finds it created and does not make another.
    if (!window.Create(owner))
        return false;
    window.SetTitle((std::string(pluginName ? pluginName : "") + " Audio I/O").c_str());
    // Ok without any difference also answers false, so a caller acting on true does no work for an
    // unchanged map.
    if (!window.Run(owner) || copy == map)
        return false;
    map = copy;
    return true;
}

bool CAudioPluginIOWindow::Create(HWND__ *owner) {
    return CreateDialogWindow(owner, 0);
}

bool CAudioPluginIOWindow::Run(HWND__ *owner) {
    // Cleared first, so that a window closed by any way other than FinishOk answers false, and no
    // result of an earlier run remains.
    m_result = false;
    if (!IsCreated() && !Create(owner))
        return false;
    // Centred before it is shown, so the user does not see it jump.
    CenterWindow(*this);
    Show(true);
    BringToFront();
    RunModal(true);
    return m_result;
}

// The base class handles the creation first; only then is the content widget asked for and filled.
bool CAudioPluginIOWindow::OnCreate(const GUI::IWindowCreateEvent &event) {
    CWidgetEventsTarget::OnCreate(event);
    if (GUI::IWidget *content = GetContent())
        BuildContent(*content);
    return true;
}

// The headers and row labels are plain pointers into m_labels, which the next BuildContent clears.
// Dropping them here leaves UpdateVisibility nothing stale to follow, since it checks the headers
// for null and the rows against the vector's size.
void CAudioPluginIOWindow::OnDestroy(const GUI::IEvent &event) {
    CWidgetEventsTarget::OnDestroy(event);
    m_inputsHeader = m_outputsHeader = nullptr;
    m_inputRowLabels.clear();
    m_outputRowLabels.clear();
}

// A column: the two count rows, the two channel columns side by side, and the buttons.
void CAudioPluginIOWindow::BuildContent(GUI::IWidget &content) {
    m_labels.clear();
    // Each label is held by a unique_ptr, so the returned pointer stays valid when the vector
    // grows.
    auto label = [&](const char *text) {
        m_labels.push_back(std::make_unique<CLabel>(text));
        m_labels.back()->host.CreateChildObject(content);
        return m_labels.back().get();
    };
    // Owns the layout cells, which are needed only while this method runs: groups and root get
    // plain pointers. It is declared before root so that it is destroyed after it.
    std::vector<std::unique_ptr<Layout::ILayoutCell>> cells;
    auto widgetCell = [&](GUI::IWidget &widget, int width) {
        auto cell = std::make_unique<GUI::CWidgetLayoutCell>(&widget, 0, 0, 0, Layout::kVertical);
        // A width of 0 means that no fixed width is set for the cell.
        if (width > 0)
            cell->SetWidth(Core::C2DSize(width, 0));
        GUI::CWidgetLayoutCell *made = cell.get();
        cells.push_back(std::move(cell));
        return made;
    };
    auto group = [&](int type, int spacing) {
        auto cell = std::make_unique<Layout::CGroupLayoutCell>(Core::C2DSize(0, 0), 0, 0, spacing, type);
        Layout::CGroupLayoutCell *made = cell.get();
        cells.push_back(std::move(cell));
        return made;
    };
    const Layout::CLayoutOptions centred;
    Layout::CLayoutOptions right;
    right.SetHAlign(2);
    Layout::CLayoutOptions top;
    top.SetVAlign(0);

    GUI::CWidgetLayoutCell root(&content, 15, 15, 10, Layout::kVertical);
    for (bool inputs : {true, false}) {
        auto &list = inputs ? m_inputsCountList : m_outputsCountList;
        list = std::make_unique<DataModel::GUIWidgets::CGUISysParamDropDownList>(
            inputs ? *m_inputsCount : *m_outputsCount, false);
        list->CreateChildObject(content);
        const int32_t count = inputs ? m_map.GetInputsCount() : m_map.GetOutputsCount();
        // A negative count means automatic. These texts are made once per build, so the number in
        // brackets is the one the processor ran with when the window was built, not a result of
        // later choices.
        for (const Core::CString &item : CountItems(inputs, count < 0, RunningChannels(m_processor, inputs),
                                                    inputs ? m_offeredInputs : m_offeredOutputs))
            list->AddString(item.GetCString());
        list->InvalidateAll();
        Layout::CGroupLayoutCell *row = group(Layout::kHorizontal, 10);
        row->AddCell(widgetCell(label(inputs ? "Audio Inputs:" : "Audio Outputs:")->host, 120), centred, 0);
        row->AddCell(widgetCell(*list, 140), centred, 0);
        root.AddCell(row, centred, 0);
    }

    Layout::CGroupLayoutCell *columns = group(Layout::kHorizontal, 20);
    for (bool inputs : {true, false}) {
        Layout::CGroupLayoutCell *column = group(Layout::kVertical, 5);
        column->SetMinSize(Core::C2DSize(-1, 420));
        CLabel *header = label(inputs ? "Input Channels" : "Output Channels");
        (inputs ? m_inputsHeader : m_outputsHeader) = header;
        column->AddCell(widgetCell(header->host, 0), centred, 0);
        auto &lists = inputs ? m_inputLists : m_outputLists;
        auto &rowLabels = inputs ? m_inputRowLabels : m_outputRowLabels;
        // Every offered channel gets a row, used or not. UpdateVisibility hides the surplus, so a
        // new count needs no new layout.
        for (std::size_t i = 0; i < lists.size(); ++i) {
            lists[i]->CreateChildObject(content);
            CLabel *number = label(Format("%02d.", static_cast<int>(i) + 1).GetCString());
            rowLabels.push_back(number);
            Layout::CGroupLayoutCell *row = group(Layout::kHorizontal, 10);
            row->AddCell(widgetCell(number->host, 30), centred, 0);
            row->AddCell(widgetCell(*lists[i], 140), centred, 0);
            column->AddCell(row, centred, 0);
        }
        columns->AddCell(column, top, 0);
    }
    root.AddCell(columns, centred, 0);

    m_okButton.CreateChildObject(content);
    m_cancelButton.CreateChildObject(content);
    GetDefaultButtonManager().SetDefaultButton(&m_okButton);
    Layout::CGroupLayoutCell *buttons = group(Layout::kHorizontal, 10);
    buttons->AddCell(widgetCell(m_okButton, 0), centred, 0);
    buttons->AddCell(widgetCell(m_cancelButton, 0), centred, 0);
    root.AddCell(buttons, right, 0);

    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    // Sizes are worked out before the widgets are placed by them. Clear then lets root drop its
    // cells before the vector that owns them goes.
    root.UpdateSize();
    root.Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
    root.Clear();

    // These come last because they act on the child windows created above.
    UpdateVisibility();
    RefillLists();
}

// Shows the first count rows of each side. With 4 offered and a count of 2, rows 0 and 1 show and
// rows 2 and 3 hide; at 0 or automatic (-1) the whole side hides, header included.
void CAudioPluginIOWindow::UpdateVisibility() {
    auto show = [](GUI::IWidget &widget, bool shown) {
        // Widgets without a native window are skipped. SW_SHOWNA shows a row without activating
        // it, so the focus stays on the list the user is working with.
        if (HWND handle = widget.GetHandle())
            ShowWindow(handle, shown ? SW_SHOWNA : SW_HIDE);
    };
    for (bool inputs : {true, false}) {
        const int32_t count = inputs ? m_map.GetInputsCount() : m_map.GetOutputsCount();
        if (CLabel *header = inputs ? m_inputsHeader : m_outputsHeader)
            show(header->host, count > 0);
        auto &lists = inputs ? m_inputLists : m_outputLists;
        auto &rowLabels = inputs ? m_inputRowLabels : m_outputRowLabels;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            // The index is cast to signed on purpose: compared as unsigned, an automatic count of
            // -1 would become a huge number and show all rows.
            const bool shown = static_cast<int32_t>(i) < count;
            show(*lists[i], shown);
            if (i < rowLabels.size())
                show(rowLabels[i]->host, shown);
        }
    }
}

void CAudioPluginIOWindow::RefillLists() {
    // Filling a list and setting its selection may raise the same event as a user's choice; the
    // flag makes OnChannelChosen ignore it, so a refill does not write to the map.
    m_refilling = true;
    for (bool inputs : {true, false}) {
        const int32_t hostChannels = inputs ? m_hostInputChannels : m_hostOutputChannels;
        auto &lists = inputs ? m_inputLists : m_outputLists;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            GUI::Widgets::CDropDownList &list = *lists[i];
            list.ResetContent();
            list.AddString("None");
            for (int32_t k = 1; k <= hostChannels; ++k)
                list.AddString(Format("Channel %d", k).GetCString());
            const int32_t channel =
                inputs ? m_map.GetInputMap(static_cast<int32_t>(i)) : m_map.GetOutputMap(static_cast<int32_t>(i));
            // "None" comes first, so unassigned (-1) is position 0 and host channel 0 is position
            // 1, "Channel 1". A channel beyond the host's shows as "None": channel 5 with 2 host
            // channels gives position 6 in a list of 3. The map keeps its 5 until the user picks
            // something.
            const int32_t position = channel + 1;
            list.SetCurSel(position >= 0 && position < list.GetCount() ? position : 0);
        }
    }
    m_refilling = false;
}

// The lists are refilled too, so they show what the map holds after the count was set in it.
void CAudioPluginIOWindow::OnCountChanged() {
    UpdateVisibility();
    RefillLists();
}

void CAudioPluginIOWindow::OnChannelChosen(bool input, int index) {
    if (m_refilling)
        return;
    auto &lists = input ? m_inputLists : m_outputLists;
    // The reverse of RefillLists: position 0, "None", gives -1, and "Channel 3" at position 3
    // gives channel 2.
    const int32_t channel = lists[static_cast<std::size_t>(index)]->GetCurSel() - 1;
    if (input)
        m_map.SetInputMap(index, channel);
    else
        m_map.SetOutputMap(index, channel);
}

// FinishOk and FinishCancel exist because the posted command calls a member function without
// arguments.
void CAudioPluginIOWindow::FinishOk() {
    Finish(true);
}

void CAudioPluginIOWindow::FinishCancel() {
    Finish(false);
}

// The result is stored before Destroy, as Run reads it once the modal loop ends. The check skips
// Destroy when the native window has already gone.
void CAudioPluginIOWindow::Finish(bool ok) {
    m_result = ok;
    if (IsCreated())
        Destroy();
}

} // namespace Wexel::Audio::PluginHost
