// Scripts of a skin model document through the model's engine factory: SCRIPT files, script
// actions, trigger scripts and value-changed scripts, with the objects they require exposed, and
// collections of the model as script globals.
#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include "SkinEngine/Support/ModelTestSupport.h"
#include "SkinEngine/Support/ScriptIncludeSupport.h"
#include "Support/DeviceNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace SkinModelScriptsTest {

using SkinTest::CModelDocument;

class SkinModelScripts : public ::testing::Test {
protected:
    SkinModelScripts() {
        m_document.Factory().SetScriptEngineFactory(&Wexel::AppEngineAngelScript::GetScriptEngineFactory());
    }
    bool Load(const std::string &content) {
        const std::string path = m_folder.Write("skin\\model.xml", "<MODEL>" + content + "</MODEL>");
        // Without a pre-parse pass every object is made, used or not.
        return m_document.Factory().ParseModel(path.c_str(), false);
    }
    void RunAction(const char *id) {
        auto *action = m_document.Objects().GetAction(id, false);
        ASSERT_NE(action, nullptr) << id;
        dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    }
    double Value(const char *id) { return m_document.Param(id).GetValue(); }
    std::string Messages() {
        std::string all;
        for (const std::string &entry : m_document.Log().Entries())
            all += entry + "\n";
        return all;
    }

    SkinTest::CSkinFolder m_folder{"SkinModelScripts"};
    CModelDocument m_document;
};

TEST_F(SkinModelScripts, ActionsTriggersAndHooksRunTheirScripts) {
    m_folder.Write("skin\\scripts\\main.as", "void Reset() { dsp.gain = 0; dsp.mix = 0.25; }\n");
    ASSERT_TRUE(Load("<PARAM id='dsp.gain' max='10'/><PARAM id='dsp.mix' max='1'/><PARAM id='mode' max='3'/>"
                     "<PARAM id='hits' max='100'/><PARAM id='changes' max='100' exposed='true'/>"
                     "<SCRIPT src='scripts\\main.as' requires='dsp.*'/>"
                     "<ACTION type='Script' id='reset' script='Reset(); this.count += 1;' requires='reset.count'/>"
                     "<PARAM id='reset.count' max='10'/>"
                     "<ACTION type='Script' id='boost' script='dsp.gain += 1;'/>"
                     "<ACTION_TRIGGER event_id='mode.value_changed' script='hits += 1;' requires='hits'/>"
                     "<PARAM id='watched' max='10' on_value_changed_script='changes = this * 2;' exposed='true'/>"))
        << Messages();
    RunAction("boost");
    RunAction("boost");
    EXPECT_EQ(2, Value("dsp.gain"));
    RunAction("reset");
    EXPECT_EQ(0, Value("dsp.gain"));
    EXPECT_EQ(0.25, Value("dsp.mix"));
    EXPECT_EQ(1, Value("reset.count"));
    m_document.Param("mode").SetValue(2);
    EXPECT_EQ(1, Value("hits"));
    m_document.Param("watched").SetValue(3);
    EXPECT_EQ(6, Value("changes"));
}

TEST_F(SkinModelScripts, ASyntaxErrorIsReportedAtItsFileAndLine) {
    m_folder.Write("skin\\broken.as", "void Ok() {}\nvoid Broken() { int = 1; }\n");
    EXPECT_FALSE(Load("<SCRIPT src='broken.as'/>"));
    EXPECT_TRUE(m_document.Log().Contains("E: Error: Expected '(' in " + m_folder.Path("skin\\broken.as") + "(2:21)"))
        << Messages();
}

TEST_F(SkinModelScripts, ScriptsReadNoFileOfTheUser) {
    m_folder.Write("secret.txt", "double secret = 42;");
    m_folder.Write("skin\\main.as", "#include \"..\\\\secret.txt\"\n");
    EXPECT_FALSE(Load("<SCRIPT src='main.as'/>"));
    EXPECT_TRUE(m_document.Log().Contains("a script includes only files of its own folder")) << Messages();
    CModelDocument other;
    other.Factory().SetScriptEngineFactory(&Wexel::AppEngineAngelScript::GetScriptEngineFactory());
    EXPECT_FALSE(other.Load("<ACTION type='Script' id='a' script='file f;'/>"));
    EXPECT_TRUE(other.Log().Contains("Identifier 'file' is not a data type"));
}

// An include of a name that Windows opens as a device: the null device read as an empty script, and
// the serial ports and others held the load. Refused with one line, as the skin's other files are.
TEST_F(SkinModelScripts, AnIncludeOfADeviceIsRefused) {
    for (const char *include : WexelTest::kDeviceNames) {
        SCOPED_TRACE(include);
        std::string model;
        const std::string main = SkinTest::WriteIncludingModel(m_folder, include, model);
        SkinTest::ExpectDeviceIncludeRefused(model, main, include);
    }
}

TEST_F(SkinModelScripts, CollectionItemsAreScriptGlobals) {
    ASSERT_TRUE(
        Load("<COLLECTION id='bands' count='4' max_count='8'><PARAM id='$item_id$.freq' max='100'/>"
             "</COLLECTION>"
             "<ACTION type='Script' id='fill' requires='bands*' "
             "script='for (uint i = 0; i &lt; 4; ++i) bands[i].freq = i + 1; bands.count = 6; bands[5].freq = 9;'/>"))
        << Messages();
    RunAction("fill");
    EXPECT_EQ(4, Value("bands[3].freq"));
    EXPECT_EQ(9, Value("bands[5].freq")) << Messages();
}

// A model built a second time: the script globals keep reaching their objects (they pointed into
// released memory, which a new block usually took over at the same address, so that the scripts
// ran on freed proxies by chance).
TEST_F(SkinModelScripts, AModelBuiltAgainKeepsItsScriptGlobals) {
    m_folder.Write("skin\\main.as", "void Boost(double by) { level += by; }\n");
    ASSERT_TRUE(Load("<PARAM id='level' max='10' exposed='true'/><SCRIPT src='main.as'/>"
                     "<ACTION type='Script' id='boost' script='Boost(2); this.runs++;'/>"
                     "<PARAM id='boost.runs' max='10' exposed='true'/>"))
        << Messages();
    // Allocations between the builds keep the released memory from going to the new block.
    std::vector<std::unique_ptr<char[]>> taken;
    for (int i = 0; i < 64; ++i)
        taken.emplace_back(new char[256]);
    ASSERT_TRUE(m_document.Factory().BuildModel()) << Messages();
    RunAction("boost");
    RunAction("boost");
    EXPECT_EQ(4, Value("level")) << Messages();
    EXPECT_EQ(2, Value("boost.runs")) << Messages();
}

// "string a = "a"; string s = a + a + ...;" with the count of terms: within the bounds, and slow to compile.
std::string Concatenation(int texts) {
    std::string text = "string a = &quot;a&quot;; string s = a";
    for (int i = 1; i < texts; ++i)
        text += " + a";
    return text + ";";
}

// A script action of 40,000 locals and a SCRIPT file of 1.29 MB: each is left out with one warning
// at its place, and the rest of the model loads and runs. The action held the load half a minute
// and then failed the library's own check; the file held the load for seconds.
TEST_F(SkinModelScripts, ScriptsPastTheCompileBoundsAreLeftOutAndTheRestLoads) {
    std::string huge;
    for (int i = 0; i < 40000; ++i)
        huge += "int v" + std::to_string(i) + " = " + std::to_string(i) + "; ";
    std::string section;
    for (int i = 0; section.size() < 1290000; ++i)
        section += "void f" + std::to_string(i) + "() { int x = " + std::to_string(i) + "; }\n";
    m_folder.Write("skin\\huge.as", section);
    ASSERT_TRUE(Load("<PARAM id='hits' max='10'/><SCRIPT src='huge.as'/>\n"
                     "<ACTION type='Script' id='huge' script='" +
                     huge + "'/>\n<ACTION type='Script' id='hit' script='hits += 1;' requires='hits'/>"))
        << Messages();
    RunAction("huge");
    RunAction("hit");
    EXPECT_EQ(1, Value("hits"));
    EXPECT_EQ((std::vector<std::string>{"Warning: script left out: the skin's scripts may hold 65536 bytes in all in " +
                                            m_folder.Path("skin\\huge.as") + "(1:1)",
                                        "Warning: script not compiled: text longer than 16384 bytes in " +
                                            m_folder.Path("skin\\model.xml") + "(2:1)"}),
              m_document.Log().Warnings());
}

// Script actions that each compile within the bounds (a long concatenation) but together
// take seconds: the load's compiles are one run, which stops at its time (one second of the
// thread's work); what is left is not compiled, told once, and the model loads.
TEST_F(SkinModelScripts, TheLoadsCompilesStopAtItsTime) {
    const int actions = 300;
    std::string content = "<PARAM id='hits' max='1000' exposed='true'/>";
    for (int i = 0; i < actions; ++i)
        content +=
            "<ACTION type='Script' id='a" + std::to_string(i) + "' script='" + Concatenation(1000) + " hits += 1;'/>";
    ASSERT_TRUE(Load(content)) << Messages();
    for (int i = 0; i < actions; ++i)
        RunAction(("a" + std::to_string(i)).c_str());
    EXPECT_GE(Value("hits"), 1) << Messages();
    EXPECT_LT(Value("hits"), actions);
    EXPECT_EQ((std::vector<std::string>{
                  "Warning: scripts not compiled: the skin's scripts took longer than 1000 ms to load"}),
              m_document.Log().Warnings());
}

} // namespace SkinModelScriptsTest
