// Numbers read from documents as the classic "C" locale reads them, whatever the process's locale.
#include "Wexel/Core/Containers/ClassicNumbers.h"
#include "Wexel/Core/Containers/NamedAttributes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace ClassicNumbersTest {

using namespace Wexel::CoreUtilities;

// Each row gives the characters used and the value read. An exponent or hex prefix without digits
// is left unread: "1.5e" uses 3 characters, "0x" only its zero. Overflow gives a signed infinity
// and underflow zero, with the whole number still counted as used.
TEST(ClassicNumbers, DoublesReadAsStrtodReadsThem) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *text;
        int used;
        double value;
    } cases[] = {
        {"1.5e", 3, 1.5},
        {".5", 2, 0.5},
        {"  -2.25px", 7, -2.25},
        {"+3", 2, 3.0},
        {"1e3", 3, 1000.0},
        {"0x1.8p1", 7, 3.0},
        {"0x", 1, 0.0},
        {"inf", 3, inf},
        {"-Infinity", 9, -inf},
        {"1e400", 5, inf},
        {"-1e400", 6, -inf},
        {"1e-400", 6, 0.0},
        {"0.0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000000000000001",
         350, 0.0},
        {"", 0, 7.0},
        {"xyz", 0, 7.0},
        {"-", 0, 7.0},
        {".", 0, 7.0},
    };
    for (const auto &c : cases) {
        // The starting 7.0 shows that text without a number uses 0 characters and leaves the
        // caller's value untouched.
        double value = 7.0;
        EXPECT_EQ(c.used, ReadClassicDouble(c.text, value)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    // NaN equals nothing, itself included, so it can't be a row of the table.
    double nan = 0.0;
    EXPECT_EQ(3, ReadClassicDouble("nan", nan));
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(0, ReadClassicDouble(nullptr, nan));
}

TEST(ClassicNumbers, IntegersReadAsStrtolReadsThemWithinTheRangeOfInt) {
    // Values beyond int are clamped, yet all their digits count as used: "3000000000" gives
    // 2147483647 and 10. The base decides on the prefix: "0x1F" stops after the zero in base 10
    // but reads as 31 in base 16.
    const struct {
        const char *text;
        int base;
        int used;
        int value;
    } cases[] = {
        {"42px", 10, 2, 42},
        {"0x1F", 10, 1, 0},
        {" -17", 10, 4, -17},
        {"0x1F", 16, 4, 31},
        {"ff", 16, 2, 255},
        {"3000000000", 10, 10, 2147483647},
        {"-2147483648", 10, 11, -2147483647 - 1},
        {"-9999999999", 10, 11, -2147483647 - 1},
        {"", 10, 0, 5},
        {"xyz", 10, 0, 5},
    };
    for (const auto &c : cases) {
        int value = 5;
        EXPECT_EQ(c.used, ReadClassicInt(c.text, value, c.base)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
}

TEST(ClassicNumbers, AttributesReadAPointWhateverTheLocaleSays) {
    const char *previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string returned.
    const std::string saved = previous ? previous : "C";
    const char *const locales[] = {"German_Germany.1252", "de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"};
    bool switched = false;
    for (const char *name : locales)
        if (std::setlocale(LC_ALL, name)) {
            switched = true;
            break;
        }
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma here";
    const bool comma = *std::localeconv()->decimal_point == ',';
    Wexel::Containers::CNamedAttributes attributes;
    attributes.SetValue("x", "1.25");
    // A read that followed the locale would stop at the point and give 1.
    const double read = attributes.GetDoubleValue("x", 0.0);
    // The locale belongs to the whole process, so it is restored before the checks; comma was
    // taken earlier because localeconv describes the locale then in force.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_TRUE(comma);
    EXPECT_EQ(1.25, read);
}

} // namespace ClassicNumbersTest
