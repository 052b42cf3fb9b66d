/*
 * Searches, counts, converts, changes case and matches wildcards on zero-terminated strings in
 * place, allocating nothing and keeping no state between calls. Searches answer with an index or
 * -1, number parsers with the count of characters consumed. The wildcard matcher is the one loop
 * with backtracking; it compares letters through a local ASCII fold, while the case changers use
 * the C library and so follow its locale.
 */
#include "Wexel/Core/Containers/StringUtilities.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace Wexel {
namespace CoreUtilities {

int32_t StrLength(const char *text) {
    return text ? static_cast<int32_t>(std::strlen(text)) : 0;
}

bool StrEqual(const char *a, const char *b) {
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

// The search resumes behind each hit, so "aa" occurs twice in "aaaa" but once in "aaa". An empty
// pattern is turned away because it would match forever without advancing.
int32_t StrCountOccurrences(const char *text, const char *pattern) {
    if (!text || !pattern || !*pattern)
        return 0;
    const size_t patternLength = std::strlen(pattern);
    int32_t occurrences = 0;
    for (const char *at = std::strstr(text, pattern); at; at = std::strstr(at + patternLength, pattern))
        ++occurrences;
    return occurrences;
}

int32_t StrFindChar(const char *text, char c, int32_t start) {
    if (!text)
        return -1;
    const int32_t length = StrLength(text);
    for (int32_t i = start < 0 ? 0 : start; i <= length; ++i)
        if (text[i] == c)
            return i;
    return -1;
}

int32_t StrFind(const char *text, const char *pattern, int32_t start) {
    if (!text || !pattern || start < 0 || start >= StrLength(text))
        return -1;
    const char *found = std::strstr(text + start, pattern);
    return found ? static_cast<int32_t>(found - text) : -1;
}

// Yields the distance from start, which is the whole remaining length when none of the characters
// occurs.
int32_t StrFindOneOf(const char *text, const char *characters, int32_t start) {
    if (!text || !characters || start < 0 || start >= StrLength(text))
        return -1;
    return static_cast<int32_t>(std::strcspn(text + start, characters));
}

// In "abca", looking for 'a' with last 2 gives 0, with last 0 gives 3.
int32_t StrReverseFindChar(const char *text, char c, int32_t last) {
    if (!text)
        return -1;
    const int32_t length = StrLength(text);
    for (int32_t i = (last <= 0 || last > length) ? length : last; i >= 0; --i)
        if (text[i] == c)
            return i;
    return -1;
}

// Text without a leading number gives 0 and sets value to 0; null leaves value untouched.
int32_t StrToInt(const char *text, int &value, int base) {
    if (!text)
        return 0;
    char *end = nullptr;
    value = static_cast<int>(std::strtol(text, &end, base));
    return static_cast<int32_t>(end - text);
}

int32_t StrToDouble(const char *text, double &value) {
    if (!text)
        return 0;
    char *end = nullptr;
    value = std::strtod(text, &end);
    return static_cast<int32_t>(end - text);
}

void StrCapitalize(char *text) {
    // The cast matters: toupper is undefined for negative char values other than EOF.
    if (text && *text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

void StrMakeUpper(char *text) {
    for (; text && *text; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

void StrMakeLower(char *text) {
    for (; text && *text; ++text)
        *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

namespace {

char FoldAsciiCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

bool StrWildcardMatch(const char *text, const char *pattern, bool caseSensitive, char endCharacter) {
    if (!text)
        text = "";
    if (!pattern)
        pattern = "";
    const auto isEnd = [endCharacter](char c) { return c == 0 || c == endCharacter; };
    const auto equal = [caseSensitive](char a, char b) {
        return caseSensitive ? a == b : FoldAsciiCase(a) == FoldAsciiCase(b);
    };
    const char *afterStar = nullptr; // pattern position just after the last "*" met
    const char *starText = nullptr;  // text position at which that "*" was met
    for (;;) {
        if (isEnd(*text)) {
            if (isEnd(*pattern))
                return true;
            if (*pattern == '*') {
                ++pattern;
                continue;
            }
            // The text ran out with pattern left over: retry from the next start the star allows,
            // until none remains. With "*aab" on "aaab" the forward scan misses the match, and the
            // restart at index 1 finds it.
            if (!afterStar || isEnd(*starText))
                return false;
            text = starText++;
            pattern = afterStar;
            continue;
        }
        if (!isEnd(*pattern) && equal(*text, *pattern)) {
            ++text;
            ++pattern;
            continue;
        }
        if (*pattern == '*') {
            afterStar = ++pattern;
            starText = text;
            // A closing star accepts whatever text is left.
            if (isEnd(*pattern))
                return true;
            continue;
        }
        if (!afterStar)
            return false;
        // A partial match after the star broke off, so this character is tried again as its first.
        // For "*ab" on "aab", the second 'a' fails against 'b', then counts as the new 'a'.
        if (pattern != afterStar) {
            pattern = afterStar;
            if (!isEnd(*pattern) && equal(*text, *pattern))
                ++pattern;
        }
        ++text;
    }
}

bool StrHasWildcard(const char *text) {
    return text && std::strchr(text, '*');
}

} // namespace CoreUtilities
} // namespace Wexel
