/*
 * Builds a tool window holding one row of MIDI controls and ties each control's gesture to the
 * skin's capture. The constructor makes the learner and the parameters once, and they live as long
 * as the dialog object. OnCreate builds the table over those parameters and sizes it, and
 * OnDestroy takes the table down again, so the window can be closed and recreated without losing
 * them. AddParam hooks the capture and release events that carry a gesture to the skin and to the
 * changed event's listeners.
 */
#include "Wexel/Audio/Plugin/Editor/ControlSetupDialog.h"

#include "Wexel/Audio/Plugin/Editor/MIDICCSettingParams.h"
#include "Wexel/Audio/Plugin/Editor/MIDICCSettingTable.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Audio/Plugin/MIDILearner.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Drawers/ColorDrawer.h"
#include "Wexel/GUI/Layout/TableLayoutCell.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

#include <cstring>

namespace Wexel::Audio::Plugin {

namespace {

// The window background of the dialogs' pages.
constexpr int SetupBackgroundColor = 3;

} // namespace

CGUIControlSetupDialog::CGUIControlSetupDialog(IMIDICCSetting &setting, const IConstMIDICCMessage &lastMessage,
                                               const DataModel::Objects::IConstParamInfo &info,
                                               Core::ICapture &skinCapture, bool isOutput)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()), m_setting(setting), m_info(info), m_skinCapture(skinCapture),
      m_isOutput(isOutput), m_learner(std::make_unique<CMIDILearner>(lastMessage, setting, false)),
      m_background(new GUI::LightWidgets::CGraphicsLightWidget(
                       new Graphics::CColorDrawer(GUI::GetSystemColor(SetupBackgroundColor), false), true),
                   true) {
    Core::IEventProvider *changed = &m_setting.GetChangedEvent();
    // Inputs get no "automationEnabled" entry at all, so FindParam returns null for it and
    // OnCreate passes that null on in the row's parameters.
    if (m_isOutput)
        AddParam("automationEnabled",
                 MakeMIDICCSettingParam(m_setting, EMIDICCValue::Automation, true, m_info, changed).release());
    AddParam("midiEnabled", MakeMIDICCSettingParam(m_setting, EMIDICCValue::MIDI, m_isOutput, m_info, changed).release());
    AddParam("channel", MakeMIDICCSettingParam(m_setting, EMIDICCValue::Channel, m_isOutput, m_info, changed).release());
    AddParam("number", MakeMIDICCSettingParam(m_setting, EMIDICCValue::Number, m_isOutput, m_info, changed).release());
    AddParam("curve", MakeMIDICCSettingParam(m_setting, EMIDICCValue::Curve, m_isOutput, m_info, changed).release());
    AddParam("min", MakeMIDICCSettingParam(m_setting, EMIDICCValue::Min, m_isOutput, m_info, changed).release());
    AddParam("max", MakeMIDICCSettingParam(m_setting, EMIDICCValue::Max, m_isOutput, m_info, changed).release());
    // This parameter refers to the learner itself, so m_learner must exist before it and outlive
    // it. The member order, with m_learner ahead of m_params, keeps to that.
    AddParam("learn", MakeSwitchParam(*m_learner, &m_learner->GetEnableChangedEvent()).release());
}

// Taken down from the outside in: the window, then the table whose controls use the parameters,
// then the listeners, then the parameters. Destroy is called in this body because virtual calls
// stop reaching this class's OnDestroy once it has ended. The command members are declared after
// m_params and would die first, hence the explicit removal.
CGUIControlSetupDialog::~CGUIControlSetupDialog() {
    Destroy();
    DestroyContent();
    for (auto &entry : m_params) {
        entry.second->GetCaptureEvent().RemoveListener(m_captureCommand);
        entry.second->GetCaptureEvent().RemoveListener(m_changedCommand);
        entry.second->GetReleaseEvent().RemoveListener(m_releaseCommand);
    }
    m_params.clear();
}

// A gesture on any control begins with the capture of its parameter: the skin's gesture begins,
// then the changed event tells the context menu before the value moves.
void CGUIControlSetupDialog::AddParam(const char *id, DataModel::Objects::ICaptureParam *param) {
    // Takes ownership of the raw pointer that the caller released.
    m_params.emplace_back(id, param);
    // The order of these two lines matters: the skin must be captured before the changed event
    // makes the owner clear its flag, so that both changes belong to one gesture.
    param->GetCaptureEvent().AddListener(m_captureCommand);
    param->GetCaptureEvent().AddListener(m_changedCommand);
    param->GetReleaseEvent().AddListener(m_releaseCommand);
}

// Compares the text and not the pointer, so any equal string finds the entry. The identifier must
// not be null.
DataModel::Objects::ICaptureParam *CGUIControlSetupDialog::FindParam(const char *id) const {
    for (const auto &entry : m_params)
        if (entry.first == id)
            return entry.second.get();
    return nullptr;
}

void CGUIControlSetupDialog::CaptureSkin() {
    m_skinCapture.Capture();
}

void CGUIControlSetupDialog::ReleaseSkin() {
    m_skinCapture.Release();
}

bool CGUIControlSetupDialog::Create(HWND__ *owner) {
    return CreateToolWindow(owner);
}

bool CGUIControlSetupDialog::OnCreate(const GUI::IWindowCreateEvent &event) {
    CWidgetEventsTarget::OnCreate(event);
    const char *name = m_info.GetName();
    // A null name is replaced by an empty one because std::string cannot be built from a null
    // pointer.
    SetTitle(("\"" + std::string(name ? name : "") + "\" - MIDI & Automation Setttings").c_str());
    GUI::IWidget *content = GetContent();
    if (!content)
        return false;
    m_background.CreateChildObject(*content);

    // The table is made anew for each window, on the background's root widget, and DestroyContent
    // drops it again.
    m_table = std::make_unique<CMIDICCSettingTable>(m_background, *m_background.GetRootWidget(), m_isOutput, false);
    GUI::CWidgetLayoutCell root(content, 0, 0, 0, Layout::kVertical);
    auto *margins = new GUI::CWidgetLayoutCell(&m_background, 10, 10, 0, Layout::kVertical);
    auto *table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
    m_table->AddHeaderRow(*table);
    CMIDICCRowParams params;
    params.automation = FindParam("automationEnabled");
    params.midi = FindParam("midiEnabled");
    params.channel = FindParam("channel");
    params.number = FindParam("number");
    params.learn = FindParam("learn");
    params.curve = FindParam("curve");
    params.min = FindParam("min");
    params.max = FindParam("max");
    m_table->AddRow(*table, nullptr, m_table->GetPlainFont(), params);
    margins->AddCell(table, Layout::CLayoutOptions(), 1);
    margins->SetAutoSize(true);
    root.AddCell(margins, Layout::CLayoutOptions(), 1);
    root.SetAutoSize(true);
    // The layout is worked out once, here: root is a local object and is gone when OnCreate
    // returns, so a later change in the content would not be laid out by it.
    root.UpdateSize();
    root.Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
    Core::C2DSize size;
    // The root widget takes the size that the layout has just given to the background, so this
    // must follow Place.
    m_background.GetSize(size);
    m_background.GetRootWidget()->SetSize(size);
    m_table->OpenListsFully();
    return true;
}

void CGUIControlSetupDialog::OnDestroy(const GUI::IEvent &event) {
    // Learning stops with the window, but the learner stays because the "learn" parameter still
    // refers to it. The content goes before the base class handles the event.
    m_learner->Enable(false);
    DestroyContent();
    CWidgetEventsTarget::OnDestroy(event);
}

// Runs on window destruction and again in the destructor, so it must cope with content that is
// already gone. The table is dropped before the root widget's children are removed.
void CGUIControlSetupDialog::DestroyContent() {
    m_table.reset();
    m_background.GetRootWidget()->RemoveAllChildren();
}

} // namespace Wexel::Audio::Plugin
