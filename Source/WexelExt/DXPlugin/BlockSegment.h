#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace WexelExt {
namespace DXPlugin {

// A piece of a received block that the processor runs with one set of envelope values: its
// sample position, its first frame inside the block and its frame count.
struct CBlockSegment {
    int64_t position = 0;
    LONG firstFrame = 0;
    LONG frames = 0;
};

// Cuts the block of frames starting at position at the envelope change points and, when
// largestPiece is above 0, every largestPiece frames from the block's start, and hands each piece,
// in order, to segment (CBlockSegment -> HRESULT). nextPoint (int64_t after -> int64_t) gives the
// first change point after a position; points past the block cut nothing. Stops at the first
// failure and returns it; else the result of the last piece (S_OK for an empty block).
template <class TNextPoint, class TSegment>
HRESULT ForEachBlockSegment(int64_t position, LONG frames, TNextPoint &&nextPoint, LONG largestPiece,
                            TSegment &&segment) {
    const int64_t end = position + frames;
    CBlockSegment piece;
    piece.position = position;
    HRESULT result = S_OK;
    while (piece.position < end) {
        int64_t cut = std::min<int64_t>(end, nextPoint(piece.position));
        if (largestPiece > 0)
            cut = std::min(cut, position + (piece.firstFrame / largestPiece + 1) * static_cast<int64_t>(largestPiece));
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
