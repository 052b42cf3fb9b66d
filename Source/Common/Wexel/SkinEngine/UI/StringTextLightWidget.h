#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"

namespace Wexel::Layout {
class ILayoutCell;
}

namespace Wexel::AppEngine {

// The text of a TEXT element bound to a string of the skin model ("string_id"): it shows the
// string's value as it changes. The dimensions the skin leaves to the text follow it: at every
// change the text is measured and the widget's layout cell given the measured width or height.
// GUI thread only.
class CStringTextLightWidget : public GUI::LightWidgets::CTextLightWidget,
                               public virtual Core::TIConnect<DataModel::Objects::IConstCaptureString> {
public:
    CStringTextLightWidget();
    ~CStringTextLightWidget() override;

    // The cell is not owned and must outlive the connections (the skin disconnects its widgets
    // before it deletes their cells).
    void FollowTextSize(Layout::ILayoutCell *cell, bool width, bool height);
    void Connect(DataModel::Objects::IConstCaptureString &string) override;

private:
    void OnStringChanged();

    DataModel::Objects::IConstCaptureString *m_string = nullptr;
    Layout::ILayoutCell *m_cell = nullptr;
    bool m_followWidth = false;
    bool m_followHeight = false;
    Core::TCommand<CStringTextLightWidget> m_onStringChanged{this, &CStringTextLightWidget::OnStringChanged};
};

} // namespace Wexel::AppEngine
