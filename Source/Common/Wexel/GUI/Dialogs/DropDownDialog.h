#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Controls/DropDownList.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"
#include "Wexel/GUI/Windows/Window.h"

#include <memory>
#include <vector>

namespace Wexel::Core {
class ICommand;
}

namespace Wexel::GUI::Dialogs {

// A small modal window that asks the user to pick one entry of a list: a prompt line, a drop-down
// list with the first entry selected, and the buttons "Ok" and "Cancel", laid out as a column and
// centred on its owner. Enter presses the default button "Ok", Escape cancels. Plug-in hosting asks
// with it which plug-in of a module to load. One dialog per question: add items, set the prompt,
// the title and the owner, then Run.
class CDropDownDialog : public CWindow, public CWidgetEventsTarget {
public:
    CDropDownDialog();
    ~CDropDownDialog() override;

    // A null text adds an empty entry.
    void AddItem(const char *text);
    void SetPrompt(const char *text);
    // Shows the dialog modally, its owner disabled meanwhile. True when the user pressed "Ok";
    // the selection is the entry chosen, -1 for none (also when the dialog was closed otherwise).
    bool Run(int &selection);

    bool Create(HWND__ *owner) override;
    IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    // Builds the content once the native window exists.
    bool OnCreate(const IWindowCreateEvent &event) override;

private:
    void OnOk();
    void OnCancel();
    void Finish(bool ok);
    void BuildLayout(IWidget &content);

    LightWidgets::CTextLightWidget m_prompt;
    CLightWidgetAdapter m_promptHost;
    Widgets::CDropDownList m_list;
    Widgets::CButton m_okButton;
    Widgets::CButton m_cancelButton;
    bool m_ok = false;
    std::vector<Core::CString> m_items;
    int m_longest = 0;
    int m_selection = -1;
    std::unique_ptr<Core::ICommand> m_okCommand;
    std::unique_ptr<Core::ICommand> m_cancelCommand;
};

} // namespace Wexel::GUI::Dialogs
