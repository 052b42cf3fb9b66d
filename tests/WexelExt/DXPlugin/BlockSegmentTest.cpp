/*
 * Tests how ForEachBlockSegment cuts a block of frames into pieces. It asks a function for the
 * next change point after a position and hands each piece to a callback, whose failure ends the
 * cutting. Pieces collects what the callback receives, so that tests can compare whole lists; the
 * tests of the returned code call the function directly.
 */
#include "WexelExt/DXPlugin/BlockSegment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

namespace BlockSegmentTest {

using WexelExt::DXPlugin::CBlockSegment;
using WexelExt::DXPlugin::ForEachBlockSegment;

namespace {

// (position, first frame, frames) of each piece.
using CPieces = std::vector<std::tuple<int64_t, LONG, LONG>>;

// The first of sorted change points after a position, as the media parameters answer it.
auto NextOf(const std::vector<int64_t> &points) {
    // The points are held by reference and must outlive the returned function. The search is
    // strictly after the position, so 100 among {100, 200} answers 200, and INT64_MAX means that
    // no point follows.
    return [&points](int64_t after) {
        const auto next = std::upper_bound(points.begin(), points.end(), after);
        return next == points.end() ? INT64_MAX : *next;
    };
}

// A largestPiece of 0 sets no limit.
CPieces Pieces(int64_t position, LONG frames, const std::vector<int64_t> &points, LONG largestPiece = 0) {
    CPieces pieces;
    EXPECT_EQ(S_OK, ForEachBlockSegment(position, frames, NextOf(points), largestPiece, [&](const CBlockSegment &piece) {
                  pieces.emplace_back(piece.position, piece.firstFrame, piece.frames);
                  return S_OK;
              }));
    return pieces;
}

} // namespace

TEST(BlockSegmentTest, BlocksAreCutAtTheChangePointsInsideThem) {
    struct CCase {
        const char *name;
        std::vector<int64_t> points;
        CPieces pieces;
    };
    // A start other than 0 keeps positions and frame numbers apart. The block covers 1000 to 1255,
    // so a point at 1256 is already outside it.
    const int64_t p = 1000;
    const CCase cases[] = {
        {"no point", {}, {{p, 0, 256}}},
        {"a point at the start cuts nothing", {p, p + 100}, {{p, 0, 100}, {p + 100, 100, 156}}},
        {"repeated points cut once",
         {p + 100, p + 100, p + 200},
         {{p, 0, 100}, {p + 100, 100, 100}, {p + 200, 200, 56}}},
        {"points outside the block", {p - 5, p + 256, p + 300}, {{p, 0, 256}}},
        {"the last frame alone", {p + 255}, {{p, 0, 255}, {p + 255, 255, 1}}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pieces, Pieces(p, 256, c.points));
    }
}

// A block longer than the largest piece is also cut every largestPiece frames from its start, so
// that its pieces are those of the same frames received in blocks of that size.
TEST(BlockSegmentTest, LongBlocksAreCutIntoPiecesOfAtMostTheLargest) {
    struct CCase {
        const char *name;
        LONG frames;
        std::vector<int64_t> points;
        CPieces pieces;
    };
    const int64_t p = 1000;
    // The limit counts from the block's start, not from the last change point: after the cut at
    // 300 the next comes at 512, which leaves 212 frames. A point at 256 falls on the limit and
    // cuts once.
    const CCase cases[] = {
        {"a block of the largest piece is whole", 256, {}, {{p, 0, 256}}},
        {"a shorter block is whole", 100, {p + 40}, {{p, 0, 40}, {p + 40, 40, 60}}},
        {"whole pieces and the rest", 600, {}, {{p, 0, 256}, {p + 256, 256, 256}, {p + 512, 512, 88}}},
        {"change points cut inside the pieces",
         600,
         {p + 100, p + 256, p + 300},
         {{p, 0, 100}, {p + 100, 100, 156}, {p + 256, 256, 44}, {p + 300, 300, 212}, {p + 512, 512, 88}}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pieces, Pieces(p, c.frames, c.points, 256));
    }
}

TEST(BlockSegmentTest, EmptyBlockHasNoPiece) {
    EXPECT_TRUE(Pieces(10, 0, {10, 11}).empty());
}

TEST(BlockSegmentTest, FirstFailureStopsTheCuttingAndIsReturned) {
    int calls = 0;
    const std::vector<int64_t> points{100, 200};
    // The points make three pieces, at 0, 100 and 200. The second fails, so the third is never
    // handed out.
    const HRESULT result = ForEachBlockSegment(0, 300, NextOf(points), 0, [&](const CBlockSegment &piece) {
        ++calls;
        return piece.position == 100 ? E_FAIL : S_OK;
    });
    EXPECT_EQ(E_FAIL, result);
    EXPECT_EQ(2, calls);
}

TEST(BlockSegmentTest, ResultIsThatOfTheLastPiece) {
    const std::vector<int64_t> points{100};
    // S_FALSE is a success code, returned here because the piece at 100 is the last.
    EXPECT_EQ(S_FALSE, ForEachBlockSegment(0, 300, NextOf(points), 0, [](const CBlockSegment &piece) {
                  return piece.position == 100 ? S_FALSE : S_OK;
              }));
}

} // namespace BlockSegmentTest
