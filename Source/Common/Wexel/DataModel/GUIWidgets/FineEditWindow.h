#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/GUI/Controls/TextEditBox.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"
#include "Wexel/GUI/Windows/Window.h"

#include <functional>
#include <memory>

namespace Wexel::Core {
class ICapture;
}
namespace Wexel::GUI {
class ILightWidget;
}

namespace Wexel::DataModel::GUIWidgets {

// The small tool window of the fine-edit dialogs: one edit box, titled with the edited object's
// name, whose whole life is one edit gesture (the gesture object captured when the native window
// is made, released when it goes; it is not owned and outlives the dialog). It closes itself on Enter, on Escape and
// once the focus has left it. Every close is posted to the window's own thread invoker, so that the edit box's message
// that asked for it ends before the box's window goes; a close still pending when the dialog is deleted is dropped with
// the invoker, unrun.
class CFineEditWindow : public GUI::CWindow, public GUI::CWidgetEventsTarget {
public:
    CFineEditWindow(std::unique_ptr<GUI::Widgets::CTextEditBoxBase> editBox, Core::ICapture &gesture,
                    std::function<const char *()> title);
    ~CFineEditWindow() override;

    bool Create(HWND__ *owner) override;
    GUI::IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    // Begins the gesture and builds the content.
    bool OnCreate(const GUI::IWindowCreateEvent &event) override;
    // Ends the gesture.
    void OnDestroy(const GUI::IEvent &event) override;

    void SetEditWidth(int width);
    GUI::Widgets::CTextEditBoxBase &GetTextEditBox() { return *m_editBox; }

private:
    void RegisterCloseCommands();
    void RemoveCloseCommands();
    void PostClose();
    void PostCloseUnlessFocused();
    void Close();
    void CloseUnlessFocused();

    std::unique_ptr<GUI::Widgets::CTextEditBoxBase> m_editBox;
    Core::ICapture &m_gesture;
    std::function<const char *()> m_title;
    Core::TCommand<CFineEditWindow> m_closeOnEnter;
    Core::TCommand<CFineEditWindow> m_closeOnFocusLoss;
    bool m_closePosted = false;
};

// Creates the dialog's window owned by the widget's window, with its top-left corner at the point
// given in the widget's coordinates, on screen, shown and focused. Its opener deletes the previous
// dialog first (which ends that one's gesture).
void ShowFineEditWindow(CFineEditWindow &dialog, GUI::ILightWidget &widget, const Core::C2DPoint &point);

} // namespace Wexel::DataModel::GUIWidgets
