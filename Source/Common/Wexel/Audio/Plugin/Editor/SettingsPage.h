#pragma once

#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/GUI/Controls/ScrollablePane.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"

#include <memory>
#include <vector>

namespace Wexel::GUI {
class CLightWidgetLayoutCell;
class CWidgetLayoutCell;
} // namespace Wexel::GUI

namespace Wexel::Audio::Plugin {

// What the settings dialog's pages share: a scrollable pane whose content is a host of light
// widgets on the dialog's background, the page's native controls its children and its texts the
// children of its root. A page builds its content once its window exists, between StartContent and
// PlaceContent, and removes it (RemoveTexts among the rest) before it goes. GUI thread only.
class CSettingsPage : public GUI::Widgets::CScrollablePane {
public:
    // The page's content: its native controls are its children, its texts its root's.
    GUI::CLightWidgetAdapter &GetContentHost() { return m_contentHost; }

protected:
    CSettingsPage();

    // Makes the host the pane's content; returns the host's root.
    GUI::ILightWidget &StartContent();
    // A text on the host's root, kept until RemoveTexts, in a cell of its own.
    GUI::CLightWidgetLayoutCell *NewText(const char *text);
    void RemoveTexts();
    // Lays the content's cell out from the top left and sizes the host's root to it.
    void PlaceContent(GUI::CWidgetLayoutCell &cell);

private:
    GUI::CLightWidgetAdapter m_contentHost;
    std::vector<GUI::ILightWidget *> m_texts;
};

// A page's "use global" value seen as a boolean parameter; the value outlives it.
std::unique_ptr<DataModel::Objects::ICaptureParam> MakeUseGlobalParam(Core::TValue<bool> &value);

} // namespace Wexel::Audio::Plugin
