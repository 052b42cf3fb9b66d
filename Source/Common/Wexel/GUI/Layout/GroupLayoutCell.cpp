/*
 * Arranges child cells in a row, a column, lines that wrap, or a stack. Layout takes two passes:
 * ComputeNeededSize gathers the children's sizes into m_neededSize, then Place, knowing the final
 * m_size, applies fractions, shares out free space by flex and positions the children. Both passes
 * must walk spacing, margins and set positions in the same way, or the computed size will not
 * match the placement. The children live in a list, whose nodes do not move, so cells can keep
 * pointers to their options and m_positions can keep iterators.
 */
#include "Wexel/GUI/Layout/GroupLayoutCell.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace Wexel::Layout {

using namespace LayoutArithmetic;

// The main axis of a row (horizontal) or a column (vertical) and the cross axis: the row's
// algorithm serves the column with the axes exchanged.
class CGroupLayoutCell::CAxes {
public:
    explicit CAxes(bool horizontal) : m_horizontal(horizontal) {}

    bool IsHorizontal() const { return m_horizontal; }
    // Returns a reference so that a caller can change the main dimension in place, as Stretch
    // does; the const overload gives a copy.
    int32_t &Main(Core::C2DSize &size) const { return m_horizontal ? size.width : size.height; }
    int32_t Main(const Core::C2DSize &size) const { return m_horizontal ? size.width : size.height; }
    int32_t &Cross(Core::C2DSize &size) const { return m_horizontal ? size.height : size.width; }
    int32_t Cross(const Core::C2DSize &size) const { return m_horizontal ? size.height : size.width; }
    int32_t Main(const Core::C2DPoint &point) const { return m_horizontal ? point.x : point.y; }
    int32_t Cross(const Core::C2DPoint &point) const { return m_horizontal ? point.y : point.x; }
    Core::C2DSize MakeSize(int32_t main, int32_t cross) const {
        return m_horizontal ? Core::C2DSize(main, cross) : Core::C2DSize(cross, main);
    }
    Core::C2DPoint MakePoint(int32_t main, int32_t cross) const {
        return m_horizontal ? Core::C2DPoint(main, cross) : Core::C2DPoint(cross, main);
    }
    int32_t MainMargin(const CGroupLayoutCell &group) const { return m_horizontal ? group.m_hMargin : group.m_vMargin; }
    int32_t CrossMargin(const CGroupLayoutCell &group) const {
        return m_horizontal ? group.m_vMargin : group.m_hMargin;
    }
    int MainInternalAlign(const CGroupLayoutCell &group) const {
        return m_horizontal ? group.m_internalHAlign : group.m_internalVAlign;
    }
    bool IsMainPositionSet(const CLayoutOptions &options) const {
        return m_horizontal ? options.IsHPositionSet() : options.IsVPositionSet();
    }
    int32_t MainPosition(const CLayoutOptions &options) const {
        return m_horizontal ? options.GetHPosition() : options.GetVPosition();
    }
    bool IsCrossPositionSet(const CLayoutOptions &options) const {
        return m_horizontal ? options.IsVPositionSet() : options.IsHPositionSet();
    }
    int32_t CrossPosition(const CLayoutOptions &options) const {
        return m_horizontal ? options.GetVPosition() : options.GetHPosition();
    }
    int CrossAlign(const CLayoutOptions &options) const {
        return m_horizontal ? options.GetVAlign() : options.GetHAlign();
    }

private:
    bool m_horizontal;
};

namespace {

int32_t InnerExtent(int32_t extent, int32_t margin, float fraction) {
    // Both margins come off before the fraction is applied. Truncation keeps shares that add up to
    // one within the inner extent: 101 with a margin of 10 leaves 81, and two halves take 40 each.
    return Truncate(static_cast<float>(extent - 2 * margin) * fraction);
}

// Where a child sits on an axis by its alignment: after the start margin, centred in the whole
// extent (margins included), or before the end margin.
// Held within the 32-bit range, as positions beyond it are.
int32_t AlignChild(int align, int64_t start, int64_t extent, int64_t margin, int64_t child) {
    // With start 0, extent 100, margin 10 and a child of 40, the start gives 10, the centre 30 and
    // the end 50. The 64-bit parameters let the sums pass the 32-bit limits before Saturated
    // brings them back.
    switch (align) {
    case 1:
        return Saturated(start + (extent - child) / 2);
    case 2:
        return Saturated(start + extent - margin - child);
    default:
        return Saturated(start + margin);
    }
}

// A child's position relative to the group's content box.
Core::C2DPoint Relative(const Core::C2DPoint &point, const Core::C2DVector &relative) {
    // The vector passed in is the negated corner of the content box, so adding it subtracts the
    // corner: a point at 35 with a box beginning at 30 gives 5.
    return Core::C2DPoint(Saturated(int64_t{point.x} + relative.x), Saturated(int64_t{point.y} + relative.y));
}

} // namespace

CGroupLayoutCell::CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, int layoutType)
    : CGroupLayoutCell(Core::C2DSize(width, height), hMargin, vMargin, spacing, layoutType) {}

// Members are initialised in the order of their declaration, so m_children has to be declared
// before m_insertionPoint, which takes its end iterator here. Starting at the end makes AddCell
// append.
CGroupLayoutCell::CGroupLayoutCell(const Core::C2DSize &explicitSize, int hMargin, int vMargin, int spacing,
                                   int layoutType)
    : CBaseGroupLayoutCell(explicitSize, hMargin, vMargin), m_insertionPoint(m_children.end()), m_spacing(spacing),
      m_layoutType(layoutType) {}

CGroupLayoutCell::~CGroupLayoutCell() {
    for (CCellEntry &entry : m_children) {
        // The listener goes before the cell is deleted, so that a change of the options during the
        // deletion cannot ask a group under destruction for a layout.
        entry.options.GetChangedEvent().RemoveListener(m_relayout);
        if (entry.owned == 1)
            delete entry.cell;
    }
}

ILayoutOptions *CGroupLayoutCell::AddCell(ILayoutCell *cell, const CLayoutOptions &options, int owned) {
    if (!cell)
        return nullptr;
    // Inserting before the insertion point leaves that iterator where it was, so cells added one
    // after another keep their order.
    const auto entry = m_children.emplace(m_insertionPoint, cell, options, owned);
    m_positions[cell] = entry;
    // The cell gets the address of the stored copy, not of the caller's options, which may be gone
    // after the call.
    cell->SetParent(this, &entry->options);
    RequestLayout();
    entry->options.GetChangedEvent().AddListener(m_relayout);
    return &entry->options;
}

// Clears the options pointer along with the parent, since the options live in the entry that the
// callers destroy next.
void CGroupLayoutCell::ForgetGroup(CCellEntry &entry) {
    entry.cell->SetParent(nullptr, nullptr);
}

void CGroupLayoutCell::RemoveCell(ILayoutCell *cell, bool deleteCell) {
    // Reset before the lookup, so it happens for a cell that is no child too, and so that the
    // insertion point cannot be left on the entry erased below.
    m_insertionPoint = m_children.end();
    const auto found = m_positions.find(cell);
    if (found == m_positions.end())
        return;
    const auto entry = found->second;
    m_positions.erase(found);
    entry->options.GetChangedEvent().RemoveListener(m_relayout);
    // An owned cell that is not to be deleted is detached like one that was never owned, and its
    // deletion is then up to the caller.
    if (entry->owned == 1 && deleteCell)
        delete entry->cell;
    else
        ForgetGroup(*entry);
    // The entry is erased last because the cell holds a pointer to its options until it is deleted
    // or detached.
    m_children.erase(entry);
    RequestLayout();
}

void CGroupLayoutCell::SetInsertAfter(ILayoutCell *cell) {
    if (cell == GetInsertAfter())
        return;
    if (!cell) {
        m_insertionPoint = m_children.begin();
        return;
    }
    const auto found = m_positions.find(cell);
    // The insertion point is the element that new cells go before, so the one following the found
    // cell is stored; for the last child that is the end.
    m_insertionPoint = found == m_positions.end() ? m_children.end() : std::next(found->second);
}

ILayoutCell *CGroupLayoutCell::GetInsertAfter() {
    // Nothing precedes the first position, and stepping back from it would be undefined. An empty
    // group ends here too, since its begin and end are equal.
    if (m_insertionPoint == m_children.begin())
        return nullptr;
    return std::prev(m_insertionPoint)->cell;
}

void CGroupLayoutCell::Clear() {
    // The children are taken out first: a child's Clear may ask this group for a layout, which
    // must not meet children already deleted.
    std::list<CCellEntry> children;
    // Splicing moves the nodes without copying them, so the options pointers held by the cells
    // stay valid until each cell is deleted or detached.
    children.splice(children.end(), m_children);
    m_positions.clear();
    // The old insertion point may refer to a node that now belongs to the local list, so it is
    // taken anew from the emptied one.
    m_insertionPoint = m_children.end();
    for (CCellEntry &entry : children) {
        entry.options.GetChangedEvent().RemoveListener(m_relayout);
        entry.cell->Clear();
        if (entry.owned == 1)
            delete entry.cell;
        else
            ForgetGroup(entry);
    }
    children.clear();
    RequestLayout();
}

void CGroupLayoutCell::SetAutoLayout(bool autoLayout) {
    for (CCellEntry &entry : m_children)
        entry.cell->SetAutoLayout(autoLayout);
    CBaseGroupLayoutCell::SetAutoLayout(autoLayout);
}

bool CGroupLayoutCell::EnableNotifications(bool enable) {
    for (CCellEntry &entry : m_children)
        entry.cell->EnableNotifications(enable);
    // The answer is the group's own state; those of the children are dropped. Place relies on this
    // answer to decide whether to switch a cell on again.
    return CBaseGroupLayoutCell::EnableNotifications(enable);
}

void CGroupLayoutCell::SetSpacing(int spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    RequestLayout();
}

void CGroupLayoutCell::SetLayoutType(int layoutType) {
    if (layoutType == m_layoutType)
        return;
    m_layoutType = layoutType;
    RequestLayout();
}

void CGroupLayoutCell::SetReflow(bool reflow) {
    if (reflow == m_reflow)
        return;
    m_reflow = reflow;
    RequestLayout();
}

// A layout type outside the three known ones leaves m_neededSize as it was, and Place leaves the
// children of such a group alone. Reflow has no effect on a stack.
void CGroupLayoutCell::ComputeNeededSize(bool update) {
    switch (m_layoutType) {
    case kHorizontal:
    case kVertical: {
        const CAxes axes(m_layoutType == kHorizontal);
        if (m_reflow)
            ComputeReflowNeededSize(axes, update);
        else
            ComputeLineNeededSize(axes, update);
        break;
    }
    case kStack:
        ComputeStackNeededSize(update);
        break;
    default:
        break;
    }
}

// Main axis: margins at both ends, the children, and the spacing between them; children of 30 and
// 50 with margins of 10 and a spacing of 5 need 10 + 30 + 5 + 50 + 10 = 105. Cross axis: the
// largest demand of a single child.
void CGroupLayoutCell::ComputeLineNeededSize(const CAxes &axes, bool update) {
    // Sums in 64 bits: children and margins near the 32-bit limit add up beyond it.
    const int64_t mainMargin = axes.MainMargin(*this);
    const int64_t crossMargin = axes.CrossMargin(*this);
    int64_t main = mainMargin;
    int64_t crossMaximum = 0;
    int count = 0;
    for (const CCellEntry &entry : m_children) {
        if (!entry.cell->GetDisplay())
            continue;
        Core::C2DSize child;
        GetChildNeededSize(child, entry, update);
        ++count;
        // A set position counts from the group's edge, without the start margin, and replaces the
        // running sum: position 100 and a child of 20 give 120, and the next child follows from
        // there. PlaceLine moves on in the same way.
        if (axes.IsMainPositionSet(entry.options))
            main = int64_t{axes.MainPosition(entry.options)} + axes.Main(child);
        else
            main += axes.Main(child);
        main += m_spacing;
        // With a margin of 10, a child of 40 asks for 60, or for 65 when its cross position is 15.
        const int64_t cross = axes.IsCrossPositionSet(entry.options)
                                  ? crossMargin + axes.CrossPosition(entry.options) + axes.Cross(child)
                                  : axes.Cross(child) + 2 * crossMargin;
        crossMaximum = std::max(crossMaximum, cross);
    }
    // The loop adds spacing after every displayed child, so the last one's is taken back. With no
    // child displayed the main size is the two margins and the cross size 0.
    if (count > 0)
        main -= m_spacing;
    main += mainMargin;
    m_neededSize = axes.MakeSize(Saturated(main), Saturated(crossMaximum));
}

// Fills lines greedily along the main axis and stacks them across it. A child too long for the
// limit still gets a line, since the first child of a line is accepted whatever its length.
void CGroupLayoutCell::ComputeReflowNeededSize(const CAxes &axes, bool update) {
    const int64_t mainMargin = axes.MainMargin(*this);
    const int64_t crossMargin = axes.CrossMargin(*this);
    const bool automatic = axes.IsHorizontal() ? m_autoWidth : m_autoHeight;
    const bool fixed = axes.IsHorizontal() ? m_fixedWidth : m_fixedHeight;
    int64_t available;
    // An automatic or fixed dimension wraps at the maximum size, where a negative value means none
    // is set and the present size serves. Otherwise the explicit size is the limit.
    if (automatic || fixed)
        available = axes.Main(m_maxSize) >= 0 ? axes.Main(m_maxSize) : axes.Main(m_size);
    else
        available = axes.Main(m_explicitSize);
    available -= 2 * mainMargin;

    int64_t neededMain = 0;
    int64_t neededCross = 0;
    int64_t lineMain = 0;
    int64_t lineCross = 0;
    int count = 0;
    for (const CCellEntry &entry : m_children) {
        if (!entry.cell->GetDisplay())
            continue;
        Core::C2DSize child;
        GetChildNeededSize(child, entry, update);
        const bool positioned = axes.IsMainPositionSet(entry.options);
        const int64_t position = positioned ? axes.MainPosition(entry.options) : 0;
        // lineMain already includes the spacing after the previous child. With 100 available, a
        // spacing of 10 and three children of 40, the second fits (50 + 40 = 90) and the third
        // opens a new line (100 + 40 = 140). The count is 0 here just for the first displayed
        // child, which closes no line and so adds no gap.
        if (count == 0 || lineMain + axes.Main(child) > available) {
            neededMain = std::max(neededMain, lineMain);
            lineMain = position + axes.Main(child);
            // Lines are separated by the cross margin.
            neededCross += lineCross + (count > 0 ? crossMargin : 0);
            lineCross = 0;
            count = 0;
        } else {
            lineMain = (positioned ? position : lineMain) + axes.Main(child);
        }
        lineMain += m_spacing;
        const int64_t cross = axes.IsCrossPositionSet(entry.options)
                                  ? crossMargin + axes.CrossPosition(entry.options) + axes.Cross(child)
                                  : axes.Cross(child);
        lineCross = std::max(lineCross, cross);
        ++count;
    }
    if (count > 0)
        lineMain -= m_spacing;
    neededMain = std::max(neededMain, lineMain) + 2 * mainMargin;
    // Closed lines and their gaps are already in neededCross; the open line and the outer margins
    // are still to be added. Lines of 30 and 25 with a margin of 5 give 35 + 25 + 10 = 70.
    neededCross = neededCross + lineCross + 2 * crossMargin;
    m_neededSize = axes.MakeSize(Saturated(neededMain), Saturated(neededCross));
}

// Stacked children share the same area, so each dimension is the largest demand of one child and
// not a sum; the widest and the tallest may be different children. Without a displayed child the
// size is 0 by 0, margins not counted.
void CGroupLayoutCell::ComputeStackNeededSize(bool update) {
    int64_t width = 0;
    int64_t height = 0;
    for (const CCellEntry &entry : m_children) {
        if (!entry.cell->GetDisplay())
            continue;
        Core::C2DSize child;
        GetChildNeededSize(child, entry, update);
        const int64_t hMargin = m_hMargin;
        const int64_t vMargin = m_vMargin;
        width = std::max(width, entry.options.IsHPositionSet() ? hMargin + entry.options.GetHPosition() + child.width
                                                               : child.width + 2 * hMargin);
        height = std::max(height, entry.options.IsVPositionSet() ? vMargin + entry.options.GetVPosition() + child.height
                                                                 : child.height + 2 * vMargin);
    }
    m_neededSize = Core::C2DSize(Saturated(width), Saturated(height));
}

void CGroupLayoutCell::Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) {
    m_origin = origin;
    StorePosition(position);
    if (m_layoutType != kHorizontal && m_layoutType != kVertical && m_layoutType != kStack)
        return;
    // The offset shifts the children, while m_origin keeps the place the group itself was given.
    const Core::C2DPoint start(origin.x + m_offset.x, origin.y + m_offset.y);
    // A child's position is relative to this cell's content box.
    const Core::C2DVector relative(-start.x - m_hMargin, -start.y - m_vMargin);

    // Children are resized below with their notifications off. The earlier states are stored in
    // list order, so that a child whose notifications were already off stays that way afterwards.
    std::vector<bool> notificationsWereOn;
    notificationsWereOn.reserve(m_children.size());
    for (CCellEntry &entry : m_children)
        notificationsWereOn.push_back(entry.cell->EnableNotifications(false));

    float totalFlex = 0.0f;
    // This call must come first, as it also fills totalFlex. The needed size is then recomputed
    // without update, because an update would make the children compute their own sizes again and
    // lose those just given.
    if (SizeByFractions(totalFlex))
        ComputeNeededSize(false);
    if (totalFlex != 0.0f && !m_reflow && Stretch(totalFlex))
        ComputeNeededSize(false);

    if (m_layoutType == kStack)
        PlaceStack(start, relative);
    else if (m_reflow)
        PlaceReflow(CAxes(m_layoutType == kHorizontal), start, relative);
    else
        PlaceLine(CAxes(m_layoutType == kHorizontal), start, relative);

    auto wasOn = notificationsWereOn.begin();
    for (CCellEntry &entry : m_children) {
        // Stops at the end of the stored states should the list have grown during the pass.
        if (wasOn == notificationsWereOn.end())
            break;
        if (*wasOn++)
            entry.cell->EnableNotifications(true);
    }
}

bool CGroupLayoutCell::SizeByFractions(float &totalFlex) {
    bool changed = false;
    for (CCellEntry &entry : m_children) {
        if (!entry.cell->GetDisplay())
            continue;
        const float flex = entry.options.GetFlex();
        // In a line the children divide the space, so their flex adds up; in a stack they overlap,
        // so the largest sets the scale. Flexes of 1 and 3 give 4 in a line and 3 in a stack.
        totalFlex = m_layoutType == kStack ? std::max(totalFlex, flex) : totalFlex + flex;
        Core::C2DSize size;
        entry.cell->GetSize(size);
        Core::C2DSize sized = size;
        // Zero is a valid fraction and gives the child no width; a negative one leaves its size
        // alone.
        if (entry.options.GetWidthFraction() >= 0.0f)
            sized.width = InnerExtent(m_size.width, m_hMargin, entry.options.GetWidthFraction());
        if (entry.options.GetHeightFraction() >= 0.0f)
            sized.height = InnerExtent(m_size.height, m_vMargin, entry.options.GetHeightFraction());
        if (sized != size) {
            entry.cell->SetSize(sized);
            changed = true;
        }
    }
    return changed;
}

// Gives children with flex their part of the free space and tells whether a size changed. Place
// calls it with a total other than 0, which the divisions need.
bool CGroupLayoutCell::Stretch(float totalFlex) {
    bool changed = false;
    if (m_layoutType == kStack) {
        const Core::C2DSize inner(m_size.width - 2 * m_hMargin, m_size.height - 2 * m_vMargin);
        for (CCellEntry &entry : m_children) {
            const float flex = entry.options.GetFlex();
            if (!entry.cell->GetDisplay() || flex == 0.0f)
                continue;
            // The child with the largest flex has a share of 1 and fills the inner size exactly.
            // With a share of 0.5, a width of 40 inside 100 becomes 40 + 30 = 70. A child larger
            // than the inner size shrinks by the same rule.
            const float share = flex / totalFlex;
            Core::C2DSize size;
            entry.cell->GetSize(size);
            const Core::C2DSize grown(size.width + RoundHalfAway(static_cast<float>(inner.width - size.width) * share),
                                      size.height +
                                          RoundHalfAway(static_cast<float>(inner.height - size.height) * share));
            if (grown != size) {
                entry.cell->SetSize(grown);
                changed = true;
            }
        }
        return changed;
    }
    const CAxes axes(m_layoutType == kHorizontal);
    if (axes.Main(m_size) == axes.Main(m_neededSize))
        return false;
    // Negative when the children need more than the group has, and the flexible ones then shrink.
    const float share = static_cast<float>(axes.Main(m_size) - axes.Main(m_neededSize)) / totalFlex;
    float carry = 0.0f;
    for (CCellEntry &entry : m_children) {
        const float flex = entry.options.GetFlex();
        if (!entry.cell->GetDisplay() || flex == 0.0f)
            continue;
        // The rounding error passes to the next child, so that the whole amounts add up to the
        // free space. Sharing 10 among three equal children: 3.33 gives 3, 3.67 gives 4, and 3.0
        // gives 3.
        const float wanted = share * flex + carry;
        const int32_t given = RoundHalfAway(wanted);
        carry = wanted - static_cast<float>(given);
        if (given == 0)
            continue;
        Core::C2DSize size;
        entry.cell->GetSize(size);
        axes.Main(size) += given;
        entry.cell->SetSize(size);
        changed = true;
    }
    return changed;
}

void CGroupLayoutCell::PlaceLine(const CAxes &axes, const Core::C2DPoint &start, const Core::C2DVector &relative) {
    // Positions in 64 bits, held within the 32-bit range: children near its limit end beyond it.
    const int64_t mainStart = axes.Main(start);
    const int32_t crossStart = axes.Cross(start);
    const int32_t crossExtent = axes.Cross(m_size);
    const int32_t crossMargin = axes.CrossMargin(*this);
    int64_t main = mainStart + axes.MainMargin(*this);
    // Space that no flex has taken shifts the whole line: a size of 100 with 60 needed starts the
    // children 20 later when centred.
    if (axes.Main(m_size) != axes.Main(m_neededSize))
        main += AlignOffset(axes.MainInternalAlign(*this), axes.Main(m_size) - axes.Main(m_neededSize));
    for (CCellEntry &entry : m_children) {
        // A hidden child is placed at zero and does not advance main, so it leaves no gap and no
        // extra spacing.
        if (!entry.cell->GetDisplay()) {
            entry.cell->Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
            continue;
        }
        Core::C2DSize child;
        entry.cell->GetSize(child);
        // The set position is added to the group's edge, not to its content box, matching the
        // needed size computed for the line.
        const int64_t childMain =
            axes.IsMainPositionSet(entry.options) ? mainStart + axes.MainPosition(entry.options) : main;
        const int32_t childCross =
            axes.IsCrossPositionSet(entry.options)
                ? Saturated(int64_t{crossStart} + axes.CrossPosition(entry.options))
                : AlignChild(axes.CrossAlign(entry.options), crossStart, crossExtent, crossMargin, axes.Cross(child));
        const Core::C2DPoint point = axes.MakePoint(Saturated(childMain), childCross);
        entry.cell->Place(point, Relative(point, relative));
        // Continues from the 64-bit value and not from the saturated point, so a child held at the
        // limit does not pull the following ones back.
        main = childMain + axes.Main(child) + m_spacing;
    }
}

// Each child is aligned in the whole of m_size, independent of the others, so order in the list
// does not affect positions. The internal alignment is not used here.
void CGroupLayoutCell::PlaceStack(const Core::C2DPoint &start, const Core::C2DVector &relative) {
    for (CCellEntry &entry : m_children) {
        Core::C2DSize child;
        entry.cell->GetSize(child);
        const int32_t x = entry.options.IsHPositionSet()
                              ? Saturated(int64_t{start.x} + entry.options.GetHPosition())
                              : AlignChild(entry.options.GetHAlign(), start.x, m_size.width, m_hMargin, child.width);
        const int32_t y = entry.options.IsVPositionSet()
                              ? Saturated(int64_t{start.y} + entry.options.GetVPosition())
                              : AlignChild(entry.options.GetVAlign(), start.y, m_size.height, m_vMargin, child.height);
        const Core::C2DPoint point(x, y);
        entry.cell->Place(point, Relative(point, relative));
    }
}

void CGroupLayoutCell::PlaceReflow(const CAxes &axes, const Core::C2DPoint &start, const Core::C2DVector &relative) {
    // The lines are laid out by the ordinary algorithm: a group across the lines holds one group
    // per line, each holding one fixed-size stand-in per child, for this pass only.
    const int lineLayout = axes.IsHorizontal() ? kVertical : kHorizontal;
    // The cross margin serves as the spacing between the lines, the same gap that
    // ComputeReflowNeededSize counts.
    CGroupLayoutCell lines(m_size, m_hMargin, m_vMargin, axes.CrossMargin(*this), lineLayout);
    lines.SetSize(m_size);
    // With automatic sizing off, the update keeps the explicit size, which is m_size, and the
    // internal alignment can use the space beside the lines.
    lines.SetAutoSize(false);
    lines.SetInternalAlign(std::make_pair(m_internalHAlign, m_internalVAlign));
    const int32_t lineLength = axes.Main(m_size) - 2 * axes.MainMargin(*this);

    struct CPlacedChild {
        ILayoutCell *child;
        CGroupLayoutCell *line;
        CGroupLayoutCell *standIn;
    };
    std::vector<CPlacedChild> placed;
    CGroupLayoutCell *line = nullptr;
    int64_t main = 0;
    for (CCellEntry &entry : m_children) {
        if (!entry.cell->GetDisplay()) {
            entry.cell->Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
            continue;
        }
        Core::C2DSize child;
        entry.cell->GetSize(child);
        auto *standIn = new CGroupLayoutCell(child, 0, 0, 0, kHorizontal);
        standIn->SetAutoSize(false);
        // Breaks lines by the same comparison as ComputeReflowNeededSize. The two must stay alike,
        // or the lines placed will differ from those measured.
        if (!line || main + axes.Main(child) > lineLength) {
            line = new CGroupLayoutCell(axes.MakeSize(lineLength, 0), 0, 0, m_spacing, m_layoutType);
            line->SetInternalAlign(std::make_pair(m_internalHAlign, m_internalVAlign));
            if (axes.IsHorizontal())
                line->SetAutoWidth(false);
            else
                line->SetAutoHeight(false);
            lines.AddCell(line, CLayoutOptions(), 1);
            main = 0;
        }
        line->AddCell(standIn, entry.options, 1);
        placed.push_back({entry.cell, line, standIn});
        main = (axes.IsMainPositionSet(entry.options) ? axes.MainPosition(entry.options) : main) + axes.Main(child);
        main += m_spacing;
    }
    lines.Update();
    for (const CPlacedChild &child : placed) {
        const Core::C2DPoint linePosition = child.line->GetPosition();
        const Core::C2DPoint standInPosition = child.standIn->GetPosition();
        const Core::C2DPoint point(Saturated(int64_t{start.x} + m_hMargin + linePosition.x + standInPosition.x),
                                   Saturated(int64_t{start.y} + m_vMargin + linePosition.y + standInPosition.y));
        Core::C2DSize size;
        child.standIn->GetSize(size);
        child.child->SetSize(size);
        child.child->Place(point, Relative(point, relative));
    }
}

} // namespace Wexel::Layout
