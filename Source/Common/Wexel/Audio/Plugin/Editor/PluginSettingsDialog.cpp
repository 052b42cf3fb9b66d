/*
 * Builds the tabbed settings window, lays it out and reports how it was closed. The constructor
 * passes the caller's working copies to the panes and settles which sides get a page. OnCreate
 * fills the tabs, places the widgets and connects the buttons. A button's handler stores the
 * result and destroys the window, and DoModal hands that result back. OnDestroy saves the selected
 * tab, so the page can still be serialized once the window is gone.
 */
#include "Wexel/Audio/Plugin/Editor/PluginSettingsDialog.h"

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

namespace Wexel::Audio::Plugin {

namespace {

// The page rectangle has to stay inside the tab control: 5 + 695 = 700 of 710 across and 24 + 510
// = 534 of 540 down.
const Core::C2DSize TabsSize(710, 540);
const Core::C2DSize PageSize(695, 510);
const Core::C2DPoint PagePosition(5, 24);

} // namespace

// The skin file and last message are dereferenced here, so neither may be null. A side without
// settings gets m_noSettings, which the header declares ahead of the panes so that it is
// constructed before they receive it. Whether a side has a page is fixed now; settings added later
// do not bring one.
CPluginSettingsDialog::CPluginSettingsDialog(const CSettingsDialogValues &values)
    : CWidgetEventsTarget(&CWindow::GetEventsTarget()),
      m_generalPane(*values.skinFile, values.useGlobalSkin, values.refreshRate),
      m_inputPane(*values.lastMessage, values.inputParams,
                  values.inputSettings ? *values.inputSettings : m_noSettings, values.inputUseGlobal),
      m_outputPane(*values.lastMessage, values.outputParams,
                   values.outputSettings ? *values.outputSettings : m_noSettings, values.outputUseGlobal),
      m_hasInputs(values.inputSettings && values.inputSettings->GetCount() > 0),
      m_hasOutputs(values.outputSettings && values.outputSettings->GetCount() > 0) {
    m_outputPane.SetOutputPane(true);
    m_okButton.SetText("Ok");
    m_cancelButton.SetText("Cancel");
    SetCloseOnEscape(true);
}

// The commands exist only if OnCreate got far enough to make them. The panes are declared after
// m_tabs and so are destroyed before it, which is why the tabs must let go of them here.
CPluginSettingsDialog::~CPluginSettingsDialog() {
    if (m_okCommand)
        m_okButton.GetClickEvent().RemoveListener(*m_okCommand);
    if (m_cancelCommand)
        m_cancelButton.GetClickEvent().RemoveListener(*m_cancelCommand);
    Destroy();
    m_tabs.RemoveAllTabs();
}

bool CPluginSettingsDialog::Create(HWND__ *owner) {
    return CreateDialogWindow(owner, 0);
}

bool CPluginSettingsDialog::OnCreate(const GUI::IWindowCreateEvent &event) {
    CWidgetEventsTarget::OnCreate(event);
    GUI::IWidget *content = GetContent();
    if (!content)
        return false;
    // The wait cursor stays until the end of this method, so a return added in between must
    // restore the previous one.
    HICON__ *previousCursor = GUI::GetCursorHandle();
    GUI::SetCursorHandle(GUI::GetSystemCursorHandle(GUI::CursorAppStarting));

    m_tabs.SetSize(TabsSize);
    m_tabs.CreateChildObject(*content);
    for (GUI::CWidget *page : {static_cast<GUI::CWidget *>(&m_generalPane), static_cast<GUI::CWidget *>(&m_inputPane),
                               static_cast<GUI::CWidget *>(&m_outputPane)}) {
        page->SetSize(PageSize);
        page->SetPosition(PagePosition);
    }
    // Tab indexes depend on the pages added: without inputs, "Control Output" is tab 1 instead of
    // 2.
    m_tabs.AddTab(m_generalPane, "General", false);
    if (m_hasInputs)
        m_tabs.AddTab(m_inputPane, "Control Input", false);
    if (m_hasOutputs)
        m_tabs.AddTab(m_outputPane, "Control Output", false);
    m_tabs.SetCurSel(0);
    m_okButton.CreateChildObject(*content);
    m_cancelButton.CreateChildObject(*content);

    // The root cell lives only for this call, so it lays the window out once.
    GUI::CWidgetLayoutCell root(content, 4, 4, 4, Layout::kVertical);
    root.AddCell(new GUI::CWidgetLayoutCell(&m_tabs, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    auto *buttons = new Layout::CGroupLayoutCell(0, 0, 2, 2, 5, Layout::kHorizontal);
    buttons->AddCell(new GUI::CWidgetLayoutCell(&m_okButton, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
    buttons->AddCell(new GUI::CWidgetLayoutCell(&m_cancelButton, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(),
                     1);
    Layout::CLayoutOptions right;
    right.SetHAlign(2);
    root.AddCell(buttons, right, 1);
    root.SetAutoSize(true);
    root.UpdateSize();
    root.Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));

    // A second creation of the window finds the commands in place and does not add the listeners
    // again.
    if (!m_okCommand) {
        m_okCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnOk);
        m_okButton.GetClickEvent().AddListener(*m_okCommand);
        m_cancelCommand = std::make_unique<Core::TCommand<CPluginSettingsDialog>>(this, &CPluginSettingsDialog::OnCancel);
        m_cancelButton.GetClickEvent().AddListener(*m_cancelCommand);
    }
    GUI::SetCursorHandle(previousCursor);
    return true;
}

// The selection must be read before the tabs are removed.
void CPluginSettingsDialog::OnDestroy(const GUI::IEvent &event) {
    m_lastTab = m_tabs.GetCurSel();
    m_tabs.RemoveAllTabs();
    CWidgetEventsTarget::OnDestroy(event);
}

bool CPluginSettingsDialog::DoModal() {
    RunModal(true);
    return m_ok;
}

// An index past the last tab is ignored too, so a page can be restored only after OnCreate has
// added the tabs.
void CPluginSettingsDialog::SelectTab(int index) {
    if (index >= 0 && index < m_tabs.GetTabCount())
        m_tabs.SetCurSel(index);
}

int CPluginSettingsDialog::GetSelectedTab() {
    return IsCreated() ? m_tabs.GetCurSel() : m_lastTab;
}

bool CPluginSettingsDialog::SerializeTo(Serialization::IWriteDataStream &stream) const {
    auto &self = const_cast<CPluginSettingsDialog &>(*this);
    // The result is kept so that "tab" is written even when "v" fails.
    const bool version = stream.WriteInt("v", 0);
    return stream.WriteInt("tab", self.GetSelectedTab()) && version;
}

bool CPluginSettingsDialog::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    int version = 0;
    int tab = 0;
    const bool readVersion = stream.ReadInt("v", &version);
    const bool readTab = stream.ReadInt("tab", &tab);
    if (readVersion && readTab)
        SelectTab(tab);
    return readVersion && readTab;
}

void CPluginSettingsDialog::OnOk() {
    m_ok = true;
    Destroy();
}

void CPluginSettingsDialog::OnCancel() {
    m_ok = false;
    Destroy();
}

} // namespace Wexel::Audio::Plugin
