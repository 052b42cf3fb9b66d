#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/GUI/Widgets/Button.h"
#include "Wexel/GUI/Widgets/Widget.h"

namespace Wexel::GUI {

// Receives the clicks of a check box.
class IButtonEventsHandler {
public:
    virtual void OnClick() = 0;
    virtual ~IButtonEventsHandler() = default;
};

} // namespace Wexel::GUI

namespace Wexel::GUI::Widgets {

// A native push button with a caption and a click event. It becomes the window's default button
// (the one Enter presses) while it has the focus; Enter on the button clicks it. The caption and the
// default flag outlive the native window. Made by dialogs, action buttons and host windows.
class CButton : public CWidget, public virtual IButton {
public:
    CButton();
    ~CButton() override;

    bool CreateInParent(IWidget &parent) override;
    void DispatchNativeEvent(const INativeEvent &event) override;

    // IButton
    void SetDefault(bool isDefault) override;
    void Click() override;

    void SetText(const char *text);
    // Read from the window when there is one, so that a caption changed from outside is kept.
    const char *GetText();
    Core::IEventProvider &GetClickEvent() { return m_clickEvent; }

    // Runs on every click, before the click event's listeners.
    virtual void OnClicked() {}

private:
    Core::CEventProvider m_clickEvent;
    Core::CString m_caption;
    bool m_default = false;
};

// A native automatic check box, optionally looking like a push button. Its clicks go first to the
// handler the derived class supplies, then to the click event. The checked state lives only in the
// native control; the caption and the push-like flag outlive the window.
class CCheckBoxBase : public CWidget {
public:
    CCheckBoxBase();
    ~CCheckBoxBase() override;

    bool CreateInParent(IWidget &parent) override;
    void DispatchNativeEvent(const INativeEvent &event) override;

    void SetText(const char *text);
    const char *GetText();
    void SetPushLike(bool pushLike);
    // False without a window.
    bool IsChecked();
    // Notifies nobody.
    void SetChecked(bool checked);
    void Click();
    Core::IEventProvider &GetClickEvent() { return m_clickEvent; }

    virtual IButtonEventsHandler &GetEventsHandler() = 0;

private:
    Core::CEventProvider m_clickEvent;
    Core::CString m_caption;
    bool m_pushLike = false;
};

} // namespace Wexel::GUI::Widgets
