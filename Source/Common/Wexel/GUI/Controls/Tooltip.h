#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Ownership/RefHolder.h"
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/GUI/Controls/ControlFont.h"
#include "Wexel/Graphics/Surface/RGBColor.h"
#include "Wexel/GUI/Widgets/Widget.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"

namespace Wexel::Graphics {
class IFont;
}

namespace Wexel::GUI::Widgets {

// A native tooltip over one tool, a native widget or a light widget; the tip covers the whole tool
// window and the system places it. Its text follows an observable text value. A press on the tool
// hides the tip (unless it shows on click), and leaving the tool re-arms it. The tool and the text
// value must outlive the tooltip. Used by the skin's tooltip element and the parameter tooltips.
class CTooltipBase : public CWidget, public CWidgetEventsTarget {
public:
    // Style 1 is the balloon; any other the standard tip.
    CTooltipBase(Core::TIConstValue<const char *> &text, int style);
    ~CTooltipBase() override;

    // The tool is the widget given; the tooltip's window is created hidden.
    bool CreateInParent(IWidget &tool) override;
    // The tool is the light widget, inside its native host; false when it has no host.
    bool CreateInLightWidgetHost(ILightWidget &tool) override;
    IWidgetEventsTarget &GetEventsTarget() override { return *this; }

    // IWidgetEventsTarget
    void OnDestroy(const IEvent &event) override;

    // The colours and delays are kept for every window the tooltip makes, and sent to the window
    // there is.
    void SetBackgroundColor(const Graphics::CRGBColor &color);
    void SetTextColor(const Graphics::CRGBColor &color);
    // The delay before the tip shows, and before it shows again over another tool; the low 16 bits
    // of ms, where 0xFFFF (-1) restores the system's delay.
    void SetInitialDelay(int ms);
    // How long the tip stays.
    void SetShowTime(int ms);
    // Keeps the tip active, and shows it, when the tool is pressed.
    void SetShowOnClick(bool showOnClick) { m_showOnClick = showOnClick; }
    // Kept for every window the tooltip makes.
    void SetFont(const Graphics::IFont &font);
    Graphics::IFont *GetFont();
    // Sends the value's current text to the tip.
    void UpdateText();
    // The tool's widget; null without a registered tool.
    IWidget *GetToolWidget();

private:
    bool CreateNative(IWidget &parent);
    void SendToolMessage(unsigned int message, const char *text);
    void SendSettings();
    void Activate(bool active);
    void RelayMouseMove();
    void OnToolEvent(const IEvent &event);
    void OnMouseInsideChanged();
    void RemoveToolListeners();

    Core::TIArgCommand<const IEvent &> *m_relayListener = nullptr;
    Core::ICommand *m_mouseInsideListener = nullptr;
    HWND__ *m_toolWindow = nullptr;
    Core::TIConstValue<const char *> *m_text;
    int m_style;
    bool m_showOnClick = false;
    CControlFont m_font;
    bool m_fontSet = false;
    // What the skin set, -1 for the system's.
    long m_backgroundColor = -1;
    long m_textColor = -1;
    int m_initialDelay = -1;
    int m_showTime = -1;
    IWidgetBase *m_tool = nullptr;
    ILightWidget *m_lightTool = nullptr;
    Core::TCommand<CTooltipBase> m_valueListener{this, &CTooltipBase::UpdateText};
};

// The tooltip with a text of its own, empty at first.
class CTooltip : public Core::TRefHolder<DataModel::CCaptureText>, public CTooltipBase {
public:
    explicit CTooltip(int style) : Core::TRefHolder<DataModel::CCaptureText>(""), CTooltipBase(m_held, style) {}

    void SetText(const char *text) { m_held.SetValue(text); }
};

} // namespace Wexel::GUI::Widgets
