/*
 * Saves and restores the state text as a length and a zero-terminated block on a COM stream. Both
 * directions treat a short transfer as a failure, and reading assigns the caller's string last,
 * after the whole text has arrived and its end was checked.
 */
#include "WexelExt/DXPlugin/StateText.h"

#include <objidl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace WexelExt {
namespace DXPlugin {

namespace {
constexpr size_t kStateTextReadPiece = 64u << 10;
}

long WriteStateText(IStream *stream, const char *text) {
    if (!stream || !text) {
        return E_POINTER;
    }
    const size_t length = std::strlen(text) + 1;
    if (length > kMaxStateTextBytes) {
        return E_FAIL;
    }
    const uint32_t n = static_cast<uint32_t>(length);
    // The bytes are split by shifts, so their order does not depend on the machine: a length of
    // 258 is written as 2, 1, 0, 0.
    const BYTE size[4] = {BYTE(n), BYTE(n >> 8), BYTE(n >> 16), BYTE(n >> 24)};
    ULONG written = 0;
    if (FAILED(stream->Write(size, 4, &written)) || written != 4) {
        return E_FAIL;
    }
    written = 0;
    if (FAILED(stream->Write(text, n, &written)) || written != n) {
        return E_FAIL;
    }
    return S_OK;
}

long ReadStateText(IStream *stream, Wexel::Core::CString &text) {
    if (!stream) {
        return E_POINTER;
    }
    BYTE size[4] = {};
    ULONG read = 0;
    HRESULT result = stream->Read(size, 4, &read);
    if (FAILED(result)) {
        return result;
    }
    const uint32_t n = uint32_t(size[0]) | uint32_t(size[1]) << 8 | uint32_t(size[2]) << 16 | uint32_t(size[3]) << 24;
    // The length counts the zero, so even an empty text announces 1.
    if (read != 4 || n == 0 || n > kMaxStateTextBytes) {
        return E_FAIL;
    }
    // Read in pieces, so that a length that lies costs no more than the bytes that are there.
    std::vector<char> buffer;
    while (buffer.size() < n) {
        const size_t at = buffer.size();
        const ULONG piece = static_cast<ULONG>(std::min<size_t>(kStateTextReadPiece, n - at));
        try {
            buffer.resize(at + piece);
        } catch (const std::bad_alloc &) {
            return E_OUTOFMEMORY;
        }
        read = 0;
        result = stream->Read(buffer.data() + at, piece, &read);
        if (FAILED(result)) {
            return result;
        }
        if (read != piece) {
            return E_FAIL;
        }
    }
    // The assignment below takes a plain C string and would run past the buffer without this zero.
    if (buffer[n - 1] != '\0') {
        return E_FAIL;
    }
    text = buffer.data();
    return S_OK;
}

int StateTextSizeMax(int length) {
    const long long n = static_cast<long long>(length) + 1;
    // A length of 100 gives n = 101, 303 / 2 = 151 and a result of 155, which covers the 4-byte
    // length and the 101 bytes of text.
    return static_cast<int>((3 * n) / 2 + 4);
}

} // namespace DXPlugin
} // namespace WexelExt
