#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace WexelExt {
namespace DXPlugin {

// A piece of a received block that the processor runs with one set of envelope values: its
// sample position, its first frame inside the block and its frame count.
struct CBlockSegment {
    int64_t position = 0;
    LONG firstFrame = 0;
    LONG frames = 0;
};

// Cuts the block of frames starting at position at the envelope change points (ascending sample
// positions) and, when largestPiece is above 0, every largestPiece frames from the block's start,
// and hands each non-empty piece, in order, to segment (CBlockSegment -> HRESULT). Points outside
// the block and repeated points cut nothing. Stops at the first failure and returns it; else the
// result of the last piece (S_OK for an empty block).
template <class TSegment>
HRESULT ForEachBlockSegment(int64_t position, LONG frames, const std::vector<int64_t> &changePoints, LONG largestPiece,
                            TSegment &&segment) {
    const int64_t end = position + frames;
    auto point = changePoints.begin();
    CBlockSegment piece;
    piece.position = position;
    HRESULT result = S_OK;
    while (piece.position < end) {
        int64_t cut = end;
        if (largestPiece > 0)
            cut = std::min(cut, position + (piece.firstFrame / largestPiece + 1) * static_cast<int64_t>(largestPiece));
        while (point != changePoints.end() && *point <= piece.position)
            ++point;
        if (point != changePoints.end())
            cut = std::min(cut, *point);
        piece.frames = static_cast<LONG>(cut - piece.position);
        result = segment(piece);
        if (FAILED(result))
            return result;
        piece.firstFrame += piece.frames;
        piece.position = cut;
    }
    return result;
}

} // namespace DXPlugin
} // namespace WexelExt
