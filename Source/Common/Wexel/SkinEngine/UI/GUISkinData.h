#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/UI/SkinUIInterfaces.h"

#include <memory>
#include <vector>

namespace Wexel::AppEngine {

// What a loaded skin consists of, seen from the widget that runs it: the skin model, everything the
// element handlers created (windows, native widgets, light widgets, layout cells, table rows,
// private fonts), the commands that undo the skin's connections, and one capture state for the
// whole skin. The skin widget owns one and clears it at every unload. GUI thread only.
class CGUISkinData : public virtual ISkinUI, public virtual Core::ICapture, public virtual Core::IDisconnect {
public:
    // Neither the timer provider nor the invoker nor the log is owned.
    CGUISkinData(System::ITimerProvider *timers, System::IThreadInvoker *invoker, Core::IMessageLog *log);
    CGUISkinData(const CGUISkinData &) = delete;
    CGUISkinData &operator=(const CGUISkinData &) = delete;
    // Clear, then the members.
    ~CGUISkinData() override;

    // ISkinUI
    void AddFontFile(const char *path) override;
    void AddWindow(GUI::IWindow *window) override;
    void AddWidget(GUI::IWidget *widget) override;
    void AddLightWidget(GUI::ILightWidget *widget) override;
    void AddLayoutCell(Layout::ILayoutCell *cell) override;
    void AddTableRow(Layout::ITableLayoutRow *row) override;
    void AddDisconnectCommand(Core::ICommand *command) override;
    void AddCaptureSource(Core::IConstCapture *source) override;
    void RemoveCaptureSource(Core::IConstCapture *source) override;
    int GetRefreshPriority() const override { return m_refreshPriority; }
    void SetRefreshPriority(int priority) override { m_refreshPriority = priority; }
    const ISkinModel &GetSkinModel() const override { return m_model; }
    ISkinModel &GetSkinModel() override { return m_model; }
    CSkinModel &GetModel() { return m_model; }

    // One capture and one release for overlapping gestures of the whole skin.
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_captureCount > 0; }
    void Capture() override;
    void Release() override;

    // Stops the model, takes the layout cells and light widgets out of their parents and runs the
    // disconnect commands: afterwards nothing of the skin refers to an object about to go.
    void Disconnect() override;
    // Forgets the capture sources, disconnects, clears the model, then deletes what the skin
    // created and unloads its private fonts. The model stays, ready for the next load.
    void Clear();

    // Drops the open commands still queued in the list for the recorded native widgets and windows
    // (tooltips), so that none runs on one deleted with the skin.
    void RemoveOpenCommands(ISkinWidgetOpenList &openList);

    int GetWindowCount() const { return static_cast<int>(m_windows.size()); }
    int GetWidgetCount() const { return static_cast<int>(m_widgets.size()); }
    int GetLightWidgetCount() const { return static_cast<int>(m_lightWidgets.size()); }
    int GetFontFileCount() const { return static_cast<int>(m_fontFiles.size()); }

private:
    void OnSourceCaptured() { Capture(); }
    void OnSourceReleased() { Release(); }

    CSkinModel m_model;
    int m_refreshPriority = 0;
    std::vector<GUI::IWindow *> m_windows;
    std::vector<GUI::IWidget *> m_widgets;
    std::vector<GUI::ILightWidget *> m_lightWidgets;
    std::vector<Layout::ILayoutCell *> m_layoutCells;
    std::vector<Layout::ITableLayoutRow *> m_tableRows;
    std::vector<Core::CString> m_fontFiles;
    std::vector<Core::IConstCapture *> m_captureSources;
    std::vector<std::unique_ptr<Core::ICommand>> m_disconnectCommands;
    int m_captureCount = 0;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    Core::TCommand<CGUISkinData> m_onSourceCaptured{this, &CGUISkinData::OnSourceCaptured};
    Core::TCommand<CGUISkinData> m_onSourceReleased{this, &CGUISkinData::OnSourceReleased};
};

} // namespace Wexel::AppEngine
