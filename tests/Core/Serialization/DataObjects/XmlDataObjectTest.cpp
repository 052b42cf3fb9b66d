/*
 * Checks the XML data object: the text that writes produce, what reads accept, and which names,
 * depths and documents are refused. The constructor takes a root name and a layout mode. Mode 0
 * stores plain values as attributes, mode 1 as child elements bearing the name, and mode 2 as
 * elements named after the kind with the name in an attribute. Tests compare the printed document
 * as a whole, or load it into a second object and read it there. The tests that change the locale
 * or the file size limit of the process put it back before they check results.
 */
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include "Wexel/Core/Containers/CodePage.h"
#include "Wexel/Core/Containers/NamedAttributes.h"

#include "Wexel/Core/Serialization/StdContainerSerializer.h"

#include "Support/StreamTestSupport.h"
#include "Support/TestFileNames.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <clocale>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <list>
#include <sstream>
#include <string>

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace XmlDataObjectTest {

using namespace Wexel::Serialization;
using namespace StreamTest;
using WexelTest::TestTempPath;

namespace {

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

std::string SaveToText(const CXmlDataObject &xml) {
    char *text = nullptr;
    EXPECT_TRUE(xml.SaveToText(&text));
    return TakeText(text);
}

// Passes the length explicitly, without the terminating zero.
bool Load(CXmlDataObject &xml, const std::string &text) {
    return xml.LoadFromText(text.c_str(), text.size());
}

// Opens in binary mode so that line ends arrive as they are on disk. A file that cannot be opened
// gives an empty string.
std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The writes of one document: count, gain, label, on, blob and a child object holding x.
bool WriteSampleDocument(IWriteDataStream &s) {
    const unsigned char blob[] = {1, 2, 3};
    CWriter child([](IWriteDataStream &c) { return c.WriteFloat("x", 0.25f); });
    // The order of these calls is the order of the values in the printed text, and the chain stops
    // at the first write that fails.
    return s.WriteInt("count", 3) && s.WriteDouble("gain", 0.1) && s.WriteString("label", "A & B") &&
           s.WriteBool("on", true) && s.WriteBinary("blob", blob, sizeof blob) && s.WriteObject("child", child);
}

TEST(XmlDataObject, FreshDocumentHoldsDeclarationAndEmptyRoot) {
    // A new object is usable at once: it has a root element and no load error, and its attributes
    // are null until SetAttributes is called.
    CXmlDataObject xml("Root", 0);
    EXPECT_EQ(nullptr, xml.GetLoadError());
    EXPECT_EQ(kDeclaration + "<Root/>", SaveToText(xml));
    EXPECT_STREQ("Root", xml.GetElementName());
    EXPECT_FALSE(xml.IsDifferential());
    EXPECT_EQ(nullptr, xml.GetAttributes());
}

TEST(XmlDataObject, EachModeLaysValuesOutAsDocumented) {
    // The same writes give one expected text per mode. Objects are child elements in all three
    // modes; the modes differ in where plain values and names go.
    const struct {
        int mode;
        const char *body;
    } cases[] = {
        {0, "<Root count=\"3\" gain=\"0.10000000000000000555\" label=\"A &amp; B\" on=\"1\" blob=\"AQID\">"
            "<child x=\"0.25\"/></Root>"},
        {1, "<Root><count>3</count><gain>0.10000000000000000555</gain><label>A &amp; B</label><on>1</on>"
            "<blob>AQID</blob><child><x>0.25</x></child></Root>"},
        {2, "<Root><INTEGER name=\"count\">3</INTEGER><DOUBLE name=\"gain\">0.10000000000000000555</DOUBLE>"
            "<STRING name=\"label\">A &amp; B</STRING><BOOL name=\"on\">1</BOOL><DATA name=\"blob\">AQID</DATA>"
            "<OBJECT name=\"child\"><FLOAT name=\"x\">0.25</FLOAT></OBJECT></Root>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        CXmlDataObject xml("Root", c.mode);
        ASSERT_TRUE(WriteSampleDocument(xml));
        EXPECT_EQ(kDeclaration + c.body, SaveToText(xml));
    }
}

TEST(XmlDataObject, NumbersAreWrittenWithFixedPrecision) {
    // Doubles are printed with up to 20 significant digits, so 0.1 shows the binary value nearest
    // to it. Trailing zeros are dropped, which keeps -2.5 short.
    const struct {
        // Plain function pointers are enough here because the lambdas capture nothing. The
        // smallest 32-bit integer is written as -2147483647 - 1, since the literal 2147483648 does
        // not fit in an int.
        void (*write)(IWriteDataStream &);
        const char *text;
    } cases[] = {
        {[](IWriteDataStream &s) { s.WriteFloat("v", 0.1f); }, "0.10000000149"},
        {[](IWriteDataStream &s) { s.WriteDouble("v", 0.1); }, "0.10000000000000000555"},
        {[](IWriteDataStream &s) { s.WriteDouble("v", 1e300); }, "1.0000000000000000525e+300"},
        {[](IWriteDataStream &s) { s.WriteDouble("v", -2.5); }, "-2.5"},
        {[](IWriteDataStream &s) { s.WriteInt("v", -2147483647 - 1); }, "-2147483648"},
        {[](IWriteDataStream &s) { s.WriteInt64("v", INT64_MIN); }, "-9223372036854775808"},
        {[](IWriteDataStream &s) { s.WriteBool("v", false); }, "0"},
    };
    for (const auto &c : cases) {
        CXmlDataObject xml("R", 0);
        c.write(xml);
        EXPECT_EQ(kDeclaration + "<R v=\"" + c.text + "\"/>", SaveToText(xml));
    }
}

TEST(XmlDataObject, EveryKindReadsBackInEveryMode) {
    for (int mode = 0; mode < 3; ++mode) {
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " variant " << variant);
            const CAllKinds written = CAllKinds::Sample(variant);
            CXmlDataObject xml("Root", mode);
            ASSERT_TRUE(written.SerializeTo(xml));

            // The first read uses the document still in memory. The second one below also covers
            // printing, escaping and parsing.
            CAllKinds direct;
            EXPECT_TRUE(direct.DeSerializeFrom(xml));
            EXPECT_TRUE(direct == written);

            // Through the printed text, as a stored document is read.
            CXmlDataObject loaded("Other", mode);
            ASSERT_TRUE(Load(loaded, SaveToText(xml)));
            CAllKinds reread;
            EXPECT_TRUE(reread.DeSerializeFrom(loaded));
            EXPECT_TRUE(reread == written);
        }
    }
}

TEST(XmlDataObject, AbsentNamesReadFalseAndLeaveOutputs) {
    for (int mode = 0; mode < 3; ++mode) {
        CXmlDataObject xml("Root", mode);
        xml.WriteInt("present", 1);
        // The outputs start with different markers, which are compared after the failed reads.
        std::int32_t i = 5;
        std::int64_t i64 = 6;
        float f = 7;
        double d = 8;
        bool b = true;
        char *text = nullptr;
        void *data = nullptr;
        std::size_t size = 9;
        int intSize = 10;
        bool called = false;
        CReader reader([&](const IReadDataStream &) { return called = true; });
        EXPECT_FALSE(xml.ReadInt("absent", &i));
        EXPECT_FALSE(xml.ReadInt64("absent", &i64));
        EXPECT_FALSE(xml.ReadFloat("absent", &f));
        EXPECT_FALSE(xml.ReadDouble("absent", &d));
        EXPECT_FALSE(xml.ReadBool("absent", &b));
        EXPECT_FALSE(xml.ReadString("absent", &text));
        EXPECT_FALSE(xml.ReadBinary("absent", &data, &size));
        EXPECT_FALSE(xml.ReadBinary("absent", &data, &intSize));
        // A null buffer asks for the size only, but an absent name fails even then. The cast
        // selects the overload that takes a buffer over the one that returns a pointer.
        EXPECT_FALSE(xml.ReadBinary("absent", static_cast<void *>(nullptr), &size));
        EXPECT_FALSE(xml.ReadObject("absent", reader));
        EXPECT_EQ(5, i);
        EXPECT_EQ(6, i64);
        EXPECT_EQ(7.f, f);
        EXPECT_EQ(8., d);
        EXPECT_TRUE(b);
        EXPECT_EQ(nullptr, text);
        EXPECT_EQ(nullptr, data);
        EXPECT_EQ(9u, size);
        EXPECT_EQ(10, intSize);
        EXPECT_FALSE(called);
    }
}

// Value texts as a stored document may hold them; a read that cannot parse anything fails and
// leaves the caller's value alone.
TEST(XmlDataObject, NumberAndBooleanTextsParseTheirValidPrefixOnly) {
    // Integers stop at the first character that does not fit, so "-3.75e1" gives -3 while the
    // double gives -37.5. Booleans are stricter and take just "0" or "1" here: "12px" begins with
    // a 1 and still fails. "99999999999" is out of range for 32 bits, so the integer read fails
    // instead of returning a cut value.
    const struct {
        const char *text;
        bool intRead;
        std::int32_t intValue;
        bool boolRead;
        bool boolValue;
        bool doubleRead;
        double doubleValue;
    } cases[] = {
        {"12px", true, 12, false, true, true, 12},
        {"  7", true, 7, false, true, true, 7},
        {"1", true, 1, true, true, true, 1},
        {"0", true, 0, true, false, true, 0},
        {"-3.75e1", true, -3, false, true, true, -37.5},
        {"true", false, -1, false, true, false, -1},
        {"px", false, -1, false, true, false, -1},
        {"", false, -1, false, true, false, -1},
        {"99999999999", false, -1, false, true, true, 99999999999.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        CXmlDataObject xml("R", 0);
        // Mode 0 does not record the kind of a value, so writing a string puts an arbitrary text
        // where the number reads will look.
        ASSERT_TRUE(xml.WriteString("v", c.text));
        std::int32_t i = -1;
        // The marker is true, so the rows whose boolean read fails expect true.
        bool b = true;
        double d = -1;
        EXPECT_EQ(c.intRead, xml.ReadInt("v", &i));
        EXPECT_EQ(c.intValue, i);
        EXPECT_EQ(c.boolRead, xml.ReadBool("v", &b));
        EXPECT_EQ(c.boolValue, b);
        EXPECT_EQ(c.doubleRead, xml.ReadDouble("v", &d));
        EXPECT_EQ(c.doubleValue, d);
    }
}

// A host may switch the process to a locale whose decimal separator is a comma; documents keep
// the point both ways.
TEST(XmlDataObject, NumbersIgnoreTheProcessLocale) {
    // A null argument only asks for the current locale. The name is copied because a later
    // setlocale call may overwrite the string it points to.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "German_Germany.1252") || *std::localeconv()->decimal_point != ',') {
        // The first setlocale may have succeeded with another separator, so the old locale is put
        // back before skipping.
        std::setlocale(LC_ALL, previous.c_str());
        GTEST_SKIP() << "no locale with a decimal comma";
    }
    CXmlDataObject xml("R", 0);
    xml.WriteDouble("d", 0.5);
    xml.WriteFloat("f", -1.25f);
    const std::string text = SaveToText(xml);
    double d = 0;
    float f = 0;
    CXmlDataObject loaded("R", 0);
    // Results are kept in variables and checked later. An ASSERT at this point would leave the
    // function with the comma locale still active for the tests that follow.
    const bool loadedOk = Load(loaded, kDeclaration + "<R d=\"0.75\" f=\"2.5e-1\"/>");
    const bool readOk = loaded.ReadDouble("d", &d) && loaded.ReadFloat("f", &f);
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_EQ(kDeclaration + "<R d=\"0.5\" f=\"-1.25\"/>", text);
    ASSERT_TRUE(loadedOk);
    EXPECT_TRUE(readOk);
    EXPECT_EQ(0.75, d);
    EXPECT_EQ(0.25f, f);
}

// Infinities and NaNs are stored as printf spells them and read back, whatever the case.
TEST(XmlDataObject, NonFiniteNumbersReadBack) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double written : {inf, -inf, nan}) {
        SCOPED_TRACE(written);
        CXmlDataObject xml("R", 0);
        ASSERT_TRUE(xml.WriteDouble("d", written));
        ASSERT_TRUE(xml.WriteFloat("f", static_cast<float>(written)));
        // The printed form of a NaN differs between C libraries, so only the infinities have their
        // text compared.
        if (!std::isnan(written)) {
            const std::string text = written > 0 ? "inf" : "-inf";
            EXPECT_EQ(kDeclaration + "<R d=\"" + text + "\" f=\"" + text + "\"/>", SaveToText(xml));
        }
        double d = 0;
        float f = 0;
        ASSERT_TRUE(xml.ReadDouble("d", &d));
        ASSERT_TRUE(xml.ReadFloat("f", &f));
        // A NaN is not equal to itself, so isnan is compared on both sides instead of the values.
        EXPECT_EQ(std::isnan(written), std::isnan(d));
        EXPECT_EQ(std::isnan(written), std::isnan(f));
        if (!std::isnan(written)) {
            EXPECT_EQ(written, d);
            EXPECT_EQ(static_cast<float>(written), f);
        }
    }
    // Spellings other than the object's own must be read too: mixed case, the long word, a leading
    // space or plus sign, and a NaN with a suffix in parentheses.
    const struct {
        const char *text;
        double value; // 0 for NaN
    } stored[] = {{"INF", inf}, {" +Infinity", inf}, {"-InF", -inf}, {"NaN", 0}, {"-nan(ind)", 0}};
    for (const auto &c : stored) {
        SCOPED_TRACE(c.text);
        CXmlDataObject xml("R", 0);
        ASSERT_TRUE(xml.WriteString("v", c.text));
        double d = 1;
        ASSERT_TRUE(xml.ReadDouble("v", &d));
        if (c.value == 0)
            EXPECT_TRUE(std::isnan(d));
        else
            EXPECT_EQ(c.value, d);
        std::int32_t i = 3;
        // An integer has no infinity or NaN, so the read fails and leaves the marker.
        EXPECT_FALSE(xml.ReadInt("v", &i));
        EXPECT_EQ(3, i);
    }
}

TEST(XmlDataObject, InvalidBase64IsRejected) {
    // The texts break one rule or another: a length that is not a multiple of four, a character
    // outside the alphabet, padding before the end, data after the padding, and a trailing line
    // feed.
    const char *texts[] = {"AQI", "AQIDB", "AQ*D", "=QID", "AQ=D", "AQ==AQID", "AQID\n"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        CXmlDataObject xml("R", 1);
        ASSERT_TRUE(xml.WriteString("v", text));
        // This pointer is a marker that is compared and not followed. A failed read must neither
        // replace it nor set it to null.
        void *data = reinterpret_cast<void *>(1);
        std::size_t size = 77;
        unsigned char buffer[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        std::size_t bufferSize = sizeof buffer;
        EXPECT_FALSE(xml.ReadBinary("v", &data, &size));
        EXPECT_EQ(reinterpret_cast<void *>(1), data);
        EXPECT_EQ(77u, size);
        // The buffer form must decide that the text is invalid before it writes, so the first byte
        // and the size stay as they were.
        EXPECT_FALSE(xml.ReadBinary("v", buffer, &bufferSize));
        EXPECT_EQ(sizeof buffer, bufferSize);
        EXPECT_EQ(9, buffer[0]);
    }
}

TEST(XmlDataObject, Base64PaddingDecodesToExactLengths) {
    // Four characters give three bytes, less one for each padding sign: "AQI=" gives two bytes and
    // "AQ==" one. An empty text is a valid value of length 0, so its read succeeds. The last row
    // covers the characters + and / of the alphabet.
    const struct {
        const char *text;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"", {}}, {"AQ==", {1}}, {"AQI=", {1, 2}}, {"AQID", {1, 2, 3}}, {"+/8A", {0xfb, 0xff, 0x00}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        CXmlDataObject xml("R", 0);
        ASSERT_TRUE(xml.WriteString("v", c.text));
        void *data = nullptr;
        std::size_t size = 99;
        ASSERT_TRUE(xml.ReadBinary("v", &data, &size));
        EXPECT_EQ(c.bytes, TakeBytes(data, size));
        EXPECT_EQ(c.bytes.size(), size);
    }
}

TEST(XmlDataObject, BufferFormOfReadBinaryQueriesAndChecksRoom) {
    CXmlDataObject xml("R", 0);
    const unsigned char bytes[] = {10, 20, 30, 40};
    ASSERT_TRUE(xml.WriteBinary("v", bytes, sizeof bytes));

    std::size_t size = 0;
    // With a null buffer the call succeeds and reports the 4 bytes needed.
    EXPECT_TRUE(xml.ReadBinary("v", static_cast<void *>(nullptr), &size));
    EXPECT_EQ(4u, size);

    unsigned char small[3] = {0, 0, 0};
    size = sizeof small;
    // Three bytes are too few for four. The call fails and copies nothing, but sets the size to 4
    // so the caller can allocate and try again.
    EXPECT_FALSE(xml.ReadBinary("v", small, &size));
    EXPECT_EQ(4u, size);
    EXPECT_EQ(0, small[0]);

    unsigned char room[6] = {};
    // On input the size is the room available, here 6; on output it is the length of the value, 4.
    size = sizeof room;
    EXPECT_TRUE(xml.ReadBinary("v", room, &size));
    EXPECT_EQ(4u, size);
    EXPECT_EQ(0, std::memcmp(bytes, room, 4));

    void *data = nullptr;
    // The overload with an int size must give the same result as the one with size_t.
    int intSize = 0;
    EXPECT_TRUE(xml.ReadBinary("v", &data, &intSize));
    EXPECT_EQ(4, intSize);
    TakeBytes(data, 4);
}

TEST(XmlDataObject, RewritingANameReplacesItsValueAndMovesItLast) {
    // Writing "a" again removes the old entry and appends a new one, so "b" comes first in the
    // expected texts.
    const struct {
        int mode;
        const char *body;
    } cases[] = {
        {0, "<R b=\"2\" a=\"x\"/>"},
        {1, "<R><b>2</b><a>x</a></R>"},
        {2, "<R><INTEGER name=\"b\">2</INTEGER><STRING name=\"a\">x</STRING></R>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        CXmlDataObject xml("R", c.mode);
        xml.WriteInt("a", 1);
        xml.WriteInt("b", 2);
        xml.WriteString("a", "x");
        EXPECT_EQ(kDeclaration + c.body, SaveToText(xml));
        std::int32_t value = 5;
        // The value of "a" is now the text "x", so no trace of the integer 1 may be found.
        EXPECT_FALSE(xml.ReadInt("a", &value));
        EXPECT_EQ(5, value);
    }
}

// A name that XML does not allow for an element or attribute would make the whole document
// unreadable: modes 0 and 1 refuse it and leave the document as it was; mode 2 keeps names in an
// attribute value and takes any.
TEST(XmlDataObject, NamesThatCannotNameAnElementAreRefused) {
    // The invalid names are an empty one, a wrong first character (digit, hyphen or point), or a
    // forbidden character inside. A byte outside ASCII, as in "caf\xe9", is allowed.
    const struct {
        const char *name;
        bool valid;
    } cases[] = {
        {"gain", true}, {"_x", true},   {"ns:item-1.b", true}, {"caf\xe9", true}, {"", false},     {"1st", false},
        {"-a", false},  {"a b", false}, {"a<b", false},        {"a/b", false},    {"a=\"", false}, {".a", false},
    };
    for (int mode = 0; mode < 3; ++mode) {
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " name " << c.name);
            const bool accepted = c.valid || mode == 2;
            CXmlDataObject xml("R", mode);
            ASSERT_TRUE(xml.WriteInt("kept", 1));
            // The text before the writes is kept, since a refused name must change nothing, not
            // even leave an empty element behind.
            const std::string before = SaveToText(xml);
            CWriter child([](IWriteDataStream &s) { return s.WriteInt("x", 1); });
            EXPECT_EQ(accepted, xml.WriteInt(c.name, 2));
            EXPECT_EQ(accepted, xml.WriteString(c.name, "t"));
            // The object is written last under the same name, so after three accepted writes the
            // name holds the child with x = 1, which the reader looks for below.
            EXPECT_EQ(accepted, xml.WriteObject(c.name, child));
            const std::string after = SaveToText(xml);
            if (!accepted) {
                EXPECT_EQ(before, after);
            }
            CXmlDataObject loaded("R", mode);
            // The document must load in the refused cases as well as in the accepted ones, which
            // is the reason for refusing names at the write.
            ASSERT_TRUE(Load(loaded, after));
            std::int32_t x = 0;
            CReader reader([&](const IReadDataStream &s) { return s.ReadInt("x", &x); });
            EXPECT_EQ(accepted, loaded.ReadObject(c.name, reader));
            EXPECT_EQ(accepted ? 1 : 0, x);
        }
    }
}

TEST(XmlDataObject, ValueWrittenOverAChildObjectDeletesTheChild) {
    CXmlDataObject xml("R", 0);
    CWriter child([](IWriteDataStream &c) { return c.WriteInt("x", 1); });
    xml.WriteObject("a", child);
    // In mode 0 a value is an attribute and an object is an element, so XML itself would let both
    // be called "a". The write has to delete the element so that the name keeps a single value.
    xml.WriteInt("a", 3);
    EXPECT_EQ(kDeclaration + "<R a=\"3\"/>", SaveToText(xml));
}

TEST(XmlDataObject, StringOfANameWithoutTextIsEmpty) {
    CXmlDataObject mode1("R", 1);
    // This element exists but has no text, which counts as an empty string and not as an absent
    // name.
    ASSERT_TRUE(Load(mode1, "<R><empty/></R>"));
    char *text = nullptr;
    ASSERT_TRUE(mode1.ReadString("empty", &text));
    EXPECT_EQ("", TakeText(text));

    CXmlDataObject mode0("R", 0);
    CWriter child([](IWriteDataStream &c) { return c.WriteInt("x", 1); });
    mode0.WriteObject("obj", child);
    text = nullptr;
    // An object's name also reads as an empty string, although it holds no plain value. The
    // integer read of the same name fails because there are no digits to parse.
    ASSERT_TRUE(mode0.ReadString("obj", &text));
    EXPECT_EQ("", TakeText(text));
    std::int32_t value = 4;
    EXPECT_FALSE(mode0.ReadInt("obj", &value));
    EXPECT_EQ(4, value);
}

TEST(XmlDataObject, ContainsRemoveAndClear) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        CXmlDataObject xml("R", mode);
        CWriter child([](IWriteDataStream &c) { return c.WriteInt("x", 1); });
        xml.WriteInt("v", 1);
        xml.WriteObject("o", child);
        EXPECT_TRUE(xml.Contains("v"));
        EXPECT_TRUE(xml.Contains("o"));
        // "x" exists only inside the child "o": lookups cover the direct entries and do not
        // descend.
        EXPECT_FALSE(xml.Contains("x"));
        EXPECT_TRUE(xml.Remove("v"));
        EXPECT_TRUE(xml.Remove("never"));
        EXPECT_FALSE(xml.Contains("v"));
        EXPECT_TRUE(xml.Contains("o"));
        xml.WriteInt("w", 2);
        // Clear empties the root element but keeps it and its name, so the object can be written
        // again.
        xml.Clear();
        EXPECT_EQ(kDeclaration + "<R/>", SaveToText(xml));
    }
}

TEST(XmlDataObject, NestedStreamsShareTheDifferentialFlag) {
    CXmlDataObject xml("R", 0);
    CWriter child([](IWriteDataStream &c) { return c.WriteInt("x", 1); });
    xml.WriteObject("o", child);
    // The flag is set after the child was written, so the nested reader can only have it from the
    // stream that opens it.
    xml.SetDifferential(true);
    bool nestedDifferential = false;
    CReader reader([&](const IReadDataStream &s) {
        nestedDifferential = s.IsDifferential();
        return true;
    });
    EXPECT_TRUE(xml.ReadObject("o", reader));
    EXPECT_TRUE(nestedDifferential);
}

TEST(XmlDataObject, ContextAttributesReachEveryDepth) {
    Wexel::Containers::CNamedAttributes context;
    context.SetValue("ApplicativeContext", "Undo");
    CXmlDataObject xml("R", 0);
    xml.SetAttributes(&context);
    // Collects the address seen by each callback, in the order outer write, inner write, outer
    // read, inner read. That makes the four equal entries expected at the end.
    std::vector<const void *> seen;
    CWriter inner([&](IWriteDataStream &s) {
        seen.push_back(s.GetAttributes());
        return s.WriteInt("x", 1);
    });
    CWriter outer([&](IWriteDataStream &s) {
        seen.push_back(s.GetAttributes());
        return s.WriteObject("inner", inner);
    });
    ASSERT_TRUE(xml.WriteObject("outer", outer));
    CReader innerReader([&](const IReadDataStream &s) {
        seen.push_back(s.GetAttributes());
        return true;
    });
    CReader outerReader([&](const IReadDataStream &s) {
        seen.push_back(s.GetAttributes());
        return s.ReadObject("inner", innerReader);
    });
    ASSERT_TRUE(xml.ReadObject("outer", outerReader));
    EXPECT_EQ(std::vector<const void *>(4, &context), seen);
}

TEST(XmlDataObject, FailingSourceFailsTheWriteButKeepsTheChild) {
    CXmlDataObject xml("R", 0);
    CWriter failing([](IWriteDataStream &c) {
        c.WriteInt("x", 1);
        return false;
    });
    // Unlike the memory object, the document keeps what the source wrote before it failed. A
    // caller that does not want a partial child has to remove it after a false result.
    EXPECT_FALSE(xml.WriteObject("o", failing));
    EXPECT_EQ(kDeclaration + "<R><o x=\"1\"/></R>", SaveToText(xml));
}

TEST(XmlDataObject, AnsiTextsAreStoredAsUtf8) {
    std::string euro;
    // The expected bytes hold only where byte 80 hex is the euro sign, so the test is skipped
    // under other code pages.
    if (!Wexel::Core::GetNarrowCodePage().ToUtf8("\x80", euro) || euro != "\xe2\x82\xac")
        GTEST_SKIP() << "needs the Western European ANSI code page";
    CXmlDataObject xml("R", 0);
    // Strings come in as single bytes of the ANSI code page and are stored as UTF-8, so the byte
    // e9 becomes the pair c3 a9.
    ASSERT_TRUE(xml.WriteString("t", "caf\xe9 \x80"));
    EXPECT_EQ(kDeclaration + "<R t=\"caf\xc3\xa9 \xe2\x82\xac\"/>", SaveToText(xml));

    CXmlDataObject loaded("R", 0);
    // The second character has no place in the code page and is read as a question mark; the read
    // still succeeds.
    ASSERT_TRUE(Load(loaded, kDeclaration + "<R t=\"\xc3\xa9\xe4\xb8\xad\"/>"));
    char *text = nullptr;
    ASSERT_TRUE(loaded.ReadString("t", &text));
    EXPECT_EQ("\xe9?", TakeText(text));
}

TEST(XmlDataObject, DamagedDocumentsFailToLoadAndLeaveTheObjectUnusable) {
    // The texts are an unfinished tag, a closing tag with the wrong name, an empty text, a text
    // without an element, and an attribute value without quotes.
    const char *texts[] = {"<R a=\"1\"", "<R></S>", "", "just text", "<R a=1/>"};
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        CXmlDataObject xml("R", 0);
        // This value is there before the load and cannot be read after it: a failed load also
        // discards the previous document.
        xml.WriteInt("a", 5);
        EXPECT_FALSE(Load(xml, text));
        EXPECT_EQ(nullptr, xml.GetElementName());
        EXPECT_NE(nullptr, xml.GetLoadError());
        std::int32_t value = 3;
        EXPECT_FALSE(xml.ReadInt("a", &value));
        EXPECT_EQ(3, value);
        CAllKinds target = CAllKinds::Sample(2);
        EXPECT_FALSE(target.DeSerializeFrom(xml));
        EXPECT_TRUE(target == CAllKinds::Sample(2));
        // Without a root element there is nowhere to write, so writes and removals return false,
        // and Clear has to cope with the missing root too.
        EXPECT_FALSE(xml.WriteInt("a", 1));
        EXPECT_FALSE(xml.Contains("a"));
        EXPECT_FALSE(xml.Remove("a"));
        xml.Clear();

        // A later successful load makes the same object usable again and clears the error.
        EXPECT_TRUE(Load(xml, "<R a=\"8\"/>"));
        EXPECT_EQ(nullptr, xml.GetLoadError());
        EXPECT_TRUE(xml.ReadInt("a", &value));
        EXPECT_EQ(8, value);
    }
}

TEST(XmlDataObject, LoadedDocumentKeepsItsOwnRootName) {
    CXmlDataObject xml("Root", 0);
    // The name given to the constructor applies to the new empty document. Loading replaces it and
    // does not demand that the names match.
    ASSERT_TRUE(Load(xml, kDeclaration + "<Preset gain=\"0.5\"/>"));
    EXPECT_STREQ("Preset", xml.GetElementName());
    double gain = 0;
    EXPECT_TRUE(xml.ReadDouble("gain", &gain));
    EXPECT_EQ(0.5, gain);
}

TEST(XmlDataObject, FilesAreWrittenIndentedAndReadBack) {
    const std::string path = TestTempPath("wexel-xml-data-object-test.xml");
    const CAllKinds written = CAllKinds::Sample(0);
    {
        CXmlDataObject xml("Preset", 0);
        ASSERT_TRUE(xml.WriteInt("a", 1));
        CWriter child([](IWriteDataStream &c) { return c.WriteInt("b", 2); });
        ASSERT_TRUE(xml.WriteObject("o", child));
        ASSERT_TRUE(xml.SaveToFile(path.c_str()));
        // tinyxml2 writes files in text mode: the system's line ends, on Windows "\r\n".
#ifdef _WIN32
        const std::string n = "\r\n";
#else
        const std::string n = "\n";
#endif
        // Unlike SaveToText, a file has a line break after the declaration and four spaces of
        // indentation per level.
        EXPECT_EQ(kDeclaration + n + "<Preset a=\"1\">" + n + "    <o b=\"2\"/>" + n + "</Preset>" + n, ReadFile(path));
    }
    for (int mode = 0; mode < 3; ++mode) {
        CXmlDataObject xml("Preset", mode);
        ASSERT_TRUE(written.SerializeTo(xml));
        // The modes share one path, so each save after the first also checks that an existing file
        // is replaced.
        ASSERT_TRUE(xml.SaveToFile(path.c_str()));
        CXmlDataObject loaded("Other", mode);
        ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
        EXPECT_STREQ("Preset", loaded.GetElementName());
        CAllKinds read;
        EXPECT_TRUE(read.DeSerializeFrom(loaded));
        EXPECT_TRUE(read == written);
    }
    std::remove(path.c_str());

    CXmlDataObject xml("R", 0);
    EXPECT_FALSE(xml.LoadFromFile(TestTempPath("wexel-no-such-file.xml").c_str()));
    // The error text has to name the file, so that a user can tell which one could not be opened.
    EXPECT_NE(std::string::npos, std::string(xml.GetLoadError()).find("wexel-no-such-file.xml"));
    EXPECT_EQ(nullptr, xml.GetElementName());
    CXmlDataObject other("R", 0);
    // Saving does not create missing folders; it returns false.
    EXPECT_FALSE(other.SaveToFile(TestTempPath("wexel-no-such-folder/file.xml").c_str()));
}

#ifndef _WIN32
// A full disk, as the process's limit on the size of the files it writes: the save fails, and the
// file it was to replace is still the old document, whole.
TEST(XmlDataObject, SaveThatRunsOutOfRoomKeepsTheOldFile) {
    const std::string path = TestTempPath("preset.xml");
    CXmlDataObject old("Preset", 0);
    ASSERT_TRUE(old.WriteString("name", "the old preset"));
    ASSERT_TRUE(old.SaveToFile(path.c_str()));
    const std::string oldText = ReadFile(path);

    CXmlDataObject larger("Preset", 0);
    // A thousand values of 25 characters each come to more than 25000 bytes, far above the limit
    // of 4096 set below, so the save must fail partway.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(larger.WriteString(("v" + std::to_string(i)).c_str(), "a value of the new preset"));
    rlimit saved{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error that SaveToFile can report.
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    limited.rlim_cur = 4096;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    const bool savedLarger = larger.SaveToFile(path.c_str());
    // The limit and the signal handler are put back before the result is checked, since the limit
    // would also apply to other files the process writes, such as a log of the test output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldSignal);

    EXPECT_FALSE(savedLarger);
    // Comparing the bytes shows that the old file was neither cut short nor partly overwritten.
    EXPECT_EQ(oldText, ReadFile(path));
    CXmlDataObject loaded("Other", 0);
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str()));
    char *name = nullptr;
    ASSERT_TRUE(loaded.ReadString("name", &name));
    EXPECT_EQ("the old preset", TakeText(name));
    std::remove(path.c_str());
}
#endif

// A parser reads every carriage return of a document as a line feed: texts, and names in mode 2,
// are written so that theirs come back, through a text and through a file.
TEST(XmlDataObject, CarriageReturnsInTextsAndNamesReadBack) {
    const std::string path = TestTempPath("wexel-xml-carriage-return-test.xml");
    // Covers a lone carriage return, one before a line feed, a lone line feed, and a carriage
    // return at the very end.
    const char text[] = "a\rb\r\nc\nd\r";
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        // Only mode 2 can hold such a name, because it keeps names in attribute values; modes 0
        // and 1 would refuse it.
        const char *name = mode == 2 ? "line\rend\r\n" : "t";
        CXmlDataObject xml("R", mode);
        ASSERT_TRUE(xml.WriteString(name, text));
        CWriter child([](IWriteDataStream &c) { return c.WriteString("x", "\r"); });
        ASSERT_TRUE(xml.WriteObject("o", child));
        ASSERT_TRUE(xml.SaveToFile(path.c_str()));
        CXmlDataObject fromText("R", mode), fromFile("R", mode);
        ASSERT_TRUE(Load(fromText, SaveToText(xml)));
        ASSERT_TRUE(fromFile.LoadFromFile(path.c_str()));
        // Text and file are printed differently, compact and indented, so both have to bring the
        // characters back.
        for (const CXmlDataObject *loaded : {&fromText, &fromFile}) {
            EXPECT_EQ(text, ReadText(*loaded, name));
            std::string nested;
            CReader reader([&](const IReadDataStream &c) {
                nested = ReadText(c, "x");
                return true;
            });
            EXPECT_TRUE(loaded->ReadObject("o", reader));
            EXPECT_EQ("\r", nested);
        }
    }
    std::remove(path.c_str());
}

// The integer under name, or -1 when it cannot be read.
std::int32_t ReadInt(const IReadDataStream &stream, const char *name) {
    std::int32_t value = -1;
    return stream.ReadInt(name, &value) ? value : -1;
}

// Writes a chain of depth nested objects named "n", the innermost holding "leaf".
class CChain : public ISerialize {
public:
    explicit CChain(int depth) : m_depth(depth) {}
    bool SerializeTo(IWriteDataStream &stream) const override {
        // CChain(2) writes "n" holding "n" holding "leaf". The temporary for the next level lives
        // until WriteObject returns, which is long enough because the nested write happens inside
        // that call.
        return m_depth == 0 ? stream.WriteInt("leaf", 7) : stream.WriteObject("n", CChain(m_depth - 1));
    }

private:
    int m_depth;
};

// Follows the chain down by opening one "n" per level and succeeds only if the innermost object
// holds 7.
bool ReadChain(const IReadDataStream &stream, int depth) {
    if (depth == 0)
        return ReadInt(stream, "leaf") == 7;
    CReader reader([depth](const IReadDataStream &nested) { return ReadChain(nested, depth - 1); });
    return stream.ReadObject("n", reader);
}

// What is written reads back: an object nested deeper than the parser reads is refused when it
// is written, instead of saving a document that cannot be loaded.
TEST(XmlDataObject, ObjectsNestedDeeperThanAParserReadsAreRefused) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        int deepest = -1;
        // The exact limit is left open. Refused depths are skipped, and each accepted depth has to
        // load and read back.
        for (int depth = 80; depth <= 120; ++depth) {
            SCOPED_TRACE(depth);
            CXmlDataObject xml("R", mode);
            if (!xml.WriteObject("n", CChain(depth)))
                continue;
            deepest = depth;
            CXmlDataObject loaded("R", mode);
            ASSERT_TRUE(Load(loaded, SaveToText(xml)));
            // The outer WriteObject adds one "n" around the chain, so there is one level more to
            // read than depth.
            EXPECT_TRUE(ReadChain(loaded, depth + 1));
        }
        // Guards against refusing too early: without this check, a writer that rejected every
        // depth in the loop would pass.
        EXPECT_GE(deepest, 90);
        CXmlDataObject xml("R", mode);
        EXPECT_FALSE(xml.WriteObject("n", CChain(500)));
    }
}

struct CItem : ISerialize, IDeSerialize {
    // The value starts at -1, which none of the list items holds, so an item that was not read
    // would stand out.
    std::int32_t value = -1;
    bool SerializeTo(IWriteDataStream &stream) const override { return stream.WriteInt("v", value); }
    bool DeSerializeFrom(const IReadDataStream &stream) override { return stream.ReadInt("v", &value); }
};

// A list of n items as each mode stores it, and m plain values "x<i>" beside it, built as text.
std::string LongListDocument(int mode, int n, int m) {
    // Builds the text directly, without the object's own writer, so a failure points at loading or
    // reading. With n = 1 and m = 1, mode 0 gives <R x0="0"><list itemCount="1"><item0
    // v="0"/></list></R>.
    std::string list, values;
    const auto number = [](int i) { return std::to_string(i); };
    for (int i = 0; i < n; ++i) {
        // The value is three times the index, so an item taken from the wrong position gives a
        // wrong number: item2 holds 6.
        const std::string item = "item" + number(i), v = number(i * 3);
        if (mode == 0)
            list += "<" + item + " v=\"" + v + "\"/>";
        else if (mode == 1)
            list += "<" + item + "><v>" + v + "</v></" + item + ">";
        else
            list += "<OBJECT name=\"" + item + "\"><INTEGER name=\"v\">" + v + "</INTEGER></OBJECT>";
    }
    for (int i = 0; i < m; ++i) {
        const std::string value = "x" + number(i), v = number(i * 3);
        if (mode == 0)
            values += " " + value + "=\"" + v + "\"";
        else if (mode == 1)
            values += "<" + value + ">" + v + "</" + value + ">";
        else
            values += "<INTEGER name=\"" + value + "\">" + v + "</INTEGER>";
    }
    const std::string count = number(n);
    if (mode == 0)
        return "<R" + values + "><list itemCount=\"" + count + "\">" + list + "</list></R>";
    if (mode == 1)
        return "<R>" + values + "<list><itemCount>" + count + "</itemCount>" + list + "</list></R>";
    return "<R>" + values + "<OBJECT name=\"list\"><INTEGER name=\"itemCount\">" + count + "</INTEGER>" + list +
           "</OBJECT></R>";
}

// Each name is looked up once per read however long the list: a hundred thousand items read back
// in every mode, and thousands of plain values in order and in reverse. (The parser itself checks
// every attribute of an element against the ones before it, so mode 0 values stay fewer.)
TEST(XmlDataObject, LongListsReadBackItemByItem) {
    const int n = 100000, m = 5000;
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        CXmlDataObject xml("R", mode);
        ASSERT_TRUE(Load(xml, LongListDocument(mode, n, m)));
        std::list<CItem> items;
        // The prefix "item" must match the element names in the document; the container reader
        // joins it with the index and takes the number of items from "itemCount".
        TStdContainerDeSerializer<CItem, std::list<CItem>> list(items, "item");
        ASSERT_TRUE(xml.ReadObject("list", list));
        ASSERT_EQ(static_cast<std::size_t>(n), items.size());
        int i = 0;
        for (const CItem &item : items)
            ASSERT_EQ(3 * i++, item.value);
        // Reverse order comes first because a lookup that only remembers its last position would
        // help when going forward but not here.
        for (int k = m - 1; k >= 0; --k)
            ASSERT_EQ(3 * k, ReadInt(xml, ("x" + std::to_string(k)).c_str()));
        for (int k = 0; k < m; ++k)
            ASSERT_EQ(3 * k, ReadInt(xml, ("x" + std::to_string(k)).c_str()));
    }
}

// Lookups find the first value of each name whether or not the element is indexed yet, and see
// every change made through the stream.
TEST(XmlDataObject, LookupsFollowWritesAndRemovals) {
    // Modes 1 and 2 hold "a" twice. Mode 0 cannot, because an element may not repeat an attribute,
    // so its row has a single "a".
    const struct {
        int mode;
        const char *document;
    } cases[] = {
        {1, "<R><a>1</a><a>2</a><o><v>5</v></o></R>"},
        {2, "<R><INTEGER name=\"a\">1</INTEGER><INTEGER name=\"a\">2</INTEGER><OBJECT name=\"o\"><INTEGER "
            "name=\"v\">5</INTEGER></OBJECT></R>"},
        {0, "<R a=\"1\"><o v=\"5\"/></R>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        CXmlDataObject xml("R", c.mode);
        ASSERT_TRUE(Load(xml, c.document));
        // Enough lookups of absent names to get the element indexed.
        for (int i = 0; i < 20; ++i)
            EXPECT_FALSE(xml.Contains(("absent" + std::to_string(i)).c_str()));
        EXPECT_EQ(1, ReadInt(xml, "a"));
        // Adding a name, and then replacing its value, must both be visible to the next lookup
        // even though the element was indexed before.
        ASSERT_TRUE(xml.WriteInt("b", 3));
        EXPECT_EQ(3, ReadInt(xml, "b"));
        ASSERT_TRUE(xml.WriteInt("b", 4));
        EXPECT_EQ(4, ReadInt(xml, "b"));
        EXPECT_TRUE(xml.Remove("a"));
        // Remove takes away the first "a" only, so in modes 1 and 2 the second one, with the value
        // 2, comes into view. In mode 0 nothing is left and ReadInt gives -1.
        EXPECT_EQ(c.mode == 0 ? -1 : 2, ReadInt(xml, "a"));
        // "o" was an object until now. The lookup must find the new value and not the deleted
        // element.
        ASSERT_TRUE(xml.WriteInt("o", 6));
        EXPECT_EQ(6, ReadInt(xml, "o"));
        // Clear must also drop what the index knew, or later lookups would lead to deleted
        // elements. The write of "c" checks that the object still works afterwards.
        xml.Clear();
        EXPECT_FALSE(xml.Contains("b"));
        ASSERT_TRUE(xml.WriteInt("c", 8));
        EXPECT_EQ(8, ReadInt(xml, "c"));
    }
}

} // namespace

} // namespace XmlDataObjectTest
