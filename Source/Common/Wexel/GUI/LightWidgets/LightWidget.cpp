/*
 * Implements widgets without a window of their own, which form a tree inside a host widget. Only
 * the root holds the host and the input manager; the others reach them through their parents.
 * Invalidation climbs from a widget to the host, losing on the way what siblings above cover,
 * while drawing descends from the root through each widget's CRecursiveGraphics. Mouse and
 * keyboard events arrive at two target objects that update the state, call the handlers and then
 * notify listeners, stopping if one of these deletes the widget. SetParent, AddChild and
 * RemoveChild call one another, and the order of their steps is what ends the recursion.
 */
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include "Wexel/Graphics/Bitmaps/BitmapDrawing.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Resources/Cursor.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Widgets/Widget.h"

#include <windows.h>

#include <vector>

namespace Wexel::GUI {

namespace {

// The children of a widget, bottom first; a copy, so that the walk survives changes of the list.
std::vector<ILightWidget *> LightChildrenOf(ILightWidget &widget) {
    std::vector<ILightWidget *> children;
    std::unique_ptr<Containers::IIterator<ILightWidget>> iterator(widget.CreateChildrenIterator());
    for (iterator->Reset(); !iterator->IsDone(); iterator->Next())
        children.push_back(&iterator->GetValue());
    return children;
}

// The rectangle is in the coordinates of the widget's parent.
Core::C2DRectangle LightRectangleOf(ILightWidget &widget) {
    Core::C2DSize size;
    widget.GetSize(size);
    return Core::C2DRectangle(widget.GetPosition(), size);
}

// The siblings above an invalidated widget that its invalidation looks at, children of transparent
// ones included. Beyond them the rectangle is invalidated whole: only the repainted area grows.
const int CutOutBudget = 64;

// Takes out of the invalid rectangle what the sibling covers within the clip: all of it where an
// opaque sibling spans the rectangle, and through a transparent one only what its children cover.
// Each widget looked at spends one of the budget.
void CutOutLightSibling(ILightWidget &sibling, Core::C2DRectangle &invalid, Core::C2DRectangle clip, int &budget) {
    // Hidden siblings are charged too, and the counter is shared by the whole recursion, so it
    // bounds the total work and not just the depth.
    --budget;
    if (!sibling.IsShown())
        return;
    Core::C2DRectangle covered = Core::C2DRectangle::Intersection(LightRectangleOf(sibling), clip);
    if (covered.IsEmpty())
        return;
    if (!sibling.IsTransparent()) {
        invalid.Subtract(covered);
        return;
    }
    // What is left of the invalid rectangle does not touch this sibling, so its children need no
    // look.
    if (Core::C2DRectangle::Intersection(invalid, covered).IsEmpty())
        return;
    const Core::C2DPoint position = sibling.GetPosition();
    // Children are positioned relative to the sibling, so both rectangles move into its
    // coordinates: with the sibling at (30, 20), a corner at (50, 50) becomes (20, 30).
    const Core::C2DVector into(-position.x, -position.y);
    invalid.Offset(into);
    covered.Offset(into);
    std::unique_ptr<Containers::IIterator<ILightWidget>> children(sibling.CreateChildrenIterator());
    for (children->Reset(); !children->IsDone() && !invalid.IsEmpty() && budget > 0; children->Next())
        CutOutLightSibling(children->GetValue(), invalid, covered, budget);
    // The caller goes on in its own coordinates, so the shift is undone even when the loop ended
    // early. An empty remainder means there is nothing left to repaint.
    invalid.Offset(Core::C2DVector(position.x, position.y));
}

HWND LightHostTopLevelOf(HWND window) {
    // The style is tested before each step because GetParent returns the owner for a popup window,
    // which would lead beyond the top-level window.
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

// Runs the steps in order and stops after the first that deleted the widget: each runs handlers,
// state listeners or event listeners, any of which may delete it (IObject).
template <class... Steps> void RunWhileLightWidgetLives(ILightWidget &widget, const Steps &...steps) {
    // The watch scope lives on the stack, so it can still be asked after the widget is gone. The
    // steps are joined by &&, which runs them from left to right and drops the rest once the
    // widget is deleted. The event targets belong to the widget and go with it, so their methods
    // must not touch members after this call.
    const Core::CDeletionWatch::CScope alive(widget.GetDeletionWatch());
    ((steps(), !alive.IsDeleted()) && ...);
}

} // namespace

// Keeps the widget's mouse state and passes every event to the widget's mouse handler.
class CLightWidget::CLightMouseTarget : public IMouseTarget {
public:
    explicit CLightMouseTarget(CLightWidget &owner) : m_owner(owner) {}

    void LeftDown(const IMouseEvent &event) override { Press(&IMouseTarget::LeftDown, event); }
    void LeftUp(const IMouseEvent &event) override { Pass(&IMouseTarget::LeftUp, event); }
    void LeftClick(const IMouseEvent &event) override { Pass(&IMouseTarget::LeftClick, event); }
    void LeftDoubleClick(const IMouseEvent &event) override { Pass(&IMouseTarget::LeftDoubleClick, event); }
    void RightDown(const IMouseEvent &event) override { Press(&IMouseTarget::RightDown, event); }
    void RightUp(const IMouseEvent &event) override { Pass(&IMouseTarget::RightUp, event); }
    void RightClick(const IMouseEvent &event) override { Pass(&IMouseTarget::RightClick, event); }
    void RightDoubleClick(const IMouseEvent &event) override { Pass(&IMouseTarget::RightDoubleClick, event); }
    // The state changes before the handler and the listeners run, so they already see the mouse
    // inside. Focus comes last, as it sets off further events.
    void Enter(const IMouseEvent &event) override {
        RunWhileLightWidgetLives(
            m_owner, [&] { SetInside(true); }, [&] { m_owner.GetMouseHandler().Enter(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); }, [&] { m_owner.m_mouseInsideChanged.Notify(); },
            [&] {
                // Automatic focus is limited to the active window, so that moving the mouse across
                // an inactive one does not shift its focus.
                if (m_autoFocus && IsHostActive())
                    m_owner.SetFocus(true);
            });
    }
    void Move(const IMouseEvent &event) override { Pass(&IMouseTarget::Move, event); }
    // Also marks the mouse as inside, but without notifying m_mouseInsideChanged.
    void Hover(const IMouseEvent &event) override {
        RunWhileLightWidgetLives(
            m_owner, [&] { SetInside(true); }, [&] { m_owner.GetMouseHandler().Hover(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); }, [&] { m_owner.m_hover.Notify(event.GetPosition()); });
    }
    void Leave(const IEvent &event) override {
        RunWhileLightWidgetLives(
            m_owner, [&] { SetInside(false); }, [&] { m_owner.GetMouseHandler().Leave(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); }, [&] { m_owner.m_mouseInsideChanged.Notify(); });
    }
    void Drag(const IMouseEvent &event) override { Pass(&IMouseTarget::Drag, event); }
    void Wheel(const IMouseWheelEvent &event) override {
        RunWhileLightWidgetLives(
            m_owner, [&] { m_owner.GetMouseHandler().Wheel(event); }, [&] { m_owner.m_nativeEvent.Notify(event); });
    }

    bool m_mouseInside = false;
    bool m_autoFocus = false;

private:
    using Operation = void (IMouseTarget::*)(const IMouseEvent &);

    // The flag must be set first, since UpdateState derives the state from it.
    void SetInside(bool inside) {
        m_mouseInside = inside;
        m_owner.UpdateState();
    }
    // A press of either button also gives the widget the focus, after the handler and the
    // listeners have seen the event.
    void Press(Operation operation, const IMouseEvent &event) {
        RunWhileLightWidgetLives(
            m_owner, [&] { SetInside(true); }, [&] { (m_owner.GetMouseHandler().*operation)(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); }, [&] { m_owner.SetFocus(true); });
    }
    // Forwards an event that leaves the widget's own state alone; the member pointer selects the
    // handler's method.
    void Pass(Operation operation, const IMouseEvent &event) {
        RunWhileLightWidgetLives(
            m_owner, [&] { (m_owner.GetMouseHandler().*operation)(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); });
    }
    bool IsHostActive() {
        IWidget *host = m_owner.GetHostObject();
        if (!host)
            return false;
        // The host may be a child window, whereas GetActiveWindow returns a top-level one, so the
        // comparison needs the host's top-level window.
        HWND window = LightHostTopLevelOf(host->GetHandle());
        return window && window == GetActiveWindow();
    }

    CLightWidget &m_owner;
};

// Passes the widget's keys to its keyboard handler and keeps its state with the focus.
class CLightWidget::CLightKeyboardTarget : public IKeyboardTarget {
public:
    explicit CLightKeyboardTarget(CLightWidget &owner) : m_owner(owner) {}

    void OnKeyDown(const IKeyEvent &event) override {
        RunWhileLightWidgetLives(
            m_owner, [&] { m_owner.GetKeyboardHandler().OnKeyDown(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); });
    }
    void OnKeyUp(const IKeyEvent &event) override {
        RunWhileLightWidgetLives(
            m_owner, [&] { m_owner.GetKeyboardHandler().OnKeyUp(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); });
    }
    void OnHotKey(const IHotKeyEvent &event) override {
        RunWhileLightWidgetLives(
            m_owner, [&] { m_owner.GetKeyboardHandler().OnHotKey(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); });
    }
    bool AcceptsKey(const IKeyEvent &event) override {
        // A local variable, so the answer survives if a listener deletes the widget.
        bool accepted = false;
        RunWhileLightWidgetLives(
            m_owner, [&] { accepted = m_owner.GetKeyboardHandler().AcceptsKey(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); });
        return accepted;
    }
    void OnFocus(const IEvent &event) override { ChangeFocus(&IKeyboardTarget::OnFocus, event); }
    void OnFocusLost(const IEvent &event) override { ChangeFocus(&IKeyboardTarget::OnFocusLost, event); }

private:
    // UpdateState asks the input manager who has the focus and does not look at the event, so the
    // manager must have made the change before this is called.
    void ChangeFocus(void (IKeyboardTarget::*operation)(const IEvent &), const IEvent &event) {
        RunWhileLightWidgetLives(
            m_owner, [&] { m_owner.UpdateState(); }, [&] { (m_owner.GetKeyboardHandler().*operation)(event); },
            [&] { m_owner.m_nativeEvent.Notify(event); }, [&] { m_owner.m_focusChanged.Notify(); });
    }

    CLightWidget &m_owner;
};

// The widget together with its subtree as one drawable.
class CLightWidget::CRecursiveGraphics : public virtual Graphics::I2DGraphics {
public:
    explicit CRecursiveGraphics(CLightWidget &owner)
        : m_owner(owner), m_redrawCommand(this, &CRecursiveGraphics::OnOwnerRedraw) {
        // The owner's redraw event marks the bitmap as outdated; this includes changes in the
        // subtree, which pass through the owner's Invalidate.
        m_owner.m_redraw.AddListener(m_redrawCommand);
    }
    ~CRecursiveGraphics() override { m_owner.m_redraw.RemoveListener(m_redrawCommand); }

    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    bool SetOpacity(double opacity) override;
    Core::TIArgEventProvider<const Core::C2DRectangle &> &GetRedrawEventProvider() override { return m_redraw; }
    bool IsTransparent() override { return m_owner.GetGraphics().IsTransparent(); }
    void GetSize(Core::C2DSize &size) const override { m_owner.GetSize(size); }
    Core::IEventProvider &GetSizeChangedEvent() override { return m_owner.GetGraphics().GetSizeChangedEvent(); }
    void SetSize(const Core::C2DSize &size) override { m_owner.GetGraphics().SetSize(size); }

    // When set, the composed bitmap is reused from one draw to the next until something in it is
    // redrawn.
    bool m_buffered = false;
    std::unique_ptr<Graphics::CDIBBitmap> m_bitmap;

private:
    void OnOwnerRedraw(const Core::C2DRectangle &rectangle) {
        // Marked before the listeners run, so one that draws at once gets fresh content.
        m_dirty = true;
        m_redraw.Notify(rectangle);
    }
    void DrawContent(Graphics::IDrawSurface &surface);

    CLightWidget &m_owner;
    Core::TArgEventProvider<const Core::C2DRectangle &> m_redraw;
    Core::TArgCommand<CRecursiveGraphics, const Core::C2DRectangle &> m_redrawCommand;
    bool m_dirty = true;
};

// Draws straight to the surface when the widget is opaque or its graphics can apply the opacity
// themselves. Otherwise the subtree is composed at full opacity in a bitmap and blended once;
// applying the opacity to each widget would let overlapping ones show through one another.
void CLightWidget::CRecursiveGraphics::Draw(Graphics::IDrawSurface &surface) {
    if (!m_owner.IsShown())
        return;
    Core::C2DSize size;
    m_owner.GetSize(size);
    surface.SaveState();
    Graphics::ClipRectangle(surface, Core::C2DRectangle(Core::C2DPoint(), size));
    // Rounds to the nearest step: opacity 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.
    const int alpha = static_cast<int>(m_owner.m_opacity * 255.0f + 0.5f);
    bool direct = false;
    if (m_owner.m_children.empty() && !m_buffered) {
        direct = m_owner.GetGraphics().SetOpacity(m_owner.m_opacity);
    } else {
        // An earlier direct draw may have left a lower opacity in the graphics, which would then
        // be applied a second time by the blending.
        m_owner.GetGraphics().SetOpacity(1.0);
    }
    if (!m_buffered && (alpha == 255 || direct)) {
        DrawContent(surface);
    } else if (alpha != 0) {
        if (m_bitmap) {
            Core::C2DSize bitmapSize;
            m_bitmap->GetSize(bitmapSize);
            if (bitmapSize != size)
                m_bitmap.reset();
        }
        if (!m_bitmap) {
            m_bitmap = std::make_unique<Graphics::CDIBBitmap>(size, 32);
            // A new bitmap has no content yet, even if nothing was redrawn since the last draw.
            m_dirty = true;
        }
        // Without buffering the bitmap serves merely as a workspace and is composed again at each
        // such draw.
        if (m_dirty || !m_buffered) {
            // Transparent content does not cover all pixels, so those of the previous composition
            // would remain.
            if (m_owner.IsTransparent())
                m_bitmap->Clear();
            std::unique_ptr<Graphics::IDrawSurface> bitmapSurface(m_bitmap->CreateDrawSurface(nullptr));
            if (bitmapSurface)
                DrawContent(*bitmapSurface);
            m_dirty = false;
        }
        Graphics::PaintBitmapWithAlpha(surface, *m_bitmap, Core::C2DPoint(), Core::C2DPoint(), size, alpha);
    }
    surface.RestoreState();
}

// The widget's own graphics come first, then the children in list order, so that later children
// lie on top.
void CLightWidget::CRecursiveGraphics::DrawContent(Graphics::IDrawSurface &surface) {
    m_owner.GetGraphics().Draw(surface);
    for (ILightWidget *child : LightChildrenOf(m_owner)) {
        if (!child->IsShown())
            continue;
        const Core::C2DRectangle rectangle = LightRectangleOf(*child);
        surface.SaveState();
        Graphics::ClipRectangle(surface, rectangle);
        // Children outside the area being repainted are skipped with their whole subtree.
        if (!Graphics::IsClipEmpty(surface)) {
            // Moves the origin to the child's corner, as a widget draws in its own coordinates.
            // RestoreState undoes this and the clip before the next sibling.
            surface.GetTransform().Translate(rectangle.x, rectangle.y);
            child->GetRecursiveGraphics().Draw(surface);
        }
        surface.RestoreState();
    }
}

// Hit if the widget's own graphics or a child's subtree is hit. The point is converted for each
// child: for a child at (10, 5), the point (12, 9) becomes (2, 4).
bool CLightWidget::CRecursiveGraphics::HitTest(const Core::C2DPoint &point) {
    if (m_owner.GetGraphics().HitTest(point))
        return true;
    for (ILightWidget *child : LightChildrenOf(m_owner)) {
        const Core::C2DPoint position = child->GetPosition();
        if (child->GetRecursiveGraphics().HitTest(Core::C2DPoint(point.x - position.x, point.y - position.y)))
            return true;
    }
    return false;
}

// A buffered widget can take on any opacity, because Draw blends its bitmap. An unbuffered one can
// do so only without children and if its graphics agree; otherwise the result is false and
// m_opacity keeps its value.
bool CLightWidget::CRecursiveGraphics::SetOpacity(double opacity) {
    if (!m_buffered && (!m_owner.m_children.empty() || !m_owner.GetGraphics().SetOpacity(opacity)))
        return false;
    m_owner.m_opacity = static_cast<float>(opacity);
    return true;
}

// The graphics are not connected here; ConnectGraphics does that separately.
CLightWidget::CLightWidget()
    : m_state(IWidgetBase::Normal), m_cursor(new CCursor(GetSystemCursorHandle(CursorArrow), false)),
      m_defaultKeyboardHandler(nullptr), m_defaultMouseHandler(nullptr),
      m_mouseTarget(std::make_unique<CLightMouseTarget>(*this)),
      m_keyboardTarget(std::make_unique<CLightKeyboardTarget>(*this)),
      m_recursiveGraphics(std::make_unique<CRecursiveGraphics>(*this)),
      m_invalidateCommand(this, &CLightWidget::OnContentRedraw),
      m_sizeCommand(this, &CLightWidget::OnGraphicsSizeChanged) {}

CLightWidget::~CLightWidget() {
    // The children leave while this widget is still complete, since unlinking them calls back into
    // RemoveChild.
    RemoveAllChildren();
    m_cursor.reset();
}

// Also records the current size, which OnGraphicsSizeChanged needs later as the old one.
void CLightWidget::ConnectGraphics() {
    Graphics::I2DGraphics &graphics = GetGraphics();
    graphics.GetRedrawEventProvider().AddListener(m_invalidateCommand);
    graphics.GetSizeChangedEvent().AddListener(m_sizeCommand);
    GetSize(m_lastSize);
}

// Works on what GetGraphics returns now, so it has to run before the graphics are exchanged or
// destroyed.
void CLightWidget::DisconnectGraphics() {
    Graphics::I2DGraphics &graphics = GetGraphics();
    graphics.GetRedrawEventProvider().RemoveListener(m_invalidateCommand);
    graphics.GetSizeChangedEvent().RemoveListener(m_sizeCommand);
}

void CLightWidget::OnContentRedraw(const Core::C2DRectangle &rectangle) {
    Invalidate(rectangle);
}

void CLightWidget::OnGraphicsSizeChanged() {
    // By now the graphics report the new size, so the old area comes from m_lastSize. Shrinking
    // from 100 to 60 wide must repaint the strip from 60 to 100 as well.
    Invalidate(Core::C2DRectangle(Core::C2DPoint(), m_lastSize));
    InvalidateAll();
    GetSize(m_lastSize);
}

void CLightWidget::GetScreenPosition(Core::C2DPoint &position) {
    IWidget *host = GetHostObject();
    if (!host) {
        position = Core::C2DPoint();
        return;
    }
    const Core::C2DPoint inHost = GetPositionInHost();
    POINT point = {inHost.x, inHost.y};
    // The position in the host is relative to its client area. Without a host the result is (0,
    // 0).
    ClientToScreen(host->GetHandle(), &point);
    position = Core::C2DPoint(point.x, point.y);
}

IWidget *CLightWidget::GetHostObject() {
    return m_parent ? m_parent->GetHostObject() : m_host;
}

IInputManager *CLightWidget::GetInputManager() {
    return m_parent ? m_parent->GetInputManager() : m_inputManager;
}

// Links the widget to a new parent, or to none, and keeps both sides in agreement. AddChild calls
// back here, but by then m_parent is already the new parent and the inner call skips the linking.
void CLightWidget::SetParent(ILightWidget *parent, bool owned) {
    // Asked for first, because the manager is found through the old parent or host.
    if (IInputManager *manager = GetInputManager())
        manager->ForgetWidget(this);
    if (parent != m_parent) {
        if (m_parent)
            m_parent->RemoveChild(this);
        m_parent = parent;
        if (parent)
            parent->AddChild(this, owned);
    }
    // Below a parent these come from the root; without one the widget has no host until SetHost.
    m_host = nullptr;
    m_inputManager = nullptr;
}

void CLightWidget::SetHost(IWidget *host, IInputManager *manager) {
    if (IInputManager *current = GetInputManager())
        current->ForgetWidget(this);
    if (m_parent) {
        ILightWidget *parent = m_parent;
        // Cleared before RemoveChild, which calls SetParent(nullptr): that call then finds nothing
        // to change and does not go back to the parent.
        m_parent = nullptr;
        parent->RemoveChild(this);
    }
    // Assigned last, because the SetParent call made by RemoveChild resets both fields.
    m_host = host;
    m_inputManager = manager;
}

// Reaches the whole subtree, since the visibility of a widget depends on its ancestors.
void CLightWidget::OnParentShowChanged() {
    m_visibilityChanged.Notify();
    for (ILightWidget *child : LightChildrenOf(*this))
        child->OnParentShowChanged();
}

void CLightWidget::OnParentMoved() {
    m_moveInHost.Notify();
    for (ILightWidget *child : LightChildrenOf(*this))
        child->OnParentMoved();
}

void CLightWidget::AddChild(ILightWidget *child, bool owned) {
    if (!child)
        return;
    // Takes the child from its former parent. If this call sets the link, SetParent enters
    // AddChild a second time and that inner call adds the record.
    child->SetParent(this, owned);
    const auto found = m_childPositions.find(child);
    // Reached after such an inner call, or when the widget is already a child. Only the ownership
    // is updated; the place in the stacking order stays.
    if (found != m_childPositions.end()) {
        (*found->second)->Set(child, owned ? 1 : 0);
        return;
    }
    m_children.push_back(std::make_unique<CChildRecord>(child, owned ? 1 : 0));
    // The map leads from a child to its list node without a search; list iterators stay valid when
    // other children come and go.
    m_childPositions.emplace(child, std::prev(m_children.end()));
    Invalidate(LightRectangleOf(*child));
}

// Takes the child out without deleting it and returns whether it was owned, so that the caller can
// hand the ownership on, as BringToFront does.
bool CLightWidget::RemoveChild(ILightWidget *child) {
    const auto found = m_childPositions.find(child);
    if (found == m_childPositions.end())
        return false;
    const auto position = found->second;
    // Erased before SetParent below, which calls RemoveChild again for the same child: the inner
    // call finds nothing and returns.
    m_childPositions.erase(found);
    const bool owned = (*position)->IsOwner();
    std::unique_ptr<CChildRecord> record = std::move(*position);
    // The record is destroyed at the end of this method, but the child is still used below and by
    // the caller.
    record->Detach();
    m_children.erase(position);
    const Core::C2DRectangle rectangle = LightRectangleOf(*child);
    child->SetParent(nullptr, true);
    Invalidate(rectangle);
    return owned;
}

void CLightWidget::CutOutChildrenAbove(const ILightWidget &child, Core::C2DRectangle &rectangle,
                                       const Core::C2DRectangle &clip) {
    const auto found = m_childPositions.find(&child);
    if (found == m_childPositions.end())
        return;
    int budget = CutOutBudget;
    // The list runs from bottom to top, so the children after this one are those that can cover
    // it.
    for (auto position = std::next(found->second); position != m_children.end() && !rectangle.IsEmpty() && budget > 0;
         ++position)
        CutOutLightSibling(*(*position)->Get(), rectangle, clip, budget);
}

// Every child leaves the tree before the records go, so a child that the list does not own keeps
// no pointer to this widget and no input reference of the host points at a deleted one.
void CLightWidget::RemoveAllChildren() {
    ChildList children;
    // With the list and the map emptied first, the RemoveChild call made by SetParent finds
    // nothing, and the loop is not disturbed.
    children.swap(m_children);
    m_childPositions.clear();
    for (auto &record : children) {
        ILightWidget *child = record->Get();
        Invalidate(LightRectangleOf(*child));
        child->SetParent(nullptr, true);
        record.reset();
    }
}

namespace {
struct CChildSelector {
    template <class E> ILightWidget &operator()(E &record) const { return *record->Get(); }
};
} // namespace

// The caller owns the iterator. It walks the live list, not a copy, so a loop that may change the
// children should use LightChildrenOf.
Containers::IIterator<ILightWidget> *CLightWidget::CreateChildrenIterator() {
    return new Containers::TStdIterator<ChildList, ILightWidget, CChildSelector>(m_children);
}

Graphics::I2DGraphics &CLightWidget::GetRecursiveGraphics() {
    return *m_recursiveGraphics;
}

IKeyboardTarget &CLightWidget::GetKeyboardTarget() {
    return *m_keyboardTarget;
}

IMouseTarget &CLightWidget::GetMouseTarget() {
    return *m_mouseTarget;
}

void CLightWidget::SetBuffered(bool buffered) {
    if (buffered == m_recursiveGraphics->m_buffered)
        return;
    m_recursiveGraphics->m_buffered = buffered;
    // Frees the memory; the next draw that needs a bitmap makes a new one.
    if (!buffered)
        m_recursiveGraphics->m_bitmap.reset();
}

bool CLightWidget::IsBuffered() const {
    return m_recursiveGraphics->m_buffered;
}

HWND CLightWidget::GetOwnerHandle() {
    IWidget *host = GetHostObject();
    return host ? host->GetOwnerHandle() : nullptr;
}

void CLightWidget::Show(bool show) {
    if (show == m_shown)
        return;
    // Invalidate ignores widgets that are not visible, so hiding has to invalidate before the flag
    // changes and showing after it.
    if (m_shown)
        InvalidateAll();
    m_shown = show;
    if (m_shown)
        InvalidateAll();
    m_showChanged.Notify();
    OnParentShowChanged();
}

// True only if the widget and its ancestors are all shown and the root has a visible host.
bool CLightWidget::IsVisible() {
    if (!m_shown)
        return false;
    if (m_parent)
        return m_parent->IsVisible();
    return m_host && m_host->IsVisible();
}

void CLightWidget::SetPosition(const Core::C2DPoint &position) {
    if (position == m_position)
        return;
    const bool visible = IsVisible();
    // Both the area left behind and the new one need repainting, hence a call on each side of the
    // assignment.
    if (visible)
        InvalidateAll();
    m_position = position;
    if (visible)
        InvalidateAll();
    m_moved.Notify();
    // Moving shifts the whole subtree within the host, so the widget and its descendants report
    // that too, even when they are not visible.
    OnParentMoved();
}

void CLightWidget::Move(const Core::C2DVector &offset) {
    if (offset == Core::C2DVector())
        return;
    Core::C2DPoint position = m_position;
    position += offset;
    SetPosition(position);
}

void CLightWidget::BringToFront() {
    ILightWidget *parent = m_parent;
    if (!parent)
        return;
    // AddChild alone would leave a present child at its place, so it is removed and appended,
    // keeping its ownership. The parent is held in a local variable because m_parent becomes null
    // in between.
    const bool owned = parent->RemoveChild(this);
    parent->AddChild(this, owned);
    if (IsVisible())
        InvalidateAll();
}

bool CLightWidget::IsTransparent() {
    // A lowered opacity counts as transparent, so what lies beneath is not cut out of
    // invalidations.
    return GetGraphics().IsTransparent() || m_opacity < 1.0f;
}

void CLightWidget::SetFocus(bool focus) {
    IInputManager *manager = GetInputManager();
    if (!manager)
        return;
    // Giving up the focus has an effect only if this widget holds it, so it cannot take the focus
    // from another.
    if (focus)
        manager->SetFocusWidget(this);
    else if (manager->GetFocusWidget() == this)
        manager->SetFocusWidget(nullptr);
}

bool CLightWidget::HasFocus() {
    IInputManager *manager = GetInputManager();
    return manager && manager->GetFocusWidget() == this;
}

void CLightWidget::SetOpacity(float opacity) {
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    if (IsVisible())
        InvalidateAll();
    m_opacityChanged.Notify();
}

void CLightWidget::SetAutoFocus(bool autoFocus) {
    const bool changed = autoFocus != m_mouseTarget->m_autoFocus;
    m_mouseTarget->m_autoFocus = autoFocus;
    // The mouse is inside already, so no Enter event would come to set the focus.
    if (changed && autoFocus && m_mouseTarget->m_mouseInside)
        SetFocus(true);
}

bool CLightWidget::IsAutoFocus() const {
    return m_mouseTarget->m_autoFocus;
}

bool CLightWidget::IsMouseInside() const {
    return m_mouseTarget->m_mouseInside;
}

bool CLightWidget::HitTest(const Core::C2DPoint &point) {
    return GetGraphics().HitTest(point);
}

void CLightWidget::PaintChangeNow(const std::function<void()> &change) {
    // A host that is a CWidget runs the change within its own PaintChangeNow; with another host,
    // or none, the change is simply run.
    if (auto *host = dynamic_cast<CWidget *>(GetHostObject()))
        host->PaintChangeNow(change);
    else
        change();
}

// Passes the rectangle up level by level until the root hands it to the host. At each level it is
// shifted into the parent's coordinates, clipped to the parent and reduced by what the siblings
// above cover. For a child at (30, 40), the corner (0, 0) becomes (30, 40). If nothing remains,
// the parent's call returns at once.
void CLightWidget::Invalidate(const Core::C2DRectangle &rectangle) {
    if (rectangle.IsEmpty() || !IsVisible())
        return;
    if (!m_parent) {
        if (m_host)
            m_host->Invalidate(rectangle);
    } else {
        Core::C2DSize parentSize;
        m_parent->GetSize(parentSize);
        const Core::C2DRectangle clip(Core::C2DPoint(), parentSize);
        Core::C2DRectangle invalid = rectangle;
        invalid.Offset(Core::C2DVector(m_position.x, m_position.y));
        invalid = Core::C2DRectangle::Intersection(invalid, clip);
        m_parent->CutOutChildrenAbove(*this, invalid, clip);
        m_parent->Invalidate(invalid);
    }
    // Listeners get the full rectangle in the widget's own coordinates, even where siblings cover
    // it: a buffered bitmap must be renewed there too.
    m_redraw.Notify(rectangle);
    m_invalidated.Notify();
}

void CLightWidget::InvalidateAll() {
    Core::C2DSize size;
    GetSize(size);
    Invalidate(Core::C2DRectangle(Core::C2DPoint(), size));
}

void CLightWidget::SetCursor(ICursor *cursor) {
    // Keeps a clone, so the caller's cursor remains the caller's.
    m_cursor.reset(cursor ? cursor->Clone() : nullptr);
}

// The root lies at the host's origin for drawing, invalidation and hit tests alike, so its own
// position does not count here either.
Core::C2DPoint CLightWidget::GetPositionInHost() {
    Core::C2DPoint position;
    // Adds up the positions of the widgets that have a parent: with the root at (5, 5), a child at
    // (10, 20) and its child at (3, 4), the result is (13, 24).
    for (ILightWidget *widget = this; widget && widget->GetParent(); widget = widget->GetParent())
        position += Core::C2DVector(widget->GetPosition().x, widget->GetPosition().y);
    return position;
}

void CLightWidget::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    // The state is brought up to date before the listeners are told, so they find the new one.
    UpdateState();
    m_enableChanged.Notify();
}

void CLightWidget::GetSize(Core::C2DSize &size) const {
    const_cast<CLightWidget *>(this)->GetGraphics().GetSize(size);
}

void CLightWidget::SetSize(const Core::C2DSize &size) {
    // The size belongs to the graphics; once they are connected, their size event leads to
    // OnGraphicsSizeChanged, which does the repainting.
    GetGraphics().SetSize(size);
}

Core::C2DRectangle CLightWidget::GetRectangle() {
    return LightRectangleOf(*this);
}

// The first condition that holds wins: a disabled widget stays Disabled under the mouse, and a
// focused one shows MouseOver while the mouse is inside.
void CLightWidget::UpdateState() {
    if (!m_enabled)
        m_state.SetValue(IWidgetBase::Disabled);
    else if (m_mouseTarget->m_mouseInside)
        m_state.SetValue(IWidgetBase::MouseOver);
    else if (HasFocus())
        m_state.SetValue(IWidgetBase::Focused);
    else
        m_state.SetValue(IWidgetBase::Normal);
}

} // namespace Wexel::GUI
