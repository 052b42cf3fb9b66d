// The parser's path lookups for image files named by attributes, and its public state, which lets
// another parser go on in the same context.
#include "SkinEngine/Support/SkinTestSupport.h"

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkinParserPathsTest {

using namespace SkinTest;
using Wexel::Containers::CNamedAttributes;
using Wexel::Serialization::CMemDataObject;
using Wexel::Serialization::ISerializable;

namespace {

// The parser's lookups return an array the caller has to free with delete[], which the unique_ptr
// does here. Null becomes "<null>", so that "no path" stays distinct from an empty one.
std::string Take(char *path) {
    std::unique_ptr<char[]> owned(path);
    return owned ? std::string(owned.get()) : std::string("<null>");
}

// A parser whose root folder is the test folder, as while a document there is parsed.
class PathLookups : public ::testing::Test {
protected:
    // A parser has its folder only during a parse, so the fixture sets it through the public state
    // instead: the two strings are put into a data object, and reading them back applies them to
    // m_parser. Lookups then work without a document.
    PathLookups() : m_folder("paths"), m_parser(m_log) {
        CMemDataObject state;
        state.WriteString("rootFilePath", m_folder.Folder().c_str());
        state.WriteString("currentFile", "");
        std::unique_ptr<ISerializable> publicState(m_parser.CreatePublicState(CSkinParser::kPublicFilePaths));
        EXPECT_TRUE(publicState->DeSerializeFrom(state));
    }

    // The order of these members matters: the parser is built with the log, so the log is declared
    // first and destroyed after it.
    CSkinFolder m_folder;
    CLog m_log;
    CSkinParser m_parser;
};

} // namespace

// The first suffix extends the attribute name, the second the file name. The named files do not
// exist, so these answers are built from the attributes without a look at the disk.
TEST_F(PathLookups, StateImagesPreferTheirOwnAttributeThenADerivedFileName) {
    CNamedAttributes attributes;
    attributes.SetValue("image", "img/knob.png");
    attributes.SetValue("image_pushed", "other.png");
    // With image_pushed given, knob_pushed.png is not considered.
    EXPECT_EQ(m_folder.Path("other.png"), Take(m_parser.GetStateImagePath(attributes, "image", "_pushed", "_pushed")));
    // There is no image_hover, so the suffix goes in front of the extension of image: img/knob.png
    // becomes img\knob_hover.png, with the separators turned into backslashes.
    EXPECT_EQ(m_folder.Path("img\\knob_hover.png"),
              Take(m_parser.GetStateImagePath(attributes, "image", "_hover", "_hover")));
    EXPECT_EQ(m_folder.Path("img\\knob.png"), Take(m_parser.GetStateImagePath(attributes, "image", nullptr, nullptr)));
    // Without a suffix for the file name nothing can be derived, and the plain image is not
    // offered in its place. The next check has no attribute to start from at all.
    EXPECT_EQ("<null>", Take(m_parser.GetStateImagePath(attributes, "image", "_hover", nullptr)));
    EXPECT_EQ("<null>", Take(m_parser.GetStateImagePath(attributes, "mask", nullptr, "_m")));
}

TEST_F(PathLookups, FindFirstAttributeFallsBackToExistingFiles) {
    CNamedAttributes attributes;
    attributes.SetValue("image", "knob.png");
    // With the single name the path is returned although knob.png has not been written yet.
    EXPECT_EQ(m_folder.Path("knob.png"), Take(m_parser.FindFirstAttribute(attributes, {"image"})));
    // Once a suffix is added, derived names count only if their file exists. Neither
    // knob_hover.png nor knob.png does, so there is no answer.
    EXPECT_EQ("<null>", Take(m_parser.FindFirstAttribute(attributes, {"image", "_hover"})));

    m_folder.Write("knob.png", "");
    // After each change to the folder a new parser takes over the paths, so no answer can rest on
    // a lookup made before the file was there.
    CSkinParser fresh(m_log);
    std::unique_ptr<ISerializable> copy(m_parser.CreatePublicState(CSkinParser::kPublicFilePaths));
    std::unique_ptr<ISerializable> paste(fresh.CreatePublicState(CSkinParser::kPublicFilePaths));
    CMemDataObject state;
    ASSERT_TRUE(copy->SerializeTo(state));
    ASSERT_TRUE(paste->DeSerializeFrom(state));
    // A null part is passed over. knob_hover.png is still missing, so the search falls back to
    // knob.png, which now exists.
    EXPECT_EQ(m_folder.Path("knob.png"), Take(fresh.FindFirstAttribute(attributes, {"image", nullptr, "_hover"})));

    m_folder.Write("knob_hover.png", "");
    CSkinParser later(m_log);
    std::unique_ptr<ISerializable> again(later.CreatePublicState(CSkinParser::kPublicFilePaths));
    // The stored state is read a second time here; reading it does not use it up.
    ASSERT_TRUE(again->DeSerializeFrom(state));
    EXPECT_EQ(m_folder.Path("knob_hover.png"), Take(later.FindFirstAttribute(attributes, {"image", "_hover"})));
    attributes.SetValue("image_hover", "given.png");
    // An attribute written out for the state wins over the files found, and given.png need not
    // exist.
    EXPECT_EQ(m_folder.Path("given.png"), Take(later.FindFirstAttribute(attributes, {"image", "_hover"})));
}

TEST_F(PathLookups, MasksAreSearchedFromTheFullNameDownToTheImage) {
    m_folder.Write("knob_mask.png", "");
    m_folder.Write("noext", "");
    CNamedAttributes attributes;
    attributes.SetValue("image", "knob.png");
    // The full name would be knob_hover_mask.png. That file is missing, so _hover is dropped and
    // knob_mask.png is found.
    EXPECT_EQ(m_folder.Path("knob_mask.png"),
              Take(m_parser.GetPartsFilePath(attributes, {"image", "_hover"}, {"_mask"})));
    m_folder.Write("knob_hover_mask.png", "");
    CSkinParser fresh(m_log);
    std::unique_ptr<ISerializable> copy(m_parser.CreatePublicState(CSkinParser::kPublicFilePaths));
    std::unique_ptr<ISerializable> paste(fresh.CreatePublicState(CSkinParser::kPublicFilePaths));
    CMemDataObject state;
    ASSERT_TRUE(copy->SerializeTo(state) && paste->DeSerializeFrom(state));
    // With both masks present the more specific one is taken.
    EXPECT_EQ(m_folder.Path("knob_hover_mask.png"),
              Take(fresh.GetPartsFilePath(attributes, {"image", "_hover"}, {"_mask"})));
    // The attribute name is put together from the same parts, image, _hover and _mask, and it
    // beats both files.
    attributes.SetValue("image_hover_mask", "m.png");
    EXPECT_EQ(m_folder.Path("m.png"), Take(fresh.GetPartsFilePath(attributes, {"image", "_hover"}, {"_mask"})));
    EXPECT_EQ("<null>", Take(fresh.GetPartsFilePath(attributes, {"nothing"}, {})));

    // A path without a "." takes no suffix: the mask search finds the image file itself.
    CNamedAttributes plain;
    plain.SetValue("image", "noext");
    EXPECT_EQ(m_folder.Path("noext"), Take(fresh.GetPartsFilePath(plain, {"image"}, {"_mask"})));
}

TEST(SkinParserPublicState, AStateCarriesPathsVariablesTemplatesAndDefinitionsIntoAnotherParser) {
    CSkinFolder folder("state");
    // TAKE stands last, so the variable, the definition and the template are known by the time its
    // handler stores the state.
    const std::string skin = folder.Write("skin.xml", "<SKIN><VARIABLE id='v' value='1'/>"
                                                      "<DEFINE><D base_type='E' d='yes'/></DEFINE>"
                                                      "<TEMPLATE id='T'><E t='$p$'/></TEMPLATE><TAKE/></SKIN>");
    // Declared before the parser, because the handler registered with it keeps references to both
    // objects.
    CMemDataObject paths, everything;
    CLog log;
    CSkinParser parser(log);
    // The state is taken from inside a handler because the current folder and file belong to the
    // running parse and would be gone after it.
    struct CTake : CSkinParser::StartHandler {
        CTake(CSkinParser &parser, CMemDataObject &paths, CMemDataObject &everything)
            : parser(parser), paths(paths), everything(everything) {}
        bool Execute(const IConstNamedAttributes &) override {
            std::unique_ptr<ISerializable> one(parser.CreatePublicState(CSkinParser::kPublicFilePaths));
            std::unique_ptr<ISerializable> all(parser.CreatePublicState(15));
            return one->SerializeTo(paths) && all->SerializeTo(everything);
        }
        CSkinParser &parser;
        CMemDataObject &paths, &everything;
    };
    parser.RegisterElementStartHandler("TAKE", new CTake(parser, paths, everything));
    ASSERT_TRUE(parser.ParseFile(skin.c_str()));
    // A state holds just the groups that were asked for; the one made for paths carries no
    // variables.
    EXPECT_FALSE(paths.Contains("variables"));

    // Written below the skin's folder after the skin was parsed. The second parser finds it by a
    // relative path, although its own document is a string without a folder.
    folder.Write("img/part.xml", "<P><E i='in'/></P>");
    CLog innerLog;
    CSkinParser inner(innerLog);
    CElementRecorder recorder(inner, {"E"});
    std::unique_ptr<ISerializable> state(inner.CreatePublicState(15));
    ASSERT_TRUE(state->DeSerializeFrom(everything));
    EXPECT_STREQ(folder.Folder().c_str(), inner.GetCurrentFolder());
    EXPECT_EQ(folder.Path("skin.xml"), inner.GetCurrentFileName());
    // One use for each thing carried over: v from the variables, the file name from the paths, D
    // from the definitions and T from the templates, then an include that needs the folder.
    EXPECT_TRUE(inner.ParseString("<R><E v='$v$' f='$_FILE_$' s='$_SYSTEM_TYPE_$'/><D/><T p='q'/>"
                                  "<INCLUDE file='img\\part.xml'/></R>"));
    std::string file = folder.Path("skin.xml");
    for (char &c : file)
        if (c == '\\')
            c = '/';
    // Four E elements with a start and an end each. The starts are at the even positions, and the
    // assertion guards the indexing that follows.
    ASSERT_EQ(8u, recorder.Events().size());
    EXPECT_EQ("+E(f=" + file + ",s=Windows,v=1)", recorder.Events()[0]);
    // D arrives as its base element E, with base_type still among the attributes.
    EXPECT_EQ("+E(base_type=E,d=yes)", recorder.Events()[2]);
    EXPECT_EQ("+E(t=q)", recorder.Events()[4]);
    EXPECT_EQ("+E(i=in)", recorder.Events()[6]);
}

TEST(SkinParserPublicState, AnIncompleteStateFailsUnlessDifferential) {
    CLog log;
    CSkinParser parser(log);
    std::unique_ptr<ISerializable> state(parser.CreatePublicState(15));
    CMemDataObject empty;
    // A group that was asked for but is absent from the data is a failure, not a silent default.
    EXPECT_FALSE(state->DeSerializeFrom(empty));
    std::unique_ptr<ISerializable> none(parser.CreatePublicState(0));
    // With no group asked for, nothing can be missing, so the same empty object is accepted.
    EXPECT_TRUE(none->DeSerializeFrom(empty));
}

} // namespace SkinParserPathsTest
