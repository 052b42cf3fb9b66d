#pragma once

#include "QuarvexHost/ValidationRandom.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QuarvexHost {

// Damages a saved state the ways files get damaged or forged: cut short, bytes flipped, a length
// word that lies, the XML document under another root, odd numbers in its text, garbage, parts
// zeroed, removed or appended. Where the state holds a length word that counts the rest of the
// stream (a frame), edits of the text keep it true, so that they reach the reader of the text.
class CStateMutator {
public:
    enum class TKind { kTruncated, kFlipped, kLyingLength, kOtherRoot, kOddNumber, kGarbage, kZeroed, kCut, kAppended };
    static constexpr int kKindCount = 9;

    // The damaged copy of state, and the kind of damage.
    static std::vector<uint8_t> Mutate(const std::vector<uint8_t> &state, CValidationRandom &random, TKind *kind);
    static const char *KindName(TKind kind);
    // True for damage after which nothing of the state can be read: the plug-in must refuse it.
    static bool MustBeRefused(TKind kind);
    // The offset of the first 32-bit little-endian word counting the bytes after it to the end, or
    // -1.
    static long FrameLengthOffset(const std::vector<uint8_t> &state);
    // The offsets of the numbers written as attribute values in the state's text (after a frame's
    // length word, when it has one): digits that open a quoted value, or follow its minus sign.
    static std::vector<size_t> NumberOffsets(const std::vector<uint8_t> &state);
    // The state with the number at each of the offsets replaced by text, a frame's length kept true.
    static std::vector<uint8_t> WithNumbers(const std::vector<uint8_t> &state, std::vector<size_t> offsets,
                                            const std::string &text);
};

} // namespace QuarvexHost
