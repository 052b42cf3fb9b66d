#pragma once

#include <cstdint>

namespace Wexel {
namespace CoreUtilities {

// Numbers read from documents as strtod and strtol read them in the classic "C" locale, whatever
// locale the process runs in: leading white space and a sign are taken, the longest number that
// follows is read and the rest is left. Each returns the count of characters it used, 0 when it
// read no number (the value is then untouched).

// Decimal and hexadecimal ("0x1.8p3") numbers, "inf", "infinity" and "nan" in any case. A number
// beyond the range of double reads as an infinity of its sign, one below it as zero.
int32_t ReadClassicDouble(const char *text, double &value);
// Base 10 or 16 (an optional "0x" in base 16); a number beyond the range of int reads as the
// nearest limit.
int32_t ReadClassicInt(const char *text, int &value, int base = 10);
// As strtoul in base 16 reads: a "-" negates the value modulo 2^32, beyond 32 bits gives 0xFFFFFFFF.
int32_t ReadClassicHexUnsigned(const char *text, uint32_t &value);

} // namespace CoreUtilities
} // namespace Wexel
