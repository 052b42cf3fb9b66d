// The typed readers of element attributes: numbers, flags, colours and file paths.
#include "Wexel/Core/Containers/NamedAttributes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace NamedAttributeReadersTest {

using Wexel::Containers::CAttributeColor;
using Wexel::Containers::CNamedAttributes;

namespace {

// A null value leaves the attribute absent, which is a different case from an attribute that is
// present but empty.
CNamedAttributes One(const char *value) {
    CNamedAttributes attributes;
    if (value)
        attributes.SetValue("v", value);
    return attributes;
}

} // namespace

// The integer reader takes decimal digits only and stops at the x of "0x1F", giving 0, while the
// real reader understands the hexadecimal form and gives 31. ".5" has no leading integer and falls
// back to the default, and the unfinished exponent of "1.5e" is ignored.
TEST(NamedAttributeReaders, NumbersTakeTheLeadingNumberOrTheDefault) {
    const struct {
        const char *value;
        int integer;
        double real;
    } cases[] = {
        {"42px", 42, 42.0}, {"0x1F", 0, 31.0}, {"", -1, -1.0},     {"xyz", -1, -1.0},
        {"1.5e", 1, 1.5},   {".5", -1, 0.5},   {" -3 ", -3, -3.0}, {nullptr, -1, -1.0},
    };
    for (const auto &c : cases) {
        const CNamedAttributes attributes = One(c.value);
        EXPECT_EQ(c.integer, attributes.GetIntValue("v", -1)) << (c.value ? c.value : "absent");
        EXPECT_EQ(c.real, attributes.GetDoubleValue("v", -1.0)) << (c.value ? c.value : "absent");
        EXPECT_EQ(static_cast<float>(c.real), attributes.GetFloatValue("v", -1.0f)) << (c.value ? c.value : "absent");
    }
}

TEST(NamedAttributeReaders, FlagsCompareExactly) {
    EXPECT_TRUE(One("true").IsValueEqual("v", "true"));
    EXPECT_FALSE(One("TRUE").IsValueEqual("v", "true"));
    EXPECT_FALSE(One("True").IsValueEqual("v", "true"));
    // An absent attribute does not match, but a present empty one equals the empty text.
    EXPECT_FALSE(One(nullptr).IsValueEqual("v", "true"));
    EXPECT_TRUE(One("").IsValueEqual("v", ""));
}

// The digits are read as one hexadecimal number whose low 24 bits are the colour. "#FFF" is thus
// 0x000FFF, or 0, 15, 255, not a short form of white, and "#1234567" loses its top digit. The
// fallback serves absent values and text without a hash; a hash without usable digits gives black.
TEST(NamedAttributeReaders, ColoursAreHashAndSixHexadecimalDigits) {
    const CAttributeColor fallback{1, 2, 3};
    const struct {
        const char *value;
        int r, g, b;
    } cases[] = {
        {"#FF8000", 255, 128, 0}, {"#FFF", 0, 15, 255}, {"FF8000", 1, 2, 3},   {nullptr, 1, 2, 3},
        {"#", 0, 0, 0},           {"#zz", 0, 0, 0},     {"x#102030", 0, 0, 0}, {"#1234567", 0x23, 0x45, 0x67},
    };
    for (const auto &c : cases) {
        const CAttributeColor color = One(c.value).GetColorValue("v", fallback);
        EXPECT_EQ(c.r, color.r) << (c.value ? c.value : "absent");
        EXPECT_EQ(c.g, color.g) << (c.value ? c.value : "absent");
        EXPECT_EQ(c.b, color.b) << (c.value ? c.value : "absent");
    }
}

TEST(NamedAttributeReaders, FilePathsResolveAgainstTheBaseFolder) {
    const struct {
        const char *value;
        const char *base;
        const char *path;
    } cases[] = {
        {"img/knob.png", "C:\\skins\\", "C:\\skins\\img\\knob.png"},
        {"D:\\art\\knob.png", "C:\\skins\\", "D:\\art\\knob.png"},
        {"..\\common\\a.png", "C:\\skins\\main\\", "C:\\skins\\main\\..\\common\\a.png"},
        {"img//knob.png", "C:\\skins\\", "C:\\skins\\img\\knob.png"},
    };
    for (const auto &c : cases) {
        // The caller owns the returned array and must free it with delete[]. The attributes here
        // are a temporary that is gone after this statement, so the path has to be a copy of its
        // own.
        std::unique_ptr<char[]> path(One(c.value).GetFilePath("v", c.base));
        ASSERT_TRUE(path) << c.value;
        EXPECT_STREQ(c.path, path.get()) << c.value;
    }
    // An absent attribute gives null and not the bare base folder, so callers can tell that no
    // file was named.
    EXPECT_EQ(nullptr, One(nullptr).GetFilePath("v", "C:\\"));
}

} // namespace NamedAttributeReadersTest
