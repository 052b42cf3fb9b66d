/*
 * Shows a native tip over a whole tool window and drives it by hand from the tool's mouse events.
 * Both ways of creation go through CreateNative, which makes the window, sends it the kept
 * settings and registers the tool; only then are listeners added to the tool. From there
 * OnToolEvent turns mouse messages into relay and activation messages, while changes of the text
 * value reach the tip through UpdateText. RemoveToolListeners undoes the connection before a new
 * tool is taken, when the window goes and in the destructor.
 */
#include "Wexel/GUI/Controls/Tooltip.h"

#include <windows.h>

#include <commctrl.h>

#include "Wexel/Graphics/Fonts/FontManager.h"
#include "Wexel/GUI/Controls/NativeControl.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Native/CommonControls.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

namespace Wexel::GUI::Widgets {
namespace {

// The control tells the layouts of this record apart by cbSize. The 64-bit one with its last
// reserved pointer is 4+4+8+8+16+8+8+8+8 = 72 bytes; a build that gives another size stops here.
static_assert(sizeof(TOOLINFOA) == 72, "the tool record the tooltip messages take");

// The tip shows even while the owning window is inactive, and an ampersand in the text stays
// visible.
constexpr DWORD StandardTipStyle = TTS_ALWAYSTIP | TTS_NOPREFIX;

} // namespace

CTooltipBase::CTooltipBase(Core::TIConstValue<const char *> &text, int style)
    : CWidgetEventsTarget(&CWidget::GetEventsTarget()), m_text(&text), m_style(style),
      m_font(Graphics::GetDefaultFont()) {
    m_text->GetValueChangedEventProvider().AddListener(m_valueListener);
}

CTooltipBase::~CTooltipBase() {
    RemoveToolListeners();
    m_text->GetValueChangedEventProvider().RemoveListener(m_valueListener);
}

// The listeners come off the tool before they are deleted, or the tool would go on calling freed
// commands. The pointers end up null, so calling this again does nothing.
void CTooltipBase::RemoveToolListeners() {
    if (m_tool) {
        m_tool->GetNativeEvent().RemoveListener(m_relayListener, true);
        Core::IEventProvider &mouseInside = m_tool->GetMouseInsideChangedEvent();
        mouseInside.RemoveListener(m_mouseInsideListener, true);
    }
    delete m_relayListener;
    m_relayListener = nullptr;
    delete m_mouseInsideListener;
    m_mouseInsideListener = nullptr;
    m_tool = nullptr;
    m_lightTool = nullptr;
}

bool CTooltipBase::CreateNative(IWidget &parent) {
    Destroy();
    // CreateControl makes a shown widget visible at once; hidden here, the tip appears only when
    // the control decides to show it.
    Show(false);
    IsolationAwareInitCommonControls();
    if (!CreateControl(0, TOOLTIPS_CLASSA, nullptr, m_style == 1 ? StandardTipStyle | TTS_BALLOON : StandardTipStyle,
                       &parent))
        return false;
    // m_font starts with the default font, so only the flag tells whether a caller has chosen one.
    if (m_fontSet)
        SendMessageA(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHandle()), 0);
    SendSettings();
    m_toolWindow = parent.GetHandle();
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    // The id is a window handle, so the tool is that entire window and needs no rectangle. Without
    // TTF_SUBCLASS the control does not see the mouse by itself, which is why OnToolEvent relays
    // it.
    tool.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
    tool.hwnd = m_toolWindow;
    tool.uId = reinterpret_cast<UINT_PTR>(m_toolWindow);
    // A placeholder, replaced by UpdateText as soon as the tool is registered.
    tool.lpszText = const_cast<char *>("No text");
    SendMessageA(m_handle, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
    UpdateText();
    // Setting a maximum width is what makes the control honour line breaks in the text; 4096
    // pixels is wide enough that ordinary lines are not wrapped.
    SendMessageA(m_handle, TTM_SETMAXTIPWIDTH, 0, 4096);
    return true;
}

bool CTooltipBase::CreateInParent(IWidget &tool) {
    // The old listeners go first, since the pointers to them are overwritten below. When creation
    // fails, none are attached.
    RemoveToolListeners();
    if (!CreateNative(tool))
        return false;
    m_relayListener = new Core::TArgCommand<CTooltipBase, const IEvent &>(this, &CTooltipBase::OnToolEvent);
    tool.GetNativeEvent().AddListener(m_relayListener);
    m_tool = &tool;
    tool.SetFocusOnClick(true);
    return true;
}

bool CTooltipBase::CreateInLightWidgetHost(ILightWidget &tool) {
    Destroy();
    RemoveToolListeners();
    IWidget *host = tool.GetHostObject();
    if (!host || !CreateNative(*host))
        return false;
    m_relayListener = new Core::TArgCommand<CTooltipBase, const IEvent &>(this, &CTooltipBase::OnToolEvent);
    tool.GetNativeEvent().AddListener(m_relayListener);
    // A light widget shares its host's window, so the mouse can leave it without a WM_MOUSELEAVE.
    // This second listener catches that.
    m_mouseInsideListener = new Core::TCommand<CTooltipBase>(this, &CTooltipBase::OnMouseInsideChanged);
    tool.GetMouseInsideChangedEvent().AddListener(m_mouseInsideListener);
    m_lightTool = &tool;
    m_tool = &tool;
    tool.SetFocusOnClick(true);
    return true;
}

void CTooltipBase::OnDestroy(const IEvent &event) {
    RemoveToolListeners();
    CWidgetEventsTarget::OnDestroy(event);
}

void CTooltipBase::SetBackgroundColor(const Graphics::CRGBColor &color) {
    m_backgroundColor = static_cast<long>(ToColorRef(color));
    SendMessageA(m_handle, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(m_backgroundColor), 0);
}

void CTooltipBase::SetTextColor(const Graphics::CRGBColor &color) {
    m_textColor = static_cast<long>(ToColorRef(color));
    SendMessageA(m_handle, TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(m_textColor), 0);
}

void CTooltipBase::SetInitialDelay(int ms) {
    m_initialDelay = ms;
    // Only 16 bits are sent: 500 stays 500, 70000 becomes 4464, and -1 becomes 0xFFFF.
    const LPARAM delay = static_cast<LPARAM>(static_cast<unsigned int>(ms) & 0xFFFF);
    SendMessageA(m_handle, TTM_SETDELAYTIME, TTDT_INITIAL, delay);
    SendMessageA(m_handle, TTM_SETDELAYTIME, TTDT_RESHOW, delay);
}

void CTooltipBase::SetShowTime(int ms) {
    m_showTime = ms;
    SendMessageA(m_handle, TTM_SETDELAYTIME, TTDT_AUTOPOP, static_cast<LPARAM>(static_cast<unsigned int>(ms) & 0xFFFF));
}

// What was set before the window existed.
void CTooltipBase::SendSettings() {
    // Black is 0 and counts as a chosen colour, so only negative means unset. The delays below
    // need no test, because their -1 is itself a valid request for the default.
    if (m_backgroundColor >= 0)
        SendMessageA(m_handle, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(m_backgroundColor), 0);
    if (m_textColor >= 0)
        SendMessageA(m_handle, TTM_SETTIPTEXTCOLOR, static_cast<WPARAM>(m_textColor), 0);
    SetInitialDelay(m_initialDelay);
    SetShowTime(m_showTime);
}

void CTooltipBase::SetFont(const Graphics::IFont &font) {
    m_fontSet = true;
    m_font.Set(m_handle, font);
}

Graphics::IFont *CTooltipBase::GetFont() {
    return m_font.Get(m_handle);
}

void CTooltipBase::SendToolMessage(unsigned int message, const char *text) {
    TOOLINFOA tool = {};
    tool.cbSize = sizeof tool;
    // The window and the id must be the same pair that CreateNative registered, or the control
    // does not find the tool.
    tool.hwnd = m_toolWindow;
    tool.uId = reinterpret_cast<UINT_PTR>(m_toolWindow);
    tool.lpszText = const_cast<char *>(text);
    SendMessageA(m_handle, message, 0, reinterpret_cast<LPARAM>(&tool));
}

void CTooltipBase::UpdateText() {
    // The text may change while there is no window; that change is not lost, because CreateNative
    // calls this again.
    if (m_handle)
        SendToolMessage(TTM_UPDATETIPTEXTA, m_text->GetValue());
}

IWidget *CTooltipBase::GetToolWidget() {
    // The handle is kept after registration, so its window may have been destroyed since.
    if (!SendMessageA(m_handle, TTM_GETTOOLCOUNT, 0, 0) || !IsWindow(m_toolWindow))
        return nullptr;
    return GetWidgetOfWindow(m_toolWindow);
}

void CTooltipBase::Activate(bool active) {
    SendMessageA(m_handle, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

// Builds a mouse move for the tool window to start the control's delay. The position stays zero,
// which is enough when the tool is the whole window.
void CTooltipBase::RelayMouseMove() {
    MSG message = {};
    message.hwnd = m_toolWindow;
    message.message = WM_MOUSEMOVE;
    SendMessageA(m_handle, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

void CTooltipBase::OnToolEvent(const IEvent &event) {
    switch (event.GetNativeEvent().GetMessageId()) {
    case WM_MOUSEMOVE:
        RelayMouseMove();
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (m_showOnClick) {
            // Activation alone shows nothing; the relayed move starts the tip.
            Activate(true);
            RelayMouseMove();
        } else {
            Activate(false);
        }
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        Activate(true);
        break;
    case WM_MOUSELEAVE:
        // Switching off takes down a visible tip, and switching on again readies it for the next
        // visit.
        Activate(false);
        Activate(true);
        break;
    default:
        break;
    }
}

void CTooltipBase::OnMouseInsideChanged() {
    // The event comes on entering as well; only leaving resets the tip.
    if (m_lightTool && !m_lightTool->IsMouseInside()) {
        Activate(false);
        Activate(true);
    }
}

} // namespace Wexel::GUI::Widgets
