#pragma once

#include <cstdint>

namespace Wexel {
namespace CoreUtilities {

// Free functions on plain C strings; null is accepted where noted.

int32_t StrLength(const char *text);                                // null: 0
bool StrEqual(const char *a, const char *b);                        // two nulls are equal
int32_t StrCountOccurrences(const char *text, const char *pattern); // non-overlapping
int32_t StrFindChar(const char *text, char c, int32_t start = 0);   // up to and including the zero
int32_t StrFind(const char *text, const char *pattern, int32_t start = 0);
int32_t StrFindOneOf(const char *text, const char *characters, int32_t start = 0); // relative to start
int32_t StrReverseFindChar(const char *text, char c, int32_t last = 0);            // last <= 0: from the zero
int32_t StrToInt(const char *text, int &value, int base = 10);                     // characters used
int32_t StrToDouble(const char *text, double &value);                              // characters used
void StrCapitalize(char *text);
void StrMakeUpper(char *text);
void StrMakeLower(char *text);
// "*" matches any run of characters; a character equal to endCharacter ends either string as the zero does.
bool StrWildcardMatch(const char *text, const char *pattern, bool caseSensitive = true, char endCharacter = 0);
bool StrHasWildcard(const char *text);

} // namespace CoreUtilities
} // namespace Wexel
