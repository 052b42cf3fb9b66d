#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"
#include "Wexel/GUI/Windows/Window.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Wexel::Core {
class ICapture;
}

namespace Wexel::Audio::Plugin {

class CMIDICCSettingTable;
class CMIDILearner;
class IConstMIDICCMessage;
class IMIDICCSetting;

// The small floating window in which the user sets up one parameter's MIDI and automation: one
// heading row and one row of controls as the settings dialog's control pages show them (without the
// name), over parameters the dialog keeps by identifier ("automationEnabled" for an output,
// "midiEnabled", "channel", "number", "curve", "min", "max", and "learn", its own learner's switch).
// Every gesture on a control is one gesture of the editor's skin, and announces the changed event
// before the value changes. Closing the window ends learning; the dialog object lives on and
// shows the setting's current values again when its window is made anew. GUI thread only; the
// setting, the message, the record and the capture outlive it.
class CGUIControlSetupDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget {
public:
    CGUIControlSetupDialog(IMIDICCSetting &setting, const IConstMIDICCMessage &lastMessage,
                           const DataModel::Objects::IConstParamInfo &info, Core::ICapture &skinCapture,
                           bool isOutput);
    ~CGUIControlSetupDialog() override;

    bool Create(HWND__ *owner) override;
    GUI::IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    bool OnCreate(const GUI::IWindowCreateEvent &event) override;
    void OnDestroy(const GUI::IEvent &event) override;

    Core::IEventProvider &GetChangedEvent() { return m_changedEvent; }
    // Null for an identifier the dialog does not have.
    DataModel::Objects::ICaptureParam *FindParam(const char *id) const;
    CMIDILearner &GetLearner() { return *m_learner; }

private:
    void AddParam(const char *id, DataModel::Objects::ICaptureParam *param);
    void CaptureSkin();
    void ReleaseSkin();
    void NotifyChanged() { m_changedEvent.Notify(); }
    void DestroyContent();

    IMIDICCSetting &m_setting;
    const DataModel::Objects::IConstParamInfo &m_info;
    Core::ICapture &m_skinCapture;
    const bool m_isOutput;
    std::unique_ptr<CMIDILearner> m_learner;
    std::vector<std::pair<std::string, std::unique_ptr<DataModel::Objects::ICaptureParam>>> m_params;
    GUI::CLightWidgetAdapter m_background;
    std::unique_ptr<CMIDICCSettingTable> m_table;
    Core::TCommand<CGUIControlSetupDialog> m_captureCommand{this, &CGUIControlSetupDialog::CaptureSkin};
    Core::TCommand<CGUIControlSetupDialog> m_releaseCommand{this, &CGUIControlSetupDialog::ReleaseSkin};
    Core::TCommand<CGUIControlSetupDialog> m_changedCommand{this, &CGUIControlSetupDialog::NotifyChanged};
    Core::CEventProvider m_changedEvent;
};

} // namespace Wexel::Audio::Plugin
