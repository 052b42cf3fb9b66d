// The ACTION, FUNCTION_INVOKE_ACTION and SCRIPT elements: their errors, script actions with their
// running state, URL actions that hand only web and mail addresses to the shell, and script files
// given to the model's script engine, read and substituted when preprocessed.
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"

#include "SkinEngine/Support/ActionTestSupport.h"
#include "SkinEngine/Support/ModelTestSupport.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ActionElementsTest {

using ActionTest::CRecordingScriptEngineFactory;
using ActionTest::CRecordingUrlShell;
using SkinTest::CModelDocument;

namespace {

// The errors and warnings of the log, as "E: text" and "W: text", in order.
std::vector<std::string> Problems(const SkinTest::CLog &log) {
    // The first character of an entry is its severity. An empty entry is skipped without harm,
    // since reading index 0 of an empty std::string gives the null character.
    std::vector<std::string> found;
    for (const std::string &entry : log.Entries())
        if (entry[0] == 'E' || entry[0] == 'W')
            found.push_back(entry);
    return found;
}

// Runs the model's action as a trigger or a widget would.
void RunAction(CModelDocument &document, const char *id) {
    // A failed ASSERT returns from this helper only, and the calling test goes on. Such macros
    // also require the function to return void.
    auto *action = document.Objects().GetAction(id, false);
    ASSERT_NE(action, nullptr) << id;
    // The lookup gives the action interface, which is not what gets executed. The dynamic cast
    // reaches the ICommand side of the same object and gives null if the class has none.
    auto *command = dynamic_cast<Wexel::Core::ICommand *>(action);
    ASSERT_NE(command, nullptr) << id;
    command->Execute();
}

} // namespace

TEST(ActionElements, EachElementReportsWhatIsWrong) {
    struct CCase {
        const char *content;
        bool withEngine;
        std::vector<std::string> problems;
    };
    // Each failed load ends with this entry, after the one that names the cause. The lists are
    // compared whole, so order and spelling both count.
    const std::string fatal = "E: Fatal error: model parsing failed";
    // Type and function names match case exactly, so "script" and "openurl" are unknown. A missing
    // type leaves nothing before the colon of its message, while a missing id and an empty one are
    // reported alike. The "openurl" row also lacks arg_url, yet only the function is reported, so
    // the name is checked first. A script without an engine logs just a warning, but the load
    // still fails.
    const CCase cases[] = {
        {"<SCRIPT/>", true, {"E: SCRIPT: missing mandatory src attribute.", fatal}},
        {"<SCRIPT src='main.as'/>", false, {"W: SCRIPT: current engine does not supports scripts.", fatal}},
        {"<ACTION type='Script' id='a' script='go'/>",
         false,
         {"E: no script engine available, cannot use script actions.", fatal}},
        {"<ACTION type='Script' script='go'/>", true, {"E: cannot create script action, id field is empty", fatal}},
        {"<ACTION type='Script' id='' script='go'/>",
         true,
         {"E: cannot create script action, id field is empty", fatal}},
        {"<ACTION type='Dialog' id='a'/>", true, {"E: Dialog: unkown action type", fatal}},
        {"<ACTION type='script' id='a'/>", true, {"E: script: unkown action type", fatal}},
        {"<ACTION id='a'/>", true, {"E: : unkown action type", fatal}},
        {"<FUNCTION_INVOKE_ACTION function='OpenUrl' arg_url=\"'http://a.example'\"/>",
         true,
         {"E: Cannot create action, id field is empty.", fatal}},
        {"<FUNCTION_INVOKE_ACTION id='u' arg_url=\"'http://a.example'\"/>",
         true,
         {"E: Cannot create action, 'function' field is empty.", fatal}},
        {"<FUNCTION_INVOKE_ACTION id='u' function='openurl'/>", true, {"E: openurl: unkown function", fatal}},
        {"<FUNCTION_INVOKE_ACTION id='u' function='OpenUrl'/>",
         true,
         {"E: Cannot create action, 'arg_url' field is empty.", fatal}},
        {"<TIMER/>", true, {"E: Cannot create timer, id field is empty.", fatal}},
        {"<TIMER id='' refresh_time_ms='10'/>", true, {"E: Cannot create timer, id field is empty.", fatal}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.content);
        // The document is given the address of the engine factory, so the factory is declared
        // first and destroyed last. Both are new for each row, which keeps the log of one row out
        // of the next.
        CRecordingScriptEngineFactory engines;
        CModelDocument document;
        if (c.withEngine)
            document.Factory().SetScriptEngineFactory(&engines);
        EXPECT_FALSE(document.Load(c.content));
        EXPECT_EQ(Problems(document.Log()), c.problems);
    }
}

TEST(ActionElements, AScriptActionRunsItsCompiledScriptAndCountsNestedRunsAsOne) {
    CRecordingScriptEngineFactory engines;
    CModelDocument document;
    document.Factory().SetScriptEngineFactory(&engines);
    // Exposing a.running keeps the action in the model, because a load with true as its second
    // argument leaves out an action that nothing refers to.
    ASSERT_TRUE(document.Load("\n<ACTION type='Script' id='a' script='this.go()' name='Go' requires='gain'/>"
                              "<EXPOSED_OBJECTS object_ids='a.running'/>",
                              true));
    // The command is already recorded here, before anything has run, so the script is handed to
    // the engine while the model loads.
    EXPECT_EQ(engines.record.commands, std::vector<std::string>{"this.go()|a|1"});
    // No object called gain is declared in the content; the requires attribute alone puts the name
    // among the exposed ones.
    EXPECT_TRUE(document.Model().GetExposedObjectsExposure().IsExposed("gain"));
    const auto *action = document.Objects().GetAction("a", false);
    ASSERT_NE(action, nullptr);
    EXPECT_STREQ(action->GetInfo().GetName(), "Go");

    int runningChanges = 0;
    // The action belongs to the document and outlives this listener, so the listener has to be
    // removed before the test ends.
    WexelTest::CLambdaCommand countChange([&] { ++runningChanges; });
    action->GetRunningChangedEvent().AddListener(countChange);
    std::vector<double> runningSeen;
    // The callback runs while the script counts as running. It starts the same action again from
    // the first call only: by the second call runningSeen holds two values, which ends the
    // recursion.
    engines.record.onRun = [&](const std::string &) {
        runningSeen.push_back(document.Objects().GetConstParam("a.running", false)->GetValue());
        if (runningSeen.size() == 1)
            RunAction(document, "a");
    };
    RunAction(document, "a");
    EXPECT_EQ(engines.record.runs.size(), 2u);
    // The inner run sees 1 as well, not 2, so the parameter tells whether the action runs and not
    // how many times.
    EXPECT_EQ(runningSeen, (std::vector<double>{1, 1}));
    // One change comes when the outer run starts and one when it ends. The inner run adds none,
    // since the value stays 1 until the outer run is over.
    EXPECT_EQ(runningChanges, 2);
    EXPECT_EQ(document.Objects().GetConstParam("a.running", false)->GetValue(), 0);
    action->GetRunningChangedEvent().RemoveListener(countChange);
}

TEST(ActionElements, ADisabledScriptActionAndAnUnusedOneDoNothing) {
    CRecordingScriptEngineFactory engines;
    CModelDocument document;
    document.Factory().SetScriptEngineFactory(&engines);
    // Only the first action is referred to, through its exposed enabled parameter, so the second
    // is dropped from the model.
    ASSERT_TRUE(document.Load("<ACTION type='Script' id='off' script='x' enabled='false'/>"
                              "<ACTION type='Script' id='unused' script='y'/>"
                              "<EXPOSED_OBJECTS object_ids='off.enabled'/>",
                              true));
    EXPECT_FALSE(document.Has("unused"));
    EXPECT_EQ(document.Param("off.enabled").GetValue(), 0);
    RunAction(document, "off");
    EXPECT_TRUE(engines.record.runs.empty());
    // The parameter is looked at on each run, so setting it to 1 brings the action back without a
    // new load. The single entry expected below is from this second run.
    document.Param("off.enabled").SetValue(1);
    RunAction(document, "off");
    EXPECT_EQ(engines.record.runs, std::vector<std::string>{"x"});
}

TEST(OpenUrlAction, OnlyWebAndMailAddressesReachTheShell) {
    // XML turns line breaks and tabs of an attribute into spaces, and reads "&" as an entity: those
    // reach a string object only.
    struct CCase {
        // Rows may leave out literalToo and get true. An aggregate with a default member
        // initializer needs C++14 or later.
        const char *url;
        bool opened;
        bool literalToo = true;
    };
    const CCase cases[] = {
        {"https://www.example.com/manual?page=2", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"mailto:support@example.com", true},
        {"file:///C:/Windows/system32/calc.exe", false},
        {"C:\\Windows\\notepad.exe", false},
        {"\\\\server\\share\\setup.exe", false},
        {"notepad.exe", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"http://", false},
        {"mailto:", false},
        // A mail program attaches the file an "attach" or "attachment" field names, a share's too.
        {"mailto:a@example.com?subject=Hi&attach=C:/Users/u/AppData/global.pref", false, false},
        {"mailto:a@example.com?ATTACHMENT=%5C%5Chost%5Cshare%5Cx", false},
        {"mailto:a@example.com?%61ttach=x", false},
        {"mailto:a@example.com?subject=attach&body=attachment", true, false},
        {"https://example.com/?attach=x", true},
        {"https://example.com/a b", false},
        {"https://example.com/\r\nnext", false, false},
        {"https://example.com/\tnext", false, false},
        {"https://example.com/\"x", false, false},
        {"", false},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.url);
        // Each address goes in twice, once as a literal in the attribute and once through a string
        // object, and both ways must give the same outcome.
        for (bool literal : {true, false}) {
            if (literal && !c.literalToo)
                continue;
            // Creating the shell is enough for it to receive addresses; nothing here passes it to
            // the document.
            CRecordingUrlShell shell;
            CModelDocument document;
            // Single quotes inside the attribute make its value a literal. Without them the text
            // is the id of an object, here the STRING declared just before.
            const std::string content =
                literal ? std::string("<FUNCTION_INVOKE_ACTION id='u' function='OpenUrl' arg_url=\"'") + c.url + "'\"/>"
                        : "<STRING id='address'/><FUNCTION_INVOKE_ACTION id='u' function='OpenUrl' arg_url='address'/>";
            // Loading succeeds for refused addresses too, because the address is judged when the
            // action runs.
            ASSERT_TRUE(document.Load(content));
            if (!literal)
                document.Objects().GetString("address", false)->SetValue(c.url);
            RunAction(document, "u");
            EXPECT_EQ(shell.opened, c.opened ? std::vector<std::string>{c.url} : std::vector<std::string>{});
            EXPECT_EQ(document.Log().Errors(),
                      c.opened ? std::vector<std::string>{}
                               : std::vector<std::string>{
                                     std::string("OpenUrl: '") + c.url +
                                     "' is not an http, https or mailto address (without attachments); it is "
                                     "not opened."});
        }
    }
}

TEST(OpenUrlAction, AStringObjectIsReadWhenTheActionRuns) {
    CRecordingUrlShell shell;
    CModelDocument document;
    ASSERT_TRUE(document.Load("<STRING id='site' default='https://example.com'/>"
                              "<FUNCTION_INVOKE_ACTION id='u' function='OpenUrl' arg_url='site'/>"));
    RunAction(document, "u");
    // The refused text stands between two good addresses to show that a refusal blocks that run
    // only. It accounts for the single error counted at the end.
    document.Objects().GetString("site", false)->SetValue("cmd.exe /c del *");
    RunAction(document, "u");
    document.Objects().GetString("site", false)->SetValue("mailto:a@example.com");
    RunAction(document, "u");
    EXPECT_EQ(shell.opened, (std::vector<std::string>{"https://example.com", "mailto:a@example.com"}));
    EXPECT_EQ(document.Log().Errors().size(), 1u);
}

TEST(OpenUrlAction, ASingleQuoteAloneNamesAnObjectAndNothingOpensWithoutAShell) {
    CModelDocument document;
    // A lone quote is both the first and the last character of the value, so a check of the two
    // ends alone would take it for an empty literal. It is expected to be looked up as an object
    // id instead.
    EXPECT_FALSE(document.Load("<FUNCTION_INVOKE_ACTION id='u' function='OpenUrl' arg_url=\"'\"/>"));
    EXPECT_EQ(document.Log().Errors(), (std::vector<std::string>{"': Unknown identifier (object does not exist).",
                                                                 "Fatal error: model parsing failed"}));
    // The action is still in the dictionary after the failed load, as RunAction asserts, and
    // running it without a resolved address must do no harm.
    RunAction(document, "u");

    CModelDocument unshelled;
    ASSERT_TRUE(unshelled.Load("<FUNCTION_INVOKE_ACTION id='u' function='OpenUrl' arg_url=\"'http://a.example'\"/>"));
    // This precondition makes sure that no shell from elsewhere is in place, since the case below
    // is about having none.
    ASSERT_EQ(Wexel::AppEngine::GetUrlShell(), nullptr);
    RunAction(unshelled, "u");
    // Without a shell, an acceptable address is dropped silently; the error is kept for addresses
    // that are refused.
    EXPECT_TRUE(unshelled.Log().Errors().empty());
}

// The fixture loads models from real files, so that a relative src has a folder to start from.
// Members are destroyed in reverse order: the document goes first, then the engine factory it
// points to, then the folder.
class ScriptElement : public ::testing::Test {
protected:
    ScriptElement() { m_document.Factory().SetScriptEngineFactory(&m_engines); }

    // The model is written to the same path on each call and parsed into the same document, so a
    // second call in one test adds to the log and records of the first.
    bool LoadFile(const std::string &content) {
        const std::string path = m_folder.Write("skin\\model.xml", "<MODEL>" + content + "</MODEL>");
        return m_document.Factory().ParseModel(path.c_str(), true);
    }
    std::string Path(const char *relative) const { return m_folder.Path(relative); }

    SkinTest::CSkinFolder m_folder{"ScriptElement"};
    CRecordingScriptEngineFactory m_engines;
    CModelDocument m_document;
};

TEST_F(ScriptElement, AFileIsGivenToTheEngineBesideTheDocumentWithWhatItRequiresExposed) {
    // The src is joined to the folder of the model file, and requires is split at semicolons. An
    // empty src is not a missing one: it passes and yields the bare folder path, whereas a SCRIPT
    // without the attribute is an error.
    ASSERT_TRUE(LoadFile("<SCRIPT src='scripts\\main.as' requires='gain;mix'/><SCRIPT src=''/>"));
    EXPECT_EQ(m_engines.record.files, (std::vector<std::string>{Path("skin\\scripts\\main.as"), Path("skin\\")}));
    EXPECT_TRUE(m_document.Model().GetExposedObjectsExposure().IsExposed("gain"));
    EXPECT_TRUE(m_document.Model().GetExposedObjectsExposure().IsExposed("mix"));

    // From here on the engine reports failure for a file, and that alone has to make the load
    // fail.
    m_engines.record.failFiles = true;
    EXPECT_FALSE(LoadFile("<SCRIPT src='other.as'/>"));
}

TEST_F(ScriptElement, APreprocessedFileIsSubstitutedAndNumberedEachTimeItIsRead) {
    // The name between dollar signs is replaced by the VARIABLE of that id, so $GAIN$ becomes 0.5
    // before the engine sees the text.
    m_folder.Write("skin\\lib.as", "float gain = $GAIN$;\n");
    ASSERT_TRUE(LoadFile("<VARIABLE id='GAIN' value='0.5'/>"
                         "<SCRIPT src='lib.as' preprocess='true'/><SCRIPT src='lib.as' preprocess='true'/>"));
    const std::string path = Path("skin\\lib.as");
    // The number after the path gives two reads of one file different section names.
    EXPECT_EQ(m_engines.record.sections,
              (std::vector<std::pair<std::string, std::string>>{{path + "#1", "float gain = 0.5;\n"},
                                                                {path + "#2", "float gain = 0.5;\n"}}));
    // A preprocessed script reaches the engine as text, so it must not be handed over as a file as
    // well.
    EXPECT_TRUE(m_engines.record.files.empty());
}

TEST_F(ScriptElement, APreprocessedFileThatCannotBeReadFailsTheElement) {
    m_folder.Write("skin\\empty.as", "");
    // An empty file can be read and counts as a script with no text; only the missing one is an
    // error.
    EXPECT_FALSE(LoadFile("<SCRIPT src='missing.as' preprocess='true'/><SCRIPT src='empty.as' preprocess='true'/>"));
    EXPECT_EQ(m_document.Log().Errors(),
              (std::vector<std::string>{"Failed to open file '" + Path("skin\\missing.as") + "'",
                                        "Fatal error: model parsing failed"}));
    // The second element is still handled after the first has failed, and it gets number 1, so the
    // failed read used up no number.
    EXPECT_EQ(m_engines.record.sections,
              (std::vector<std::pair<std::string, std::string>>{{Path("skin\\empty.as") + "#1", ""}}));
}

TEST(ScriptElementInCollection, IsRefused) {
    CRecordingScriptEngineFactory engines;
    SkinTest::CLog log;
    Wexel::AppEngine::CSkinParser parser(log);
    // The outer model stands for the one that holds the collection, and the other for an item in
    // it. Both take the address of the log, which is therefore declared before them.
    Wexel::AppEngine::CSkinModel outer(nullptr, nullptr, &log);
    Wexel::AppEngine::CSkinModel item(nullptr, nullptr, &log);
    // With an engine on the outer model, the refusal expected below cannot be put down to a lack
    // of one.
    outer.SetScriptEngineFactory(&engines);
    {
        // The factory works on the item while knowing the outer model. Its block ends before the
        // log is checked, so anything it logs on destruction would show up too.
        Wexel::AppEngine::CSkinModelFactory factory(&log, &parser, &item, &outer);
        EXPECT_FALSE(factory.ParseModelText("<MODEL><SCRIPT src='a.as'/></MODEL>", false));
    }
    EXPECT_EQ(log.Errors(), (std::vector<std::string>{"cannot use SCRIPT tag inside of a collection - tag is ignored.",
                                                      "Fatal error: model parsing failed"}));
    EXPECT_TRUE(engines.record.files.empty());
}

} // namespace ActionElementsTest
