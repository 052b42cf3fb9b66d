// The skin parser's reading and dispatch: root checks, handlers, variables and the reader's
// diagnostics, on documents held in memory.
#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkinParserTest {

using namespace SkinTest;

namespace {

// The text after substitution, as a handler of an element would see its attribute "v".
struct CSubstitutionCase {
    // Placed between single quotes in the test's document, so it must not hold one itself.
    const char *value;
    const char *expected;
};

} // namespace

// A wrong root leaves no events at all, while a nested SKIN costs only its own subtree: the A
// after it still comes, so one A is recorded of the two in the document. Both fail the parse.
TEST(SkinParser, TheRootElementIsCheckedFirstAndReservedAfterwards) {
    struct {
        const char *root;
        const char *document;
        bool parsed;
        // The only error the log may hold, or null where it must hold none.
        const char *error;
        const char *events;
    } cases[] = {
        {"SKIN", "<SKIN><A/></SKIN>", true, nullptr, "+SKIN +A -A -SKIN"},
        // A refused element is skipped with what it holds: no end handler runs without its start.
        {"SKIN", "<MODEL><A/></MODEL>", false, "Invalid file: root element must be 'SKIN'", ""},
        {"SKIN", "<SKIN><SKIN><A/></SKIN><A/></SKIN>", false, "Invalid file: 'SKIN' is reserved for root element",
         "+SKIN +A -A -SKIN"},
        {"", "<ANY><A/></ANY>", true, nullptr, "+A -A"},
    };
    for (const auto &c : cases) {
        CLog log;
        CSkinParser parser(log);
        parser.SetRootElementName(c.root);
        CElementRecorder recorder(parser, {"SKIN", "A"}, false);
        EXPECT_EQ(c.parsed, parser.ParseString(c.document)) << c.document;
        EXPECT_EQ(c.events, recorder.Joined()) << c.document;
        if (c.error)
            EXPECT_EQ(std::vector<std::string>{c.error}, log.Errors()) << c.document;
        else
            EXPECT_TRUE(log.Errors().empty()) << c.document;
    }
}

TEST(SkinParser, UnknownElementsAreSkippedWithInformationAndTheirChildrenStillCome) {
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"A"}, false);
    EXPECT_TRUE(parser.ParseString("<ROOT><UNKNOWN><A/></UNKNOWN></ROOT>"));
    EXPECT_EQ("+A -A", recorder.Joined());
    // One entry for each unknown element, in document order; they are information only, so the
    // parse succeeds.
    EXPECT_EQ((std::vector<std::string>{"Skipping 'ROOT': unknown tag", "Skipping 'UNKNOWN': unknown tag"}),
              log.Of('I'));
}

TEST(SkinParser, AFailingHandlerFailsTheParseButTheDocumentIsReadOn) {
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"A", "B"}, false);
    recorder.FailStart("A");
    EXPECT_FALSE(parser.ParseString("<R><A/><B/></R>"));
    // The end handler of A runs although its start handler failed, unlike for an element the
    // parser refuses, which is skipped with its end.
    EXPECT_EQ("+A -A +B -B", recorder.Joined());
}

TEST(SkinParser, RegistrationReplacesBuiltInHandlersUntilReset) {
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"VARIABLE", "A"});
    EXPECT_TRUE(parser.ParseString("<R><VARIABLE id='x' value='1'/><A v='$x$'/></R>"));
    // The recorder's handler has taken the place of the built-in one for VARIABLE, so x was never
    // set and $x$ stays as written.
    EXPECT_EQ("+VARIABLE(id=x,value=1) -VARIABLE +A(v=$x$) -A", recorder.Joined());

    parser.Reset();
    CElementRecorder again(parser, {"A"});
    EXPECT_TRUE(parser.ParseString("<R><VARIABLE id='x' value='1'/><A v='$x$'/></R>"));
    EXPECT_EQ("+A(v=1) -A", again.Joined());
    // Unchanged by the second parse: Reset removed this recorder's handlers along with bringing
    // the built-in ones back.
    EXPECT_EQ("+VARIABLE(id=x,value=1) -VARIABLE +A(v=$x$) -A", recorder.Joined());
}

TEST(SkinParser, VariableReferencesAreReplacedOnceWithoutRescanning) {
    // The sign that closes one reference may open the next, so $A$B$ gives 1 and then 2. In "5$
    // and $Z$" the text between the first two signs names no variable and stays, and the second
    // sign still opens $Z$. Names are case-sensitive: $a$ is not A.
    const CSubstitutionCase cases[] = {
        {"$A$B$", "12"},    {"$A$$B$", "12"}, {"$X$", "$X$"}, {"5$ and $Z$", "5$ and y"},
        {"$A$x$B$", "1x2"}, {"$$", "$$"},     {"$R$", "$A$"}, {"no references", "no references"},
        {"$a$", "$a$"},
    };
    for (const CSubstitutionCase &c : cases) {
        CLog log;
        // Made anew for each case, with its variables set again, since a parse clears them at its
        // end.
        CSkinParser parser(log);
        parser.SetVariable("A", "1");
        parser.SetVariable("B", "2");
        parser.SetVariable("Z", "y");
        parser.SetVariable("R", "$A$");
        CElementRecorder recorder(parser, {"E"});
        const std::string document = std::string("<E v='") + c.value + "'/>";
        EXPECT_TRUE(parser.ParseString(document.c_str()));
        EXPECT_EQ(std::string("+E(v=") + c.expected + ") -E", recorder.Joined()) << c.value;
    }
}

TEST(SkinParser, BuiltInVariablesExistDuringAParseAndEveryVariableIsGoneAfterIt) {
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"});
    parser.SetVariable("mine", "set before");
    EXPECT_TRUE(parser.ParseString("<E s='$_SYSTEM_TYPE_$' a='$_PROCESSOR_ARCHITECTURE_$' m='$mine$'/>"));
    // The recorder lists the attributes by name (a, m, s), not in the order the document gives
    // them.
    EXPECT_EQ("+E(a=x64,m=set before,s=Windows) -E", recorder.Joined());

    EXPECT_TRUE(parser.ParseString("<E s='$_SYSTEM_TYPE_$' m='$mine$'/>"));
    // The recorder keeps adding to its events: 0 and 1 belong to the first parse, 2 and 3 to this
    // one. Only the built-in variable was set again.
    EXPECT_EQ("+E(m=$mine$,s=Windows) -E", recorder.Events()[2] + " " + recorder.Events()[3]);
}

TEST(SkinParser, ReaderErrorsNameTheLineAndFailTheParse) {
    CLog log;
    CSkinParser parser(log);
    EXPECT_FALSE(parser.ParseString("<R>\n<A>\n</R>"));
    ASSERT_EQ(1u, log.Errors().size());
    // Found at position 0, so the message starts with this text; the reader's own wording after it
    // is not compared.
    EXPECT_EQ(0u, log.Errors()[0].find("Fatal error line 3: ")) << log.Errors()[0];
    EXPECT_EQ(" ()", log.Errors()[0].substr(log.Errors()[0].size() - 3));

    log.Clear();
    EXPECT_FALSE(parser.ParseString("<R>\n<E a='1' a='2'/></R>"));
    ASSERT_EQ(1u, log.Errors().size());
    EXPECT_EQ(0u, log.Errors()[0].find("Fatal error line 2: ")) << log.Errors()[0];

    log.Clear();
    EXPECT_FALSE(parser.ParseString(nullptr));
    EXPECT_FALSE(parser.ParseString(""));
}

TEST(SkinParser, HandlersReadTheLineOfTheElementBeingDispatched) {
    CLog log;
    CSkinParser parser(log);
    std::vector<int> lines;
    struct CLineHandler : CSkinParser::StartHandler {
        CLineHandler(CSkinParser &parser, std::vector<int> &lines) : parser(parser), lines(lines) {}
        bool Execute(const IConstNamedAttributes &) override {
            lines.push_back(parser.GetCurrentLineNumber());
            return true;
        }
        CSkinParser &parser;
        std::vector<int> &lines;
    };
    parser.RegisterElementStartHandler("A", new CLineHandler(parser, lines));
    EXPECT_TRUE(parser.ParseString("<R>\n<A/>\n\n<A/></R>"));
    EXPECT_EQ((std::vector<int>{2, 4}), lines);
    // Outside a parse there is no current element, and the line reads 0 again.
    EXPECT_EQ(0, parser.GetCurrentLineNumber());
}

TEST(SkinParser, ReplaceVariablesAppliesTheInnermostTemplateParametersThenTheVariables) {
    CLog log;
    CSkinParser parser(log);
    std::vector<std::string> seen;
    struct CSubstitutingHandler : CSkinParser::StartHandler {
        CSubstitutingHandler(CSkinParser &parser, std::vector<std::string> &seen) : parser(parser), seen(seen) {}
        bool Execute(const IConstNamedAttributes &) override {
            char *text = nullptr;
            // This text comes from the handler and not from an attribute, so nothing was replaced
            // in it before the call. The result is a new array that the caller has to free with
            // delete[].
            parser.ReplaceVariables("$p$/$index$/$v$", &text);
            seen.emplace_back(text);
            delete[] text;
            return true;
        }
        CSkinParser &parser;
        std::vector<std::string> &seen;
    };
    parser.RegisterElementStartHandler("X", new CSubstitutingHandler(parser, seen));
    EXPECT_TRUE(parser.ParseString("<R><VARIABLE id='v' value='var'/>"
                                   "<TEMPLATE id='T' p='outer'><REPEAT count='2'><X/></REPEAT></TEMPLATE>"
                                   "<X/><T/><T p='given'/></R>"));
    // The X outside any template knows only v, so $p$ and $index$ stay. <T/> then plays X twice
    // with the default of p, at index 0 and 1, and <T p='given'/> twice more, which makes five
    // entries.
    EXPECT_EQ((std::vector<std::string>{"$p$/$index$/var", "outer/0/var", "outer/1/var", "given/0/var", "given/1/var"}),
              seen);
}

} // namespace SkinParserTest
