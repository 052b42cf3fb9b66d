#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"

#include <cstdarg>
#include <cstdint>

namespace Wexel {
namespace Core {

// The framework string: 8-bit text whose element count includes the terminating zero.
// A count below 2 is the empty string; readers then see one static empty text, never null.
template <> class TNCDynamicVector<char, CExpGrowthStrategy> : public TDynamicVectorStorage<char, CExpGrowthStrategy> {
public:
    TNCDynamicVector() = default;
    TNCDynamicVector(const char *text);
    // Takes an array-new buffer as its own when takeOwnership is set, otherwise copies it.
    TNCDynamicVector(char *buffer, bool takeOwnership);
    TNCDynamicVector(const TNCDynamicVector &other);
    TNCDynamicVector &operator=(const TNCDynamicVector &other);
    TNCDynamicVector &operator=(const char *text);
    virtual ~TNCDynamicVector();

    // The text is kept on reallocation: a string never loses its characters to growth.
    virtual void SetSize(int32_t count, bool allowShrink);
    void SetCount(int32_t count, bool allowShrink = false) { SetSize(count, allowShrink); }

    void Assign(const TNCDynamicVector &other, bool allowShrink = true);
    void Assign(const char *text, bool allowShrink = true);

    bool operator<(const TNCDynamicVector &other) const;
    bool operator==(const TNCDynamicVector &other) const;
    bool operator!=(const TNCDynamicVector &other) const { return !(*this == other); }
    bool operator==(const char *text) const;
    bool operator!=(const char *text) const { return !(*this == text); }

    const char *GetCString() const;
    char *GetBuffer() { return m_buffer; }
    const char *GetBuffer() const { return m_buffer; }
    int32_t GetLength() const { return m_count > 0 ? m_count - 1 : 0; }
    bool IsEmpty() const { return m_count < 2; }

    void Reserve(int32_t length, bool allowShrink = false);
    void Clear(bool allowShrink = true);
    // A new array-new copy of the text that the caller frees.
    char *Duplicate() const;
    // Frees the old buffer and takes an array-new text; null empties the string.
    void Attach(char *text);
    // Hands the buffer (possibly null) to the caller and leaves the string empty.
    char *Detach();

    void Append(const char *text, bool allowShrink = false);
    void Append(const TNCDynamicVector &other, bool allowShrink = false);
    void Append(const char *buffer, int32_t length, bool allowShrink = false);
    void Insert(const char *text, int32_t position);
    void Truncate(int32_t length, bool allowShrink = false);

    // printf-style formatting; the buffer grows as needed, so the whole result is always kept.
    // Returns false (string emptied) when the format cannot be rendered.
    bool Format(const char *format, ...)
#if defined(__GNUC__)
        __attribute__((format(gnu_printf, 2, 3)))
#endif
        ;
    bool FormatV(const char *format, va_list arguments);

    int32_t FindChar(char c, int32_t start = 0) const;
    int32_t ReverseFindChar(char c, int32_t start = -1) const;
    int32_t Find(const char *pattern, int32_t start = 0) const;
    int32_t FindOneOf(const char *characters, int32_t start = 0) const;
    // Pointer to the character at 0..length (the zero at length); a static zero elsewhere.
    const char *GetAt(int32_t index) const;

    void GetSubString(int32_t first, int32_t last, TNCDynamicVector &output) const;
    // Characters first..last of source (last -1: to the end); an empty range empties the string.
    void AssignSubString(const TNCDynamicVector &source, int32_t first, int32_t last, bool allowShrink = true);
    void AssignLeft(const TNCDynamicVector &source, int32_t length, bool allowShrink = true);

    int32_t CountOccurrences(const char *pattern) const;
    int32_t Replace(const char *pattern, const char *replacement);

    bool ToInt(int &value, int base = 10) const;
    bool ToDouble(double &value) const;
    void MakeLower();
    void MakeUpper();
};

// The framework string with its copying reallocation.
template <>
class TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier> : public TNCDynamicVector<char, CExpGrowthStrategy> {
    using Base = TNCDynamicVector<char, CExpGrowthStrategy>;

public:
    TDynamicVector() = default;
    TDynamicVector(const char *text) : Base(text) {}
    TDynamicVector(char *buffer, bool takeOwnership) : Base(buffer, takeOwnership) {}
    TDynamicVector(const TDynamicVector &other) : Base(other) {}
    TDynamicVector(const Base &other) : Base(other) {}
    TDynamicVector &operator=(const TDynamicVector &other) {
        Assign(other, true);
        return *this;
    }
    TDynamicVector &operator=(const Base &other) {
        Assign(other, true);
        return *this;
    }
    TDynamicVector &operator=(const char *text) {
        Assign(text, true);
        return *this;
    }

    void SetSize(int32_t count, bool allowShrink) override { Base::SetSize(count, allowShrink); }
};

typedef TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier> CString;

} // namespace Core
} // namespace Wexel
