#pragma once

#include "Wexel/GUI/Layout/BaseGroupLayoutCell.h"

#include <list>
#include <memory>
#include <vector>

namespace Wexel::Layout {

// How a table row is sized: a fixed height, a fraction of the table's inner height, or (both
// negative) the height of its tallest cell; flex shares the table's free height among the rows.
struct CTableRowOptions {
    float heightFraction = -1.0f;
    int32_t height = -1;
    float flex = 0.0f;
};

// A row of a table, owned by the table.
class ITableLayoutRow {
public:
    // The table removes and deletes the row.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() = default;
};

// Cells in rows: the n-th displayed cell of every row is in column n. A column is as wide as its
// widest cell, a row as high as its tallest cell unless it has a fixed height or a fraction; rows
// stretch by their flex, cells by theirs within the table's free width. Cells are added to the
// current row, which AddRow makes of the new row.
class CTableLayoutCell : public CBaseGroupLayoutCell {
public:
    CTableLayoutCell(int width, int height, int hMargin, int vMargin, int hSpacing, int vSpacing);
    CTableLayoutCell(const Core::C2DSize &explicitSize, int hMargin, int vMargin, int hSpacing, int vSpacing);
    // Deletes the rows and their owned cells; cells that are not owned keep their link.
    ~CTableLayoutCell() override;

    // Inserts a row before the row insertion point; it becomes the current row.
    ITableLayoutRow *AddRow(const CTableRowOptions &options);
    // Deletes the row with its owned cells. New rows and cells go to the end again afterwards.
    virtual void RemoveRow(ITableLayoutRow *row);
    // New rows go right after the row (to the front for null, no current row then), new cells to
    // the end of the row that is then current.
    virtual void SetCurrentRow(ITableLayoutRow *row);
    virtual ITableLayoutRow *GetCurrentRow();
    void SetHSpacing(int spacing);
    int GetHSpacing() const { return m_hSpacing; }
    void SetVSpacing(int spacing);
    int GetVSpacing() const { return m_vSpacing; }
    int GetColumnCount() const { return m_columnCount; }
    int GetRowCount() const { return m_rowCount; }
    // As the last computation left them.
    const std::vector<int32_t> &GetColumnWidths() const { return m_columnWidths; }
    const std::vector<int32_t> &GetRowHeights() const { return m_rowHeights; }

    // Into the current row; without one, nothing is added and the result is null.
    ILayoutOptions *AddCell(ILayoutCell *cell, const CLayoutOptions &options, int owned) override;
    void RemoveCell(ILayoutCell *cell, bool deleteCell) override;
    // Within the current row; a cell of another row makes that row current, a cell that is not in
    // the table the last row, with new cells at its end.
    void SetInsertAfter(ILayoutCell *cell) override;
    ILayoutCell *GetInsertAfter() override;

    void Clear() override;
    void Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) override;
    // To the table first, then to every cell of every row in order.
    void SetAutoLayout(bool autoLayout) override;
    bool EnableNotifications(bool enable) override;

protected:
    void ComputeNeededSize(bool update) override;

private:
    class CRow;
    using CRows = std::list<std::unique_ptr<CRow>>;

    CRows::iterator FindRow(const ITableLayoutRow *row);
    CRow *CurrentRow();
    void MoveCellInsertionToEndOfCurrentRow();
    void CountColumns();
    // Margins, spacing and the rows' heights that count (fraction rows only once sized).
    int32_t NeededHeight(bool update) const;
    bool SizeByFractions(std::vector<float> &columnFlex, float &rowFlexTotal);
    bool StretchRows(float rowFlexTotal);
    bool StretchColumns(const std::vector<float> &columnFlex);
    void PlaceCells(const Core::C2DPoint &start);

    int32_t m_hSpacing;
    int32_t m_vSpacing;
    int32_t m_columnCount = 0;
    int32_t m_rowCount = 0;
    std::vector<int32_t> m_columnWidths;
    std::vector<int32_t> m_rowHeights;
    CRows m_rows;
    std::list<CCellEntry>::iterator m_cellInsertionPoint;
    CRows::iterator m_rowInsertionPoint;
};

} // namespace Wexel::Layout
