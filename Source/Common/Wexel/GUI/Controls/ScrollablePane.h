#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Graphics/Drawers/ColorDrawer.h"
#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"
#include "Wexel/GUI/Widgets/Widget.h"

namespace Wexel::GUI::Widgets {

// A child window in the window colour that shows one content widget larger than itself: the
// content sits at the pane's top-left and scrolls with the native scroll bars, the mouse wheel and
// the arrow and page keys. The ranges follow the content's size and the pane's client size, and
// the content never lies further out than the ranges allow. The settings panes derive from it.
class CScrollablePane : public CWidget, public CMouseTarget, public CKeyboardTarget {
public:
    CScrollablePane();
    ~CScrollablePane() override;

    bool CreateInParent(IWidget &parent) override;
    Graphics::I2DGraphics *GetContentGraphics() override { return &m_background; }
    IMouseTarget &GetMouseTarget() override { return *this; }
    IKeyboardTarget &GetKeyboardTarget() override { return *this; }
    void DispatchNativeEvent(const INativeEvent &event) override;

    // The bars are shown only once switched on, and kept (disabled) while the content fits.
    void SetVerticalScrollBar(bool shown);
    bool HasVerticalScrollBar();
    void SetHorizontalScrollBar(bool shown);
    bool HasHorizontalScrollBar();
    // Pixels per line of the arrow keys, the wheel and the bars' arrows; 1 at first.
    void SetHorizontalLineStep(int pixels) { m_horizontalStep = pixels; }
    void SetVerticalLineStep(int pixels) { m_verticalStep = pixels; }

    // The widget becomes the pane's child at (0, 0); an owned one is deleted with the pane or
    // when replaced. Null removes the content.
    void SetContent(IWidget *content, bool owned);
    IWidget *GetContent() const { return m_content.Get(); }
    void ScrollHorizontally(int lines);
    void ScrollVertically(int lines);
    // One client height down (true) or up.
    void ScrollPage(bool down);
    // Takes the content's size when it changed since the ranges were last set.
    void UpdateScrollRanges();

    // IMouseTarget
    void Wheel(const IMouseWheelEvent &event) override;
    // IKeyboardTarget
    void OnKeyDown(const IKeyEvent &event) override;
    bool AcceptsKey(const IKeyEvent &event) override;

private:
    // Moves the bar's position by the offset (clamped by the bar) and the content with it.
    void ScrollBy(int bar, int offset);
    // Gives the shown bars the known content size over the client size, then puts the content
    // where the bars' positions say, which moves it back when a range shrank.
    void ApplyRanges(const Core::C2DSize &client);
    void ApplyStyle();

    Graphics::CColorDrawer m_background;
    Core::C2DSize m_contentSize;
    int m_horizontalStep = 1;
    int m_verticalStep = 1;
    bool m_horizontalBar = false;
    bool m_verticalBar = false;
    Core::TOwnership<IWidget> m_content;
    Core::TCommand<CScrollablePane> m_contentListener;
};

} // namespace Wexel::GUI::Widgets
