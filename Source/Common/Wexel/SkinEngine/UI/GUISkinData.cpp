#include "Wexel/SkinEngine/UI/GUISkinData.h"

#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Layout/LayoutCell.h"
#include "Wexel/GUI/Layout/TableLayoutCell.h"
#include "Wexel/GUI/Widgets/Widget.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"

#include <algorithm>

namespace Wexel::AppEngine {

namespace {

template <class T> void DeleteLastFirst(std::vector<T *> &objects) {
    while (!objects.empty()) {
        T *object = objects.back();
        objects.pop_back();
        delete object;
    }
}

} // namespace

CGUISkinData::CGUISkinData(System::ITimerProvider *timers, System::IThreadInvoker *invoker, Core::IMessageLog *log)
    : m_model(timers, invoker, log) {}

CGUISkinData::~CGUISkinData() {
    Clear();
}

void CGUISkinData::AddFontFile(const char *path) {
    m_fontFiles.emplace_back(path);
}

void CGUISkinData::AddWindow(GUI::IWindow *window) {
    m_windows.push_back(window);
}

void CGUISkinData::AddWidget(GUI::IWidget *widget) {
    m_widgets.push_back(widget);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget *widget) {
    m_lightWidgets.push_back(widget);
}

void CGUISkinData::AddLayoutCell(Layout::ILayoutCell *cell) {
    m_layoutCells.push_back(cell);
}

void CGUISkinData::AddTableRow(Layout::ITableLayoutRow *row) {
    m_tableRows.push_back(row);
}

void CGUISkinData::AddDisconnectCommand(Core::ICommand *command) {
    m_disconnectCommands.emplace_back(command);
}

void CGUISkinData::AddCaptureSource(Core::IConstCapture *source) {
    m_captureSources.push_back(source);
    source->GetCaptureEvent().AddListener(m_onSourceCaptured);
    source->GetReleaseEvent().AddListener(m_onSourceReleased);
}

void CGUISkinData::RemoveCaptureSource(Core::IConstCapture *source) {
    const auto end = std::remove(m_captureSources.begin(), m_captureSources.end(), source);
    if (end == m_captureSources.end())
        return;
    m_captureSources.erase(end, m_captureSources.end());
    source->GetCaptureEvent().RemoveListener(m_onSourceCaptured);
    source->GetReleaseEvent().RemoveListener(m_onSourceReleased);
}

void CGUISkinData::Capture() {
    if (++m_captureCount == 1)
        m_captureEvent.Notify();
}

void CGUISkinData::Release() {
    if (m_captureCount == 0)
        return;
    if (--m_captureCount == 0)
        m_releaseEvent.Notify();
}

void CGUISkinData::Disconnect() {
    m_model.DisconnectAll();
    for (auto cell = m_layoutCells.rbegin(); cell != m_layoutCells.rend(); ++cell)
        (*cell)->SetAutoLayout(false);
    for (auto cell = m_layoutCells.rbegin(); cell != m_layoutCells.rend(); ++cell)
        (*cell)->RemoveFromParent();
    for (auto widget = m_lightWidgets.rbegin(); widget != m_lightWidgets.rend(); ++widget)
        if (GUI::ILightWidget *parent = (*widget)->GetParent())
            parent->RemoveChild(*widget);
    std::vector<std::unique_ptr<Core::ICommand>> commands;
    commands.swap(m_disconnectCommands);
    for (auto &command : commands)
        command->Execute();
}

// The teardown order of a skin, the one place it is decided:
//   1. the capture sources are forgotten (their objects are about to go, no event is fired);
//   2. Disconnect: the model stops (links, proxies, timers), the layout cells stop laying out and
//      leave their parents, the light widgets leave their light parents (which no longer own them),
//      and every widget bound to a model object is switched to the model's default object;
//   3. the model is cleared: its objects are deleted while no widget refers to them any more;
//   4. the layout cells (which own their sub-cells but no widget), the table rows, the windows,
//      the native widgets (each adapter with the light root it owns) and the light widgets are
//      deleted, each list last first, so children go before the parents they were made in;
//   5. the private fonts are removed from the process last: nothing draws with them any more.
// The skin widget's own window, and the skin widget itself, are never recorded here: the widget
// owns this data, not the other way round.
void CGUISkinData::Clear() {
    for (Core::IConstCapture *source : m_captureSources) {
        source->GetCaptureEvent().RemoveListener(m_onSourceCaptured);
        source->GetReleaseEvent().RemoveListener(m_onSourceReleased);
    }
    m_captureSources.clear();
    m_captureCount = 0;
    Disconnect();
    m_model.Clear();
    DeleteLastFirst(m_layoutCells);
    while (!m_tableRows.empty()) {
        Layout::ITableLayoutRow *row = m_tableRows.back();
        m_tableRows.pop_back();
        row->Remove();
    }
    DeleteLastFirst(m_windows);
    DeleteLastFirst(m_widgets);
    DeleteLastFirst(m_lightWidgets);
    for (const Core::CString &path : m_fontFiles)
        Graphics::RemovePrivateFontFile(path.GetCString());
    m_fontFiles.clear();
}

void CGUISkinData::RemoveOpenCommands(ISkinWidgetOpenList &openList) {
    for (GUI::IWidget *widget : m_widgets)
        if (auto *creatable = dynamic_cast<GUI::IChildCreate *>(widget))
            openList.RemoveOpenCommand(creatable);
    for (GUI::IWindow *window : m_windows)
        if (auto *creatable = dynamic_cast<GUI::IChildCreate *>(window))
            openList.RemoveOpenCommand(creatable);
}

} // namespace Wexel::AppEngine
