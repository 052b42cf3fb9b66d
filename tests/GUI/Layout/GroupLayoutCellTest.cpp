/*
 * Checks how a group cell computes its needed size, stretches and places its children as a row, a
 * column or a stack, and how it owns and releases them. Tables of shapes are built into groups of
 * leaf cells, and the resulting sizes and places are compared with worked numbers. The other tests
 * build trees by hand: nothing is laid out until automatic layout is switched on, after which a
 * change lays the group out again. The last argument of AddCell decides ownership: with 1 the
 * group deletes the child, with 0 the test keeps it.
 */
#include "Wexel/GUI/Layout/GroupLayoutCell.h"

#include "GUI/Layout/Support/LayoutBuilders.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace GroupLayoutCellTest {

using namespace LayoutTest;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::Core::C2DVector;
using Wexel::Layout::CGroupLayoutCell;
using Wexel::Layout::CLayoutOptions;
using Wexel::Layout::ILayoutCell;
using Wexel::Layout::ILayoutOptions;
using Wexel::Layout::kHorizontal;
using Wexel::Layout::kStack;
using Wexel::Layout::kVertical;
using WexelTest::CEventCounter;

// In a row these add up to 60 wide with a largest height of 12; in a column to 26 high with a
// largest width of 30.
const std::vector<ChildShape> kThreeChildren = {{10, 8}, {20, 12}, {30, 6}};

// The needed size is that of the whole group, margins included, not just the area of the children.
struct NeededSizeCase {
    const char *name;
    GroupShape group;
    std::vector<ChildShape> children;
    C2DSize needed;
};

// The numbers after the layout type are the horizontal margin, the vertical margin and the
// spacing. The row needs 4 + 10 + 5 + 20 + 5 + 30 + 4 = 78 by 2 + 12 + 2 = 16. The stack uses no
// spacing: 4 + 30 + 4 = 38. An empty group counts the margins along its main axis and 0 across it.
// A hidden child drops its spacing too: 8 + 10 + 5 + 30 = 53.
TEST(GroupLayoutCell, NeededSizeAddsMarginsSpacingAndTheLargestCrossExtent) {
    // An absolute position is measured from the group's corner, so it replaces the extent reached
    // so far, leading margin included: 50 + 20 + 5 + 30 + 4 = 109. In the stack, 20 + 10 + 4 = 34
    // and 30 + 8 + 2 = 40. A child sized by a fraction counts with its minimum 6 and not its
    // natural 10, so the row needs 6 + 20 = 26. The reflow row breaks after two children: 3 + 10 +
    // 3 + 10 + 3 = 29.
    const NeededSizeCase cases[] = {
        {"row", {kHorizontal, 4, 2, 5}, kThreeChildren, {78, 16}},
        {"column", {kVertical, 4, 2, 5}, kThreeChildren, {38, 40}},
        {"stack", {kStack, 4, 2, 5}, kThreeChildren, {38, 16}},
        {"empty row", {kHorizontal, 4, 2, 5}, {}, {8, 0}},
        {"empty column", {kVertical, 4, 2, 5}, {}, {0, 4}},
        {"a hidden child is left out", {kHorizontal, 4, 2, 5}, {{10, 8}, {20, 12, Hidden()}, {30, 6}}, {53, 12}},
        {"absolute positions restart the main extent and add to the cross one",
         {kHorizontal, 4, 2, 5},
         {{10, 8, AtV(3)}, {20, 12, AtH(50)}, {30, 6}},
         {109, 16}},
        {"absolute positions in a stack", {kStack, 4, 2, 0}, {{10, 8, At(20, 30)}, {5, 5}}, {34, 40}},
        {"a child sized by a fraction asks for its minimum",
         {kHorizontal, 0, 0, 0},
         {{10, 8, All({Fractions(0.5f, -1.0f), Minimum(6, -1)})}, {20, 4}},
         {26, 8}},
        // A full line counts its last spacing: the first line is 20 + 5 + 20 + 5 wide.
        {"reflow row: lines of what fits, separated by the v margin",
         {kHorizontal, 5, 3, 5, {60, -1}, [](CGroupLayoutCell &g) { g.SetReflow(true); }},
         {{20, 10}, {20, 10}, {20, 10}},
         {60, 29}},
        {"reflow column", {kVertical, 3, 5, 5, {-1, 60}, [](CGroupLayoutCell &g) { g.SetReflow(true); }},
         {{10, 20}, {10, 20}, {10, 20}},
         {29, 60}},
        {"reflow row within its maximum width",
         {kHorizontal, 0, 1, 0, {-1, -1},
          [](CGroupLayoutCell &g) {
              // With no explicit width, the lines break at the maximum: two children fill 40, the
              // third starts a second line, and the height is 1 + 10 + 1 + 10 + 1 = 23.
              g.SetReflow(true);
              // A height of -1 sets no limit in that dimension.
              g.SetMaxSize(C2DSize(40, -1));
          }},
         {{20, 10}, {20, 10}, {20, 10}},
         {40, 23}},
        {"an unknown layout type lays nothing out", {7, 4, 2, 5}, kThreeChildren, {0, 0}},
    };
    for (const NeededSizeCase &c : cases) {
        const CBuiltGroup built(c.group, c.children);
        // A group of automatic size takes what it needs; the needed size of the others is kept.
        if (c.group.explicitSize == C2DSize(-1, -1))
            EXPECT_EQ(c.needed, built.Size()) << c.name;
        else
            EXPECT_EQ(c.needed, built.group.GetNeededSize()) << c.name;
    }
}

// Sums past the 32-bit limit stop at 2147483647 instead of wrapping to a negative size: two
// children of 2000000000 would need 4000000000. Margins are covered too, as in most + 100 + 100.
TEST(GroupLayoutCell, NeededSizesBeyondTheIntegerRangeSaturate) {
    const int32_t most = std::numeric_limits<int32_t>::max();
    // The groups are fixed at 0 x 0 and the needed size is kept apart from that, so the check
    // reads GetNeededSize. In the reflow case a width of 0 puts each child on a line of its own,
    // and the two heights together pass the limit.
    const NeededSizeCase cases[] = {
        {"a row of two children 2,000,000,000 wide", {kHorizontal, 0, 0, 0, {0, 0}},
         {{2000000000, 10}, {2000000000, 10}}, {most, 10}},
        {"a column of two", {kVertical, 0, 0, 0, {0, 0}}, {{10, 2000000000}, {10, 2000000000}}, {10, most}},
        {"the cross axis with a margin", {kHorizontal, 0, 100, 0, {0, 0}}, {{10, most}}, {10, most}},
        {"a position beyond the sizes", {kHorizontal, 0, 0, 0, {0, 0}}, {{2000000000, 10, AtH(2000000000)}},
         {most, 10}},
        {"a stack with a margin", {kStack, 100, 100, 0, {0, 0}}, {{most, most}}, {most, most}},
        {"reflow lines", {kHorizontal, 0, 0, 0, {0, 0}, [](CGroupLayoutCell &g) { g.SetReflow(true); }},
         {{10, 2000000000}, {10, 2000000000}}, {10, most}},
    };
    for (const NeededSizeCase &c : cases) {
        const CBuiltGroup built(c.group, c.children);
        EXPECT_EQ(c.needed, built.group.GetNeededSize()) << c.name;
    }
}

// There is one expected size per child, in the order of the children, hidden ones included.
struct StretchCase {
    const char *name;
    GroupShape group;
    std::vector<ChildShape> children;
    std::vector<C2DSize> sizes;
};

// The free space is the group's size less what it needs: 88 - 78 = 10, and a third of it, 3.33,
// rounds to 3. The lost 0.33 goes to the next child, whose 3.67 rounds to 4, and the last gets 3,
// so the shares add up to exactly 10. Shrinking runs the same way: 70 - 78 = -8 splits into -3, -2
// and -3.
TEST(GroupLayoutCell, FlexSharesTheFreeSpaceHalvesAwayFromZeroCarryingTheRemainder) {
    const auto reflow = [](CGroupLayoutCell &g) { g.SetReflow(true); };
    // One free unit for two equal children is 0.5, rounded to 1 for the first, which leaves 0 for
    // the second. In the stack the inner size is 92 x 46 and the largest flex is 2, so flex 1
    // takes half the gap, 10 + 82 / 2 = 51, and flex 2 all of it. Fractions use the inner size and
    // cut off the rest: 50 * 0.25 = 12.5 gives 12. The first reflow line, 10 and 20 wide, shares
    // its 20 free units as 5 and 15.
    const StretchCase cases[] = {
        {"grow", {kHorizontal, 4, 2, 5, {88, -1}}, {{10, 8, Flex(1)}, {20, 12, Flex(1)}, {30, 6, Flex(1)}},
         {{13, 8}, {24, 12}, {33, 6}}},
        {"shrink", {kHorizontal, 4, 2, 5, {70, -1}}, {{10, 8, Flex(1)}, {20, 12, Flex(1)}, {30, 6, Flex(1)}},
         {{7, 8}, {18, 12}, {27, 6}}},
        {"weights", {kHorizontal, 4, 2, 5, {88, -1}}, {{10, 8, Flex(2)}, {20, 12, Flex(1)}, {30, 6}},
         {{17, 8}, {23, 12}, {30, 6}}},
        {"a half grows away from zero", {kHorizontal, 0, 0, 0, {31, -1}}, {{10, 5, Flex(1)}, {20, 5, Flex(1)}},
         {{11, 5}, {20, 5}}},
        {"a half shrinks away from zero", {kHorizontal, 0, 0, 0, {29, -1}}, {{10, 5, Flex(1)}, {20, 5, Flex(1)}},
         {{9, 5}, {20, 5}}},
        {"column", {kVertical, 0, 0, 0, {-1, 40}}, {{10, 10, Flex(1)}, {10, 5, Flex(1)}}, {{10, 23}, {10, 17}}},
        {"stack: each grows by its flex over the largest", {kStack, 4, 2, 0, {100, 50}},
         {{10, 8, Flex(1)}, {20, 12, Flex(2)}}, {{51, 27}, {92, 46}}},
        {"a hidden child takes no share", {kHorizontal, 0, 0, 0, {40, -1}},
         {{10, 5, Flex(1)}, {10, 5, All({Flex(1), Hidden()})}, {10, 5, Flex(1)}}, {{20, 5}, {10, 5}, {20, 5}}},
        {"fractions of the inner size, truncated", {kHorizontal, 10, 5, 0, {100, 60}},
         {{10, 5, Fractions(0.5f, 0.25f)}}, {{40, 12}}},
        {"a fraction in a stack", {kStack, 10, 0, 0, {100, 30}}, {{10, 5, Fractions(0.3f, -1.0f)}}, {{24, 5}}},
        {"reflow stretches within each line", {kHorizontal, 0, 0, 0, {50, -1}, reflow},
         {{10, 5, Flex(1)}, {20, 5, Flex(3)}, {40, 5, Flex(1)}}, {{15, 5}, {35, 5}, {50, 5}}},
        {"no free space, nothing to share", {kHorizontal, 0, 0, 0, {20, -1}}, {{10, 5, Flex(1)}, {10, 5, Flex(1)}},
         {{10, 5}, {10, 5}}},
    };
    for (const StretchCase &c : cases) {
        const CBuiltGroup built(c.group, c.children);
        // Stops the test here on a mismatch, since the loop below uses the number of expected
        // sizes to index the leaves.
        ASSERT_EQ(c.sizes.size(), built.leaves.size()) << c.name;
        for (size_t i = 0; i < c.sizes.size(); ++i)
            EXPECT_EQ(c.sizes[i], built.leaves[i]->Size()) << c.name << ", child " << i;
    }
}

// The group is laid out at origin. The expected origins are places on the host; the positions are
// measured from inside the group's margins, before any offset. With the group at (100, 50) and
// margins of 4 and 2, the origin (119, 60) is the position (15, 8).
struct PlacementCase {
    const char *name;
    GroupShape group;
    std::vector<ChildShape> children;
    C2DPoint origin;
    std::vector<C2DPoint> origins;
    std::vector<C2DPoint> positions;
};

// Alignment 0, 1 and 2 mean start, centre and end. The first row is 30 high with margins of 2, so
// 26 remain and a child 10 high sits at 0, (26 - 10) / 2 = 8 or 16. The internal alignment moves
// the children as one block instead: 40 used of 100 leaves 60, so centred content starts at 30 and
// right-aligned content at 60.
TEST(GroupLayoutCell, PlacesChildrenByAlignmentPositionAndReflow) {
    const auto reflow = [](CGroupLayoutCell &g) { g.SetReflow(true); };
    // A child at the absolute (20, 6) has the position (16, 4), with the margins taken off, and
    // the next one starts at 20 + 10 + 5 = 35. A hidden child stays at (0, 0) and does not follow
    // the group's origin. In the reflow row the third child wraps to y = 3 + 10 + 3 = 16.
    const PlacementCase cases[] = {
        {"row: children aligned across the whole height",
         {kHorizontal, 4, 2, 5, {-1, 30}},
         {{10, 10, Aligned(1, 0)}, {10, 10, Aligned(1, 1)}, {10, 10, Aligned(1, 2)}},
         {100, 50},
         {{104, 52}, {119, 60}, {134, 68}},
         {{0, 0}, {15, 8}, {30, 16}}},
        {"column: children aligned across the whole width",
         {kVertical, 3, 1, 2, {50, -1}},
         {{10, 4, Aligned(0, 1)}, {10, 4, Aligned(1, 1)}, {10, 4, Aligned(2, 1)}},
         {0, 0},
         {{3, 1}, {20, 7}, {37, 13}},
         {{0, 0}, {17, 6}, {34, 12}}},
        {"row content centred",
         {kHorizontal, 0, 0, 0, {100, -1}, [](CGroupLayoutCell &g) { g.SetInternalHAlign(1); }},
         {{20, 10}, {20, 10}},
         {0, 0},
         {{30, 0}, {50, 0}},
         {{30, 0}, {50, 0}}},
        {"row content at the right",
         {kHorizontal, 0, 0, 0, {100, -1}, [](CGroupLayoutCell &g) { g.SetInternalAlign({2, 2}); }},
         {{20, 10}, {20, 10}},
         {0, 0},
         {{60, 0}, {80, 0}},
         {{60, 0}, {80, 0}}},
        {"column content at the bottom",
         {kVertical, 0, 0, 0, {-1, 50}, [](CGroupLayoutCell &g) { g.SetInternalVAlign(2); }},
         {{10, 10}, {10, 10}},
         {0, 0},
         {{0, 30}, {0, 40}},
         {{0, 30}, {0, 40}}},
        {"absolute positions from the cell's corner, the next child after it",
         {kHorizontal, 4, 2, 5},
         {{10, 10, At(20, 6)}, {10, 10}},
         {0, 0},
         {{20, 6}, {35, 4}},
         {{16, 4}, {31, 2}}},
        {"a hidden child at the host's corner",
         {kHorizontal, 0, 0, 0},
         {{10, 10}, {10, 10, Hidden()}, {10, 10}},
         {100, 50},
         {{100, 50}, {0, 0}, {110, 50}},
         {{0, 0}, {0, 0}, {10, 0}}},
        {"the offset moves the content, not the positions",
         {kHorizontal, 0, 0, 0, {-1, -1}, [](CGroupLayoutCell &g) { g.SetOffset(C2DVector(5, 7)); }},
         {{10, 10}},
         {0, 0},
         {{5, 7}},
         {{0, 0}}},
        {"stack",
         {kStack, 4, 2, 0, {100, 50}},
         {{10, 10, Aligned(0, 0)}, {10, 10, Aligned(1, 1)}, {10, 10, Aligned(2, 2)}, {10, 10, At(7, 9)}},
         {0, 0},
         {{4, 2}, {45, 20}, {86, 38}, {7, 9}},
         {{0, 0}, {41, 18}, {82, 36}, {3, 7}}},
        {"reflow row", {kHorizontal, 5, 3, 5, {60, -1}, reflow},
         {{20, 10}, {20, 10}, {20, 10}},
         {0, 0},
         {{5, 3}, {30, 3}, {5, 16}},
         {{0, 0}, {25, 0}, {0, 13}}},
        {"reflow column", {kVertical, 3, 5, 5, {-1, 60}, reflow},
         {{10, 20}, {10, 20}, {10, 20}},
         {0, 0},
         {{3, 5}, {3, 30}, {16, 5}},
         {{0, 0}, {0, 25}, {13, 0}}},
        {"reflow leaves a hidden child at the host's corner", {kHorizontal, 0, 0, 0, {30, -1}, reflow},
         {{20, 10}, {20, 10, Hidden()}, {20, 10}},
         {40, 40},
         {{40, 40}, {0, 0}, {40, 50}},
         {{0, 0}, {0, 0}, {0, 10}}},
    };
    for (const PlacementCase &c : cases) {
        CBuiltGroup built(c.group, c.children);
        built.group.Layout(c.origin);
        ASSERT_EQ(c.origins.size(), built.leaves.size()) << c.name;
        for (size_t i = 0; i < c.origins.size(); ++i) {
            EXPECT_EQ(c.origins[i], built.leaves[i]->GetOrigin()) << c.name << ", child " << i;
            EXPECT_EQ(c.positions[i], built.leaves[i]->GetPosition()) << c.name << ", child " << i;
        }
    }
}

// Building with automatic layout off avoids a pass for every added cell: the leaf counters stay at
// 0 and then go to exactly 1.
TEST(GroupLayoutCell, ABuiltTreeIsLaidOutOnceWhenAutoLayoutIsSwitchedOn) {
    CGroupLayoutCell root(0, 0, 1, 1, 0, kVertical);
    auto *row = new CGroupLayoutCell(0, 0, 0, 0, 2, kHorizontal);
    auto *a = new CTestLeafCell(10, 10);
    auto *b = new CTestLeafCell(20, 5);
    auto *c = new CTestLeafCell(7, 7);
    root.AddCell(row, CLayoutOptions(), 1);
    row->AddCell(a, CLayoutOptions(), 1);
    row->AddCell(b, CLayoutOptions(), 1);
    root.AddCell(c, CLayoutOptions(), 1);
    // Raises the width of this leaf from 10 to 12, which the numbers below include.
    a->SetMinSize(C2DSize(12, -1));
    EXPECT_EQ(0, a->places + b->places + c->places);
    C2DSize size;
    root.GetSize(size);
    EXPECT_EQ(C2DSize(0, 0), size);

    // Switching the root on also switches on its descendants, here a leaf two levels down.
    root.SetAutoLayout(true);
    EXPECT_TRUE(a->IsAutoLayout());
    EXPECT_EQ(1, a->places);
    EXPECT_EQ(1, b->places);
    EXPECT_EQ(1, c->places);
    root.GetSize(size);
    // The row is 12 + 2 + 20 = 34 wide and 10 high. The root stacks the 7 high leaf below it and
    // adds margins of 1: 36 by 19.
    EXPECT_EQ(C2DSize(36, 19), size);
    // Default options centre a child across the main axis. The leaf 5 high in a row of 10 gets 5 /
    // 2, cut to 2, plus the margin of 1. The leaf 7 wide gets (34 - 7) / 2, cut to 13, plus 1.
    EXPECT_EQ(C2DPoint(15, 3), b->GetOrigin());
    EXPECT_EQ(C2DPoint(14, 11), c->GetOrigin());
}

TEST(GroupLayoutCell, AChangedOptionLaysTheGroupOutAgain) {
    CBuiltGroup built({kHorizontal, 0, 0, 0, {100, -1}}, {{10, 5}, {10, 5}});
    // The returned options outlive the temporary passed in, and a later change made through them
    // acts on the added child.
    ILayoutOptions *options = built.group.AddCell(new CTestLeafCell(10, 5), CLayoutOptions(), 1);
    ASSERT_NE(nullptr, options);
    options->SetFlex(1.0f);
    // Three children of 10 leave 70 of the 100, and the one with a flex takes it all: 80.
    // GetInsertAfter gives the cell added last.
    EXPECT_EQ(C2DSize(80, 5), dynamic_cast<CTestLeafCell *>(built.group.GetInsertAfter())->Size());
}

TEST(GroupLayoutCell, APassNotifiesEachChildAtMostOnce) {
    CBuiltGroup built({kHorizontal, 0, 0, 0, {100, -1}}, {{10, 5, All({Flex(1), Fractions(-1.0f, 0.5f)})}});
    CTestLeafCell &child = *built.leaves[0];
    // The counters are attached after the group is built, so events of the first layout are not
    // counted.
    CEventCounter sizeChanged(child.GetSizeChangedEvent());
    CEventCounter positionChanged(child.GetPositionChangedEvent());
    // The width falls to 100 - 3 - 3 = 94. The position is measured from inside the margin, so it
    // stays the same and sends nothing. The height is half of 0, because a child sized by a
    // fraction without a minimum gives the row no height.
    built.group.SetHMargin(3);
    EXPECT_EQ(C2DSize(94, 0), child.Size());
    EXPECT_EQ(1, sizeChanged.Take());
    EXPECT_EQ(0, positionChanged.Take());
    // Moving the group changes the child's origin but neither its size nor its position, so no
    // event is due.
    built.group.Layout(C2DPoint(9, 9));
    EXPECT_EQ(0, sizeChanged.Take());
    EXPECT_EQ(0, positionChanged.Take());
}

TEST(GroupLayoutCell, InsertionPointKeepsTheOrderOfConsecutiveAdds) {
    CGroupLayoutCell group(0, 0, 0, 0, 0, kHorizontal);
    CTestLeafCell first(1, 1), second(1, 1), front1(1, 1), front2(1, 1), middle(1, 1), last(1, 1);
    // A null cell is not added, and there are no options to return for it.
    EXPECT_EQ(nullptr, group.AddCell(nullptr, CLayoutOptions(), 0));
    group.AddCell(&first, CLayoutOptions(), 0);
    group.AddCell(&second, CLayoutOptions(), 0);
    EXPECT_EQ(&second, group.GetInsertAfter());
    // Null as the insertion point means the front. An add then moves the point to the new cell,
    // which keeps the two front cells in the order they were added.
    group.SetInsertAfter(nullptr);
    EXPECT_EQ(nullptr, group.GetInsertAfter());
    group.AddCell(&front1, CLayoutOptions(), 0);
    group.AddCell(&front2, CLayoutOptions(), 0);
    EXPECT_EQ(&front2, group.GetInsertAfter());
    group.SetInsertAfter(&first);
    group.AddCell(&middle, CLayoutOptions(), 0);
    CTestLeafCell stranger(1, 1);
    // A cell that is not a child sends the next add to the end of the list, not behind the cell
    // inserted before it.
    group.SetInsertAfter(&stranger);
    group.AddCell(&last, CLayoutOptions(), 0);

    // The children are 1 wide without margins or spacing, so the x of an origin equals the cell's
    // index in the row.
    group.SetAutoLayout(true);
    const std::vector<const CTestLeafCell *> order = {&front1, &front2, &first, &middle, &second, &last};
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(C2DPoint(static_cast<int>(i), 0), order[i]->GetOrigin()) << i;
    // The cells are declared after the group and are destroyed before it, so the group must drop
    // its pointers to them now.
    group.Clear();
}

TEST(GroupLayoutCell, RemoveCellDeletesOnlyOwnedChildrenWhenAskedAndForgetsTheOthers) {
    bool ownedDeleted = false;
    bool keptDeleted = false;
    CTestLeafCell notOwned(5, 5, &keptDeleted);
    CGroupLayoutCell group(0, 0, 0, 0, 0, kHorizontal);
    auto *owned = new CTestLeafCell(5, 5, &ownedDeleted);
    group.AddCell(owned, CLayoutOptions(), 1);
    group.AddCell(&notOwned, CLayoutOptions(), 0);
    group.SetAutoLayout(true);
    group.SetInsertAfter(nullptr);

    CTestLeafCell stranger(1, 1);
    // Removing a cell that is not a child takes nothing out, yet the insertion point returns from
    // the front to the last child.
    group.RemoveCell(&stranger, true);
    EXPECT_EQ(&notOwned, group.GetInsertAfter());

    // The flag asks for deletion, but the child was added with 0, so it is detached and stays
    // alive. Its later growth to 9 x 9 must not reach the group, which keeps the 5 x 5 of the
    // owned child.
    group.RemoveCell(&notOwned, true);
    EXPECT_FALSE(keptDeleted);
    EXPECT_FALSE(notOwned.HasParent());
    notOwned.SetNaturalSize(9, 9);
    EXPECT_EQ(C2DSize(5, 5), [&] {
        C2DSize size;
        group.GetSize(size);
        return size;
    }());

    group.RemoveCell(owned, true);
    EXPECT_TRUE(ownedDeleted);
}

TEST(GroupLayoutCell, ClearEmptiesTheSubtreeAndDeletesOwnedChildren) {
    bool ownedDeleted = false;
    CTestLeafCell notOwned(5, 5);
    // The outer group does not own this inner one, but the inner one owns the grandchild. Clear
    // must therefore go down into a child that it will not delete.
    auto *inner = new CGroupLayoutCell(0, 0, 0, 0, 0, kVertical);
    auto *grandchild = new CTestLeafCell(3, 3, &ownedDeleted);
    inner->AddCell(grandchild, CLayoutOptions(), 1);
    CGroupLayoutCell group(0, 0, 2, 2, 0, kHorizontal);
    group.AddCell(inner, CLayoutOptions(), 0);
    group.AddCell(&notOwned, CLayoutOptions(), 0);
    group.SetAutoLayout(true);

    group.Clear();
    EXPECT_TRUE(ownedDeleted);
    EXPECT_EQ(1, notOwned.clears);
    EXPECT_FALSE(notOwned.HasParent());
    EXPECT_EQ(nullptr, group.GetInsertAfter());
    C2DSize size;
    group.GetSize(size);
    // The emptied row keeps the margins along its main axis, 2 + 2 = 4, and has no height.
    EXPECT_EQ(C2DSize(4, 0), size);
    inner->GetSize(size);
    EXPECT_EQ(C2DSize(0, 0), size);
    // It was added with 0, so deleting it is left to the test.
    delete inner;
}

// Clearing a child group changes its size, and the child asks this group for a layout while the
// group is being cleared: the layout must not meet the children already deleted.
TEST(GroupLayoutCell, ClearSurvivesAChildAskingForALayoutMeanwhile) {
    // The inner group stands between two owned leaves, so a sibling may already be gone when it
    // asks, whichever end the clearing starts from.
    CGroupLayoutCell group(0, 0, 0, 0, 0, kHorizontal);
    group.AddCell(new CTestLeafCell(10, 10), CLayoutOptions(), 1);
    auto *inner = new CGroupLayoutCell(0, 0, 0, 0, 0, kVertical);
    inner->AddCell(new CTestLeafCell(20, 20), CLayoutOptions(), 1);
    group.AddCell(inner, CLayoutOptions(), 1);
    group.AddCell(new CTestLeafCell(30, 30), CLayoutOptions(), 1);
    group.SetAutoLayout(true);
    C2DSize size;
    group.GetSize(size);
    // Being 10 + 20 + 30 wide and 30 high shows that a layout had run before the clear.
    ASSERT_EQ(C2DSize(60, 30), size);
    group.Clear();
    group.GetSize(size);
    EXPECT_EQ(C2DSize(0, 0), size);
}

TEST(GroupLayoutCell, DestroyingAGroupDeletesItsOwnedChildrenOnly) {
    bool ownedDeleted = false;
    bool keptDeleted = false;
    // Lives past the scope of the group, so its flag can be checked before the test deletes it.
    auto *kept = new CTestLeafCell(1, 1, &keptDeleted);
    {
        CGroupLayoutCell group(0, 0, 0, 0, 0, kHorizontal);
        group.AddCell(new CTestLeafCell(1, 1, &ownedDeleted), CLayoutOptions(), 1);
        group.AddCell(kept, CLayoutOptions(), 0);
    }
    EXPECT_TRUE(ownedDeleted);
    EXPECT_FALSE(keptDeleted);
    delete kept;
}

} // namespace GroupLayoutCellTest
