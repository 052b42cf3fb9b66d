/*
 * Builds damaged copies of a saved state, one randomly drawn kind of damage per call, and copies
 * in which chosen numbers give way to a given text. Mutate draws the kind and either does the
 * damage itself or passes it to a helper; the helpers that need a target (a length word, a root
 * tag, a number) fall back to Flip when they find none. Edits of the text go through Replace,
 * which finds the frame and rewrites its length, while truncated, garbage and appended results
 * bypass it. The input is never changed, and the randomness comes from the caller's generator.
 */
#include "QuarvexHost/StateMutator.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace QuarvexHost {

namespace {

// Reads little-endian at any alignment. The caller must ensure at + 4 <= bytes.size(), as nothing
// is checked here. Each byte is widened before its shift, so a high top byte does not land in the
// sign bit of an int.
uint32_t ReadWord(const std::vector<uint8_t> &bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

void WriteWord(std::vector<uint8_t> &bytes, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes[at + k] = static_cast<uint8_t>(value >> (8 * k));
    }
}

// Replaces [at, at + length) with text, keeping a frame's length word true.
std::vector<uint8_t> Replace(const std::vector<uint8_t> &state, size_t at, size_t length, const std::string &text) {
    std::vector<uint8_t> result(state.begin(), state.begin() + static_cast<long>(at));
    result.insert(result.end(), text.begin(), text.end());
    result.insert(result.end(), state.begin() + static_cast<long>(at + length), state.end());
    // The frame is looked up in the unedited state, since after the edit its word no longer
    // matches the size.
    const long frame = CStateMutator::FrameLengthOffset(state);
    // Only edits wholly behind the length word update it. With the word at 0 and 104 bytes in all,
    // replacing 3 bytes by 5 gives 106 bytes and a word of 102.
    if (frame >= 0 && static_cast<size_t>(frame) + 4 <= at) {
        WriteWord(result, static_cast<size_t>(frame), static_cast<uint32_t>(result.size() - frame - 4));
    }
    return result;
}

bool IsNameCharacter(uint8_t c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
}

std::vector<uint8_t> Flip(const std::vector<uint8_t> &state, CValidationRandom &random) {
    std::vector<uint8_t> result = state;
    if (result.empty()) {
        // An empty state has no byte to flip, so a single zero byte stands in as the damaged copy.
        return {0};
    }
    const int count = random.Between(1, 8);
    for (int k = 0; k < count; ++k) {
        // The mask is never 0, so each flip changes its byte, though a later flip may hit the same
        // byte again.
        result[random.Index(result.size())] ^= static_cast<uint8_t>(random.Between(1, 255));
    }
    return result;
}

std::vector<uint8_t> LyingLength(const std::vector<uint8_t> &state, CValidationRandom &random) {
    std::vector<size_t> lengths;
    for (size_t at = 0; at + 4 <= state.size(); ++at) {
        const uint32_t value = ReadWord(state, at);
        // Any word from 1 to the state's size could be a length, so every offset is tried, aligned
        // or not. Excluding 0 also keeps value - 1 below from wrapping.
        if (value > 0 && value <= state.size()) {
            lengths.push_back(at);
        }
    }
    if (lengths.empty()) {
        return Flip(state, random);
    }
    std::vector<uint8_t> result = state;
    const size_t at = lengths[random.Index(lengths.size())];
    const uint32_t value = ReadWord(state, at);
    const uint32_t lies[] = {0,           value - 1,   value + 1, value * 2,       0x7FFFFFFFu,
                             0xFFFFFFFFu, 0x80000000u, 64u << 20, (64u << 20) + 1, random.Bits()};
    // Written directly and not through Replace, which would make a frame's length true again. A
    // word of 100 may become 0, 99, 101 or 200, for example.
    WriteWord(result, at, lies[random.Index(std::size(lies))]);
    return result;
}

// The root element's name: the first element tag that is no declaration, comment or instruction.
bool FindRoot(const std::vector<uint8_t> &state, size_t *at, size_t *length) {
    for (size_t k = 0; k + 1 < state.size(); ++k) {
        if (state[k] == '<' && std::isalpha(state[k + 1])) {
            size_t end = k + 1;
            while (end < state.size() && IsNameCharacter(state[end])) {
                ++end;
            }
            *at = k + 1;
            *length = end - k - 1;
            return true;
        }
    }
    return false;
}

std::vector<uint8_t> OtherRoot(const std::vector<uint8_t> &state, CValidationRandom &random) {
    size_t at = 0;
    size_t length = 0;
    if (!FindRoot(state, &at, &length)) {
        return Flip(state, random);
    }
    const std::string name(state.begin() + static_cast<long>(at), state.begin() + static_cast<long>(at + length));
    const char *roots[] = {"Preset", "DiffPreset", "State", "x", "Root", "svg", "plist", "html"};
    std::string other = roots[random.Index(std::size(roots))];
    if (other == name) {
        // Keeps the new name different from the old one: a root "Preset" that draws "Preset"
        // becomes "Presets".
        other += "s";
    }
    // The closing tag goes first, so that the opening one's offset holds.
    const std::string closing = "</" + name + ">";
    // Searching backwards finds the last closing tag of that name, which is the root's when the
    // same name is also nested inside.
    const auto found = std::search(state.rbegin(), state.rend(), closing.rbegin(), closing.rend());
    std::vector<uint8_t> result = state;
    if (found != state.rend()) {
        // The reverse iterator's distance to rend() is the offset just past the tag. In 20 bytes
        // ending in "</ab>" it is 20, so closeAt is 15 and the name starts at 17. Without a
        // closing tag only the opening one is renamed.
        const size_t closeAt = static_cast<size_t>(state.rend() - found) - closing.size();
        result = Replace(result, closeAt + 2, name.size(), other);
    }
    return Replace(result, at, length, other);
}

// The length of the number written from at: digits, a point, an exponent and its sign.
size_t NumberLength(const std::vector<uint8_t> &state, size_t at) {
    size_t end = at;
    // A sign counts only straight after an exponent letter: "1.5e-3" has length 6, while "10-20"
    // stops at 2.
    while (end < state.size() &&
           (std::isdigit(state[end]) || state[end] == '.' || state[end] == 'e' || state[end] == 'E' ||
            ((state[end] == '-' || state[end] == '+') && end > at && (state[end - 1] == 'e' || state[end - 1] == 'E')))) {
        ++end;
    }
    return end - at;
}

std::vector<uint8_t> OddNumber(const std::vector<uint8_t> &state, CValidationRandom &random) {
    std::vector<size_t> numbers;
    for (size_t k = 0; k < state.size(); ++k) {
        // Takes the start of every run of digits, wherever it stands, so "0.25" offers both its 0
        // and its 2. NumberOffsets is stricter and takes only numbers that open a quoted value.
        if (std::isdigit(state[k]) && (k == 0 || !std::isdigit(state[k - 1]))) {
            numbers.push_back(k);
        }
    }
    if (numbers.empty()) {
        return Flip(state, random);
    }
    const size_t at = numbers[random.Index(numbers.size())];
    size_t end = at;
    while (end < state.size() && (std::isdigit(state[end]) || state[end] == '.' || state[end] == 'e')) {
        ++end;
    }
    const char *odd[] = {"nan",  "inf", "-inf",       "1e999",   "-1e999", "99999999999999999999", "", "-0",
                         "0x10", "-1",  "4294967296", "1.0e-45", "3.4e38"};
    return Replace(state, at, end - at, odd[random.Index(std::size(odd))]);
}

} // namespace

long CStateMutator::FrameLengthOffset(const std::vector<uint8_t> &state) {
    for (size_t at = 0; at + 4 <= state.size(); ++at) {
        // With a 4-byte word before 100 bytes of text, the word at 0 holds 100 = 104 - 0 - 4. The
        // first match wins, and states under 4 bytes have none.
        if (ReadWord(state, at) == state.size() - at - 4) {
            return static_cast<long>(at);
        }
    }
    return -1;
}

std::vector<size_t> CStateMutator::NumberOffsets(const std::vector<uint8_t> &state) {
    const long frame = FrameLengthOffset(state);
    const size_t first = frame >= 0 ? static_cast<size_t>(frame) + 4 : 0;
    std::vector<size_t> offsets;
    // Starts at 1 at the earliest because the test looks at the byte before k.
    for (size_t k = std::max<size_t>(first, 1); k < state.size(); ++k) {
        // The offset is that of the digit, not of the minus sign: in "-3.5" within quotes it
        // points at the 3, so a replacement keeps the sign in front.
        const bool opens = state[k - 1] == '"' || (state[k - 1] == '-' && k >= 2 && state[k - 2] == '"');
        if (std::isdigit(state[k]) && opens) {
            offsets.push_back(k);
        }
    }
    return offsets;
}

std::vector<uint8_t> CStateMutator::WithNumbers(const std::vector<uint8_t> &state, std::vector<size_t> offsets,
                                                const std::string &text) {
    // Sorted from last to first, so that a replacement of another length does not shift the
    // offsets still to come. The offsets must be distinct, or the text just written would be
    // replaced again.
    std::sort(offsets.rbegin(), offsets.rend());
    std::vector<uint8_t> result = state;
    for (const size_t at : offsets) {
        result = Replace(result, at, NumberLength(result, at), text);
    }
    return result;
}

const char *CStateMutator::KindName(TKind kind) {
    switch (kind) {
    case TKind::kTruncated:
        return "truncated";
    case TKind::kFlipped:
        return "bytes flipped";
    case TKind::kLyingLength:
        return "a lying length";
    case TKind::kOtherRoot:
        return "another XML root";
    case TKind::kOddNumber:
        return "an odd number";
    case TKind::kGarbage:
        return "garbage";
    case TKind::kZeroed:
        return "bytes zeroed";
    case TKind::kCut:
        return "bytes cut out";
    case TKind::kAppended:
        return "bytes appended";
    }
    return "?";
}

// The other kinds may leave a readable state, for instance when the zeroed bytes were zero
// already, so refusal cannot be demanded of them.
bool CStateMutator::MustBeRefused(TKind kind) {
    return kind == TKind::kTruncated || kind == TKind::kGarbage;
}

// The drawn index is cast straight to TKind, so kKindCount must equal the number of enumerators,
// which must run from 0 without gaps.
std::vector<uint8_t> CStateMutator::Mutate(const std::vector<uint8_t> &state, CValidationRandom &random, TKind *kind) {
    *kind = static_cast<TKind>(random.Index(kKindCount));
    switch (*kind) {
    case TKind::kTruncated:
        // Keeps a shorter prefix, possibly an empty one. A frame's length word that survives is
        // left as it was and still counts the bytes cut off.
        return std::vector<uint8_t>(state.begin(),
                                    state.begin() + static_cast<long>(state.empty() ? 0 : random.Index(state.size())));
    case TKind::kFlipped:
        return Flip(state, random);
    case TKind::kLyingLength:
        return LyingLength(state, random);
    case TKind::kOtherRoot:
        return OtherRoot(state, random);
    case TKind::kOddNumber:
        return OddNumber(state, random);
    case TKind::kGarbage: {
        // The + 2 keeps the bound above zero for an empty state; the garbage may be shorter or
        // longer than the original.
        std::vector<uint8_t> garbage(random.Index(2 * state.size() + 2));
        for (uint8_t &byte : garbage) {
            byte = static_cast<uint8_t>(random.Bits());
        }
        return garbage;
    }
    case TKind::kZeroed:
    case TKind::kCut: {
        if (state.empty()) {
            return state;
        }
        const size_t at = random.Index(state.size());
        // Covers at least one byte, at most 64, and never runs past the end: at offset 90 of 100
        // the length is 1 to 10.
        const size_t length = 1 + random.Index(std::min<size_t>(state.size() - at, 64));
        if (*kind == TKind::kZeroed) {
            std::vector<uint8_t> result = state;
            std::fill(result.begin() + static_cast<long>(at), result.begin() + static_cast<long>(at + length), 0);
            return result;
        }
        // Goes through Replace, so a cut behind the frame's length word also lowers that word.
        return Replace(state, at, length, "");
    }
    case TKind::kAppended: {
        std::vector<uint8_t> result = state;
        const size_t count = 1 + random.Index(64);
        for (size_t k = 0; k < count; ++k) {
            // A frame's length word is not raised, so it then counts fewer bytes than follow it.
            result.push_back(static_cast<uint8_t>(random.Bits()));
        }
        return result;
    }
    }
    return state;
}

} // namespace QuarvexHost
