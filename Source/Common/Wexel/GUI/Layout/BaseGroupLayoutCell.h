#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/GUI/Layout/LayoutCell.h"
#include "Wexel/GUI/Layout/LayoutOptions.h"

#include <cstdint>
#include <utility>

namespace Wexel::Layout {

// A cell that holds child cells: the management of its children and the settings every group and
// table has (margins, the explicit size used where the size is not automatic, where the content
// sits when the cell is larger than needed).
class IGroupLayoutCell : public virtual ILayoutCell {
public:
    // Adds the cell with a copy of the options before the insertion point; the group deletes the
    // cell when owned is 1. Returns the group's copy of the options, which the group watches: a
    // change lays the group out again. A null cell adds nothing and gives null.
    virtual ILayoutOptions *AddCell(ILayoutCell *cell, const CLayoutOptions &options, int owned) = 0;
    // Removes the first entry of the cell, deleting the cell when it is owned and remove asks to.
    // New cells go to the end again afterwards.
    virtual void RemoveCell(ILayoutCell *cell, bool deleteCell) = 0;
    // New cells go right after the cell (to the front for null, to the end when it is no child).
    virtual void SetInsertAfter(ILayoutCell *cell) = 0;
    virtual ILayoutCell *GetInsertAfter() = 0;
    virtual void SetAutoWidth(bool autoWidth) = 0;
    virtual void SetAutoHeight(bool autoHeight) = 0;
    // The size of a dimension that is not automatic.
    virtual void SetExplicitSize(const Core::C2DSize &size) = 0;
    // (h align, v align).
    virtual void SetInternalAlign(const std::pair<int, int> &align) = 0;
    virtual void SetInternalHAlign(int align) = 0;
    virtual int GetInternalHAlign() const = 0;
    virtual void SetInternalVAlign(int align) = 0;
    virtual int GetInternalVAlign() const = 0;
    virtual void SetHMargin(int margin) = 0;
    virtual int GetHMargin() const = 0;
    virtual void SetVMargin(int margin) = 0;
    virtual int GetVMargin() const = 0;
};

// One child of a group or a table row.
struct CCellEntry {
    CCellEntry(ILayoutCell *cell_, const CLayoutOptions &options_, int owned_)
        : cell(cell_), options(options_), owned(owned_) {}

    ILayoutCell *cell;
    CLayoutOptions options;
    // 1: the group deletes the cell when it removes it or is destroyed.
    int32_t owned;
};

// What groups and tables share: margins, explicit size, internal alignment, automatic width and
// height, and the needed size their algorithms compute. Created with automatic width and height,
// the content at the top left.
class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell {
public:
    CBaseGroupLayoutCell(const Core::C2DSize &explicitSize, int hMargin, int vMargin);

    void SetAutoWidth(bool autoWidth) override;
    void SetAutoHeight(bool autoHeight) override;
    void SetExplicitSize(const Core::C2DSize &size) override;
    void SetInternalAlign(const std::pair<int, int> &align) override;
    void SetInternalHAlign(int align) override;
    int GetInternalHAlign() const override { return m_internalHAlign; }
    void SetInternalVAlign(int align) override;
    int GetInternalVAlign() const override { return m_internalVAlign; }
    void SetHMargin(int margin) override;
    int GetHMargin() const override { return m_hMargin; }
    void SetVMargin(int margin) override;
    int GetVMargin() const override { return m_vMargin; }

    // Computes the needed size when dirty, and takes it for each automatic dimension, the explicit
    // size for the others.
    void UpdateSize() override;

    // Both automatic flags at once.
    virtual void SetAutoSize(bool autoSize);
    bool IsAutoWidth() const { return m_autoWidth; }
    bool IsAutoHeight() const { return m_autoHeight; }
    Core::C2DSize GetExplicitSize() const { return m_explicitSize; }
    // The result of the last computation of the needed size.
    Core::C2DSize GetNeededSize() const { return m_neededSize; }

protected:
    // Computes m_neededSize from the displayed children; with update, children recompute their
    // own sizes first.
    virtual void ComputeNeededSize(bool update) = 0;
    // The size a child asks for. A child sized by a fraction asks for no more than its minimum.
    virtual void GetChildNeededSize(Core::C2DSize &size, const CCellEntry &entry, bool update);

    // Runs RequestLayout; listens to every child's options.
    Core::TCommand<CBaseGroupLayoutCell> m_relayout;
    int32_t m_hMargin;
    int32_t m_vMargin;
    Core::C2DSize m_explicitSize;
    int32_t m_internalHAlign = 0;
    int32_t m_internalVAlign = 0;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
    Core::C2DSize m_neededSize;
};

// The arithmetic groups and tables share.
namespace LayoutArithmetic {
// The nearest integer, halves away from zero, within the 32-bit range (0 for not a number).
int32_t RoundHalfAway(float value);
// Truncated toward zero, within the 32-bit range (0 for not a number).
int32_t Truncate(float value);
// A sum of sizes taken in 64 bits, held within the 32-bit range as the float results are.
int32_t Saturated(int64_t value);
// How far a block is moved into free space by the alignment (0 start, 1 centre, 2 end, other
// values as the start); the centre's half rounds toward zero.
int32_t AlignOffset(int align, int32_t freeSpace);
} // namespace LayoutArithmetic

} // namespace Wexel::Layout
