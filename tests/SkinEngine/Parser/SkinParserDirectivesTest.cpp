// The preprocessor elements that the parser handles itself: VARIABLE, LOCAL_VARIABLE, REPEAT,
// DEFINE and UNDEFINE (the files' directives are in SkinParserFilesTest).
#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkinParserDirectivesTest {

using namespace SkinTest;

namespace {

// One document with what parsing it must return, play and log. An error in the log does not always
// mean a failed parse, so the result and the messages are stated separately.
struct CDocumentCase {
    const char *document;
    bool parsed;
    // The recorded elements in order, "+E(...)" for a start with its attributes and "-E" for its
    // end. Attributes are listed by name, not in the order of the document.
    const char *events;
    std::vector<std::string> messages; // errors and warnings, "E: ..." and "W: ..."
};

// Parses each document with a recorder of E and F (with attributes) and checks the outcome.
void ExpectDocuments(const std::vector<CDocumentCase> &cases) {
    for (const CDocumentCase &c : cases) {
        // A new log and parser for each document keep variables, definitions and templates from
        // leaking into the next case.
        CLog log;
        CSkinParser parser(log);
        // The recorder attaches itself to the parser, so it has to exist before ParseString.
        CElementRecorder recorder(parser, {"E", "F"});
        EXPECT_EQ(c.parsed, parser.ParseString(c.document)) << c.document;
        EXPECT_EQ(c.events, recorder.Joined()) << c.document;
        std::vector<std::string> messages;
        // Keeps errors and warnings only, recognised by their first letter; other log entries do
        // not matter to these tests.
        for (const std::string &entry : log.Entries())
            if (entry[0] == 'E' || entry[0] == 'W')
                messages.push_back(entry);
        EXPECT_EQ(c.messages, messages) << c.document;
    }
}

} // namespace

TEST(SkinParserDirectives, VariablesTakeValuesOrFormulasWithTheirMessages) {
    // A formula wins over a value: 'x' with 1/4 gives 0.25. Variables are replaced before the
    // formula is computed, so $n$*2+1 with n at 3 becomes 3*2+1 = 7, and -7/2 keeps its fraction
    // as -3.5. An invalid formula fails the parse but leaves the earlier value 1 in place, after
    // the warning about the reuse. The override attribute is case-sensitive: 'TRUE' does not
    // silence that warning.
    ExpectDocuments({
        {"<R><VARIABLE id='a' value='x'/><E v='$a$'/></R>", true, "+E(v=x) -E", {}},
        {"<R><VARIABLE id='a'/><E v='[$a$]'/></R>", true, "+E(v=[]) -E", {}},
        {"<R><VARIABLE id='a' value='x' formula='1/4'/><E v='$a$'/></R>", true, "+E(v=0.25) -E", {}},
        {"<R><VARIABLE id='a' formula='10/2'/><E v='$a$'/></R>", true, "+E(v=5) -E", {}},
        {"<R><VARIABLE id='n' value='3'/><VARIABLE id='a' formula='$n$*2+1'/><E v='$a$'/></R>", true, "+E(v=7) -E", {}},
        {"<R><VARIABLE id='a' formula='-7/2'/><E v='$a$'/></R>", true, "+E(v=-3.5) -E", {}},
        {"<R><VARIABLE id='a' value='1'/><VARIABLE id='a' formula='3+'/><E v='$a$'/></R>",
         false,
         "+E(v=1) -E",
         {"W: a variable already in use. New definition will overwrite previous one.",
          "E: a:'3+' is an invalid formula."}},
        {"<R><VARIABLE value='1'/><VARIABLE id=''/></R>",
         false,
         "",
         {"E: mandatory id for VARIABLE attribute empty or missing",
          "E: mandatory id for VARIABLE attribute empty or missing"}},
        {"<R><VARIABLE id='a' value='1'/><VARIABLE id='a' value='2'/><E v='$a$'/></R>",
         true,
         "+E(v=2) -E",
         {"W: a variable already in use. New definition will overwrite previous one."}},
        {"<R><VARIABLE id='a' value='1'/><VARIABLE id='a' value='2' override='true'/><E v='$a$'/></R>",
         true,
         "+E(v=2) -E",
         {}},
        {"<R><VARIABLE id='a' value='1'/><VARIABLE id='a' value='2' override='TRUE'/></R>",
         true,
         "",
         {"W: a variable already in use. New definition will overwrite previous one."}},
    });
}

TEST(SkinParserDirectives, LocalVariablesEndWithTheirParentElement) {
    // The local variable reaches nested elements at any depth inside F. After F ends its name is
    // unknown again, and an unknown name stays in the text as it is, hence v=$l$. Formulas work as
    // they do for global variables: 2*3 gives 6.
    ExpectDocuments({
        {"<R><F><LOCAL_VARIABLE id='l' value='in'/><E v='$l$'><E v='$l$'/></E></F><E v='$l$'/></R>",
         true,
         "+F() +E(v=in) +E(v=in) -E -E -F +E(v=$l$) -E",
         {}},
        // A local variable that reuses a global name changes the global for good.
        {"<R><VARIABLE id='g' value='global'/><F><LOCAL_VARIABLE id='g' value='local'/></F><E v='$g$'/></R>",
         true,
         "+F() -F +E(v=local) -E",
         {"W: g variable already in use. New definition will overwrite previous one."}},
        {"<R><LOCAL_VARIABLE id='l' formula='2*3'/><E v='$l$'/></R>", true, "+E(v=6) -E", {}},
    });
}

TEST(SkinParserDirectives, RepeatsReplayTheirBodyPerIndex) {
    // The count is a number of repetitions, not a last index: count 3 from start 1 plays 1, 2 and
    // 3. Empty entries of index_list are kept, so 'a;;b' plays three times. A count may be a
    // formula, here 2*3 = 6, and zero or less plays nothing without a message. An invalid count
    // skips the body, while an invalid start falls back to 0 and still plays; both fail the parse.
    ExpectDocuments({
        {"<R><REPEAT count='3' start='1'><E i='$index$'/></REPEAT></R>", true, "+E(i=1) -E +E(i=2) -E +E(i=3) -E", {}},
        {"<R><REPEAT count='2'><E i='$index$'/></REPEAT></R>", true, "+E(i=0) -E +E(i=1) -E", {}},
        {"<R><REPEAT index_list='a;;b' index_name='k'><E i='$k$'/></REPEAT></R>",
         true,
         "+E(i=a) -E +E(i=) -E +E(i=b) -E",
         {}},
        {"<R><REPEAT index_list='x;y' count='5'><E i='$index$'/></REPEAT></R>",
         true,
         "+E(i=x) -E +E(i=y) -E",
         {"W: REPEAT: index_list attribute overrides count attribute"}},
        {"<R><VARIABLE id='n' value='2'/><REPEAT count='$n$*3'><E/></REPEAT></R>",
         true,
         "+E() -E +E() -E +E() -E +E() -E +E() -E +E() -E",
         {}},
        {"<R><REPEAT count='0'><E/></REPEAT><REPEAT count='-2'><E/></REPEAT></R>", true, "", {}},
        {"<R>\n<REPEAT count='3+'><E/></REPEAT></R>", false, "", {"E: Line 2:'3+' is an invalid formula."}},
        {"<R><REPEAT count='2' start='x+'><E i='$index$'/></REPEAT></R>",
         false,
         "+E(i=0) -E +E(i=1) -E",
         {"E: Line 1:'x+' is an invalid formula."}},
        // The outer index is replaced in the inner body before the inner REPEAT records it.
        {"<R><REPEAT count='2' index_name='i'><REPEAT count='2' index_name='j'><E v='$i$$j$'/></REPEAT></REPEAT></R>",
         true,
         "+E(v=00) -E +E(v=01) -E +E(v=10) -E +E(v=11) -E",
         {}},
        // The variables a repeat body refers to are those known when each repetition plays.
        {"<R><REPEAT count='2'><VARIABLE id='v' value='$index$' override='true'/><E v='$v$'/></REPEAT></R>",
         true,
         "+E(v=0) -E +E(v=1) -E",
         {}},
        // A template defined in a repeat body is defined again at the second repetition.
        {"<R><REPEAT count='2'><TEMPLATE id='T'><E/></TEMPLATE></REPEAT><T/></R>",
         false,
         "+E() -E",
         {"E: 'T': template already defined."}},
    });
}

TEST(SkinParserDirectives, DefinitionsNameElementsWithDefaultAttributes) {
    // Attributes on the element win over the defaults: KNOB keeps size 10 but turns blue. In a
    // chain each step adds what is still missing, so B keeps its own base_type A and gains x from
    // A. Redefining a reserved name fails the parse, whereas a missing or self-referring base_type
    // is logged as an error and the parse still succeeds. In the case with c and d, $d$ is unknown
    // at the definition, stays as text and is replaced when A is used. UNDEFINE passes over
    // unknown names silently.
    ExpectDocuments({
        {"<R><DEFINE><KNOB base_type='E' size='10' color='red'/></DEFINE><KNOB color='blue'/></R>",
         true,
         "+E(base_type=E,color=blue,size=10) -E",
         {}},
        // A chain of definitions is followed at every step.
        {"<R><DEFINE><A base_type='E' x='1'/><B base_type='A' y='2'/></DEFINE><B/></R>",
         true,
         "+E(base_type=A,x=1,y=2) -E",
         {}},
        {"<R><DEFINE><VARIABLE base_type='E'/></DEFINE></R>",
         false,
         "",
         {"E: VARIABLE: you cannot redefine reserved elements. Please choose another name for your definition"}},
        {"<R><DEFINE><E base_type='F'/></DEFINE></R>",
         false,
         "",
         {"E: E: you cannot redefine reserved elements. Please choose another name for your definition"}},
        {"<R><DEFINE><A size='1'/><B base_type='B'/></DEFINE><A/><B/></R>",
         true,
         "",
         {"E: A: invalid definition, the mandatory 'base_type' attribute is not defined",
          "E: B: base_type cannot be the same as the defined element name."}},
        {"<R><DEFINE><A base_type='E' v='1'/></DEFINE><DEFINE><A base_type='F' v='2'/></DEFINE><A/></R>",
         true,
         "+F(base_type=F,v=2) -F",
         {"W: A: this element has already been defined. The new definition overrides the previous one."}},
        // The defaults keep the variables known when the definition was made.
        {"<R><VARIABLE id='c' value='early'/><DEFINE><A base_type='E' c='$c$' d='$d$'/></DEFINE>"
         "<VARIABLE id='d' value='late'/><A/></R>",
         true,
         "+E(base_type=E,c=early,d=late) -E",
         {}},
        {"<R><DEFINE><A base_type='E'/></DEFINE><UNDEFINE><A/><NEVER/></UNDEFINE><A/></R>", true, "", {}},
    });
}

TEST(SkinParserDirectives, ADefinitionThatClosesALoopIsRefused) {
    // The check follows the chain of base types from the new definition. In the first case A leads
    // to B, so B may not lead back to A. In the second, A leads to B and B to C, so basing C on A
    // would close the ring C, A, B, C. The refusal does not fail the parse, and the elements that
    // depended on the refused definition play nothing. The second case also expects the overriding
    // warning, after the error.
    ExpectDocuments({
        {"<R><DEFINE><A base_type='B'/><B base_type='A'/></DEFINE><A/><B/></R>",
         true,
         "",
         {"E: B: base_type 'A' leads back to this element: definitions cannot form a loop."}},
        {"<R><DEFINE><A base_type='B'/><B base_type='C'/><C base_type='E'/></DEFINE>"
         "<DEFINE><C base_type='A'/></DEFINE><A/></R>",
         true,
         "",
         {"E: C: base_type 'A' leads back to this element: definitions cannot form a loop.",
          "W: C: this element has already been defined. The new definition overrides the previous one."}},
    });
}

} // namespace SkinParserDirectivesTest
