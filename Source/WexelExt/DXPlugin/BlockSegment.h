#pragma once

#include <windows.h>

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
// positions) and hands each non-empty piece, in order, to segment (CBlockSegment -> HRESULT).
// Points outside the block and repeated points cut nothing. Stops at the first failure and
// returns it; else the result of the last piece (S_OK for an empty block).
template <class TSegment>
HRESULT ForEachBlockSegment(int64_t position, LONG frames, const std::vector<int64_t> &changePoints,
                            TSegment &&segment) {
    const int64_t end = position + frames;
    CBlockSegment piece;
    piece.position = position;
    HRESULT result = S_OK;
    for (const int64_t point : changePoints) {
        if (point <= piece.position)
            continue;
        if (point >= end)
            break;
        piece.frames = static_cast<LONG>(point - piece.position);
        result = segment(piece);
        if (FAILED(result))
            return result;
        piece.firstFrame += piece.frames;
        piece.position = point;
    }
    if (piece.position < end) {
        piece.frames = static_cast<LONG>(end - piece.position);
        result = segment(piece);
    }
    return result;
}

} // namespace DXPlugin
} // namespace WexelExt
