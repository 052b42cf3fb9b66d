/*
 * Scrolls one content widget by placing it at the negative of the scroll bars' positions. The
 * native bars are the sole store of the position; the pane remembers the content's size and which
 * bars are switched on. User scrolling from bars, wheel and keys ends in ScrollBy, which moves the
 * bar and shifts the window's contents by the distance really travelled. Size changes of the pane
 * or the content end in ApplyRanges, which resets the ranges and then realigns the content.
 */
#include "Wexel/GUI/Controls/ScrollablePane.h"

#include <windows.h>

#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Native/SystemServices.h"

#include <algorithm>

namespace Wexel::GUI::Widgets {
namespace {

// The content's extent over the client's: positions run from 0 to extent - client, so that the
// content's last pixel ends at the client's edge. A bar whose content fits stays, disabled.
void SetPaneRange(HWND window, int bar, int contentExtent, int clientExtent) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The highest position a bar allows is nMax - nPage + 1. Content of 500 over a client of 200
    // gives nMax 499 and page 200, so positions end at 300, which is 500 - 200.
    info.nMax = std::max(contentExtent - 1, 0);
    info.nPage = static_cast<UINT>(std::max(clientExtent, 0));
    SetScrollInfo(window, bar, &info, TRUE);
}

SCROLLINFO GetPaneScrollInfo(HWND window, int bar) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    // On failure, such as a missing window or bar, the position reads as 0 and callers need no
    // check of their own.
    if (!GetScrollInfo(window, bar, &info))
        info.nPos = 0;
    return info;
}

void SetPanePosition(HWND window, int bar, int position) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    // Range and page stay as they are, and the bar clamps the position to them. Callers that need
    // the resulting position must read it back.
    info.fMask = SIF_POS;
    info.nPos = position;
    SetScrollInfo(window, bar, &info, TRUE);
}

} // namespace

CScrollablePane::CScrollablePane()
    : CMouseTarget(&CWidget::GetMouseTarget()), CKeyboardTarget(&CWidget::GetKeyboardTarget()),
      m_background(Graphics::CRGBColor(0, 0, 0), true), m_contentListener(this, &CScrollablePane::UpdateScrollRanges) {
    m_background.SetColor(GetSystemColorOf(1));
}

CScrollablePane::~CScrollablePane() {
    // Content that is not owned outlives the pane, so the listener has to leave its size event
    // before the listener member is destroyed.
    SetContent(nullptr, false);
}

bool CScrollablePane::CreateInParent(IWidget &parent) {
    if (!CreateChildWindow(parent, true, false, 0))
        return false;
    ApplyStyle();
    // Showing a bar takes room from the client area, so the client size is read after ApplyStyle.
    ApplyRanges(GetClientSize());
    return true;
}

void CScrollablePane::ApplyStyle() {
    if (!GetHandle())
        return;
    ShowScrollBar(GetHandle(), SB_HORZ, m_horizontalBar);
    ShowScrollBar(GetHandle(), SB_VERT, m_verticalBar);
}

void CScrollablePane::SetVerticalScrollBar(bool shown) {
    // A bar switched off also returns the content to 0 on its axis, because ApplyRanges then
    // ignores the bar's position.
    m_verticalBar = shown;
    ApplyStyle();
    ApplyRanges(GetClientSize());
}

bool CScrollablePane::HasVerticalScrollBar() {
    // Asks the window's style rather than m_verticalBar, so the answer is false while there is no
    // window.
    return (GetWindowLongA(GetHandle(), GWL_STYLE) & WS_VSCROLL) != 0;
}

void CScrollablePane::SetHorizontalScrollBar(bool shown) {
    m_horizontalBar = shown;
    ApplyStyle();
    ApplyRanges(GetClientSize());
}

bool CScrollablePane::HasHorizontalScrollBar() {
    return (GetWindowLongA(GetHandle(), GWL_STYLE) & WS_HSCROLL) != 0;
}

void CScrollablePane::SetContent(IWidget *content, bool owned) {
    // Must come before m_content.Set, which deletes an owned former content.
    if (m_content)
        m_content->GetSizeChangedEvent().RemoveListener(m_contentListener);
    m_content.Set(content, owned ? 1 : 0);
    if (content) {
        content->GetSizeChangedEvent().AddListener(m_contentListener);
        content->SetParentWidget(this);
        content->SetPosition(Core::C2DPoint(0, 0));
    }
    // New content starts at its top-left.
    if (HWND window = GetHandle()) {
        if (m_horizontalBar)
            SetPanePosition(window, SB_HORZ, 0);
        if (m_verticalBar)
            SetPanePosition(window, SB_VERT, 0);
    }
    // Returns early when the new content has the old one's size. That is enough, since the ranges
    // still fit and both content and bars were set to 0 above.
    UpdateScrollRanges();
}

void CScrollablePane::UpdateScrollRanges() {
    Core::C2DSize size;
    if (m_content)
        m_content->GetSize(size);
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    ApplyRanges(GetClientSize());
}

void CScrollablePane::ApplyRanges(const Core::C2DSize &client) {
    HWND window = GetHandle();
    if (!window)
        return;
    if (m_verticalBar)
        SetPaneRange(window, SB_VERT, m_contentSize.height, client.height);
    if (m_horizontalBar)
        SetPaneRange(window, SB_HORZ, m_contentSize.width, client.width);
    if (!m_content)
        return;
    // Read after the ranges are set, since a smaller range pulls the position back. With content
    // 500 high scrolled to 300, a client growing from 200 to 250 lowers the limit to 250, and the
    // content moves from -300 to -250.
    const Core::C2DPoint where(m_horizontalBar ? -GetPaneScrollInfo(window, SB_HORZ).nPos : 0,
                               m_verticalBar ? -GetPaneScrollInfo(window, SB_VERT).nPos : 0);
    // Skipping an unchanged position spares a full repaint on each resize.
    if (m_content->GetPosition() != where) {
        m_content->SetPosition(where);
        InvalidateRect(window, nullptr, TRUE);
    }
}

void CScrollablePane::ScrollBy(int bar, int offset) {
    HWND window = GetHandle();
    if (!offset || !window || !(bar == SB_VERT ? m_verticalBar : m_horizontalBar))
        return;
    const int old = GetPaneScrollInfo(window, bar).nPos;
    SetPanePosition(window, bar, old + offset);
    // The bar may have clamped the request, so the distance is taken from what it holds now. At
    // 290 with a limit of 300, an offset of 50 ends at 300 and the window scrolls by 10.
    const int now = GetPaneScrollInfo(window, bar).nPos;
    if (now == old)
        return;
    // With no rectangle given, ScrollWindow moves the child windows too, and so the content
    // widget. Positive amounts move down or right, the opposite of the bar's direction, hence old
    // - now.
    if (bar == SB_VERT)
        ScrollWindow(window, 0, old - now, nullptr, nullptr);
    else
        ScrollWindow(window, old - now, 0, nullptr, nullptr);
    // Paints the uncovered strip at once, so that it does not lag behind while the thumb is
    // dragged.
    UpdateWindow(window);
}

void CScrollablePane::ScrollHorizontally(int lines) {
    ScrollBy(SB_HORZ, lines * m_horizontalStep);
}

void CScrollablePane::ScrollVertically(int lines) {
    ScrollBy(SB_VERT, lines * m_verticalStep);
}

void CScrollablePane::ScrollPage(bool down) {
    // The page is the client height given to the bar by ApplyRanges; without a window it is 0 and
    // nothing scrolls.
    const int page = static_cast<int>(GetPaneScrollInfo(GetHandle(), SB_VERT).nPage);
    ScrollBy(SB_VERT, down ? page : -page);
}

void CScrollablePane::DispatchNativeEvent(const INativeEvent &event) {
    const UINT message = event.GetMessageId();
    if (message == WM_SIZE) {
        const Core::CDeletionWatch::CScope alive(m_deletionWatch);
        // The base class handles the size first, and its handlers may delete the pane. The new
        // client size is then taken from lParam: width in the low word, height in the high word.
        CWidget::DispatchNativeEvent(event);
        if (alive.IsDeleted())
            return;
        ApplyRanges(Core::C2DSize(LOWORD(event.GetLParam()), HIWORD(event.GetLParam())));
        event.SetResult(0);
        return;
    }
    if (message != WM_VSCROLL && message != WM_HSCROLL) {
        CWidget::DispatchNativeEvent(event);
        return;
    }
    const int bar = message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    const int step = bar == SB_VERT ? m_verticalStep : m_horizontalStep;
    const SCROLLINFO info = GetPaneScrollInfo(GetHandle(), bar);
    int position = info.nPos;
    // The horizontal requests share the vertical ones' numbers (SB_LINELEFT is SB_LINEUP...).
    switch (LOWORD(event.GetWParam())) {
    case SB_LINEUP:
        position -= step;
        break;
    case SB_LINEDOWN:
        position += step;
        break;
    case SB_PAGEUP:
        position -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
        // nTrackPos carries the full 32-bit thumb position, while the message's own parameter has
        // just 16 bits for it.
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        // Beyond the highest reachable position, for example 499 where the limit is 300; ScrollBy
        // relies on the bar to clamp it.
        position = info.nMax;
        break;
    default:
        // Releasing the thumb and the end of scrolling land here with an unchanged position, so
        // ScrollBy gets 0 and does nothing; tracking has already moved the content.
        break;
    }
    ScrollBy(bar, position - info.nPos);
    event.SetResult(0);
}

void CScrollablePane::Wheel(const IMouseWheelEvent &event) {
    if (HasVerticalScrollBar())
        ScrollVertically(-event.GetWheelSteps());
    else
        CMouseTarget::Wheel(event);
}

bool CScrollablePane::AcceptsKey(const IKeyEvent &event) {
    switch (event.GetKeyCode()) {
    case KeyUp:
    case KeyDown:
    case KeyPageUp:
    case KeyPageDown:
        // Keys for an axis without a bar are declined here. OnKeyDown need not repeat the test, as
        // ScrollBy ignores an axis whose bar is off.
        return HasVerticalScrollBar();
    case KeyLeft:
    case KeyRight:
        return HasHorizontalScrollBar();
    default:
        return CKeyboardTarget::AcceptsKey(event);
    }
}

void CScrollablePane::OnKeyDown(const IKeyEvent &event) {
    // A held key may report several presses in one event: a repeat count of 3 with a line step of
    // 10 scrolls 30 pixels. The page keys ignore the count and move one page per event.
    const int lines = static_cast<int>(event.GetRepeatCount());
    switch (event.GetKeyCode()) {
    case KeyUp:
        ScrollVertically(-lines);
        break;
    case KeyDown:
        ScrollVertically(lines);
        break;
    case KeyLeft:
        ScrollHorizontally(-lines);
        break;
    case KeyRight:
        ScrollHorizontally(lines);
        break;
    case KeyPageUp:
        ScrollPage(false);
        break;
    case KeyPageDown:
        ScrollPage(true);
        break;
    default:
        CKeyboardTarget::OnKeyDown(event);
        break;
    }
}

} // namespace Wexel::GUI::Widgets
