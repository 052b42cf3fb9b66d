/*
 * Checks the rules that layout cells follow for size limits, change events, display and offset,
 * and when a change leads to a layout. The leaf cells count their updates and placements, so a
 * test can tell a pass that ran from one that did not. Cells standing alone show what a cell does
 * by itself; cells in a row show whether a change climbs to the parent. Without automatic layout a
 * request just marks the cell dirty, and switching it on runs the layout that was put off.
 */
#include "Wexel/GUI/Layout/GroupLayoutCell.h"

#include "GUI/Layout/Support/TestLeafCell.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

namespace LayoutCellTest {

using LayoutTest::CTestLeafCell;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Core::C2DVector;
using Wexel::Layout::CGroupLayoutCell;
using Wexel::Layout::CLayoutOptions;
using Wexel::Layout::kHorizontal;
using Wexel::Layout::kVertical;
using WexelTest::CEventCounter;

// A limit of -1 means there is none. The size is 0 x 0 until a layout runs, although the leaf's
// natural size is 10 x 10.
TEST(LayoutCell, StartsDirtyDisplayedWithoutAutoLayoutSizeOrLimits) {
    const CTestLeafCell cell(10, 10);
    EXPECT_TRUE(cell.IsDirty());
    EXPECT_TRUE(cell.GetDisplay());
    EXPECT_TRUE(cell.IsDisplayed());
    EXPECT_FALSE(cell.IsAutoLayout());
    EXPECT_FALSE(cell.HasParent());
    EXPECT_EQ(C2DSize(0, 0), cell.Size());
    EXPECT_EQ(C2DSize(-1, -1), cell.GetMinSize());
    EXPECT_EQ(C2DSize(-1, -1), cell.GetMaxSize());
}

// In the limits and the fixed size a dimension of -1 sets no rule, which is why a maximum of 0 is
// a real limit.
struct SizeRuleCase {
    const char *name;
    C2DSize minimum;
    C2DSize maximum;
    // Fixed at this size first when not negative.
    C2DSize fixed;
    C2DSize requested;
    C2DSize expected;
};

// The order settles conflicts: 100 is cut to the maximum 30 and then raised to the minimum 50. A
// fixed width of 60 replaces the requested 100 but still passes through the limits, so a maximum
// of 40 gives 40.
TEST(LayoutCell, SetSizeKeepsFixedDimensionsThenAppliesMaximumThenMinimum) {
    const SizeRuleCase cases[] = {
        {"no rules", {-1, -1}, {-1, -1}, {-1, -1}, {100, 20}, {100, 20}},
        {"maximum", {-1, -1}, {30, 15}, {-1, -1}, {100, 20}, {30, 15}},
        {"minimum", {50, 40}, {-1, -1}, {-1, -1}, {10, 20}, {50, 40}},
        {"minimum wins over a smaller maximum", {50, -1}, {30, -1}, {-1, -1}, {100, 20}, {50, 20}},
        {"a maximum of 0 is a maximum", {-1, -1}, {0, 0}, {-1, -1}, {100, 20}, {0, 0}},
        {"fixed width", {-1, -1}, {-1, -1}, {60, -1}, {100, 20}, {60, 20}},
        {"fixed height", {-1, -1}, {-1, -1}, {-1, 9}, {100, 20}, {100, 9}},
        {"fixed width still limited", {-1, -1}, {40, -1}, {60, -1}, {100, 20}, {40, 20}},
    };
    for (const SizeRuleCase &c : cases) {
        CTestLeafCell cell(0, 0);
        cell.SetMinSize(c.minimum);
        cell.SetMaxSize(c.maximum);
        // SetWidth fixes one dimension, so the height still follows the request.
        if (c.fixed.width >= 0)
            cell.SetWidth(c.fixed);
        if (c.fixed.height >= 0)
            cell.SetHeight(c.fixed);
        cell.SetSize(c.requested);
        EXPECT_EQ(c.expected, cell.Size()) << c.name;
    }
}

TEST(LayoutCell, SetSizeNotifiesAndMarksDirtyOnlyOnAChangeAndLaysNothingOut) {
    CTestLeafCell cell(0, 0);
    cell.SetAutoLayout(true);
    // The cell has to be clean at this point, or the checks of IsDirty below would show nothing.
    cell.UpdateSize();
    ASSERT_FALSE(cell.IsDirty());
    const int places = cell.places;
    CEventCounter sizeChanged(cell.GetSizeChangedEvent());
    // Equal to the present size, so neither an event nor a dirty mark follows.
    cell.SetSize(C2DSize(0, 0));
    EXPECT_EQ(0, sizeChanged.Take());
    EXPECT_FALSE(cell.IsDirty());
    cell.SetSize(C2DSize(5, 6));
    EXPECT_EQ(1, sizeChanged.Take());
    EXPECT_TRUE(cell.IsDirty());
    EXPECT_EQ(places, cell.places);
}

TEST(LayoutCell, WithoutAutoLayoutARequestOnlyMarksDirtyAndSwitchingItOnLaysOutOnce) {
    CTestLeafCell cell(30, 20);
    cell.RequestLayout();
    // A new limit, hiding and showing are put off like the plain request: the counters below must
    // still be 0.
    cell.SetMinSize(C2DSize(5, 5));
    cell.SetDisplay(false);
    cell.SetDisplay(true);
    EXPECT_TRUE(cell.IsDirty());
    EXPECT_EQ(0, cell.updates);
    EXPECT_EQ(0, cell.places);
    EXPECT_EQ(C2DSize(0, 0), cell.Size());
    // The changes above end in one update and one placement, and switching on a second time adds
    // none.
    cell.SetAutoLayout(true);
    EXPECT_EQ(1, cell.updates);
    EXPECT_EQ(1, cell.places);
    EXPECT_EQ(C2DSize(30, 20), cell.Size());
    cell.SetAutoLayout(true);
    EXPECT_EQ(1, cell.places);
}

TEST(LayoutCell, IsDisplayedAsksEveryAncestor) {
    CGroupLayoutCell grandparent(0, 0, 0, 0, 0, kHorizontal);
    auto *parent = new CGroupLayoutCell(0, 0, 0, 0, 0, kVertical);
    auto *cell = new CTestLeafCell(1, 1);
    grandparent.AddCell(parent, CLayoutOptions(), 1);
    parent->AddCell(cell, CLayoutOptions(), 1);
    EXPECT_TRUE(cell->IsDisplayed());
    // Hiding an ancestor leaves the cell's own flag alone; IsDisplayed turns false because a cell
    // above is hidden.
    grandparent.SetDisplay(false);
    EXPECT_TRUE(cell->GetDisplay());
    EXPECT_FALSE(cell->IsDisplayed());
    grandparent.SetDisplay(true);
    cell->SetDisplay(false);
    EXPECT_FALSE(cell->IsDisplayed());
    EXPECT_TRUE(parent->IsDisplayed());
}

TEST(LayoutCell, SuspendedNotificationsSendOnlyWhatEndedDifferent) {
    CTestLeafCell cell(0, 0);
    CEventCounter sizeChanged(cell.GetSizeChangedEvent());
    CEventCounter positionChanged(cell.GetPositionChangedEvent());
    // The return value is the previous setting: true the first time, false once the notifications
    // are suspended.
    EXPECT_TRUE(cell.EnableNotifications(false));
    EXPECT_FALSE(cell.EnableNotifications(false));
    cell.SetSize(C2DSize(4, 4));
    cell.SetSize(C2DSize(8, 8));
    // The size is back at its starting 0 x 0, so no size event is due on resuming, whatever
    // happened in between. The position went from (0, 0) to (3, 3) and sends one.
    cell.SetSize(C2DSize(0, 0));
    cell.Place(C2DPoint(3, 3), C2DPoint(3, 3));
    EXPECT_FALSE(cell.EnableNotifications(true));
    EXPECT_EQ(0, sizeChanged.Take());
    EXPECT_EQ(1, positionChanged.Take());

    // This time the size ends at 8 x 8 and its two changes merge into one event, while the
    // position returns to (3, 3) and stays silent.
    cell.EnableNotifications(false);
    cell.SetSize(C2DSize(4, 4));
    cell.SetSize(C2DSize(8, 8));
    cell.Place(C2DPoint(1, 1), C2DPoint(1, 1));
    cell.Place(C2DPoint(3, 3), C2DPoint(3, 3));
    EXPECT_TRUE(cell.EnableNotifications(true) == false);
    EXPECT_EQ(1, sizeChanged.Take());
    EXPECT_EQ(0, positionChanged.Take());
}

TEST(LayoutCell, SetOffsetPlacesAgainEvenWithoutAutoLayout) {
    CTestLeafCell cell(10, 10);
    cell.SetOffset(C2DVector(2, 3));
    EXPECT_EQ(1, cell.places);
    // The same offset again is no change, so the count of placements stays at 1.
    cell.SetOffset(C2DVector(2, 3));
    EXPECT_EQ(1, cell.places);
    EXPECT_EQ(C2DVector(2, 3), cell.GetOffset());
}

TEST(LayoutCell, AFixedSizeWithoutParentPlacesTheCellItselfOnceAutoLayoutIsOn) {
    CTestLeafCell cell(10, 10);
    CEventCounter sizeChanged(cell.GetSizeChangedEvent());
    // The size applies at once and sends its event, but nothing is placed while automatic layout
    // is off.
    cell.SetFixedSize(C2DSize(40, 30));
    EXPECT_EQ(1, sizeChanged.Take());
    EXPECT_EQ(0, cell.places);
    cell.SetAutoLayout(true);
    const int places = cell.places;
    // SetWidth reads the width and ignores the 999, so the fixed height of 30 remains.
    cell.SetWidth(C2DSize(50, 999));
    EXPECT_EQ(C2DSize(50, 30), cell.Size());
    EXPECT_EQ(places + 1, cell.places);
    // The height is 30 already, so no further placement follows.
    cell.SetHeight(C2DSize(999, 30));
    EXPECT_EQ(places + 1, cell.places);
    // The cell's own size computation leaves the fixed size alone.
    cell.SetNaturalSize(5, 5);
    EXPECT_EQ(C2DSize(50, 30), cell.Size());
}

// A row of two leaves, laid out: a change of the first climbs to the row when its size changes,
// and stays with the cell when it does not.
class LayoutCellInRow : public ::testing::Test {
protected:
    // The member initialisers have created both leaves before this body runs. The row owns them,
    // so the fixture deletes nothing itself. Once laid out, the second leaf starts at 10 + 2 = 12.
    LayoutCellInRow() : row(0, 0, 0, 0, 2, kHorizontal) {
        row.AddCell(first, CLayoutOptions(), 1);
        row.AddCell(second, CLayoutOptions(), 1);
        row.SetAutoLayout(true);
    }
    CGroupLayoutCell row;
    CTestLeafCell *first = new CTestLeafCell(10, 5);
    CTestLeafCell *second = new CTestLeafCell(20, 5);
};

TEST_F(LayoutCellInRow, ASizeChangeLaysOutTheParent) {
    EXPECT_EQ(C2DPoint(12, 0), second->GetOrigin());
    first->SetNaturalSize(30, 5);
    // The second leaf starts at 30 + 2 = 32, and with its own 20 the row becomes 52 wide.
    EXPECT_EQ(C2DPoint(32, 0), second->GetOrigin());
    C2DSize size;
    row.GetSize(size);
    EXPECT_EQ(C2DSize(52, 5), size);
}

TEST_F(LayoutCellInRow, AChangeWithoutSizeChangeLaysOutTheCellAlone) {
    // A pass of the row would place the second leaf again, so its unchanged count shows that the
    // row did not run one.
    const int secondPlaces = second->places;
    const int firstPlaces = first->places;
    first->RequestLayout();
    EXPECT_EQ(firstPlaces + 1, first->places);
    EXPECT_EQ(secondPlaces, second->places);
}

TEST_F(LayoutCellInRow, HidingACellLetsTheParentCloseTheGap) {
    // The hidden cell gives up its spacing as well as its width, so the second leaf moves from 12
    // to 0 and not to 2.
    first->SetDisplay(false);
    EXPECT_EQ(C2DPoint(0, 0), second->GetOrigin());
    EXPECT_EQ(C2DPoint(0, 0), first->GetOrigin());
    first->SetDisplay(true);
    EXPECT_EQ(C2DPoint(12, 0), second->GetOrigin());
}

TEST_F(LayoutCellInRow, AHiddenCellLaysItselfOutWhenItsSizeChanges) {
    first->SetDisplay(false);
    // Read after the hiding, because hiding lays the row out by itself.
    const int secondPlaces = second->places;
    first->SetNaturalSize(70, 5);
    EXPECT_EQ(secondPlaces, second->places);
    EXPECT_EQ(C2DSize(70, 5), first->Size());
}

TEST_F(LayoutCellInRow, RemoveFromParentDetachesAndLaysOutTheParent) {
    // From here on the row no longer deletes the cell, although it was added as owned, so the test
    // has to.
    first->RemoveFromParent();
    EXPECT_FALSE(first->HasParent());
    EXPECT_EQ(C2DPoint(0, 0), second->GetOrigin());
    first->SetNaturalSize(1, 1);
    delete first;
}

TEST_F(LayoutCellInRow, AChildSizedByAFractionKeepsItsSizeForTheParentToSet) {
    // A set width of 100 without margins gives the fraction a known base: half of it is 50. The
    // spacing of 2 is not taken off first.
    row.SetAutoWidth(false);
    row.SetExplicitSize(C2DSize(100, 0));
    row.RemoveCell(first, true);
    auto *fraction = new CTestLeafCell(10, 5);
    CLayoutOptions options;
    options.SetWidthFraction(0.5f);
    row.AddCell(fraction, options, 1);
    EXPECT_EQ(C2DSize(50, 5), fraction->Size());
    // Its own size computation gives 30: the cell keeps 50 and lays itself out, without the row.
    const int rowPasses = second->places;
    fraction->SetNaturalSize(30, 5);
    EXPECT_EQ(C2DSize(50, 5), fraction->Size());
    EXPECT_EQ(rowPasses, second->places);
}

} // namespace LayoutCellTest
