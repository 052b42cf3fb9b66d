#pragma once

#include "Wexel/GUI/Layout/BaseGroupLayoutCell.h"

#include <list>
#include <unordered_map>

namespace Wexel::Layout {

// Any other value lays nothing out.
enum ELayoutType { kHorizontal = 0, kVertical = 1, kStack = 2 };

// A row, a column or a stack of child cells: margins around the content, spacing between children,
// per-child alignment, absolute positions, size fractions and stretch by flex, and with reflow the
// children wrapped into several lines (a row) or columns (a column). Integer pixels throughout;
// shares of free space go to the nearest integer, halves away from zero, the remainder carried to
// the next child so that the shares add up.
class CGroupLayoutCell : public CBaseGroupLayoutCell {
public:
    CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, int layoutType);
    CGroupLayoutCell(const Core::C2DSize &explicitSize, int hMargin, int vMargin, int spacing, int layoutType);
    // Deletes the owned children; children that are not owned keep their link to the group.
    ~CGroupLayoutCell() override;

    ILayoutOptions *AddCell(ILayoutCell *cell, const CLayoutOptions &options, int owned) override;
    void RemoveCell(ILayoutCell *cell, bool deleteCell) override;
    void SetInsertAfter(ILayoutCell *cell) override;
    ILayoutCell *GetInsertAfter() override;

    // Empties the whole subtree (children's Clear too) and deletes the owned children.
    void Clear() override;
    void Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) override;
    // To every child in order, then to the group.
    void SetAutoLayout(bool autoLayout) override;
    bool EnableNotifications(bool enable) override;

    void SetSpacing(int spacing);
    int GetSpacing() const { return m_spacing; }
    void SetLayoutType(int layoutType);
    int GetLayoutType() const { return m_layoutType; }
    void SetReflow(bool reflow);
    bool GetReflow() const { return m_reflow; }

protected:
    void ComputeNeededSize(bool update) override;

private:
    class CAxes;
    void ComputeLineNeededSize(const CAxes &axes, bool update);
    void ComputeReflowNeededSize(const CAxes &axes, bool update);
    void ComputeStackNeededSize(bool update);
    bool SizeByFractions(float &totalFlex);
    bool Stretch(float totalFlex);
    void PlaceLine(const CAxes &axes, const Core::C2DPoint &start, const Core::C2DVector &relative);
    void PlaceStack(const Core::C2DPoint &start, const Core::C2DVector &relative);
    void PlaceReflow(const CAxes &axes, const Core::C2DPoint &start, const Core::C2DVector &relative);
    // The entry's cell detached from the group (entries are about to go): it no longer has the
    // group's options to read.
    static void ForgetGroup(CCellEntry &entry);

    std::list<CCellEntry> m_children;
    // Where each child is in the list: a group of thousands of cells finds and removes each in
    // constant time.
    std::unordered_map<const ILayoutCell *, std::list<CCellEntry>::iterator> m_positions;
    std::list<CCellEntry>::iterator m_insertionPoint;
    int32_t m_spacing;
    int32_t m_layoutType;
    bool m_reflow = false;
};

} // namespace Wexel::Layout
