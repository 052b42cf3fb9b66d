#pragma once

#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/GUI/Controls/ControlFont.h"
#include "Wexel/GUI/Widgets/Widget.h"

namespace Wexel::Graphics {
class IFont;
}

// Receives a drop-down list's notifications, in the order the native control sends them.
class IDropDownListEventsHandler {
public:
    // The user closed the list accepting a selection.
    virtual void OnSelEndOk() = 0;
    // The selection changed; the list's current selection, -1 for none.
    virtual void OnSelectionChanged(int index) = 0;
    // The user closed the list without accepting.
    virtual void OnSelEndCancel() = 0;
    virtual ~IDropDownListEventsHandler() = default;
};

namespace Wexel::GUI::Widgets {

// A native drop-down list: a closed box showing the selected item over a list that opens below it.
// The items and the selection live only in the native control, in the order they are added; a new
// window starts empty. The notifications go to the handler the derived class supplies; setting
// the selection from code notifies nothing. Without a window every query answers 0.
class CDropDownListWidgetBase : public CWidget {
public:
    CDropDownListWidgetBase();
    ~CDropDownListWidgetBase() override;

    bool CreateInParent(IWidget &parent) override;
    void DispatchNativeEvent(const INativeEvent &event) override;

    int InitStorage(int items, int bytes);
    // The index of the new item, or a negative error value.
    int AddString(const char *text);
    int InsertString(int index, const char *text);
    // The number of items left.
    int DeleteString(int index);
    void ResetContent();
    // -1 clears the selection.
    int SetCurSel(int index);
    // -1 for none.
    int GetCurSel();
    int GetCount();
    // Kept by the list and given to each new window; without one a window gets the stock GUI font.
    void SetFont(const Graphics::IFont &font);
    Graphics::IFont *GetFont();

    virtual IDropDownListEventsHandler &GetEventsHandler() = 0;

private:
    CControlFont m_font;
};

// The drop-down list whose selection changes, made by the user, notify an event.
class CDropDownList : public CDropDownListWidgetBase {
public:
    IDropDownListEventsHandler &GetEventsHandler() override { return m_handler; }
    // Listeners read the selection with GetCurSel.
    Core::IEventProvider &GetSelectionChangedEvent() { return m_handler.m_selectionChanged; }

    class CDropDownListEventsHandler : public IDropDownListEventsHandler {
    public:
        void OnSelEndOk() override {}
        void OnSelectionChanged(int) override { m_selectionChanged.Notify(); }
        void OnSelEndCancel() override {}

    private:
        friend class CDropDownList;
        Core::CEventProvider m_selectionChanged;
    };

private:
    CDropDownListEventsHandler m_handler;
};

} // namespace Wexel::GUI::Widgets
