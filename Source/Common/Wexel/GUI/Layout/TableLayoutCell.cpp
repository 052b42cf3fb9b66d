/*
 * Arranges cells in rows and columns, in two phases that share m_columnWidths and m_rowHeights.
 * ComputeNeededSize measures the displayed cells into these arrays and adds them up; Place then
 * applies fractions, shares the free space by flex, measures again where sizes changed and gives
 * the cells their positions. Edits of rows and cells work through two list iterators, the row and
 * the cell insertion point, which must stay in step: the cell point belongs to the row just before
 * the row point. Edits change the counts before they request a layout, because the arrays are
 * indexed by them.
 */
#include "Wexel/GUI/Layout/TableLayoutCell.h"

#include <algorithm>
#include <iterator>
#include <numeric>

namespace Wexel::Layout {

using namespace LayoutArithmetic;

class CTableLayoutCell::CRow : public ITableLayoutRow {
public:
    // A negative or NaN flex becomes 0, so the sum that StretchRows divides by is 0 only when no
    // row stretches.
    CRow(const CTableRowOptions &options, CTableLayoutCell &table)
        : heightFraction(options.heightFraction), height(options.height),
          flex(options.flex >= 0.0f ? options.flex : 0.0f), m_table(table) {}
    CRow(const CRow &) = delete;
    CRow &operator=(const CRow &) = delete;
    // Deletes the owned cells but does not touch the parent link of the others; RemoveRow and
    // Clear call ForgetCellsNotOwned first for that. The listener goes first, while the entry's
    // options still exist.
    ~CRow() override {
        for (CCellEntry &entry : cells) {
            entry.options.GetChangedEvent().RemoveListener(m_table.m_relayout);
            if (entry.owned == 1)
                delete entry.cell;
        }
    }

    void Remove() override { m_table.RemoveRow(this); }

    // The cells that are not owned lose their link to the table: their entries are about to go.
    void ForgetCellsNotOwned() {
        for (CCellEntry &entry : cells) {
            if (entry.owned != 1)
                entry.cell->SetParent(nullptr, nullptr);
        }
    }
    // A fixed height wins over a fraction when both are given, here and in the computations below.
    bool IsContentSized() const { return height < 0 && heightFraction < 0.0f; }

    // A list, because AddCell hands out the address of an entry's options and the insertion point
    // is an iterator: both must outlast the insertion and removal of other cells.
    std::list<CCellEntry> cells;
    float heightFraction;
    int32_t height;
    float flex;
    // Counts hidden cells too. Hidden cells take no column when measured, so a row may fill fewer
    // columns than it has cells, never more.
    int32_t cellCount = 0;

private:
    CTableLayoutCell &m_table;
};

CTableLayoutCell::CTableLayoutCell(int width, int height, int hMargin, int vMargin, int hSpacing, int vSpacing)
    : CTableLayoutCell(Core::C2DSize(width, height), hMargin, vMargin, hSpacing, vSpacing) {}

// With no rows begin() equals end(), so there is no current row until AddRow makes one.
CTableLayoutCell::CTableLayoutCell(const Core::C2DSize &explicitSize, int hMargin, int vMargin, int hSpacing,
                                   int vSpacing)
    : CBaseGroupLayoutCell(explicitSize, hMargin, vMargin), m_hSpacing(hSpacing), m_vSpacing(vSpacing),
      m_rowInsertionPoint(m_rows.end()) {}

CTableLayoutCell::~CTableLayoutCell() {
    m_autoLayout = false;
    // Runs the row destructors here, where m_table and its m_relayout command can still be used.
    m_rows.clear();
}

CTableLayoutCell::CRows::iterator CTableLayoutCell::FindRow(const ITableLayoutRow *row) {
    // Compares addresses without dereferencing the argument, so a row that is not in this table
    // simply yields end().
    return std::find_if(m_rows.begin(), m_rows.end(),
                        [row](const std::unique_ptr<CRow> &candidate) { return candidate.get() == row; });
}

// The row insertion point is the place before which the next row goes; the current row is its
// predecessor. At begin() there is none.
CTableLayoutCell::CRow *CTableLayoutCell::CurrentRow() {
    if (m_rowInsertionPoint == m_rows.begin())
        return nullptr;
    return std::prev(m_rowInsertionPoint)->get();
}

// Without a current row the cell insertion point keeps its old value, which does no harm to
// AddCell: it refuses to add before it reads the point.
void CTableLayoutCell::MoveCellInsertionToEndOfCurrentRow() {
    if (CRow *row = CurrentRow())
        m_cellInsertionPoint = row->cells.end();
}

void CTableLayoutCell::CountColumns() {
    m_columnCount = 0;
    for (const std::unique_ptr<CRow> &row : m_rows)
        m_columnCount = std::max(m_columnCount, row->cellCount);
}

ITableLayoutRow *CTableLayoutCell::AddRow(const CTableRowOptions &options) {
    // The insertion point itself does not move, so the new row lands just before it and is thereby
    // current, and the next one follows it. With rows A, B and the point at B, adding X and then Y
    // gives A, X, Y, B.
    const auto row = m_rows.insert(m_rowInsertionPoint, std::make_unique<CRow>(options, *this));
    m_cellInsertionPoint = (*row)->cells.end();
    ++m_rowCount;
    RequestLayout();
    return row->get();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow *row) {
    const auto found = FindRow(row);
    if (found != m_rows.end()) {
        // The row is taken out of the list and the counts before its cells are unlinked or
        // deleted, so code that runs during the deletion finds the table without it.
        std::unique_ptr<CRow> removed = std::move(*found);
        m_rows.erase(found);
        --m_rowCount;
        // A row with fewer cells than the column count did not determine it, so the rescan is
        // spared.
        if (removed->cellCount >= m_columnCount)
            CountColumns();
        removed->ForgetCellsNotOwned();
        removed.reset();
    }
    // Either insertion point may have referred to the removed row, so both are set anew: the last
    // row becomes current.
    m_rowInsertionPoint = m_rows.end();
    MoveCellInsertionToEndOfCurrentRow();
    if (found != m_rows.end())
        RequestLayout();
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow *row) {
    // A row that is current already keeps the cell insertion point where SetInsertAfter may have
    // put it.
    if (row == CurrentRow())
        return;
    if (!row) {
        m_rowInsertionPoint = m_rows.begin();
        return;
    }
    const auto found = FindRow(row);
    // An unknown row gives end(), which must not be advanced; the last row is then current.
    m_rowInsertionPoint = found == m_rows.end() ? found : std::next(found);
    MoveCellInsertionToEndOfCurrentRow();
}

ITableLayoutRow *CTableLayoutCell::GetCurrentRow() {
    return CurrentRow();
}

void CTableLayoutCell::SetHSpacing(int spacing) {
    if (spacing == m_hSpacing)
        return;
    m_hSpacing = spacing;
    RequestLayout();
}

void CTableLayoutCell::SetVSpacing(int spacing) {
    if (spacing == m_vSpacing)
        return;
    m_vSpacing = spacing;
    RequestLayout();
}

ILayoutOptions *CTableLayoutCell::AddCell(ILayoutCell *cell, const CLayoutOptions &options, int owned) {
    CRow *row = CurrentRow();
    if (!cell || !row)
        return nullptr;
    // Inserted before the cell insertion point, which stays put, so cells added in turn keep their
    // order. The entry holds its own copy of the options.
    const auto entry = row->cells.emplace(m_cellInsertionPoint, cell, options, owned);
    cell->SetParent(this, &entry->options);
    // Counted before the layout, which indexes the columns by them.
    ++row->cellCount;
    m_columnCount = std::max(m_columnCount, row->cellCount);
    RequestLayout();
    entry->options.GetChangedEvent().AddListener(m_relayout);
    // Changes made through this pointer reach m_relayout. It is valid until the cell, its row or
    // the table's content is removed.
    return &entry->options;
}

// Looks through the rows for the first entry with this cell; a cell that is not found changes
// nothing and requests no layout. The cell is deleted only if it is owned and deleteCell is set,
// otherwise it is just unlinked and left to the caller.
void CTableLayoutCell::RemoveCell(ILayoutCell *cell, bool deleteCell) {
    for (const std::unique_ptr<CRow> &row : m_rows) {
        const auto entry = std::find_if(row->cells.begin(), row->cells.end(),
                                        [cell](const CCellEntry &candidate) { return candidate.cell == cell; });
        if (entry == row->cells.end())
            continue;
        entry->options.GetChangedEvent().RemoveListener(m_relayout);
        if (entry->owned == 1 && deleteCell)
            delete entry->cell;
        else
            entry->cell->SetParent(nullptr, nullptr);
        const bool current = row.get() == CurrentRow();
        row->cells.erase(entry);
        --row->cellCount;
        CountColumns();
        // The insertion point may have been the erased entry, so it goes to the end of the row. In
        // other rows it cannot have been.
        if (current)
            m_cellInsertionPoint = row->cells.end();
        RequestLayout();
        return;
    }
}

void CTableLayoutCell::SetInsertAfter(ILayoutCell *cell) {
    if (m_rows.empty())
        return;
    if (!cell) {
        if (CRow *row = CurrentRow())
            m_cellInsertionPoint = row->cells.begin();
        return;
    }
    for (auto row = m_rows.begin(); row != m_rows.end(); ++row) {
        const auto entry = std::find_if((*row)->cells.begin(), (*row)->cells.end(),
                                        [cell](const CCellEntry &candidate) { return candidate.cell == cell; });
        if (entry == (*row)->cells.end())
            continue;
        // Both points move together: the row after the found one makes the found row current, as
        // AddCell requires of the cell insertion point.
        m_rowInsertionPoint = std::next(row);
        m_cellInsertionPoint = std::next(entry);
        return;
    }
    m_rowInsertionPoint = m_rows.end();
    MoveCellInsertionToEndOfCurrentRow();
}

ILayoutCell *CTableLayoutCell::GetInsertAfter() {
    CRow *row = CurrentRow();
    if (!row || m_cellInsertionPoint == row->cells.begin())
        return nullptr;
    // The inverse of SetInsertAfter: the cell just before the insertion point. At the front of the
    // row there is none and the result is null.
    return std::prev(m_cellInsertionPoint)->cell;
}

void CTableLayoutCell::Clear() {
    CRows rows;
    // The rows move to a local list first, so the table is already empty and its counts are 0
    // while cells are unlinked and deleted.
    rows.splice(rows.end(), m_rows);
    m_columnCount = 0;
    m_rowCount = 0;
    m_columnWidths.clear();
    m_rowHeights.clear();
    // Splicing keeps iterators valid but takes them along, so the old point could lie in the local
    // list.
    m_rowInsertionPoint = m_rows.end();
    for (std::unique_ptr<CRow> &row : rows)
        row->ForgetCellsNotOwned();
    rows.clear();
    RequestLayout();
}

void CTableLayoutCell::SetAutoLayout(bool autoLayout) {
    CBaseGroupLayoutCell::SetAutoLayout(autoLayout);
    for (const std::unique_ptr<CRow> &row : m_rows) {
        for (CCellEntry &entry : row->cells)
            entry.cell->SetAutoLayout(autoLayout);
    }
}

bool CTableLayoutCell::EnableNotifications(bool enable) {
    const bool previous = CBaseGroupLayoutCell::EnableNotifications(enable);
    for (const std::unique_ptr<CRow> &row : m_rows) {
        for (CCellEntry &entry : row->cells)
            entry.cell->EnableNotifications(enable);
    }
    // The table's own former state; those of the cells are not reported. Place therefore asks the
    // cells one by one.
    return previous;
}

// With update set, rows sized by a fraction count as 0, since their height follows from the
// table's final size. Without it, the heights that SizeByFractions stored are kept and counted.
void CTableLayoutCell::ComputeNeededSize(bool update) {
    // Without columns the sums below would count -1 gaps.
    if (m_columnCount == 0)
        return;
    m_columnWidths.assign(m_columnCount, 0);
    // Resized, not cleared: in a pass without update the fraction rows still need their stored
    // heights.
    m_rowHeights.resize(m_rowCount);
    size_t i = 0;
    for (const std::unique_ptr<CRow> &row : m_rows) {
        const bool contentSized = row->IsContentSized();
        if (contentSized)
            m_rowHeights[i] = 0;
        // Advances for displayed cells only, so the cells after a hidden one move up a column.
        size_t column = 0;
        for (const CCellEntry &entry : row->cells) {
            if (!entry.cell->GetDisplay())
                continue;
            Core::C2DSize cell;
            GetChildNeededSize(cell, entry, update);
            m_columnWidths[column] = std::max(m_columnWidths[column], cell.width);
            if (contentSized)
                m_rowHeights[i] = std::max(m_rowHeights[i], cell.height);
            ++column;
        }
        if (row->height >= 0)
            m_rowHeights[i] = row->height;
        else if (row->heightFraction >= 0.0f && update)
            m_rowHeights[i] = 0;
        ++i;
    }
    // Sums in 64 bits: columns near the 32-bit limit add up beyond it.
    m_neededSize.width = Saturated(int64_t{m_columnCount - 1} * m_hSpacing + 2 * int64_t{m_hMargin} +
                                   std::accumulate(m_columnWidths.begin(), m_columnWidths.end(), int64_t{0}));
    m_neededSize.height = NeededHeight(update);
}

// Example with spacing 4, margin 5, content rows of 20 and 30 and a row with fraction 0.25 that
// was sized to 25: with update the result is 2 * 4 + 2 * 5 + 50 = 68, without it 93.
int32_t CTableLayoutCell::NeededHeight(bool update) const {
    int64_t height = int64_t{m_rowCount - 1} * m_vSpacing + 2 * int64_t{m_vMargin};
    size_t i = 0;
    for (const std::unique_ptr<CRow> &row : m_rows) {
        if (row->height >= 0 || row->IsContentSized() || (row->heightFraction != 0.0f && !update))
            height += m_rowHeights[i];
        ++i;
    }
    return Saturated(height);
}

void CTableLayoutCell::Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) {
    m_origin = origin;
    StorePosition(position);
    const Core::C2DPoint start(origin.x + m_offset.x, origin.y + m_offset.y);

    // The former states are kept in row and cell order, and the loop at the end reads them in the
    // same order. The cells are silenced while the table itself sizes and places them.
    std::vector<bool> notificationsWereOn;
    for (const std::unique_ptr<CRow> &row : m_rows) {
        for (CCellEntry &entry : row->cells)
            notificationsWereOn.push_back(entry.cell->EnableNotifications(false));
    }

    // The arrays lag behind the counts when rows or cells came or went since the last computation;
    // indexing them would then go out of range.
    const auto counted = [this] {
        return static_cast<size_t>(m_columnCount) == m_columnWidths.size() &&
               static_cast<size_t>(m_rowCount) == m_rowHeights.size();
    };
    if (!counted())
        ComputeNeededSize(true);
    // Tested again because ComputeNeededSize returns early when there are no columns, and the
    // arrays may still not match.
    if (counted()) {
        std::vector<float> columnFlex;
        float rowFlexTotal = 0.0f;
        if (SizeByFractions(columnFlex, rowFlexTotal))
            ComputeNeededSize(false);
        // Both calls are made before the test, as || would skip the second. Rows come first
        // because StretchColumns takes cell heights from the stretched rows.
        const bool rowsStretched = StretchRows(rowFlexTotal);
        const bool columnsStretched = StretchColumns(columnFlex);
        if (rowsStretched || columnsStretched) {
            // The recomputation takes the columns from the stretched cells, but would measure rows
            // sized by their content or their own height again: the stretched heights are kept.
            const std::vector<int32_t> rowHeights = m_rowHeights;
            ComputeNeededSize(false);
            if (rowsStretched) {
                m_rowHeights = rowHeights;
                // Summed again from the kept heights, so that PlaceCells does not align by free
                // height that the rows have already received.
                m_neededSize.height = NeededHeight(false);
            }
        }
        PlaceCells(start);
    }

    auto wasOn = notificationsWereOn.begin();
    for (const std::unique_ptr<CRow> &row : m_rows) {
        for (CCellEntry &entry : row->cells) {
            // Stops if the rows hold more cells now than when the states were recorded.
            if (wasOn == notificationsWereOn.end())
                return;
            if (*wasOn++)
                entry.cell->EnableNotifications(true);
        }
    }
}

// Applies the fractions and collects the weights for the stretching: the largest flex of each
// column and the sum of the rows' flex. With a table height of 220 and a vertical margin of 10, a
// row of fraction 0.5 becomes 100 high. Returns whether a size changed, so that Place measures
// again only then.
bool CTableLayoutCell::SizeByFractions(std::vector<float> &columnFlex, float &rowFlexTotal) {
    bool changed = false;
    columnFlex.assign(m_columnCount, 0.0f);
    size_t i = 0;
    for (const std::unique_ptr<CRow> &row : m_rows) {
        if (row->heightFraction >= 0.0f && row->height < 0) {
            const int32_t height = Truncate(static_cast<float>(m_size.height - 2 * m_vMargin) * row->heightFraction);
            changed = changed || height != m_rowHeights[i];
            m_rowHeights[i] = height;
        }
        rowFlexTotal += row->flex;
        size_t column = 0;
        for (CCellEntry &entry : row->cells) {
            if (!entry.cell->GetDisplay())
                continue;
            Core::C2DSize size;
            entry.cell->GetSize(size);
            Core::C2DSize sized = size;
            // A cell's width fraction is of the table's inner width, not of its column.
            if (entry.options.GetWidthFraction() >= 0.0f)
                sized.width =
                    Truncate(static_cast<float>(m_size.width - 2 * m_hMargin) * entry.options.GetWidthFraction());
            // The row's own height was settled above, so a fraction row is already sized here.
            if (entry.options.GetHeightFraction() >= 0.0f)
                sized.height = Truncate(static_cast<float>(m_rowHeights[i]) * entry.options.GetHeightFraction());
            if (sized != size) {
                entry.cell->SetSize(sized);
                changed = true;
            }
            columnFlex[column] = std::max(columnFlex[column], entry.options.GetFlex());
            ++column;
        }
        ++i;
    }
    return changed;
}

// Shares the difference between actual and needed height by flex; if the table is too small the
// difference is negative and the rows shrink. The rounding error is carried on so that no pixel is
// lost: 10 pixels over three rows of flex 1 give 3, 4 and 3.
bool CTableLayoutCell::StretchRows(float rowFlexTotal) {
    if (m_size.height == m_neededSize.height)
        return false;
    const float share =
        rowFlexTotal != 0.0f ? static_cast<float>(m_size.height - m_neededSize.height) / rowFlexTotal : 0.0f;
    float carry = 0.0f;
    bool changed = false;
    size_t i = 0;
    for (const std::unique_ptr<CRow> &row : m_rows) {
        if (row->flex != 0.0f) {
            const float wanted = row->flex * share + carry;
            const int32_t given = RoundHalfAway(wanted);
            carry = wanted - static_cast<float>(given);
            m_rowHeights[i] += given;
            changed = changed || given != 0;
        }
        ++i;
    }
    return changed;
}

// A column counts with its largest flex. For widths 60 and 40, column flex 2 and 1 and 30 pixels
// free, the share is 10: a cell of flex 2 in the first column becomes 60 + 20 = 80 wide, one of
// flex 1 there 30 + 10 = 40. Cells without flex keep their size.
bool CTableLayoutCell::StretchColumns(const std::vector<float> &columnFlex) {
    const float flexTotal = std::accumulate(columnFlex.begin(), columnFlex.end(), 0.0f);
    const float share = flexTotal != 0.0f ? static_cast<float>(m_size.width - m_neededSize.width) / flexTotal : 0.0f;
    bool changed = false;
    size_t i = 0;
    for (const std::unique_ptr<CRow> &row : m_rows) {
        // Starts anew in each row, since each row spreads the free width by itself.
        float carry = 0.0f;
        size_t column = 0;
        for (CCellEntry &entry : row->cells) {
            if (!entry.cell->GetDisplay())
                continue;
            const float flex = entry.options.GetFlex();
            // Flex is never negative: a cell with flex has a column whose largest flex is above 0.
            if (flex != 0.0f) {
                const float wanted = flex * share + carry;
                const int32_t given = RoundHalfAway(wanted);
                carry = wanted - static_cast<float>(given);
                Core::C2DSize size;
                entry.cell->GetSize(size);
                Core::C2DSize sized = size;
                sized.width =
                    given + RoundHalfAway(static_cast<float>(m_columnWidths[column]) * flex / columnFlex[column]);
                // Repeated here because StretchRows may have changed the row's height since
                // SizeByFractions.
                if (entry.options.GetHeightFraction() >= 0.0f)
                    sized.height = Truncate(static_cast<float>(m_rowHeights[i]) * entry.options.GetHeightFraction());
                if (sized != size) {
                    entry.cell->SetSize(sized);
                    changed = true;
                }
            }
            ++column;
        }
        ++i;
    }
    return changed;
}

void CTableLayoutCell::PlaceCells(const Core::C2DPoint &start) {
    // Positions in 64 bits, held within the 32-bit range: cells near its limit end beyond it.
    const int64_t relativeX = -int64_t{start.x} - m_hMargin;
    int64_t x0 = int64_t{start.x} + m_hMargin;
    int64_t y = int64_t{start.y} + m_vMargin;
    // Space that no flex took up is used to align the whole block of cells within the table.
    if (m_size.height != m_neededSize.height)
        y += AlignOffset(m_internalVAlign, Saturated(int64_t{m_size.height} - m_neededSize.height));
    if (m_size.width != m_neededSize.width)
        x0 += AlignOffset(m_internalHAlign, Saturated(int64_t{m_size.width} - m_neededSize.width));
    size_t i = 0;
    for (const std::unique_ptr<CRow> &row : m_rows) {
        int64_t x = x0;
        size_t column = 0;
        for (CCellEntry &entry : row->cells) {
            if (!entry.cell->GetDisplay()) {
                // Hidden cells are still placed, at the origin, but use up no column.
                entry.cell->Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
                continue;
            }
            Core::C2DSize size;
            entry.cell->GetSize(size);
            const int64_t cellX =
                x + AlignOffset(entry.options.GetHAlign(), Saturated(int64_t{m_columnWidths[column]} - size.width));
            const int64_t cellY =
                y + AlignOffset(entry.options.GetVAlign(), Saturated(int64_t{m_rowHeights[i]} - size.height));
            // Horizontally relative to the table's content box, vertically to the row's top.
            entry.cell->Place(Core::C2DPoint(Saturated(cellX), Saturated(cellY)),
                              Core::C2DPoint(Saturated(cellX + relativeX), Saturated(cellY - y)));
            // Steps by the column's width, not the cell's, so that columns line up across the
            // rows.
            x += int64_t{m_columnWidths[column]} + m_hSpacing;
            ++column;
        }
        y += int64_t{m_rowHeights[i]} + m_vSpacing;
        ++i;
    }
}

} // namespace Wexel::Layout
