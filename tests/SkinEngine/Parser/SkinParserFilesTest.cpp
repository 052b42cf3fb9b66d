// Documents read from files: INCLUDE and INCLUDE_ONCE, relative paths, the file variables, missing
// files, and includes that would never end. Paths are Windows paths in the documents, natively too.
#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkinParserFilesTest {

using namespace SkinTest;

// An included file's own root need not be known to the parser: PART has no handler, so it is
// skipped with a log entry, yet the E inside it is still read between its neighbours and the parse
// succeeds.
TEST(SkinParserFiles, IncludedFilesAreReadInPlaceOfTheirElement) {
    CSkinFolder folder("include");
    const std::string skin =
        folder.Write("skin.xml", "<SKIN><E n='1'/><INCLUDE file='parts/part.xml'/><E n='3'/></SKIN>");
    folder.Write("parts/part.xml", "<PART><E n='2' f='$_FILE_$' d='$_DIR_$'/></PART>");
    CLog log;
    CSkinParser parser(log);
    parser.SetRootElementName("SKIN");
    CElementRecorder recorder(parser, {"E"});
    EXPECT_TRUE(parser.ParseFile(skin.c_str()));
    std::string dir = folder.Folder();
    // The folder helper gives backslashes while the file variables are written with forward
    // slashes, so the expected text is converted before the comparison.
    for (char &c : dir)
        if (c == '\\')
            c = '/';
    // The recorder lists attributes in name order, which is why d and f stand before n although
    // the document writes n first.
    EXPECT_EQ("+E(n=1) -E +E(d=" + dir + "parts/,f=" + dir + "parts/part.xml,n=2) -E +E(n=3) -E", recorder.Joined());
    EXPECT_TRUE(log.Contains("Skipping 'PART': unknown tag"));
}

// A whole skin included inside an element of another is refused with its content, and its end
// reaches no handler: the skin's end would close the including skin inside one of its elements.
TEST(SkinParserFiles, AnIncludedSkinIsRefusedWholeWhereverItStands) {
    CSkinFolder folder("nested-skin");
    const std::string skin = folder.Write("skin.xml", "<SKIN><ROW><INCLUDE file='inner.xml'/><E/></ROW><E/></SKIN>");
    folder.Write("inner.xml", "<SKIN><ROW><E/></ROW></SKIN>");
    CLog log;
    CSkinParser parser(log);
    parser.SetRootElementName("SKIN");
    // SKIN and ROW are recorded as well, so that a start or end leaking out of the refused file
    // would show up as an extra event. The false leaves the attributes out of the event text.
    CElementRecorder recorder(parser, {"SKIN", "ROW", "E"}, false);
    EXPECT_FALSE(parser.ParseFile(skin.c_str()));
    // Both E elements here belong to skin.xml: one follows the INCLUDE inside ROW, the other
    // follows ROW. The ROW and E of inner.xml leave no trace, and reading goes on right after the
    // refused include.
    EXPECT_EQ("+SKIN +ROW +E -E -ROW +E -E -SKIN", recorder.Joined());
    EXPECT_EQ(std::vector<std::string>{"Invalid file: 'SKIN' is reserved for root element"}, log.Errors());
}

// The base folder stays that of the document passed to ParseFile. Inside main/sub/a.xml the text
// sub//b.xml therefore means main/sub/b.xml; taken from the folder of a.xml it would be
// main/sub/sub/b.xml, which does not exist.
TEST(SkinParserFiles, RelativePathsResolveAgainstTheDocumentsFolderInEveryIncludedFile) {
    CSkinFolder folder("relative");
    const std::string skin = folder.Write("main\\skin.xml", "<SKIN><INCLUDE file='sub/a.xml'/></SKIN>");
    // The two spellings cover a doubled separator and a detour through "." and "..", and both must
    // reach b.xml, hence two E elements below.
    folder.Write("main/sub/a.xml", "<A><INCLUDE file='sub//b.xml'/><INCLUDE file='.\\sub\\..\\sub\\b.xml'/></A>");
    folder.Write("main/sub/b.xml", "<B><E p='$_DIR_$'/></B>");
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"}, false);
    EXPECT_TRUE(parser.ParseFile(skin.c_str()));
    EXPECT_EQ("+E -E +E -E", recorder.Joined());
    EXPECT_TRUE(log.Errors().empty());
    // The folder belongs to the running parse and is empty again once ParseFile returns, so code
    // that needs it has to ask from within a handler.
    EXPECT_STREQ("", parser.GetCurrentFolder());
}

// Reading p.xml gives one E per read. The first INCLUDE_ONCE reads it, the second is passed over,
// and the plain INCLUDE reads it regardless of what was read before, which makes two.
TEST(SkinParserFiles, IncludeOnceReadsAPathTextOncePerParse) {
    CSkinFolder folder("once");
    const std::string skin = folder.Write("skin.xml", "<SKIN><INCLUDE_ONCE file='p.xml'/><INCLUDE_ONCE file='p.xml'/>"
                                                      "<INCLUDE file='p.xml'/><INCLUDE_ONCE file='gone.xml'/>"
                                                      "<INCLUDE_ONCE file='gone.xml'/></SKIN>");
    folder.Write("p.xml", "<E/>");
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"}, false);
    EXPECT_FALSE(parser.ParseFile(skin.c_str()));
    EXPECT_EQ("+E -E +E -E", recorder.Joined());
    // A path that failed is remembered too: gone.xml is named by two INCLUDE_ONCE elements but
    // reported a single time.
    EXPECT_EQ((std::vector<std::string>{folder.Path("gone.xml") + ": file does not exist"}), log.Errors());

    // The same parser reads the document again to show that the memory of INCLUDE_ONCE ends with
    // the parse. If it lasted, the plain INCLUDE alone would deliver an E here.
    CElementRecorder again(parser, {"E"}, false);
    log.Clear();
    EXPECT_FALSE(parser.ParseFile(skin.c_str()));
    EXPECT_EQ("+E -E +E -E", again.Joined());
}

// A failed include turns the result false, but the elements after it are still delivered, so a
// caller can get a usable document together with a false return.
TEST(SkinParserFiles, MissingFilesAreErrorsThatDoNotStopTheDocument) {
    CSkinFolder folder("missing");
    const std::string skin = folder.Write("skin.xml", "<SKIN><INCLUDE file='none.xml'/><INCLUDE/><E/></SKIN>");
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"}, false);
    EXPECT_FALSE(parser.ParseFile(skin.c_str()));
    EXPECT_EQ("+E -E", recorder.Joined());
    // An INCLUDE without a file attribute is handled as an empty path, which leaves nothing before
    // the colon in the second message.
    EXPECT_EQ((std::vector<std::string>{folder.Path("none.xml") + ": file does not exist", ": file does not exist"}),
              log.Errors());

    log.Clear();
    // A missing main document is reported in the same words as a missing include.
    EXPECT_FALSE(parser.ParseFile(folder.Path("nothing.xml").c_str()));
    EXPECT_EQ((std::vector<std::string>{folder.Path("nothing.xml") + ": file does not exist"}), log.Errors());
}

TEST(SkinParserFiles, ReaderMessagesNameTheIncludedFileRelativeToTheDocument) {
    CSkinFolder folder("messages");
    const std::string skin = folder.Write("skin.xml", "<SKIN>\n<INCLUDE file='parts\\broken.xml'/>\n</SKIN>");
    folder.Write("parts/broken.xml", "<P>\n\n<Q></P>");
    CLog log;
    CSkinParser parser(log);
    EXPECT_FALSE(parser.ParseFile(skin.c_str()));
    ASSERT_EQ(1u, log.Errors().size());
    const std::string error = log.Errors()[0];
    EXPECT_EQ(0u, error.find("Fatal error line 3: ")) << error;
    // The suffix is 19 characters long: a space, two parentheses and the 16 of parts\broken.xml.
    // The wording between prefix and suffix is left unchecked.
    EXPECT_EQ(" (parts\\broken.xml)", error.substr(error.size() - 19)) << error;
}

// The check covers the whole chain of files being read, not just the direct parent: in the mutual
// case a.xml is refused while b.xml, included by a.xml, is being read.
TEST(SkinParserFiles, AFileThatIncludesItselfIsRefusedByName) {
    struct {
        const char *name;
        std::vector<std::pair<std::string, std::string>> files;
        // The path as the message spells it, relative to the test folder. The third case keeps its
        // detour through sub, with backslashes, although it was recognised as skin.xml; keep.txt
        // is written just so that the folder sub exists.
        std::string refused;
    } cases[] = {
        {"self", {{"skin.xml", "<SKIN><INCLUDE file='skin.xml'/><E/></SKIN>"}}, "skin.xml"},
        {"mutual",
         {{"skin.xml", "<SKIN><INCLUDE file='a.xml'/><E/></SKIN>"},
          {"a.xml", "<A><INCLUDE file='b.xml'/></A>"},
          {"b.xml", "<B><INCLUDE file='a.xml'/></B>"}},
         "a.xml"},
        {"spelled otherwise",
         {{"skin.xml", "<SKIN><INCLUDE file='sub/../skin.xml'/><E/></SKIN>"}, {"sub/keep.txt", ""}},
         "sub\\..\\skin.xml"},
    };
    int index = 0;
    for (const auto &c : cases) {
        // Each case gets a numbered folder of its own, so no file of an earlier case can satisfy
        // an include of a later one.
        CSkinFolder folder("loop-" + std::to_string(index++));
        for (const auto &file : c.files)
            folder.Write(file.first, file.second);
        CLog log;
        CSkinParser parser(log);
        CElementRecorder recorder(parser, {"E"}, false);
        EXPECT_FALSE(parser.ParseFile(folder.Path("skin.xml").c_str())) << c.name;
        // One E means that skin.xml was read once and went on after the refused include.
        EXPECT_EQ("+E -E", recorder.Joined()) << c.name;
        EXPECT_EQ((std::vector<std::string>{"'" + folder.Path(c.refused) +
                                            "': this file is already being read and cannot include itself"}),
                  log.Errors())
            << c.name;
    }
}

TEST(SkinParserFiles, AChainOfIncludesEndsAtItsDepthLimit) {
    CSkinFolder folder("chain");
    // The chain is longer than the limit, so reading stops well before the last file, whose
    // INCLUDE names a file that was not written. Getting that far would give a "file does not
    // exist" error instead.
    const int files = CSkinParser::kMaxIncludeDepth + 5;
    for (int i = 0; i < files; ++i)
        folder.Write("f" + std::to_string(i) + ".xml",
                     "<F><E/><INCLUDE file='f" + std::to_string(i + 1) + ".xml'/></F>");
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"}, false);
    EXPECT_FALSE(parser.ParseFile(folder.Path("f0.xml").c_str()));
    // E stands before the INCLUDE, so every file read adds a start and an end event, and half the
    // events is the number of files. The first document counts as a level: with a limit of N, f0
    // to f(N-1) are read and fN is refused.
    EXPECT_EQ(static_cast<std::size_t>(CSkinParser::kMaxIncludeDepth), recorder.Events().size() / 2);
    ASSERT_EQ(1u, log.Errors().size());
    EXPECT_NE(std::string::npos, log.Errors()[0].find("levels deep are not read")) << log.Errors()[0];
}

// The 20 digits are significant ones, and trailing zeros are dropped: 1/10 shows the nearest
// double to 0.1, while 5/2 is exact and stays 2.5.
TEST(SkinParserFiles, AFormulaVariableIsWrittenWithTwentyDigits) {
    CLog log;
    CSkinParser parser(log);
    CElementRecorder recorder(parser, {"E"});
    EXPECT_TRUE(parser.ParseString("<R><VARIABLE id='a' formula='1/10'/><VARIABLE id='b' formula='5/2'/>"
                                   "<E a='$a$' b='$b$'/></R>"));
    EXPECT_EQ("+E(a=0.10000000000000000555,b=2.5) -E", recorder.Joined());
}

} // namespace SkinParserFilesTest
