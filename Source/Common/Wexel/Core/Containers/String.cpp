/*
 * Implements the 8-bit string over a growable buffer. The element count includes the terminating
 * zero, so n characters have count n + 1, and counts 0 and 1 both read as empty. Edits in place
 * set the size first and then write the characters and the zero, while FormatV and Replace build a
 * new buffer and hand it to Adopt. A pointer got from GetCString or GetBuffer must not be used
 * after a call that may reallocate.
 */
#include "Wexel/Core/Containers/String.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Wexel {
namespace Core {

namespace {

// Shared by all empty strings through GetCString, so it must never be written to.
const char s_emptyText[1] = {0};
const char s_zeroCharacter = 0;

int32_t TextLength(const char *text) {
    return static_cast<int32_t>(std::strlen(text));
}

} // namespace

using CStringBase = TNCDynamicVector<char, CExpGrowthStrategy>;

CStringBase::TNCDynamicVector(const char *text) {
    Assign(text, true);
}

CStringBase::TNCDynamicVector(char *buffer, bool takeOwnership) {
    if (takeOwnership)
        Attach(buffer);
    else
        Assign(buffer, true);
}

// A source with count 0 skips Assign, which would size this string to one element just to hold the
// zero.
CStringBase::TNCDynamicVector(const TNCDynamicVector &other) : TDynamicVectorStorage() {
    if (other.m_count > 0)
        Assign(other, true);
}

CStringBase &CStringBase::operator=(const TNCDynamicVector &other) {
    Assign(other, true);
    return *this;
}

CStringBase &CStringBase::operator=(const char *text) {
    Assign(text, true);
    return *this;
}

CStringBase::~TNCDynamicVector() {
    FreeBuffer();
}

void CStringBase::SetSize(int32_t count, bool allowShrink) {
    Resize<TMemoryCopier<char>>(count, allowShrink);
}

void CStringBase::Assign(const TNCDynamicVector &other, bool allowShrink) {
    if (&other == this)
        return;
    const char *text = other.GetCString();
    // Measured up to the first zero, not taken from the count, so anything after an embedded zero
    // is not copied.
    const int32_t length = TextLength(text);
    SetSize(length + 1, allowShrink);
    std::memcpy(m_buffer, text, length + 1);
}

void CStringBase::Assign(const char *text, bool allowShrink) {
    // Null gives up the buffer, while "" keeps one with count 1; both read as empty.
    if (!text) {
        FreeBuffer();
        return;
    }
    const int32_t length = TextLength(text);
    // The text may be a tail of this very string. It is moved to the front before SetSize, which
    // may replace the buffer it points into; memmove because the two ranges can overlap.
    if (m_buffer && text >= m_buffer && text < m_buffer + m_capacity) {
        std::memmove(m_buffer, text, length + 1);
        SetSize(length + 1, allowShrink);
        return;
    }
    SetSize(length + 1, allowShrink);
    std::memcpy(m_buffer, text, length + 1);
}

bool CStringBase::operator<(const TNCDynamicVector &other) const {
    return std::strcmp(GetCString(), other.GetCString()) < 0;
}

bool CStringBase::operator==(const TNCDynamicVector &other) const {
    return std::strcmp(GetCString(), other.GetCString()) == 0;
}

bool CStringBase::operator==(const char *text) const {
    return std::strcmp(GetCString(), text ? text : "") == 0;
}

const char *CStringBase::GetCString() const {
    // Decided by the count, not the buffer: with count 0 a kept buffer may still hold old
    // characters.
    return m_count < 2 ? s_emptyText : m_buffer;
}

// Grows to the wanted length and then sets the count back without allowing a shrink, which leaves
// the room in place. On "abc", Reserve(100) sets count 101 and then 4. The zero is written because
// a string with count 0 had none.
void CStringBase::Reserve(int32_t length, bool allowShrink) {
    const int32_t current = GetLength();
    SetSize((length > current ? length : current) + 1, allowShrink);
    SetSize(current + 1, false);
    m_buffer[current] = 0;
}

void CStringBase::Clear(bool allowShrink) {
    SetSize(0, allowShrink);
}

char *CStringBase::Duplicate() const {
    const int32_t length = GetLength();
    char *copy = new char[length + 1];
    // Reading through GetCString lets an empty string yield a valid one-character copy.
    std::memcpy(copy, GetCString(), length + 1);
    return copy;
}

void CStringBase::Attach(char *text) {
    if (!text) {
        FreeBuffer();
        return;
    }
    // The capacity is taken from the text, since the real size of the array is unknown here; a
    // larger array just counts as full.
    const int32_t count = TextLength(text) + 1;
    Adopt(text, count, count);
}

char *CStringBase::Detach() {
    return Release();
}

void CStringBase::Append(const char *text, bool allowShrink) {
    if (text && *text)
        Append(text, TextLength(text), allowShrink);
}

void CStringBase::Append(const TNCDynamicVector &other, bool allowShrink) {
    Append(other.GetCString(), other.GetLength(), allowShrink);
}

void CStringBase::Append(const char *buffer, int32_t length, bool allowShrink) {
    if (length < 0 || (!buffer && length > 0))
        return;
    const int32_t current = GetLength();
    // A source inside this buffer is remembered as an offset, because SetSize may move the buffer.
    // Appending two characters from offset 1 of "abc" sets count 6 and gives "abcbc".
    const bool inside = m_buffer && buffer >= m_buffer && buffer < m_buffer + m_capacity;
    const int32_t offset = inside ? static_cast<int32_t>(buffer - m_buffer) : 0;
    SetSize(current + length + 1, allowShrink);
    if (length > 0)
        std::memmove(m_buffer + current, inside ? m_buffer + offset : buffer, length);
    // Written even for length 0, so that a string which had no buffer ends up as a valid empty
    // text.
    m_buffer[current + length] = 0;
}

void CStringBase::Insert(const char *text, int32_t position) {
    const int32_t current = GetLength();
    if (!text || position < 0 || position > current)
        return;
    const int32_t length = TextLength(text);
    if (length == 0)
        return;
    // Text from this string is copied first: both the resize and the shift of the tail would
    // change it.
    CStringBase copy;
    if (m_buffer && text >= m_buffer && text < m_buffer + m_capacity) {
        copy.Assign(text);
        text = copy.GetCString();
    }
    SetSize(current + length + 1, false);
    // The zero is set first because the move takes it along with the tail. Inserting "cd" at 2 in
    // "abef" moves three characters, "ef" and the zero, from 2 to 4 and then fills the gap.
    m_buffer[current] = 0;
    std::memmove(m_buffer + position + length, m_buffer + position, current - position + 1);
    std::memcpy(m_buffer + position, text, length);
}

void CStringBase::Truncate(int32_t length, bool allowShrink) {
    if (length < 0)
        length = 0;
    // Truncating never lengthens. An empty string leaves here too, so the write below always has a
    // buffer.
    if (length >= GetLength())
        return;
    SetSize(length + 1, allowShrink);
    m_buffer[length] = 0;
}

bool CStringBase::Format(const char *format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const bool result = FormatV(format, arguments);
    va_end(arguments);
    return result;
}

bool CStringBase::FormatV(const char *format, va_list arguments) {
    if (!format)
        return false;
    // vsnprintf uses up the list it is given, so the measuring and the rendering pass each work on
    // a copy.
    va_list measure;
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length < 0) {
        Clear(false);
        return false;
    }
    // Formatted into a fresh buffer, so arguments may point into this string's own text.
    const int32_t count = length + 1;
    // Keeps the present capacity when it suffices, so repeated formatting does not lose reserved
    // room.
    const int32_t capacity = count <= m_capacity ? m_capacity : m_strategy.ComputeCapacity(count, m_capacity);
    char *buffer = new char[capacity];
    va_list render;
    va_copy(render, arguments);
    std::vsnprintf(buffer, count, format, render);
    va_end(render);
    Adopt(buffer, count, capacity);
    return true;
}

int32_t CStringBase::FindChar(char c, int32_t start) const {
    const int32_t length = GetLength();
    const char *text = GetCString();
    // The range includes the terminating zero, so searching for character 0 gives the length.
    for (int32_t i = start < 0 ? 0 : start; i <= length; ++i)
        if (text[i] == c)
            return i;
    return -1;
}

int32_t CStringBase::ReverseFindChar(char c, int32_t start) const {
    const int32_t length = GetLength();
    // The default -1, or a start past the end, searches from the terminating zero backwards.
    if (start < 0 || start > length)
        start = length;
    const char *text = GetCString();
    for (int32_t i = start; i >= 0; --i)
        if (text[i] == c)
            return i;
    return -1;
}

int32_t CStringBase::Find(const char *pattern, int32_t start) const {
    // A start at the end finds nothing, so even an empty pattern gives -1 in an empty string.
    if (!pattern || start < 0 || start >= GetLength())
        return -1;
    const char *text = GetCString();
    const char *found = std::strstr(text + start, pattern);
    return found ? static_cast<int32_t>(found - text) : -1;
}

int32_t CStringBase::FindOneOf(const char *characters, int32_t start) const {
    if (!characters || start < 0 || start >= m_count)
        return -1;
    return static_cast<int32_t>(std::strcspn(GetCString() + start, characters));
}

const char *CStringBase::GetAt(int32_t index) const {
    if (index < 0 || index > GetLength())
        return &s_zeroCharacter;
    return GetCString() + index;
}

void CStringBase::GetSubString(int32_t first, int32_t last, TNCDynamicVector &output) const {
    output.AssignSubString(*this, first, last, false);
}

void CStringBase::AssignSubString(const TNCDynamicVector &source, int32_t first, int32_t last, bool allowShrink) {
    const int32_t sourceLength = source.GetLength();
    if (first < 0)
        first = 0;
    if (first >= sourceLength) {
        FreeBuffer();
        return;
    }
    if (last == -1 || last >= sourceLength)
        last = sourceLength - 1;
    // Both ends are included: 1 to 2 of "abcd" is "bc", length 2.
    const int32_t length = last - first + 1;
    if (length <= 0) {
        FreeBuffer();
        return;
    }
    // Within the same string the characters move to the front before the size drops; resizing
    // first could cut off the part still to be read.
    if (&source == this) {
        std::memmove(m_buffer, m_buffer + first, length);
        m_buffer[length] = 0;
        SetSize(length + 1, allowShrink);
        return;
    }
    SetSize(length + 1, allowShrink);
    std::memcpy(m_buffer, source.m_buffer + first, length);
    m_buffer[length] = 0;
}

void CStringBase::AssignLeft(const TNCDynamicVector &source, int32_t length, bool allowShrink) {
    if (length > source.GetLength())
        length = source.GetLength();
    // Handled here because length 0 would pass last as -1, which AssignSubString takes as "to the
    // end".
    if (length <= 0) {
        FreeBuffer();
        return;
    }
    AssignSubString(source, 0, length - 1, allowShrink);
}

int32_t CStringBase::CountOccurrences(const char *pattern) const {
    if (!pattern || !*pattern)
        return 0;
    const int32_t patternLength = TextLength(pattern);
    int32_t occurrences = 0;
    // Continues after the whole match, so matches do not overlap: "aa" is found once in "aaa".
    // Replace relies on the same stepping for its buffer size.
    for (const char *at = std::strstr(GetCString(), pattern); at; at = std::strstr(at + patternLength, pattern))
        ++occurrences;
    return occurrences;
}

int32_t CStringBase::Replace(const char *pattern, const char *replacement) {
    const int32_t occurrences = CountOccurrences(pattern);
    if (occurrences == 0)
        return 0;
    if (!replacement)
        replacement = "";
    const int32_t patternLength = TextLength(pattern);
    const int32_t replacementLength = TextLength(replacement);
    // The exact final length: replacing "-" by "::" in "a-b-c" gives 5 + 2 * (2 - 1) = 7.
    const int32_t length = GetLength() + occurrences * (replacementLength - patternLength);
    if (length == 0) {
        FreeBuffer();
        return occurrences;
    }
    // The old text stays intact until Adopt, so pattern and replacement may point into this
    // string.
    char *buffer = new char[length + 1];
    char *out = buffer;
    const char *text = GetCString();
    for (const char *at = std::strstr(text, pattern); at; at = std::strstr(text, pattern)) {
        std::memcpy(out, text, at - text);
        out += at - text;
        std::memcpy(out, replacement, replacementLength);
        out += replacementLength;
        text = at + patternLength;
    }
    // Copies what follows the last match, together with the terminating zero.
    std::strcpy(out, text);
    Adopt(buffer, length + 1, length + 1);
    return occurrences;
}

bool CStringBase::ToInt(int &value, int base) const {
    const char *text = GetCString();
    char *end = nullptr;
    value = static_cast<int>(std::strtol(text, &end, base));
    // True when at least one digit was read; text after the number is accepted. "12px" gives 12
    // and true, "px" gives 0 and false. The value is overwritten either way.
    return end != text;
}

bool CStringBase::ToDouble(double &value) const {
    const char *text = GetCString();
    char *end = nullptr;
    // The decimal point expected is that of the current C locale.
    value = std::strtod(text, &end);
    return end != text;
}

void CStringBase::MakeLower() {
    // An empty string runs no step, so a null buffer is not touched.
    for (int32_t i = 0, length = GetLength(); i < length; ++i)
        m_buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(m_buffer[i])));
}

void CStringBase::MakeUpper() {
    for (int32_t i = 0, length = GetLength(); i < length; ++i)
        m_buffer[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(m_buffer[i])));
}

} // namespace Core
} // namespace Wexel
