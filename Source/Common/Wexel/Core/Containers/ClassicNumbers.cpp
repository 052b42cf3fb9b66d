/*
 * Reads a number from the start of a text without consulting the process locale. Each reader skips
 * white space and one sign, steps over a hexadecimal prefix where one applies, and lets
 * std::from_chars find the longest run that forms a number. The sign and the range limits are
 * applied afterwards, because from_chars reports an overflow without storing a result. The
 * returned count is measured from the original text, so it includes the white space, sign and
 * prefix, and a caller can continue reading right after it.
 */
#include "Wexel/Core/Containers/ClassicNumbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace Wexel {
namespace CoreUtilities {

namespace {

// A fixed set instead of std::isspace, whose answer depends on the current locale.
bool IsClassicSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The word must be lower-case letters, since only the text is folded by setting bit 0x20. The
// text's terminating zero folds to a space, which matches no letter, so a short text ends the loop
// before it is overrun.
bool StartsWithNoCase(const char *text, const char *word) {
    for (; *word; ++text, ++word)
        if ((*text | 0x20) != *word)
            return false;
    return true;
}

// Skips white space and one sign; returns where the digits start.
const char *SkipSpaceAndSign(const char *text, bool &negative) {
    while (IsClassicSpace(*text))
        ++text;
    negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    return text;
}

// A "0x" whose next character is a digit of the base (or a point followed by one, for doubles).
bool HasHexPrefix(const char *text, bool allowPoint) {
    // Without a digit after it the "x" is no prefix: "0xg" reads as the number 0 and leaves "xg".
    // The tests run left to right, so none looks past the terminating zero.
    if (text[0] != '0' || (text[1] | 0x20) != 'x')
        return false;
    return IsHexDigit(text[2]) || (allowPoint && text[2] == '.' && IsHexDigit(text[3]));
}

// Whether a number out of the range of double is too large rather than too small: the place of its
// first non-zero digit plus its exponent (binary for hexadecimal numbers) decides.
bool IsBeyondOne(const char *first, const char *stop, bool hex) {
    // The marker differs because "e" is an ordinary digit in hexadecimal. A hexadecimal digit
    // moves the place by four, as the exponent there counts bits.
    const char marker = hex ? 'p' : 'e';
    const int digitWeight = hex ? 4 : 1;
    long long place = 0;
    bool point = false, seen = false;
    // Before the point, the first non-zero digit and each later one raise the place; after the
    // point, each zero ahead of the first non-zero digit lowers it. "1e400" gives 1 + 400, too
    // large; "0.001e-400" gives -2 - 400, too small.
    const char *p = first;
    for (; p < stop && (*p | 0x20) != marker; ++p) {
        if (*p == '.') {
            point = true;
        } else if (!seen && *p != '0') {
            seen = true;
            if (!point)
                place += digitWeight;
        } else if (!seen && point) {
            place -= digitWeight;
        } else if (seen && !point) {
            place += digitWeight;
        }
    }
    if (!seen)
        return false;
    long long exponent = 0;
    if (p < stop) {
        ++p;
        const bool negativeExponent = *p == '-';
        if (*p == '-' || *p == '+')
            ++p;
        // Stopping once the exponent reaches a million keeps a very long run of digits from
        // overflowing it.
        for (; p < stop && exponent < 1000000; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    return place + exponent > 0;
}

} // namespace

int32_t ReadClassicDouble(const char *text, double &value) {
    if (!text)
        return 0;
    bool negative = false;
    const char *digits = SkipSpaceAndSign(text, negative);
    const char *end = digits + std::strlen(digits);
    double parsed = 0.0;
    const char *stop = digits;
    if (StartsWithNoCase(digits, "inf")) {
        parsed = std::numeric_limits<double>::infinity();
        // The long word is tried too, so that "infinity" uses 8 characters and not just its first
        // 3.
        stop = digits + (StartsWithNoCase(digits, "infinity") ? 8 : 3);
    } else if (StartsWithNoCase(digits, "nan")) {
        parsed = std::numeric_limits<double>::quiet_NaN();
        stop = digits + 3;
        // A "(...)" after "nan" counts only when it holds letters, digits or underscores and is
        // closed; otherwise the reading stops after the three letters.
        if (*stop == '(') {
            const char *close = stop + 1;
            while (std::isalnum(static_cast<unsigned char>(*close)) || *close == '_')
                ++close;
            if (*close == ')')
                stop = close + 1;
        }
    } else {
        // from_chars does not accept a "0x" itself, so the prefix is stepped over and the hex
        // format chosen here.
        const bool hex = HasHexPrefix(digits, true);
        const char *first = hex ? digits + 2 : digits;
        const std::from_chars_result read =
            std::from_chars(first, end, parsed, hex ? std::chars_format::hex : std::chars_format::general);
        if (read.ptr == first)
            return 0;
        stop = read.ptr;
        // The error code is the same for too large and too small and parsed is left unset, so the
        // digits themselves decide between infinity and zero.
        if (read.ec == std::errc::result_out_of_range)
            parsed = IsBeyondOne(first, stop, hex) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    // Negating at the end also gives "-0" its negative zero and "-inf" its sign.
    value = negative ? -parsed : parsed;
    return static_cast<int32_t>(stop - text);
}

int32_t ReadClassicInt(const char *text, int &value, int base) {
    if (!text || (base != 10 && base != 16))
        return 0;
    bool negative = false;
    const char *digits = SkipSpaceAndSign(text, negative);
    if (base == 16 && HasHexPrefix(digits, false))
        digits += 2;
    const char *end = digits + std::strlen(digits);
    // Read as unsigned, so from_chars takes no second sign: "--5" is no number.
    unsigned long long magnitude = 0;
    const std::from_chars_result read = std::from_chars(digits, end, magnitude, base);
    if (read.ptr == digits)
        return 0;
    // The negative side reaches one further: 2147483648 is in range after a "-" but not without
    // it.
    const unsigned long long limit = negative ? 1ull + static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                              : static_cast<unsigned long long>(std::numeric_limits<int>::max());
    // On overflow from_chars still moves past all the digits, so the returned count covers the
    // whole number even when the value is clamped.
    if (read.ec == std::errc::result_out_of_range || magnitude > limit)
        value = negative ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    else
        value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
    return static_cast<int32_t>(read.ptr - text);
}

int32_t ReadClassicHexUnsigned(const char *text, uint32_t &value) {
    if (!text)
        return 0;
    bool negative = false;
    const char *digits = SkipSpaceAndSign(text, negative);
    if (HasHexPrefix(digits, false))
        digits += 2;
    const char *end = digits + std::strlen(digits);
    unsigned long long magnitude = 0;
    const std::from_chars_result read = std::from_chars(digits, end, magnitude, 16);
    if (read.ptr == digits)
        return 0;
    // The limit is tested before the sign, so "-100000000" gives 0xFFFFFFFF, while "-10" wraps to
    // 0xFFFFFFF0.
    if (read.ec == std::errc::result_out_of_range || magnitude > 0xFFFFFFFFull)
        value = 0xFFFFFFFFu;
    else
        value =
            negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(magnitude)) : static_cast<uint32_t>(magnitude);
    return static_cast<int32_t>(read.ptr - text);
}

} // namespace CoreUtilities
} // namespace Wexel
