#pragma once

#include "Wexel/Core/Events/Dirty.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Graphics/Drawable/2DSize.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

namespace Wexel::Layout {

class IGroupLayoutCell;
class ILayoutOptions;

// A node of a layout tree: a widget (a leaf) or a group of cells. A cell has a size, a position in
// its parent's content box and an origin in the coordinates of the native host; its parent gives it
// both, and may change its size, in a layout pass. While automatic layout is off, changes only mark
// the cell dirty; once it is on, a change lays out at once, climbing the tree to the first cell
// whose size stays the same.
class ILayoutCell : public virtual Graphics::I2DSize, public virtual Graphics::IConst2DSize {
public:
    // Removes every child (groups).
    virtual void Clear() = 0;
    // Lays the cell out again at its origin.
    virtual void Update() = 0;
    // Computes the size and places the cell at the origin.
    virtual void Layout(const Core::C2DPoint &origin) = 0;
    // Recomputes the size from the content when the cell is dirty.
    virtual void UpdateSize() = 0;
    virtual void Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) = 0;
    virtual bool HasParent() const = 0;
    // Sets the link only; the group calls it when the cell is added.
    virtual void SetParent(IGroupLayoutCell *parent, ILayoutOptions *options) = 0;
    virtual void RemoveFromParent() = 0;
    // A cell that is not displayed takes no part in its parent's layout.
    virtual void SetDisplay(bool display) = 0;
    virtual bool GetDisplay() const = 0;
    // Displayed, and so are all its ancestors.
    virtual bool IsDisplayed() const = 0;
    virtual void SetAutoLayout(bool autoLayout) = 0;
    virtual bool IsAutoLayout() const = 0;
    virtual void RequestLayout() = 0;
    // Returns the previous state. While off, the size and position events only count; switching
    // them on again notifies once each where the size or position ended different.
    virtual bool EnableNotifications(bool enable) = 0;
    virtual Core::C2DPoint GetPosition() const = 0;
    virtual Core::IEventProvider &GetPositionChangedEvent() = 0;
    // Fixes width and height at the size: the cell's own size computations leave them alone.
    virtual void SetFixedSize(const Core::C2DSize &size) = 0;
    // Fixes the height at size.height (the width is not used).
    virtual void SetHeight(const Core::C2DSize &size) = 0;
    // Fixes the width at size.width (the height is not used).
    virtual void SetWidth(const Core::C2DSize &size) = 0;
    // A negative component: no maximum.
    virtual void SetMaxSize(const Core::C2DSize &size) = 0;
    virtual Core::C2DSize GetMaxSize() const = 0;
    // A negative component: no minimum. A minimum wins over a smaller maximum.
    virtual void SetMinSize(const Core::C2DSize &size) = 0;
    virtual Core::C2DSize GetMinSize() const = 0;
    // Shifts the cell's content relative to its origin.
    virtual Core::C2DVector GetOffset() const = 0;
    virtual void SetOffset(const Core::C2DVector &offset) = 0;
};

// The state and size rules every cell shares. A cell does not own its parent or its options: the
// parent owns the options and, when asked, the cell. Created dirty, displayed, with automatic
// layout off and notifications on.
class CLayoutCell : public virtual ILayoutCell {
public:
    CLayoutCell();
    CLayoutCell(const CLayoutCell &) = delete;
    CLayoutCell &operator=(const CLayoutCell &) = delete;
    ~CLayoutCell() override = default;

    // The size wanted, less what the fixed width and height keep, limited by the maximum and then
    // by the minimum. Marks the cell dirty when the size changes; starts no layout.
    void SetSize(const Core::C2DSize &size) override;
    void GetSize(Core::C2DSize &size) const override { size = m_size; }
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }

    void Update() override;
    void Layout(const Core::C2DPoint &origin) override;
    bool HasParent() const override { return m_parent != nullptr; }
    void SetParent(IGroupLayoutCell *parent, ILayoutOptions *options) override;
    void RemoveFromParent() override;
    void SetDisplay(bool display) override;
    bool GetDisplay() const override { return m_display; }
    bool IsDisplayed() const override;
    void SetAutoLayout(bool autoLayout) override;
    bool IsAutoLayout() const override { return m_autoLayout; }
    void RequestLayout() override;
    bool EnableNotifications(bool enable) override;
    Core::C2DPoint GetPosition() const override { return m_position; }
    Core::IEventProvider &GetPositionChangedEvent() override { return m_positionChanged; }
    void SetFixedSize(const Core::C2DSize &size) override;
    void SetHeight(const Core::C2DSize &size) override;
    void SetWidth(const Core::C2DSize &size) override;
    void SetMaxSize(const Core::C2DSize &size) override;
    Core::C2DSize GetMaxSize() const override { return m_maxSize; }
    void SetMinSize(const Core::C2DSize &size) override;
    Core::C2DSize GetMinSize() const override { return m_minSize; }
    Core::C2DVector GetOffset() const override { return m_offset; }
    void SetOffset(const Core::C2DVector &offset) override;

    // The absolute origin last given by Place, in the native host's coordinates.
    Core::C2DPoint GetOrigin() const { return m_origin; }
    // Whether the size must be recomputed.
    bool IsDirty() const { return m_dirty.IsDirty(); }

protected:
    // After SetFixedSize, SetWidth or SetHeight stored a new value.
    virtual void OnFixedSizeChanged();
    // Stores the position; notifies when it changed.
    void StorePosition(const Core::C2DPoint &position);

    Core::CDirty m_dirty;
    Core::C2DVector m_offset;
    Core::C2DPoint m_origin;
    Core::C2DPoint m_position;
    Core::C2DSize m_size;
    Core::C2DPoint m_savedPosition;
    Core::C2DSize m_savedSize;
    IGroupLayoutCell *m_parent = nullptr;
    ILayoutOptions *m_options = nullptr;
    Core::CEventProvider m_sizeChanged;
    Core::CEventProvider m_positionChanged;
    bool m_notificationsEnabled = true;
    bool m_autoLayout = false;
    bool m_display = true;
    bool m_displayChanged = false;
    bool m_fixedWidth = false;
    bool m_fixedHeight = false;
    Core::C2DSize m_maxSize{-1, -1};
    Core::C2DSize m_minSize{-1, -1};
};

} // namespace Wexel::Layout
