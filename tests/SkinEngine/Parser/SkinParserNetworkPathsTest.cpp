// The network paths a skin names for the files it reads, watched where the parser calls the file
// system: the C library's access and fopen, replaced in this program by a recorder. A network path
// ("\\host\share", "//host/share" here) reaches it only below the folder of the document the user
// chose; the one test share, "\\wexel-share\skins", stands for a folder of the test's own.
#include "SkinEngine/Support/SkinTestSupport.h"

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

namespace SkinParserNetworkPathsTest {

namespace {

const std::string kShare = "//wexel-share/skins/";

std::mutex g_mutex;
std::vector<std::string> g_networkPaths;
std::string g_shareFolder;

// The path the call goes on with: a local one as it is, one on the test share in the folder that
// stands for it; empty for any other network path, which is recorded and never looked at.
std::string Watched(const char *path) {
    const std::string text(path ? path : "");
    if (text.compare(0, 2, "//") != 0)
        return text;
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_networkPaths.push_back(text);
    if (g_shareFolder.empty() || text.compare(0, kShare.size(), kShare) != 0)
        return {};
    return g_shareFolder + text.substr(kShare.size());
}

template <class Function> Function Next(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

} // namespace SkinParserNetworkPathsTest

extern "C" int access(const char *path, int mode) {
    static const auto next = SkinParserNetworkPathsTest::Next<int (*)(const char *, int)>("access");
    const std::string watched = SkinParserNetworkPathsTest::Watched(path);
    if (watched.empty()) {
        errno = ENOENT;
        return -1;
    }
    return next(watched.c_str(), mode);
}

extern "C" FILE *fopen(const char *path, const char *mode) {
    static const auto next = SkinParserNetworkPathsTest::Next<FILE *(*)(const char *, const char *)>("fopen");
    const std::string watched = SkinParserNetworkPathsTest::Watched(path);
    if (watched.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    return next(watched.c_str(), mode);
}

namespace SkinParserNetworkPathsTest {

using namespace SkinTest;
using Wexel::Serialization::CMemDataObject;
using Wexel::Serialization::ISerializable;

namespace {

// What the recorder saw from the moment it is made; with a folder, the test share is that folder.
class CWatchedFileSystem {
public:
    explicit CWatchedFileSystem(const std::string &shareFolder = {}) {
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_networkPaths.clear();
        g_shareFolder = shareFolder;
        for (char &c : g_shareFolder)
            if (c == '\\')
                c = '/';
    }
    ~CWatchedFileSystem() {
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_shareFolder.clear();
    }
    std::vector<std::string> NetworkPaths() const {
        const std::lock_guard<std::mutex> lock(g_mutex);
        return g_networkPaths;
    }
};

std::string Take(char *path) {
    std::unique_ptr<char[]> owned(path);
    return owned ? std::string(owned.get()) : std::string("-");
}

// "IMAGE" asks the parser for the paths of its picture, mask, cursor and font as an element does,
// and notes each answer; "TAKE" keeps the parser's file paths, as a sub-skin's element does.
class CPathAsker : public CSkinParser::StartHandler {
public:
    explicit CPathAsker(CSkinParser &parser) : m_parser(parser) {}
    bool Execute(const IConstNamedAttributes &attributes) override {
        const std::string picture = Take(m_parser.FindFirstAttribute(attributes, {"image", "_hover"}));
        const std::string mask = Take(m_parser.GetPartsFilePath(attributes, {"image"}, {"_mask"}));
        const std::string cursor = Take(m_parser.GetStateImagePath(attributes, "cursor", nullptr, nullptr));
        const std::string pushed = Take(m_parser.GetStateImagePath(attributes, "image", "_pushed", "_pushed"));
        answers.push_back(picture + " " + mask + " " + cursor + " " + pushed);
        return true;
    }
    std::vector<std::string> answers;

private:
    CSkinParser &m_parser;
};

class CPathsTaker : public CSkinParser::StartHandler {
public:
    CPathsTaker(CSkinParser &parser, CMemDataObject &paths) : m_parser(parser), m_paths(paths) {}
    bool Execute(const IConstNamedAttributes &) override {
        std::unique_ptr<ISerializable> state(m_parser.CreatePublicState(CSkinParser::kPublicFilePaths));
        return state->SerializeTo(m_paths);
    }

private:
    CSkinParser &m_parser;
    CMemDataObject &m_paths;
};

std::string Refusal(const std::string &path) {
    return "'" + path + "': not read: a skin reads no network or device path outside the folder of the skin opened";
}

// A skin parser whose "E" and "SKIN" are recorded, "IMAGE" asks for paths and "TAKE" keeps the
// file paths.
class SkinParserNetworkPaths : public ::testing::Test {
protected:
    SkinParserNetworkPaths() : m_parser(m_log), m_recorder(m_parser, {"SKIN", "E"}, false) {
        m_parser.SetRootElementName("SKIN");
        m_asker = new CPathAsker(m_parser);
        m_parser.RegisterElementStartHandler("IMAGE", m_asker);
        m_parser.RegisterElementStartHandler("TAKE", new CPathsTaker(m_parser, m_paths));
    }
    // A document read by a parser of its own that continues from the paths taken, as a sub-skin's.
    bool ParseWithPaths(const std::string &document) {
        CSkinParser parser(m_log);
        parser.SetRootElementName("SKIN");
        std::unique_ptr<ISerializable> state(parser.CreatePublicState(CSkinParser::kPublicFilePaths));
        EXPECT_TRUE(state->DeSerializeFrom(m_paths));
        return parser.ParseFile(document.c_str());
    }

    CLog m_log;
    CSkinParser m_parser;
    CElementRecorder m_recorder;
    CPathAsker *m_asker;
    CMemDataObject m_paths;
};

} // namespace

TEST_F(SkinParserNetworkPaths, ALocalSkinReadsNoNetworkPathAndLoadsWithoutThoseFiles) {
    CSkinFolder folder("network");
    const std::string skin = folder.Write(
        "skin.xml", "<SKIN><INCLUDE file='\\\\host\\share\\part.xml'/><INCLUDE_ONCE file='//host/share/once.xml'/>"
                    "<IMAGE image='\\\\host\\share\\knob.png' cursor='\\\\host\\share\\c.cur'/>"
                    "<IMAGE image='local.png' image_mask='\\\\host\\share\\m.png'/><TAKE/><E/></SKIN>");
    folder.Write("local.png", "");
    folder.Write("sub.xml", "<SKIN><E/></SKIN>");
    const CWatchedFileSystem watched;

    EXPECT_TRUE(m_parser.ParseFile(skin.c_str()));
    EXPECT_EQ("+SKIN +E -E -SKIN", m_recorder.Joined());
    EXPECT_EQ(
        (std::vector<std::string>{"- - - -", folder.Path("local.png") + " - - " + folder.Path("local_pushed.png")}),
        m_asker->answers);
    EXPECT_EQ((std::vector<std::string>{Refusal("\\\\host\\share\\part.xml"), Refusal("\\\\host\\share\\once.xml"),
                                        Refusal("\\\\host\\share\\c.cur"), Refusal("\\\\host\\share\\knob.png"),
                                        Refusal("\\\\host\\share\\m.png")}),
              m_log.Warnings());
    EXPECT_TRUE(m_log.Errors().empty());

    // A sub-skin's file is one the skin names: refused the same way, its local one read.
    m_log.Clear();
    EXPECT_FALSE(ParseWithPaths("\\\\host\\share\\sub.xml"));
    EXPECT_EQ(std::vector<std::string>{Refusal("\\\\host\\share\\sub.xml")}, m_log.Warnings());
    EXPECT_TRUE(ParseWithPaths("sub.xml"));
    EXPECT_EQ(std::vector<std::string>{}, watched.NetworkPaths());
}

TEST_F(SkinParserNetworkPaths, ASkinOpenedFromAShareReadsItsOwnFilesThereAndNoOthers) {
    CSkinFolder folder("share");
    folder.Write("main/skin.xml",
                 "<SKIN><INCLUDE file='parts\\part.xml'/><INCLUDE file='..\\other\\x.xml'/>"
                 "<INCLUDE file='\\\\wexel-share\\skins\\other\\x.xml'/>"
                 "<INCLUDE file='\\\\host\\skins\\main\\x.xml'/><IMAGE image='knob.png'/><TAKE/></SKIN>");
    folder.Write("main/parts/part.xml", "<PART><E/></PART>");
    folder.Write("main/sub.xml", "<SKIN><E/></SKIN>");
    const CWatchedFileSystem watched(folder.Folder());

    EXPECT_TRUE(m_parser.ParseFile("\\\\wexel-share\\skins\\main\\skin.xml"));
    EXPECT_EQ("+SKIN +E -E -SKIN", m_recorder.Joined());
    const std::string main = "\\\\wexel-share\\skins\\main\\";
    EXPECT_EQ(std::vector<std::string>{"- - - " + main + "knob_pushed.png"}, m_asker->answers);
    EXPECT_EQ(
        (std::vector<std::string>{Refusal(main + "..\\other\\x.xml"), Refusal("\\\\wexel-share\\skins\\other\\x.xml"),
                                  Refusal("\\\\host\\skins\\main\\x.xml")}),
        m_log.Warnings());
    EXPECT_TRUE(m_log.Errors().empty());

    // A sub-skin continues from the skin's paths: its own folder on the share is still the one.
    m_log.Clear();
    EXPECT_TRUE(ParseWithPaths("sub.xml"));
    EXPECT_FALSE(ParseWithPaths("..\\sub.xml"));
    EXPECT_EQ(std::vector<std::string>{Refusal(main + "..\\sub.xml")}, m_log.Warnings());
    EXPECT_FALSE(watched.NetworkPaths().empty());
    for (const std::string &path : watched.NetworkPaths())
        EXPECT_EQ(0u, path.rfind(kShare + "main/", 0)) << path;
}

} // namespace SkinParserNetworkPathsTest
