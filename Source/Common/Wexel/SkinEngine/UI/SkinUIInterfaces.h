#pragma once

#include "Wexel/SkinEngine/UI/SkinInfo.h"

namespace Wexel::Core {
class ICommand;
class IConstCapture;
class IEventProvider;
} // namespace Wexel::Core

namespace Wexel::DataModel::Objects {
class IConstAction;
}

namespace Wexel::Graphics {
class I2DGraphics;
}

namespace Wexel::GUI {
class ICreatableWidget;
class IChildCreate;
class ILightWidget;
class IWidget;
class IWindow;
} // namespace Wexel::GUI

namespace Wexel::Layout {
class ILayoutCell;
class ITableLayoutRow;
} // namespace Wexel::Layout

namespace Wexel::AppEngine {

class ISkinModel;

// The record of everything one skin creates: the element handlers hand each window, widget,
// layout cell, table row, private font and disconnect command to it as they make them, so that
// closing or reloading the skin destroys exactly that. It also holds the skin's model.
class ISkinUI {
public:
    virtual void AddFontFile(const char *path) = 0;
    // The skin takes over the windows, widgets, light widgets and cells recorded.
    virtual void AddWindow(GUI::IWindow *window) = 0;
    virtual void AddWidget(GUI::IWidget *widget) = 0;
    virtual void AddLightWidget(GUI::ILightWidget *widget) = 0;
    virtual void AddLayoutCell(Layout::ILayoutCell *cell) = 0;
    virtual void AddTableRow(Layout::ITableLayoutRow *row) = 0;
    // Run once when the skin is disconnected, then deleted.
    virtual void AddDisconnectCommand(Core::ICommand *command) = 0;
    // Not owned: the skin counts their edit gestures as its own.
    virtual void AddCaptureSource(Core::IConstCapture *source) = 0;
    virtual void RemoveCaptureSource(Core::IConstCapture *source) = 0;
    virtual int GetRefreshPriority() const = 0;
    virtual void SetRefreshPriority(int priority) = 0;
    virtual const ISkinModel &GetSkinModel() const = 0;
    virtual ISkinModel &GetSkinModel() = 0;
    virtual ~ISkinUI() = default;
};

// The widget that runs a skin, as the element handlers see it: the native skin widget, or the
// light widget of a skin inside a skin.
class ISkinWidget : public virtual ISkinInfo {
public:
    // One of the two is null.
    virtual GUI::ICreatableWidget *GetWidget() = 0;
    virtual GUI::ILightWidget *GetLightWidget() = 0;
    virtual const ISkinUI &GetSkinUI() const = 0;
    virtual ISkinUI &GetSkinUI() = 0;
    // 0: the skin's timers tick on the GUI thread's timer; 1 and 2: on a timer thread of the
    // skin's own, whose ticks still run on the GUI thread.
    virtual void SetRefreshPriority(int priority) = 0;
    virtual bool IsLoaded() const = 0;
    virtual Core::IEventProvider &GetLoadedChangedEvent() = 0;
    // Takes the drawable over; the previous one is deleted.
    virtual void SetGraphics(Graphics::I2DGraphics *graphics) = 0;
    // 0 leaves the holding window faintly visible, 1 makes it opaque.
    virtual void SetWindowOpacity(double opacity) = 0;
    virtual double GetWindowOpacity() const = 0;
    // Not owned; null clears it.
    virtual void SetRightClickAction(const DataModel::Objects::IConstAction *action) = 0;
    virtual const DataModel::Objects::IConstAction *GetRightClickAction() const = 0;
    virtual ~ISkinWidget() = default;
};

// Where the commands go that make the native windows of a skin's widgets once the whole skin is
// read, parents before children. Keyed by the widget's creation interface.
class ISkinWidgetOpenList {
public:
    // Takes the command over.
    virtual void AddOpenCommand(GUI::IChildCreate *widget, Core::ICommand *command) = 0;
    // Deletes the first command queued for the widget, unrun.
    virtual void RemoveOpenCommand(GUI::IChildCreate *widget) = 0;
    virtual bool IsOpen() const = 0;
    virtual ~ISkinWidgetOpenList() = default;
};

} // namespace Wexel::AppEngine
