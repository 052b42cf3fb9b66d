/*
 * Checks the table layout: how columns and rows are measured, how free space is shared by flex,
 * where cells end up and how rows and cells are added and removed. Table-driven tests describe a
 * table as rows of leaf shapes, build it with CBuiltTable and compare measured sizes or placed
 * origins with the expected ones. Later tests edit a table directly and rely on automatic layout
 * to measure it again after each change. The expected numbers follow from integer pixel
 * arithmetic, so a change in rounding or in the order of the steps shows up here.
 */
#include "Wexel/GUI/Layout/TableLayoutCell.h"

#include "GUI/Layout/Support/LayoutBuilders.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace TableLayoutCellTest {

using namespace LayoutTest;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Layout::CLayoutOptions;
using Wexel::Layout::CTableLayoutCell;
using Wexel::Layout::CTableRowOptions;
using Wexel::Layout::ILayoutOptions;
using Wexel::Layout::ITableLayoutRow;

// The member order matters, as the tables below fill it by position: {0, 10, 4, 2, {-1, 100}} is a
// vertical margin of 10, spacings of 4 and 2, automatic width and a height of 100.
struct TableShape {
    int hMargin;
    int vMargin;
    int hSpacing;
    int vSpacing;
    // A negative component: that dimension follows the needed size.
    C2DSize explicitSize{-1, -1};
};

struct RowShape {
    std::vector<ChildShape> cells;
    CTableRowOptions options = CTableRowOptions();
};

// Sets one field and leaves the others at their defaults, like the two helpers after it; a row
// that needs two fields starts from one helper and sets the other field itself.
CTableRowOptions Height(int height) {
    CTableRowOptions options;
    options.height = height;
    return options;
}

CTableRowOptions Fraction(float fraction) {
    CTableRowOptions options;
    options.heightFraction = fraction;
    return options;
}

CTableRowOptions RowFlex(float flex) {
    CTableRowOptions options;
    options.flex = flex;
    return options;
}

// The table with its rows of leaves (owned by it), built with automatic layout off and then
// switched on: laid out at (0, 0).
class CBuiltTable {
public:
    CBuiltTable(const TableShape &shape, const std::vector<RowShape> &rows)
        : table(C2DSize(shape.explicitSize.width < 0 ? 0 : shape.explicitSize.width,
                        shape.explicitSize.height < 0 ? 0 : shape.explicitSize.height),
                shape.hMargin, shape.vMargin, shape.hSpacing, shape.vSpacing) {
        table.SetAutoWidth(shape.explicitSize.width < 0);
        table.SetAutoHeight(shape.explicitSize.height < 0);
        for (const RowShape &row : rows) {
            // A new row becomes the current one, so the cells added below go into it without
            // naming it.
            table.AddRow(row.options);
            // Keeps the outer index in step with the table's rows; a row without cells still gets
            // an empty entry.
            cells.emplace_back();
            for (const ChildShape &child : row.cells) {
                auto *leaf = new CTestLeafCell(child.width, child.height);
                CLayoutOptions options;
                if (child.setup)
                    child.setup(*leaf, options);
                // The 1 makes the table the leaf's owner; the pointer kept in cells is for looking
                // at it.
                table.AddCell(leaf, options, 1);
                cells.back().push_back(leaf);
            }
        }
        table.SetAutoLayout(true);
    }

    C2DSize Size() const {
        C2DSize size;
        table.GetSize(size);
        return size;
    }

    CTableLayoutCell table;
    // Indexed by row and by place in the row. With a hidden cell before it, a leaf's index is one
    // higher than its column.
    std::vector<std::vector<CTestLeafCell *>> cells;
};

// No margins, 4 between columns and 2 between rows, with both dimensions following the content.
const TableShape kSpaced = {0, 0, 4, 2};
// The widest cell of column 0 is in the second row and that of column 1 in the first, so no single
// row gives both widths: max(10, 20) = 20 and max(30, 5) = 30. The rows are max(8, 6) = 8 and
// max(12, 3) = 12 high, which makes the table 20 + 4 + 30 = 54 by 8 + 2 + 12 = 22.
const std::vector<RowShape> kTwoByTwo = {{{{10, 8}, {30, 6}}}, {{{20, 12}, {5, 3}}}};

struct MeasureCase {
    const char *name;
    TableShape table;
    std::vector<RowShape> rows;
    std::vector<int32_t> columnWidths;
    std::vector<int32_t> rowHeights;
    C2DSize size;
};

// Margins count twice: 54 + 2 * 3 = 60 and 22 + 2 * 5 = 32. Spacing goes between counted columns,
// even an empty one, so the hidden cell's case is 20 + 30 + 0 + 2 * 4 = 58 wide.
TEST(TableLayoutCell, ColumnsTakeTheirWidestCellAndRowsTheirTallestOrTheirOwnHeight) {
    // Free height is the table's height less margins, spacing and rows, shared by flex with the
    // rounding error carried on. At 23 high, 1 pixel is free: the first row's half rounds up to 8
    // + 1 = 9, and the second gets what is left, none, and stays at 12. At 20 high, -2 is shared
    // and both rows lose 1. A negative flex takes part as 0, so at 32 high the other row gets the
    // whole 10 and becomes 22.
    const MeasureCase cases[] = {
        {"cells sized by their content", kSpaced, kTwoByTwo, {20, 30}, {8, 12}, {54, 22}},
        {"margins around the content", {3, 5, 4, 2}, kTwoByTwo, {20, 30}, {8, 12}, {60, 32}},
        {"a fixed row height whatever the cells need", kSpaced,
         {{{{10, 8}, {30, 60}}, Height(40)}, {{{20, 12}, {5, 3}}}}, {20, 30}, {40, 12}, {54, 54}},
        // Sized by the needed height, to which the fraction row adds nothing: (34 - 20) / 2.
        {"a fraction row in a table of automatic height", {0, 10, 4, 2},
         {{{{10, 8}, {30, 6}}, Fraction(0.5f)}, {{{20, 12}, {5, 3}}}}, {20, 30}, {7, 12}, {54, 34}},
        {"a fraction row in a table 100 high", {0, 10, 4, 2, {-1, 100}},
         {{{{10, 8}, {30, 6}}, Fraction(0.5f)}, {{{20, 12}, {5, 3}}}}, {20, 30}, {40, 12}, {54, 100}},
        // The columns are counted with every cell, displayed or not: the third stays empty.
        {"a hidden cell takes no column", kSpaced,
         {{{{10, 8}, {50, 50, Hidden()}, {30, 6}}}, {{{20, 12}, {5, 3}}}}, {20, 30, 0}, {8, 12}, {58, 22}},
        {"a short row leaves the last column to the others", kSpaced,
         {{{{10, 8}}}, {{{20, 12}, {5, 3}}}}, {20, 5}, {8, 12}, {29, 22}},
        {"rows share the free height by flex, halves away from zero", {0, 0, 4, 2, {-1, 23}},
         {{{{10, 8}}, RowFlex(1)}, {{{20, 12}}, RowFlex(1)}}, {20}, {9, 12}, {20, 23}},
        {"a row of fixed height stretches too", {0, 0, 4, 2, {-1, 30}},
         {{{{10, 8}}, Height(10)}, {{{20, 12}}, RowFlex(1)}}, {20}, {10, 18}, {20, 30}},
        {"a fraction row stretches from its fraction", {0, 0, 4, 2, {-1, 40}},
         {{{{10, 8}}, [] {
               // The fraction gives the base height, 40 * 0.25 = 10, and flex adds the free 40 -
               // 10 - 2 - 12 = 16, which makes 26.
               CTableRowOptions options = Fraction(0.25f);
               options.flex = 1.0f;
               return options;
           }()},
          {{{20, 12}}}},
         {20}, {26, 12}, {20, 40}},
        {"shrinking rows", {0, 0, 4, 2, {-1, 20}},
         {{{{10, 8}}, RowFlex(1)}, {{{20, 12}}, RowFlex(1)}}, {20}, {7, 11}, {20, 20}},
        {"a row with negative flex takes no share", {0, 0, 4, 2, {-1, 32}},
         {{{{10, 8}}, RowFlex(-1)}, {{{20, 12}}, RowFlex(1)}}, {20}, {8, 22}, {20, 32}},
    };
    for (const MeasureCase &c : cases) {
        const CBuiltTable built(c.table, c.rows);
        EXPECT_EQ(c.columnWidths, built.table.GetColumnWidths()) << c.name;
        EXPECT_EQ(c.rowHeights, built.table.GetRowHeights()) << c.name;
        EXPECT_EQ(c.size, built.Size()) << c.name;
    }
}

// The columns alone add up to 4000000000, as do the two tall rows, well above 2147483647. A plain
// 32-bit sum would overflow, and a wrapped negative size would upset later layout steps.
TEST(TableLayoutCell, NeededSizesBeyondTheIntegerRangeSaturate) {
    const int32_t most = std::numeric_limits<int32_t>::max();
    // Both explicit components are 0, not negative, so the table itself stays at a fixed size and
    // the needed size is read separately.
    const CBuiltTable built({5, 5, 4, 2, {0, 0}},
                            {{{{2000000000, 10}, {2000000000, 10}}}, {{{10, 2000000000}}}, {{{10, 2000000000}}}});
    EXPECT_EQ(C2DSize(most, most), built.table.GetNeededSize());
}

struct CellSizeCase {
    const char *name;
    TableShape table;
    std::vector<RowShape> rows;
    std::vector<std::vector<C2DSize>> sizes;
};

// A column's flex is the largest of its cells' flexes and decides its share of the free width.
// Within the column, a flex cell gets its flex divided by that largest flex, times the stretched
// width; a cell without flex keeps its natural width.
TEST(TableLayoutCell, CellsStretchByFlexWithinTheirColumnAndTheFreeWidth) {
    // At 64 wide, 64 - 54 = 10 pixels go to the flex column: 30 + 10 = 40. At 55 wide the single
    // free pixel is split in halves: the first column rounds up to 21 and the carry leaves the
    // second at 30. With flexes 2 and 1 in a column 30 wide, the smaller one gives 30 * 1 / 2 =
    // 15. A width fraction excludes the margins, (100 - 20) * 0.5 = 40, whereas a height fraction
    // refers to the row, 40 * 0.5 = 20.
    const CellSizeCase cases[] = {
        {"free width to the flex column", {0, 0, 4, 2, {64, -1}},
         {{{{10, 8}, {30, 6, Flex(1)}}}, {{{20, 12}, {5, 3}}}},
         {{{10, 8}, {40, 6}}, {{20, 12}, {5, 3}}}},
        {"the carry runs across a row", {0, 0, 4, 2, {55, -1}},
         {{{{10, 8, Flex(1)}, {30, 6, Flex(1)}}}, {{{20, 12}, {5, 3}}}},
         {{{21, 8}, {30, 6}}, {{20, 12}, {5, 3}}}},
        {"without free width the largest flex fills its column", kSpaced,
         {{{{10, 8}, {30, 6}}}, {{{20, 12}, {5, 3, Flex(1)}}}},
         {{{10, 8}, {30, 6}}, {{20, 12}, {30, 3}}}},
        {"a smaller flex takes its part of the column", kSpaced,
         {{{{10, 8}, {30, 6, Flex(2)}}}, {{{20, 12}, {5, 3, Flex(1)}}}},
         {{{10, 8}, {30, 6}}, {{20, 12}, {15, 3}}}},
        // Its column's largest flex is 0: it takes no share and keeps its width.
        {"negative flex is no flex", {0, 0, 4, 2, {64, -1}},
         {{{{10, 8}, {30, 6}}}, {{{20, 12}, {5, 3, Flex(-1)}}}},
         {{{10, 8}, {30, 6}}, {{20, 12}, {5, 3}}}},
        {"a width fraction is of the table's inner width", {10, 0, 4, 2, {100, -1}},
         {{{{10, 8, Fractions(0.5f, -1.0f)}, {30, 6}}}},
         {{{40, 8}, {30, 6}}}},
        {"a height fraction is of the row's height", kSpaced,
         {{{{10, 8, Fractions(-1.0f, 0.5f)}, {30, 6}}, Height(40)}},
         {{{10, 20}, {30, 6}}}},
        {"a flex cell keeps its height fraction", kSpaced,
         {{{{10, 8, All({Flex(1), Fractions(-1.0f, 0.25f)})}, {30, 6}}, Height(40)}},
         {{{10, 10}, {30, 6}}}},
    };
    for (const CellSizeCase &c : cases) {
        const CBuiltTable built(c.table, c.rows);
        // The loops run over the expected sizes, so a case must list a size for each leaf it wants
        // checked; leaves beyond the list are passed over.
        for (size_t row = 0; row < c.sizes.size(); ++row) {
            for (size_t column = 0; column < c.sizes[row].size(); ++column)
                EXPECT_EQ(c.sizes[row][column], built.cells[row][column]->Size())
                    << c.name << ", row " << row << ", cell " << column;
        }
    }
}

// Origins are absolute. Positions leave out the table's origin, its margins and the top of the
// row, but they do include the column's offset.
struct TablePlacementCase {
    const char *name;
    TableShape table;
    std::vector<RowShape> rows;
    C2DPoint origin;
    std::vector<std::vector<C2DPoint>> origins;
    std::vector<std::vector<C2DPoint>> positions;
};

// Centring drops a half pixel. The 5 by 3 cell sits in column 1, which starts at 20 + 4 = 24 and
// is 30 wide, so x is 24 + 25 / 2 = 36. In its row, 12 high, y is 9 / 2 = 4, and with the row's
// top at 8 + 2 = 10 the origin is (36, 14).
TEST(TableLayoutCell, PlacesCellsInTheirColumnAndRowByTheirAlignment) {
    // With margins 3 and 2 and the origin (10, 20), the first cell starts at (13, 22) while its
    // position stays (0, 0). In the stretched rows, 9 and 12 high, the second row starts at 9 + 2
    // = 11. The hidden cell is expected at (0, 0), and the cell after it takes column 1 at x = 24.
    const TablePlacementCase cases[] = {
        {"centred by default", kSpaced, kTwoByTwo, {0, 0},
         {{{5, 0}, {24, 1}}, {{0, 10}, {36, 14}}},
         {{{5, 0}, {24, 1}}, {{0, 0}, {36, 4}}}},
        {"top left, within margins, at an origin", {3, 2, 4, 2},
         {{{{10, 8, Aligned(0, 0)}, {30, 6, Aligned(0, 0)}}}, {{{20, 12, Aligned(0, 0)}, {5, 3, Aligned(0, 0)}}}},
         {10, 20},
         {{{13, 22}, {37, 22}}, {{13, 32}, {37, 32}}},
         {{{0, 0}, {24, 0}}, {{0, 0}, {24, 0}}}},
        {"bottom right", kSpaced,
         {{{{10, 8, Aligned(2, 2)}, {30, 6, Aligned(2, 2)}}}, {{{20, 12, Aligned(2, 2)}, {5, 3, Aligned(2, 2)}}}},
         {0, 0},
         {{{10, 0}, {24, 2}}, {{0, 10}, {49, 19}}},
         {{{10, 0}, {24, 2}}, {{0, 0}, {49, 9}}}},
        {"rows stretched by flex", {0, 0, 4, 2, {-1, 23}},
         {{{{10, 8}}, RowFlex(1)}, {{{20, 12, Aligned(1, 2)}}, RowFlex(1)}},
         {0, 0},
         {{{5, 0}}, {{0, 11}}},
         {{{5, 0}}, {{0, 0}}}},
        {"a hidden cell shifts the next one a column to the left", kSpaced,
         {{{{10, 8, Aligned(0, 0)}, {50, 50, Hidden()}, {30, 6, Aligned(0, 0)}}}, {{{20, 12}, {5, 3}}}},
         {0, 0},
         {{{0, 0}, {0, 0}, {24, 0}}, {{0, 10}, {36, 14}}},
         {{{0, 0}, {0, 0}, {24, 0}}, {{0, 0}, {36, 4}}}},
    };
    for (const TablePlacementCase &c : cases) {
        CBuiltTable built(c.table, c.rows);
        // Building the table has laid it out at (0, 0) already; this second pass moves it to the
        // case's origin.
        built.table.Layout(c.origin);
        for (size_t row = 0; row < c.origins.size(); ++row) {
            for (size_t column = 0; column < c.origins[row].size(); ++column) {
                EXPECT_EQ(c.origins[row][column], built.cells[row][column]->GetOrigin())
                    << c.name << ", row " << row << ", cell " << column;
                EXPECT_EQ(c.positions[row][column], built.cells[row][column]->GetPosition())
                    << c.name << ", row " << row << ", cell " << column;
            }
        }
    }
}

// The content is one cell of 10 by 8 in a table of 74 by 32. Centred horizontally it starts at (74
// - 10) / 2 = 32, and at the bottom at 32 - 8 = 24. No layout call follows the setter, so the
// setter itself must lead to one.
TEST(TableLayoutCell, InternalAlignmentMovesTheWholeContent) {
    CBuiltTable built({0, 0, 4, 2, {74, 32}}, {{{{10, 8, Aligned(0, 0)}}}});
    built.table.SetInternalAlign({1, 2});
    EXPECT_EQ(C2DPoint(32, 24), built.cells[0][0]->GetOrigin());
}

TEST(TableLayoutCell, CellsNeedARowAndGoToTheCurrentRow) {
    CTableLayoutCell table(0, 0, 0, 0, 1, 1);
    // On the stack and passed with 0, so the table must not become its owner. It also serves below
    // as a cell that belongs to no row.
    CTestLeafCell orphan(1, 1);
    EXPECT_EQ(nullptr, table.AddCell(&orphan, CLayoutOptions(), 0));
    EXPECT_FALSE(orphan.HasParent());
    EXPECT_EQ(nullptr, table.GetCurrentRow());

    ITableLayoutRow *first = table.AddRow(CTableRowOptions());
    EXPECT_EQ(first, table.GetCurrentRow());
    auto *a = new CTestLeafCell(10, 10);
    auto *c = new CTestLeafCell(10, 10);
    table.AddCell(a, CLayoutOptions(), 1);
    table.AddCell(c, CLayoutOptions(), 1);
    ITableLayoutRow *second = table.AddRow(CTableRowOptions());
    auto *d = new CTestLeafCell(10, 10);
    table.AddCell(d, CLayoutOptions(), 1);

    // Back into the first row, between its two cells.
    table.SetInsertAfter(a);
    // Choosing a cell to insert after also makes its row the current one.
    EXPECT_EQ(first, table.GetCurrentRow());
    EXPECT_EQ(a, table.GetInsertAfter());
    auto *b = new CTestLeafCell(10, 10);
    table.AddCell(b, CLayoutOptions(), 1);
    // The first row now holds a, b and c, the longest row, and so sets the column count.
    EXPECT_EQ(3, table.GetColumnCount());

    // A row at the front.
    table.SetCurrentRow(nullptr);
    // With no current row a cell is refused, but a new row is accepted and goes in front of the
    // others.
    EXPECT_EQ(nullptr, table.GetCurrentRow());
    EXPECT_EQ(nullptr, table.AddCell(&orphan, CLayoutOptions(), 0));
    ITableLayoutRow *top = table.AddRow(CTableRowOptions());
    auto *t = new CTestLeafCell(10, 10);
    table.AddCell(t, CLayoutOptions(), 1);
    // A cell of no row: the last row, at its end.
    table.SetInsertAfter(&orphan);
    EXPECT_EQ(second, table.GetCurrentRow());
    EXPECT_EQ(d, table.GetInsertAfter());
    table.SetCurrentRow(top);
    // Choosing a row puts the insertion point after its last cell.
    EXPECT_EQ(t, table.GetInsertAfter());
    EXPECT_EQ(3, table.GetRowCount());

    // Switching the table on also switches on the cells it holds and lays them out at once. Cells
    // are 10 by 10 with a spacing of 1, so columns start at 0, 11 and 22, and so do the rows: top,
    // first, second.
    table.SetAutoLayout(true);
    EXPECT_TRUE(d->IsAutoLayout());
    EXPECT_EQ(C2DPoint(0, 0), t->GetOrigin());
    EXPECT_EQ(C2DPoint(0, 11), a->GetOrigin());
    EXPECT_EQ(C2DPoint(11, 11), b->GetOrigin());
    EXPECT_EQ(C2DPoint(22, 11), c->GetOrigin());
    EXPECT_EQ(C2DPoint(0, 22), d->GetOrigin());
}

TEST(TableLayoutCell, RemovingARowTakesItsHeightAndSpacingAndItsOwnedCells) {
    // Declared before the table, like the unowned leaf, so that they outlive it: the owned leaf's
    // destructor writes to this flag.
    bool ownedDeleted = false;
    CTestLeafCell notOwned(5, 5);
    CBuiltTable built(kSpaced, kTwoByTwo);
    ITableLayoutRow *row = built.table.AddRow(Height(30));
    built.table.AddCell(new CTestLeafCell(1, 1, &ownedDeleted), CLayoutOptions(), 1);
    built.table.AddCell(&notOwned, CLayoutOptions(), 0);
    // The row adds its height and one spacing, 22 + 30 + 2 = 54. The width stays 54, as its cells,
    // 1 and 5 wide, are narrower than their columns.
    EXPECT_EQ(C2DSize(54, 54), built.Size());

    row->Remove();
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(notOwned.HasParent());
    EXPECT_EQ(2, built.table.GetRowCount());
    EXPECT_EQ(C2DSize(54, 22), built.Size());

    // A row that the table no longer holds is ignored, so the count stays at 2.
    built.table.RemoveRow(row);
    EXPECT_EQ(2, built.table.GetRowCount());
}

TEST(TableLayoutCell, RemovingACellRecountsTheColumns) {
    bool deleted = false;
    CBuiltTable built(kSpaced, {{{{1, 1}, {1, 1}}}, {{{1, 1}, {1, 1}, {7, 7}}}, {{{1, 1}, {1, 1}}}});
    EXPECT_EQ(3, built.table.GetColumnCount());
    CTestLeafCell *third = built.cells[1][2];
    // False gives the cell back to the caller instead of deleting it, which is why the test
    // deletes it below.
    built.table.RemoveCell(third, false);
    EXPECT_EQ(2, built.table.GetColumnCount());
    EXPECT_EQ(2u, built.table.GetColumnWidths().size());
    EXPECT_FALSE(third->HasParent());
    // The entry in built.cells dangles from here on, so the rest of the test must not read it.
    delete third;

    auto *extra = new CTestLeafCell(1, 1, &deleted);
    built.table.SetCurrentRow(nullptr);
    // Puts the new cell at the end of the first row, which makes that row the longest with three
    // cells.
    built.table.SetInsertAfter(built.cells[0][1]);
    built.table.AddCell(extra, CLayoutOptions(), 1);
    EXPECT_EQ(3, built.table.GetColumnCount());
    built.table.RemoveCell(extra, true);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(2, built.table.GetColumnCount());
}

TEST(TableLayoutCell, AChangedOptionLaysTheTableOutAgain) {
    CBuiltTable built({0, 0, 4, 2, {64, -1}}, kTwoByTwo);
    built.table.SetCurrentRow(nullptr);
    // Appends to the second row. The new third column makes the table need 20 + 30 + 3 + 2 * 4 =
    // 61 of its 64 pixels.
    built.table.SetInsertAfter(built.cells[1][1]);
    auto *cell = new CTestLeafCell(3, 3);
    // The returned options are those the table listens to; a change to the options passed in would
    // not be the way to trigger a new layout.
    ILayoutOptions *options = built.table.AddCell(cell, CLayoutOptions(), 1);
    ASSERT_NE(nullptr, options);
    // Its own column, 3 wide, and the 3 pixels the table has to spare.
    options->SetFlex(1.0f);
    EXPECT_EQ(C2DSize(6, 3), cell->Size());
}

TEST(TableLayoutCell, ClearDeletesTheRowsAndTheirOwnedCells) {
    bool ownedDeleted = false;
    CTestLeafCell notOwned(5, 5);
    CBuiltTable built(kSpaced, kTwoByTwo);
    built.table.AddRow(CTableRowOptions());
    built.table.AddCell(new CTestLeafCell(1, 1, &ownedDeleted), CLayoutOptions(), 1);
    built.table.AddCell(&notOwned, CLayoutOptions(), 0);
    built.table.Clear();
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(notOwned.HasParent());
    EXPECT_EQ(0, built.table.GetRowCount());
    EXPECT_EQ(0, built.table.GetColumnCount());
    EXPECT_TRUE(built.table.GetColumnWidths().empty());
    // With the rows gone there is no current row either, so a cell is refused until a row is
    // added.
    EXPECT_EQ(nullptr, built.table.GetCurrentRow());
    EXPECT_EQ(nullptr, built.table.AddCell(&notOwned, CLayoutOptions(), 0));
    built.table.AddRow(CTableRowOptions());
    auto *again = new CTestLeafCell(4, 4);
    built.table.AddCell(again, CLayoutOptions(), 1);
    // The table stays usable after clearing and automatic layout is still on. A single row and
    // column add no spacing, so the size is that of the cell.
    EXPECT_EQ(C2DSize(4, 4), built.Size());
}

} // namespace TableLayoutCellTest
