// Documents made to hurt the reader: each ends in a clear message instead of a crash, a hang, an
// exhausted memory or a read of another file.
#include "SkinEngine/Support/SkinTestSupport.h"

#include "Wexel/SkinEngine/Parser/VariableReferences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkinParserHostileTest {

using namespace SkinTest;

namespace {

// Looks for a part of a message, for checks where the full wording is not fixed. An empty list
// gives false, so a parse that logged nothing fails such a check.
bool AnyContains(const std::vector<std::string> &messages, const std::string &part) {
    for (const std::string &message : messages)
        if (message.find(part) != std::string::npos)
            return true;
    return false;
}

} // namespace

TEST(SkinParserHostile, ExternalEntitiesAndDTDsAreRefusedUnread) {
    CSkinFolder folder("entities");
    const std::string secret = folder.Write("secret.txt", "SECRET");
    // The entity's value is the same word as the content of secret.txt, so a single search finds a
    // leak from either file.
    folder.Write("outside.dtd", "<!ENTITY leak 'SECRET'>");
    // Three ways to reach another file: an external entity used in content, an external DTD, and
    // an external parameter entity that would pull in the same declarations.
    const std::string documents[] = {
        "<!DOCTYPE SKIN [<!ENTITY x SYSTEM 'secret.txt'>]><SKIN><E v='1'>&x;</E></SKIN>",
        "<!DOCTYPE SKIN SYSTEM 'outside.dtd'><SKIN><E v='&leak;'/></SKIN>",
        "<!DOCTYPE SKIN [<!ENTITY % p SYSTEM 'outside.dtd'> %p;]><SKIN><E v='&leak;'/></SKIN>",
    };
    for (const std::string &text : documents) {
        const std::string skin = folder.Write("skin.xml", text);
        CLog log;
        CSkinParser parser(log);
        CElementRecorder recorder(parser, {"E"});
        EXPECT_FALSE(parser.ParseFile(skin.c_str())) << text;
        EXPECT_FALSE(log.Contains("SECRET")) << text;
        // Attributes are recorded here, unlike in most tests of this group, because an expanded
        // &leak; would appear in the value of v.
        for (const std::string &event : recorder.Events())
            EXPECT_EQ(std::string::npos, event.find("SECRET")) << text;
        // Either the refusal itself is reported or its consequence: with outside.dtd unread, leak
        // is an entity nobody declared. Any of these wordings will do.
        EXPECT_TRUE(AnyContains(log.Errors(), "external") || AnyContains(log.Errors(), "not declared") ||
                    AnyContains(log.Errors(), "undeclared") || AnyContains(log.Errors(), "leak"))
            << text;
    }
}

TEST(SkinParserHostile, ASchemaNamedByTheDocumentIsIgnoredUnread) {
    CSkinFolder folder("schema");
    // The content is no valid schema on purpose: loading it would cause an error, so the empty
    // error list below shows that it was left alone.
    folder.Write("outside.xsd", "not a schema at all");
    const std::string skin = folder.Write("skin.xml", "<SKIN xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'"
                                                      " xsi:noNamespaceSchemaLocation='outside.xsd'><E v='1'/></SKIN>");
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"}, false);
    EXPECT_TRUE(parser.ParseFile(skin.c_str()));
    EXPECT_EQ("+E -E", recorder.Joined());
    EXPECT_TRUE(log.Errors().empty());
}

TEST(SkinParserHostile, AnExternalEntityNamesWhatWasRefused) {
    CLog log;
    CSkinParser parser(log);
    // The entity is both declared and used, and the message must quote its system identifier, so
    // that the author of a skin can find the declaration.
    EXPECT_FALSE(parser.ParseString("<!DOCTYPE SKIN [<!ENTITY x SYSTEM 'file:///etc/hostname'>]>\n<SKIN>&x;</SKIN>"));
    EXPECT_TRUE(AnyContains(log.Errors(), "external entity 'file:///etc/hostname' refused")) << log.Errors().size();
}

// Each entity holds ten references to the one before it. With l0 being two characters, l9 stands
// for 10^9 copies, or two billion characters, from a document of well under a kilobyte.
TEST(SkinParserHostile, EntityExpansionIsLimited) {
    std::string laughs = "<!DOCTYPE SKIN [<!ENTITY l0 'ha'>";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY l" + std::to_string(i) + " '" + std::string() + [&] {
            // The lambda is called on the spot and returns the ten references to the previous
            // level, so l1 becomes &l0; ten times over.
            std::string ten;
            for (int k = 0; k < 10; ++k)
                ten += "&l" + std::to_string(i - 1) + ";";
            return ten;
        }() + "'>";
    // The last entity is used in an attribute value and again in content, so both places of
    // expansion are covered.
    laughs += "]><SKIN><E v='&l9;'/>&l9;</SKIN>";
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"}, false);
    EXPECT_FALSE(parser.ParseString(laughs.c_str()));
    // The attribute is expanded while the start tag of E is read, so the read fails before that
    // element reaches a handler.
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_TRUE(AnyContains(log.Errors(), "Fatal error line 1: ")) << (log.Errors().empty() ? "" : log.Errors()[0]);
    EXPECT_TRUE(AnyContains(log.Errors(), "1000")) << (log.Errors().empty() ? "" : log.Errors()[0]);
}

TEST(SkinParserHostile, ExpansionsBeyondTheElementLimitAreCutShort) {
    // What is counted is the expanded document, not its text. The nested repeats alone would give
    // 1000 x 1000 x 1000 elements, and the last document has no element in its body, so
    // repetitions must count as well. Its start is the largest 32-bit signed integer, which leaves
    // such an index no room to grow.
    const char *documents[] = {
        // Each template uses the one before ten times: 10^9 elements.
        "<R><TEMPLATE id='T0'><E/></TEMPLATE>"
        "<TEMPLATE id='T1'><T0/><T0/><T0/><T0/><T0/><T0/><T0/><T0/><T0/><T0/></TEMPLATE>"
        "<TEMPLATE id='T2'><T1/><T1/><T1/><T1/><T1/><T1/><T1/><T1/><T1/><T1/></TEMPLATE>"
        "<TEMPLATE id='T3'><T2/><T2/><T2/><T2/><T2/><T2/><T2/><T2/><T2/><T2/></TEMPLATE>"
        "<TEMPLATE id='T4'><T3/><T3/><T3/><T3/><T3/><T3/><T3/><T3/><T3/><T3/></TEMPLATE>"
        "<TEMPLATE id='T5'><T4/><T4/><T4/><T4/><T4/><T4/><T4/><T4/><T4/><T4/></TEMPLATE>"
        "<TEMPLATE id='T6'><T5/><T5/><T5/><T5/><T5/><T5/><T5/><T5/><T5/><T5/></TEMPLATE>"
        "<TEMPLATE id='T7'><T6/><T6/><T6/><T6/><T6/><T6/><T6/><T6/><T6/><T6/></TEMPLATE>"
        "<TEMPLATE id='T8'><T7/><T7/><T7/><T7/><T7/><T7/><T7/><T7/><T7/><T7/></TEMPLATE>"
        "<T8/></R>",
        // A template that uses itself twice: a tree 128 levels deep.
        "<R><TEMPLATE id='T'><E/><T/><T/></TEMPLATE><T/></R>",
        // Repeats within repeats, and an empty body repeated without end.
        "<R><REPEAT count='1000' index_name='a'><REPEAT count='1000' index_name='b'><REPEAT count='1000'>"
        "<E/></REPEAT></REPEAT></REPEAT></R>",
        "<R><REPEAT count='2147483647' start='2147483647'></REPEAT></R>",
    };
    for (const char *document : documents) {
        CLog log;
        CSkinParser parser(log);
        // A lowered limit keeps the test quick; it has to be set before the parse starts.
        parser.SetElementLimit(20000);
        CElementRecorder recorder(parser, {"E"}, false);
        EXPECT_FALSE(parser.ParseString(document)) << document;
        // An E gives a start and an end event, so 20000 elements allow 40000 events at the most.
        EXPECT_LE(recorder.Events().size(), 2u * 20000u) << document;
        EXPECT_TRUE(AnyContains(log.Errors(), "the document expands to more than 20000 elements")) << document;
    }
}

// The reader takes time growing with the nesting for each element it reads: the read ends at the
// first element nested past the limit, so that 200,000 levels take no longer than 600 would.
TEST(SkinParserHostile, NestingPastItsLimitEndsTheRead) {
    // One depth lies just past the limit and one far beyond it, and both must give the same events
    // and the same message.
    for (const int depth : {CSkinParser::kMaxOpenElements + 100, 200000}) {
        std::string deep;
        for (int i = 0; i < depth; ++i)
            deep += "<E>";
        for (int i = 0; i < depth; ++i)
            deep += "</E>";
        CLog log;
        CSkinParser parser(log);
        CElementRecorder recorder(parser, {"E"}, false);
        EXPECT_FALSE(parser.ParseString(deep.c_str()));
        // One event per open element means starts without ends: the read stops before the first
        // end tag, so handlers cannot count on an end for each start when a parse fails.
        EXPECT_EQ(static_cast<std::size_t>(CSkinParser::kMaxOpenElements), recorder.Events().size()) << depth;
        // The number 512 is written out here, so a change of kMaxOpenElements needs this text
        // changed too.
        EXPECT_EQ((std::vector<std::string>{"'E': elements nested more than 512 levels deep are skipped"}),
                  log.Errors());
    }
}

// The nesting is counted across files. The D elements alone would just reach the limit, but they
// stand below the SKIN of the including document and so go past it.
TEST(SkinParserHostile, AnIncludedFileNestedTooDeepEndsItsOwnReadOnly) {
    CSkinFolder folder("deep-include");
    std::string deep;
    for (int i = 0; i < CSkinParser::kMaxOpenElements; ++i)
        deep += "<D>";
    for (int i = 0; i < CSkinParser::kMaxOpenElements; ++i)
        deep += "</D>";
    folder.Write("deep.xml", deep);
    const std::string skin = folder.Write("skin.xml", "<SKIN><INCLUDE file='deep.xml'/><E/></SKIN>");
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"}, false);
    EXPECT_FALSE(parser.ParseFile(skin.c_str()));
    EXPECT_EQ("+E -E", recorder.Joined()) << "the including document is read on";
    EXPECT_EQ(1u, log.Errors().size());
}

// Every variable is twice as long as the one before: v0 has 16 characters, v1 has 32, and v40
// would have 16 x 2^40, about 17.6 trillion.
TEST(SkinParserHostile, VariablesThatDoubleEachOtherStopAtTheValueLimit) {
    std::string document = "<R><VARIABLE id='v0' value='0123456789abcdef'/>";
    for (int i = 1; i <= 40; ++i)
        document += "<VARIABLE id='v" + std::to_string(i) + "' value='$v" + std::to_string(i - 1) + "$$v" +
                    std::to_string(i - 1) + "$'/>";
    document += "<E v='$v40$'/></R>";
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"});
    EXPECT_FALSE(parser.ParseString(document.c_str()));
    // The element with the refused value is still delivered, with its start and its end.
    ASSERT_EQ(2u, recorder.Events().size());
    EXPECT_GE(static_cast<std::size_t>(Wexel::AppEngine::kMaxSubstitutedLength) + 4, recorder.Events()[0].size());
    // The whole chain gives one error, not one for every variable after the first that was
    // refused.
    EXPECT_EQ(1u, log.Errors().size());
    EXPECT_TRUE(AnyContains(log.Errors(), "characters through its variables"));
}

// Variables of 512 KiB, 2,000 of them, would take a gigabyte: the variables of a parse take 16 MB
// at most (1 MB here), every assignment counted, and the first refusal is reported.
TEST(SkinParserHostile, VariablesTogetherStopAtTheirBudget) {
    // Sixteen values of 64 KiB already make 1 MiB by themselves, so the limit is met after a few
    // of the 40 assignments. The element at the end uses the last variable that fits and the first
    // that does not.
    const std::string document = "<R><VARIABLE id='big' value='" + std::string(64 * 1024, 'x') +
                                 "'/><REPEAT count='40'><VARIABLE id='v$index$' value='$big$'/></REPEAT>"
                                 "<E v='$v13$' w='$v14$'/></R>";
    CLog log;
    CSkinParser parser(log);
    parser.SetVariableLimit(int64_t{1} << 20);
    CElementRecorder recorder(parser, {"E"});
    EXPECT_FALSE(parser.ParseString(document.c_str()));
    // The repeats after v14 would not fit either, but add no further message.
    EXPECT_EQ((std::vector<std::string>{
                  "Line 1: v14: not set: the variables of the document would take more than 1 MB together"}),
              log.Errors());
    ASSERT_EQ(2u, recorder.Events().size());
    // A variable that was not set leaves its reference in the text as written.
    EXPECT_NE(std::string::npos, recorder.Events()[0].find("w=$v14$")) << "v13 is set, v14 is not";
    // A refused assignment is not added to the count, so the total stays within the limit.
    EXPECT_LE(parser.GetCounts().variableBytes, int64_t{1} << 20);
}

// An INCLUDE repeated reads and parses its file again each time: the files of a parse, its own
// included, are read up to a total (128 MB, 1 MB here), and the first refusal is reported.
TEST(SkinParserHostile, IncludedFilesTogetherStopAtTheirBudget) {
    CSkinFolder folder("include-budget");
    // A part is kept slightly under 64 KiB so that sixteen of them leave about a kilobyte of the 1
    // MiB for skin.xml. At a full 64 KiB the sixteenth would no longer fit.
    folder.Write("part.xml", "<P v='" + std::string(64 * 1024 - 64 - 10, 'x') + "'/>");
    const std::string skin =
        folder.Write("skin.xml", "<SKIN><REPEAT count='100'><INCLUDE file='part.xml'/></REPEAT><E/></SKIN>");
    CLog log;
    CSkinParser parser(log);
    parser.SetReadLimit(int64_t{1} << 20);
    // P is recorded to count how often part.xml was really read.
    CElementRecorder recorder(parser, {"P", "E"}, false);
    EXPECT_FALSE(parser.ParseFile(skin.c_str()));
    EXPECT_EQ((std::vector<std::string>{"'" + folder.Path("part.xml") +
                                        "': not read: the files of the document would take more than 1 MB together"}),
              log.Errors());
    // The document itself counts: sixteen parts of 65,472 bytes fit beside its 76.
    std::string starts;
    // Keeps the start events without their plus sign, which turns the record into one letter per
    // element.
    for (const std::string &event : recorder.Events())
        if (event[0] == '+')
            starts += event.substr(1);
    // The E after the repeat is still there: a refused include does not end the document.
    EXPECT_EQ(std::string(16, 'P') + "E", starts);
}

// A template that uses itself twice is refused hundreds of thousands of times: one warning says so.
TEST(SkinParserHostile, ARepeatedRecursionIsLoggedOnceWithItsCount) {
    CLog log;
    CSkinParser parser(log);
    // The refused uses depend on this limit. The expansion goes down to the deepest level first,
    // and from there about every second use is refused, so 9938 lies just under half of 20000.
    // Another limit needs another number below.
    parser.SetElementLimit(20000);
    EXPECT_FALSE(parser.ParseString("<R><TEMPLATE id='T'><T/><T/></TEMPLATE><T/></R>"));
    EXPECT_EQ((std::vector<std::string>{"Recursion detected: 'T has been recursively instantiated more than 128 "
                                        "times. 9938 uses were refused."}),
              log.Warnings());
}

} // namespace SkinParserHostileTest
