#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Threads/ThreadInvokerSerializer.h"
#include "Wexel/Core/System/Threads/ThreadedTimer.h"
#include "Wexel/Core/System/Threads/TimerSerializer.h"
#include "Wexel/DataModel/AppEngine/ModelState.h"
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/GUISkinData.h"
#include "Wexel/SkinEngine/UI/SkinInfo.h"
#include "Wexel/SkinEngine/UI/SkinUIFactory.h"
#include "Wexel/SkinEngine/UI/SkinWidgetMouseTarget.h"
#include "Wexel/SkinEngine/UI/SwitchableTimerProvider.h"

#include <atomic>
#include <memory>
#include <string>
#include <utility>

namespace Wexel::AngelScriptEngine {
class CScriptBudgets;
}

namespace Wexel::AppEngine {

class ISkinModelExposure;

// The native child widget that runs a whole skin: given a skin file, it parses it when its native
// window is created, owns the resulting model and widget tree, drives the skin's timers and its
// batched cross-thread work, shows the loading report, keeps the skin's state across reloads and
// saves it with its owner ("version" 2 and the object "state"). The plug-in editor keeps one and
// opens it again whenever the skin changes; the about box opens one over the about skin.
// GUI thread only.
class CGUISkinWidget : public GUI::CCustomWidget,
                       public GUI::CWidgetEventsTarget,
                       public virtual ISkinWidget,
                       public CSkinInfo,
                       public virtual Serialization::ISerializable {
public:
    CGUISkinWidget();
    ~CGUISkinWidget() override;

    // Creates the native window in the parent, which loads the skin; false when it did not load.
    bool Open(GUI::IWidget &parent, const char *skinFilePath, bool show);
    // Only the pre-parse of the file: the identifiers the skin asks its host for, or null when the
    // pre-parse failed or logged an error.
    ISkinModelExposure *PreParse(const char *skinFilePath);
    // A new path loads the skin again when the widget has a parent.
    void SetSkinFile(const char *path);
    const char *GetSkinFile() const { return m_skinFilePath.GetCString(); }
    // A variable the skin reads while it is parsed ($NAME$), for every later load.
    void SetVariable(const char *name, const char *value) { m_handlers.SetVariable(name, value); }
    // The user's data folder of the skin's owner, for every later load: each skin file gets a data
    // folder of its own below it, the only place its actions and scripts may write files in
    // without the user's choice, which it reads as $SKIN_DATA_PATH$ (CSkinWriteAccess). Empty:
    // none, and $SKIN_DATA_PATH$ is empty.
    void SetUserDataFolder(const char *folder) { m_userDataFolder = folder ? folder : ""; }
    // Elements handled by a library above the skin engine (the data-bound widgets' knobs, meters
    // and sliders), for every later load; see CSkinUIExtension.
    void AddExtension(std::shared_ptr<const CSkinUIExtension> extension) {
        m_handlers.AddExtension(std::move(extension));
    }
    void SetShowReport(bool show) { m_showReport = show; }
    Core::IEventProvider &GetModelChangedEvent() { return m_modelChanged; }
    Core::IEventProvider &GetOpacityChangedEvent() { return m_opacityChanged; }
    // After the widget moved into another window: that window takes the skin's opacity.
    void ReapplyWindowOpacity() { SetWindowOpacity(m_windowOpacity); }
    CGUISkinData &GetSkinData() { return m_skinData; }
    // What the skin reported since its load's report: its scripts' budgets, its paint scripts.
    const CoreUtilities::CMemMessageLog &GetLog() const { return m_log; }
    CSkinUIFactory &GetFactory() { return m_handlers; }
    // Fired when an edit gesture that changed model values ends.
    Core::CEventProvider stateChanged;
    // A value of a model that the skin shows but does not own (its owner's) changed, on any thread:
    // the edit gesture in progress, if any, changed the skin's state.
    void NoteExternalValueChanged() { m_dirty = true; }

    // ISkinWidget
    GUI::ICreatableWidget *GetWidget() override { return this; }
    GUI::ILightWidget *GetLightWidget() override { return nullptr; }
    const ISkinUI &GetSkinUI() const override { return m_skinData; }
    ISkinUI &GetSkinUI() override { return m_skinData; }
    void SetRefreshPriority(int priority) override;
    bool IsLoaded() const override { return m_loaded; }
    // Whether the skin's timers tick on the widget's own timer thread (refresh priority 1 or 2).
    bool TicksOnTimerThread() const { return m_timerSource.GetSource() == &m_modelThreadTimer; }
    Core::IEventProvider &GetLoadedChangedEvent() override { return m_loadedChanged; }
    void SetGraphics(Graphics::I2DGraphics *graphics) override;
    void SetWindowOpacity(double opacity) override;
    double GetWindowOpacity() const override;
    void SetRightClickAction(const DataModel::Objects::IConstAction *action) override;
    const DataModel::Objects::IConstAction *GetRightClickAction() const override;

    // CWidget
    Graphics::I2DGraphics *GetContentGraphics() override { return m_graphics.get(); }
    GUI::IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    GUI::IMouseTarget &GetMouseTarget() override { return m_mouseTarget; }

    // The window's creation loads the skin, its destruction unloads it.
    bool OnCreate(const GUI::IWindowCreateEvent &event) override;
    void OnDestroy(const GUI::IEvent &event) override;

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    bool Load();
    // A fresh write access of the skin file for the next pass, and its $SKIN_DATA_PATH$.
    void PrepareWriteAccess(const char *skinFilePath);
    // Fresh budgets for the scripts of the next load, which the skin's sub-skins share, reporting to
    // the skin's log, with the skin's count of the dialogs no gesture asked for.
    void PrepareScriptBudgets();
    void Unload();
    void StoreModelState() const;
    void OnModelStateChanged();
    void OnModelValueChanged() { m_dirty = true; }
    void OnCapture() { m_dirty = false; }
    void OnRelease();
    void FireModelChanged() { m_modelChanged.Notify(); }
    void AddModelListeners();
    void RemoveModelListeners();

    CoreUtilities::CMemMessageLog m_log;
    std::unique_ptr<Graphics::I2DGraphics> m_graphics;
    Core::TCommand<CGUISkinWidget> m_onModelStateChanged{this, &CGUISkinWidget::OnModelStateChanged};
    Core::TCommand<CGUISkinWidget> m_onModelValueChanged{this, &CGUISkinWidget::OnModelValueChanged};
    Core::TCommand<CGUISkinWidget> m_onCapture{this, &CGUISkinWidget::OnCapture};
    Core::TCommand<CGUISkinWidget> m_onRelease{this, &CGUISkinWidget::OnRelease};
    std::atomic<bool> m_dirty{false};
    Core::CString m_skinFilePath;
    std::string m_userDataFolder;
    bool m_showReport = true;
    bool m_loaded = false;
    bool m_listening = false;
    Core::CEventProvider m_loadedChanged;
    Core::CEventProvider m_modelChanged;
    Core::CEventProvider m_opacityChanged;
    System::CThreadedTimer m_modelThreadTimer;
    CSwitchableTimerProvider m_timerSource;
    System::CTimerSerializer m_timers;
    System::CThreadInvokerSerializer m_invoker;
    CSkinWidgetMouseTarget m_mouseTarget;
    CGUISkinData m_skinData;
    CSkinParser m_parser;
    CSkinUIFactory m_handlers;
    double m_windowOpacity = 1.0;
    bool m_windowWasLayered = false;
    mutable CModelState m_modelState;
};

} // namespace Wexel::AppEngine
