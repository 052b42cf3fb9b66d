// Templates: parameters and defaults, the inner content of a use, recursion, recorded content for
// collections and the stored form of templates.
#include "SkinEngine/Support/SkinTestSupport.h"

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkinParserTemplatesTest {

using namespace SkinTest;
using Wexel::AppEngine::IParsedTemplate;
using Wexel::AppEngine::IParsedTemplateInstance;
using Wexel::Containers::CNamedAttributes;

namespace {

// Plays templates through the skin parser and compares the start and end events of the elements
// that come out. The table cases go through ExpectTemplates, which builds a new log, parser and
// recorder for each document, so no template carries over to the next. The other tests drive a
// parser directly; some register handlers that call back into the running parser to record
// content, to store its templates or to read its position. Recorded and stored content is then
// played through a second parser.
struct CTemplateCase {
    const char *document;
    bool parsed;
    // Joined with spaces: "+A" at a start and "-A" at an end. With attributes recorded, a start
    // reads "+A(name=value)", or "+A()" when it has none.
    const char *events;
};

// The recorder is given five element names, so the root R and the templates' own names leave no
// event in the expected text.
void ExpectTemplates(const std::vector<CTemplateCase> &cases, bool withAttributes) {
    for (const CTemplateCase &c : cases) {
        CLog log;
        CSkinParser parser(log);
        CElementRecorder recorder(parser, {"A", "B", "X", "Y", "E"}, withAttributes);
        EXPECT_EQ(c.parsed, parser.ParseString(c.document)) << c.document;
        EXPECT_EQ(c.events, recorder.Joined()) << c.document;
    }
}

} // namespace

// A use may also pass an attribute that the definition does not name: extra='given' fills $extra$
// although T declares no such parameter.
TEST(SkinParserTemplates, ParametersTakeTheUseAttributesOverTheDefaults) {
    ExpectTemplates(
        {
            {"<R><TEMPLATE id='T' color='red'><E fill='$color$'/></TEMPLATE><T/></R>", true, "+E(fill=red) -E"},
            {"<R><TEMPLATE id='T' color='red'><E fill='$color$'/></TEMPLATE><T color='green'/></R>", true,
             "+E(fill=green) -E"},
            {"<R><TEMPLATE id='T'><E a='$extra$'/></TEMPLATE><T extra='given'/></R>", true, "+E(a=given) -E"},
            // Neither a parameter nor a variable: stays as written through both substitutions.
            {"<R><TEMPLATE id='T'><E a='$none$'/></TEMPLATE><T/></R>", true, "+E(a=$none$) -E"},
            // Use attributes are substituted with the variables before they become parameters.
            {"<R><VARIABLE id='v' value='var'/><TEMPLATE id='T'><E a='$p$'/></TEMPLATE><T p='$v$!'/></R>", true,
             "+E(a=var!) -E"},
            // The marker's attributes are ignored and what is written inside it is never played.
            {"<R><TEMPLATE id='T'><TEMPLATE_INNER_CONTENT x='1'><E/></TEMPLATE_INNER_CONTENT></TEMPLATE>"
             "<T><A/></T></R>",
             true, "+A() -A"},
        },
        true);
}

// In the last case the template holds two markers: X comes once, at the first, the second plays
// nothing, and the parse still succeeds.
TEST(SkinParserTemplates, TheUsesChildrenComeAtTheMarkerBetweenTheTemplatesElements) {
    ExpectTemplates(
        {
            {"<R><TEMPLATE id='T'><A><TEMPLATE_INNER_CONTENT/><B/></A></TEMPLATE><T><X/><Y/></T></R>", true,
             "+A +X -X +Y -Y +B -B -A"},
            // Without a marker the template plays whole at the use's start, the children after it.
            {"<R><TEMPLATE id='T'><A/><B/></TEMPLATE><T><X/></T></R>", true, "+A -A +B -B +X -X"},
            // Nested uses with markers resume in order: the inner use ends inside the outer's remainder.
            {"<R><TEMPLATE id='I'><B><TEMPLATE_INNER_CONTENT/></B></TEMPLATE>"
             "<TEMPLATE id='O'><A><I><TEMPLATE_INNER_CONTENT/></I><E/></A></TEMPLATE>"
             "<O><X/></O></R>",
             true, "+A +B +X -X -B +E -E -A"},
            {"<R><TEMPLATE id='T'><A><TEMPLATE_INNER_CONTENT/></A><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
             "<T><X/></T></R>",
             true, "+A +X -X -A"},
        },
        false);
}

TEST(SkinParserTemplates, DefinitionErrorsKeepTheFirstTemplateAndSkipTheBody) {
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"A", "B"}, false);
    EXPECT_FALSE(parser.ParseString("<R><TEMPLATE><A/></TEMPLATE><TEMPLATE id='T'><A/></TEMPLATE>"
                                    "<TEMPLATE id='T'><B/></TEMPLATE><T/>"
                                    "<TEMPLATE id='M'><TEMPLATE_INNER_CONTENT/><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
                                    "</R>"));
    // The one pair comes from <T/>, which plays the first T. The A inside the definition without
    // an id and the B of the refused second T are not dispatched.
    EXPECT_EQ("+A -A", recorder.Joined());
    EXPECT_EQ(
        (std::vector<std::string>{"id attribute missing in template definition.", "'T': template already defined."}),
        log.Errors());
    // M is never used, so the warning comes from reading its definition. A repeated marker does
    // not fail a parse by itself, as the two-marker case of the test before shows.
    EXPECT_EQ((std::vector<std::string>{"TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE"}),
              log.Warnings());
}

TEST(SkinParserTemplates, ATemplateDefinedInsideAnotherExistsOnceTheOuterOneHasPlayed) {
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"A"}, false);
    EXPECT_FALSE(parser.ParseString("<R><TEMPLATE id='O'><TEMPLATE id='I'><A/></TEMPLATE></TEMPLATE>"
                                    "<I/><O/><I/><O/></R>"));
    EXPECT_EQ("+A -A", recorder.Joined());
    EXPECT_EQ((std::vector<std::string>{"'I': template already defined."}), log.Errors());
}

TEST(SkinParserTemplates, ATemplateThatUsesItselfStopsAt128Instances) {
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"}, false);
    EXPECT_FALSE(parser.ParseString("<R><TEMPLATE id='T'><E/><T/></TEMPLATE><T/><E/></R>"));
    // Each E gives two events. The nested uses of T play 128 of them and the E written after the
    // use is one more, so the document is read on after the recursion was stopped.
    EXPECT_EQ(129u, recorder.Events().size() / 2);
    // The end of the recursion is told once and as a warning, yet the parse returns false.
    EXPECT_EQ(
        (std::vector<std::string>{"Recursion detected: 'T has been recursively instantiated more than 128 times."}),
        log.Warnings());
}

TEST(SkinParserTemplates, RecordedContentIsReplayedThroughAnotherParser) {
    CLog log;
    CSkinParser parser(log);
    std::unique_ptr<IParsedTemplate> recorded;
    // Its address goes in when the recording starts and has to come back when it stops, so the
    // object must outlive the recording.
    CNamedAttributes given;
    CNamedAttributes *handedBack = nullptr;
    // Starts the recording from within the dispatch of COLLECTION, so that the children that
    // follow are collected instead of reaching the handler of E.
    struct CCollection : CSkinParser::StartHandler {
        CCollection(CSkinParser &parser, CNamedAttributes &given) : parser(parser), given(given) {}
        bool Execute(const IConstNamedAttributes &) override {
            parser.StartContentRecording(&given);
            return true;
        }
        CSkinParser &parser;
        CNamedAttributes &given;
    };
    // Ends the recording when COLLECTION closes. The test takes ownership of the returned
    // template, and StopContentRecording sets handedBack through the reference.
    struct CCollectionEnd : CSkinParser::EndHandler {
        CCollectionEnd(CSkinParser &parser, std::unique_ptr<IParsedTemplate> &recorded, CNamedAttributes *&handedBack)
            : parser(parser), recorded(recorded), handedBack(handedBack) {}
        bool Execute() override {
            recorded.reset(parser.StopContentRecording(handedBack));
            return true;
        }
        CSkinParser &parser;
        std::unique_ptr<IParsedTemplate> &recorded;
        CNamedAttributes *&handedBack;
    };
    parser.RegisterElementStartHandler("COLLECTION", new CCollection(parser, given));
    parser.RegisterElementEndHandler("COLLECTION", new CCollectionEnd(parser, recorded, handedBack));
    CElementRecorder recorder(parser, {"E"});
    EXPECT_TRUE(parser.ParseString("<R><VARIABLE id='v' value='1'/><TEMPLATE id='T'><E t='$p$'/></TEMPLATE>"
                                   "<COLLECTION><E v='$v$'><T p='q'/></E><REPEAT count='2'><E i='$index$'/></REPEAT>"
                                   "</COLLECTION><E after='yes'/></R>"));
    // The elements inside COLLECTION are missing here because they were recorded; dispatch is back
    // to normal for the E after it.
    EXPECT_EQ("+E(after=yes) -E", recorder.Joined());
    ASSERT_TRUE(recorded);
    EXPECT_EQ(&given, handedBack);

    // Variables were replaced and templates played while recording; the REPEAT runs at replay.
    CLog replayLog;
    CSkinParser replay(replayLog);
    CElementRecorder replayed(replay, {"E"});
    std::unique_ptr<IParsedTemplateInstance> instance(recorded->CreateInstance(CNamedAttributes(), replay));
    EXPECT_TRUE(instance->Play());
    // The replaying parser knows neither v nor T, so 1 and q can only come from the recording. The
    // nesting is kept too: the E that T played closes inside the outer E.
    EXPECT_EQ("+E(v=1) +E(t=q) -E -E +E(i=0) -E +E(i=1) -E", replayed.Joined());
}

TEST(SkinParserTemplates, StoredTemplatesPlayTheSameElementsButTheirMarkerIsAnOrdinaryElement) {
    CLog log;
    CSkinParser parser(log);
    Wexel::Serialization::CMemDataObject stored;
    // Stores the templates while the document is still being parsed; TAKE has to stand after the
    // TEMPLATE, or T would not be defined yet.
    struct CTake : CSkinParser::StartHandler {
        CTake(CSkinParser &parser, Wexel::Serialization::CMemDataObject &stored) : parser(parser), stored(stored) {}
        bool Execute(const IConstNamedAttributes &) override {
            std::unique_ptr<Wexel::Serialization::ISerializable> state(
                parser.CreatePublicState(CSkinParser::kPublicTemplates));
            // The result becomes the handler's own, so a failure to store fails the parse.
            return state->SerializeTo(stored);
        }
        CSkinParser &parser;
        Wexel::Serialization::CMemDataObject &stored;
    };
    parser.RegisterElementStartHandler("TAKE", new CTake(parser, stored));
    EXPECT_TRUE(parser.ParseString("<R><TEMPLATE id='T' d='default'><A a='$d$'><B/><TEMPLATE_INNER_CONTENT/></A>"
                                   "</TEMPLATE><TAKE/></R>"));

    CLog againLog;
    CSkinParser again(againLog);
    CElementRecorder recorder(again, {"A", "B", "X"});
    std::unique_ptr<Wexel::Serialization::ISerializable> state(again.CreatePublicState(CSkinParser::kPublicTemplates));
    // Loaded before the second parse, whose document uses T without defining it.
    ASSERT_TRUE(state->DeSerializeFrom(stored));
    EXPECT_TRUE(again.ParseString("<R><T><X/></T></R>"));
    // As the marker is no longer special, X does not come inside A: the template plays whole and X
    // follows it. The default of d was stored as well and still fills $d$.
    EXPECT_EQ("+A(a=default) +B() -B -A +X() -X", recorder.Joined());
    EXPECT_TRUE(againLog.Contains("Skipping 'TEMPLATE_INNER_CONTENT': unknown tag"));
}

TEST(SkinParserTemplates, PlayedElementsSeeTheDocumentElementThatSetThemOff) {
    CLog log;
    CSkinParser parser(log);
    std::vector<std::string> seen;
    struct CWhere : CSkinParser::StartHandler {
        CWhere(CSkinParser &parser, std::vector<std::string> &seen) : parser(parser), seen(seen) {}
        bool Execute(const IConstNamedAttributes &) override {
            seen.push_back(std::string(parser.GetCurrentElementName()) + "@" +
                           std::to_string(parser.GetCurrentLineNumber()));
            return true;
        }
        CSkinParser &parser;
        std::vector<std::string> &seen;
    };
    parser.RegisterElementStartHandler("E", new CWhere(parser, seen));
    EXPECT_TRUE(
        parser.ParseString("<R>\n<TEMPLATE id='T'><E/></TEMPLATE>\n<T/>\n<REPEAT count='1'>\n<E/>\n</REPEAT></R>"));
    EXPECT_EQ((std::vector<std::string>{"T@3", "REPEAT@6"}), seen);
}

} // namespace SkinParserTemplatesTest
