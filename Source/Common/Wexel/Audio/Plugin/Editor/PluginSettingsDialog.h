#pragma once

#include "Wexel/Audio/Plugin/Editor/GeneralSettingsPane.h"
#include "Wexel/Audio/Plugin/Editor/MIDICCSettingsPane.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Controls/TabWidget.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"
#include "Wexel/GUI/Windows/Window.h"

#include <memory>
#include <vector>

namespace Wexel::Audio::Plugin {

// What a settings dialog edits: working copies that its opener owns and applies on "Ok". Values a
// variant does not have are null (the current preset's settings have no refresh rate, the global
// ones no "use global" switches).
struct CSettingsDialogValues {
    const IConstMIDICCMessage *lastMessage = nullptr;
    DataModel::CCaptureText *skinFile = nullptr;
    std::vector<const DataModel::Objects::IConstParamInfo *> inputParams;
    Containers::IVector<IMIDICCSetting> *inputSettings = nullptr;
    std::vector<const DataModel::Objects::IConstParamInfo *> outputParams;
    Containers::IVector<IMIDICCSetting> *outputSettings = nullptr;
    Core::TValue<double> *refreshRate = nullptr;
    Core::TValue<bool> *useGlobalSkin = nullptr;
    Core::TValue<bool> *inputUseGlobal = nullptr;
    Core::TValue<bool> *outputUseGlobal = nullptr;
};

// The modal window in which the user edits the plug-in's settings, on three pages: "General", then
// "Control Input" and "Control Output" when the plug-in has settings of that side. It edits only
// the working copies it is given; "Ok" closes it with its result true, "Cancel", Escape and the
// close box with false. Its stored form remembers the page that was shown ("v" 0, "tab"). GUI
// thread only; the values outlive the dialog.
class CPluginSettingsDialog : public GUI::CWindow,
                              public GUI::CWidgetEventsTarget,
                              public virtual Serialization::ISerializable {
public:
    explicit CPluginSettingsDialog(const CSettingsDialogValues &values);
    ~CPluginSettingsDialog() override;

    bool Create(HWND__ *owner) override;
    GUI::IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    bool OnCreate(const GUI::IWindowCreateEvent &event) override;
    void OnDestroy(const GUI::IEvent &event) override;

    // Runs modally, the owner disabled; true when closed with "Ok".
    virtual bool DoModal();
    // A negative index selects nothing.
    void SelectTab(int index);
    int GetSelectedTab();

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    GUI::Widgets::CTabWidget &GetTabs() { return m_tabs; }
    CGeneralSettingsPane &GetGeneralPane() { return m_generalPane; }
    CMIDICCSettingsPane &GetInputPane() { return m_inputPane; }
    CMIDICCSettingsPane &GetOutputPane() { return m_outputPane; }

private:
    void OnOk();
    void OnCancel();

    // The settings of a side the opener gives none of.
    CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> m_noSettings;
    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_okCommand;
    std::unique_ptr<Core::TCommand<CPluginSettingsDialog>> m_cancelCommand;
    GUI::Widgets::CTabWidget m_tabs;
    CGeneralSettingsPane m_generalPane;
    CMIDICCSettingsPane m_inputPane;
    CMIDICCSettingsPane m_outputPane;
    GUI::Widgets::CButton m_okButton;
    GUI::Widgets::CButton m_cancelButton;
    bool m_ok = false;
    int m_lastTab = -1;
    bool m_hasInputs;
    bool m_hasOutputs;
};

} // namespace Wexel::Audio::Plugin
