// The plug-in's model files: the instance model loaded, saved with the state and read back; the
// shared and global models held once per process by every instance that loads them; the global
// model written to the user's data folder after each change and read again when the process next
// loads it; broken files that leave their model out with an error; and all of it on the loop
// thread while other threads ask.
#include "Audio/Plugin/FilePathsTestSupport.h"
#include "Support/LambdaCommand.h"
#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/AudioPluginModel.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/MessageLoopThread.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/OpenUrlCommand.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace AudioPluginModelTest {

using PluginTest::CTempFolderTest;
using PluginTest::ReadFile;
using PluginTest::WriteFile;
using Wexel::AppEngine::ISkinModel;
using Wexel::Audio::Plugin::CAudioPluginModel;
using Wexel::Audio::Plugin::CGUIConnections;

namespace {

// The data folder of a test: the three model files and the user data folder, in the test's own
// temporary folder.
class CModelPaths : public Wexel::Audio::Plugin::IAudioPluginDataPath {
public:
    // Only the model folder is created. The model files do not exist until a test writes them, and
    // a missing file is a case of its own below.
    explicit CModelPaths(const std::string &root)
        : m_model(root + "\\data\\Model\\model.model"), m_shared(root + "\\data\\Model\\shared.model"),
          m_global(root + "\\data\\Model\\global.model"), m_user(root + "\\user\\") {
        Wexel::System::CreateFolderTree((root + "\\data\\Model").c_str());
    }
    // The getters return pointers into this object's strings, so it has to outlive the instances
    // that are connected to it.
    const char *GetModelFilePath() const override { return m_model.c_str(); }
    const char *GetSharedModelFilePath() const override { return m_shared.c_str(); }
    const char *GetGlobalModelFilePath() const override { return m_global.c_str(); }
    const char *GetManualFilePath() const override { return ""; }
    const char *GetAboutFilePath() const override { return ""; }
    const char *GetDefaultSkinFilePath() const override { return ""; }
    const char *GetFactoryPresetsFolder() const override { return ""; }
    const char *GetFactorySkinsFolder() const override { return ""; }
    const char *GetLegalFolder() const override { return ""; }
    const char *GetGlobalSettingsFilePath() const override { return ""; }
    const char *GetUserDataFolder() const override { return m_user.c_str(); }
    const char *GetUserDocumentsFolder() const override { return ""; }
    const char *GetUserPresetsFolder() const override { return ""; }
    const char *GetUserSkinsFolder() const override { return ""; }

    // Wraps the content in the root element, so tests pass only the inner elements.
    void WriteModel(const std::string &content) const { WriteFile(m_model, "<MODEL>" + content + "</MODEL>"); }
    void WriteShared(const std::string &content) const { WriteFile(m_shared, "<MODEL>" + content + "</MODEL>"); }
    // A null id leaves the attribute out. That matters because the id also decides the name of the
    // settings file that the global model is written to.
    void WriteGlobal(const std::string &content, const char *id = nullptr) const {
        WriteFile(m_global,
                  std::string("<MODEL") + (id ? std::string(" id='") + id + "'" : "") + ">" + content + "</MODEL>");
    }
    const std::string &UserFolder() const { return m_user; }

private:
    std::string m_model;
    std::string m_shared;
    std::string m_global;
    std::string m_user;
};

// One plug-in instance's model over the test's data folder.
class CInstance {
public:
    // The table keeps a plain pointer to the paths and does not own them.
    explicit CInstance(const CModelPaths &paths) { m_table.dataPath = &paths; }
    // Handing over the table loads the models before the call returns, so tests ask for them
    // straight afterwards. A null table lets them go again.
    void Connect() { model.SetConnections(&m_table); }
    void Disconnect() { model.SetConnections(nullptr); }

    CAudioPluginModel model;

private:
    CGUIConnections m_table;
};

// A model that failed to load gives a null parameter here, so a test can assert on the parameter
// alone.
Wexel::DataModel::Objects::ICaptureParam *ParamOf(ISkinModel *model, const char *id) {
    return model ? model->GetObjectsDictionary().GetParam(id, false) : nullptr;
}

// Runs the work on the model's loop thread and waits for it, as the models' own users do.
void OnModelThread(ISkinModel &model, const std::function<void()> &work) {
    WexelTest::CLambdaCommand command(work);
    // The call returns only after the work has run, which is why the command can be a local and
    // the work may capture the caller's locals by reference. A failed assertion leaves this
    // function only, and the calling test goes on.
    ASSERT_TRUE(model.GetThreadInvoker()->InvokeSync(&command, false));
}

int ErrorsOf(const CAudioPluginModel &model) {
    return model.GetLoadLog().GetMessagesCount(Wexel::Core::IMessageLog::kError);
}

std::string MessagesOf(const CAudioPluginModel &model) {
    std::string all;
    for (int i = 0; i < model.GetLoadLog().GetEntryCount(); ++i)
        all += model.GetLoadLog().GetEntry(i).text.GetCString() + std::string("\n");
    return all;
}

} // namespace

class PluginModel : public CTempFolderTest {
protected:
    void SetUp() override {
        // The base class has to run first, because the paths are built from its root folder.
        // TearDown goes the other way round.
        CTempFolderTest::SetUp();
        m_paths = std::make_unique<CModelPaths>(m_root);
    }
    void TearDown() override {
        m_paths.reset();
        CTempFolderTest::TearDown();
    }

    std::unique_ptr<CModelPaths> m_paths;
};

TEST_F(PluginModel, WithoutModelFilesNothingIsLoadedOrWrittenAndNoThreadStarts) {
    CInstance instance(*m_paths);
    instance.Connect();
    EXPECT_EQ(instance.model.GetModel(), nullptr);
    EXPECT_EQ(instance.model.GetSharedModel(), nullptr);
    EXPECT_EQ(instance.model.GetGlobalModel(), nullptr);
    // The loop thread is shared and counts its users. An instance without any model does not
    // become one of them.
    EXPECT_EQ(Wexel::System::CSharedMessageLoopThread::GetUserCount(), 0);
    EXPECT_TRUE(instance.model.IsEnabled());
    Wexel::Serialization::CMemDataObject state;
    EXPECT_TRUE(instance.model.SerializeTo(state));
    Wexel::Serialization::CXmlDataObject written("Preset", 0);
    EXPECT_TRUE(instance.model.SerializeTo(written));
    char *text = nullptr;
    ASSERT_TRUE(written.SaveToText(&text));
    // With no model to save, the preset stays an empty element and holds no placeholder for one.
    EXPECT_EQ(std::string(text).find("<Preset/>") != std::string::npos, true) << text;
    // SaveToText allocates the text, and the caller has to free it as an array.
    delete[] text;
    // The state saved without a model can be read back without an error too.
    EXPECT_TRUE(instance.model.DeSerializeFrom(state));
}

TEST_F(PluginModel, TheInstanceModelIsSavedWithTheStateAndReadBack) {
    m_paths->WriteModel("<PARAM id='depth' max='10' default='2' persistent='true'/>");
    CInstance instance(*m_paths);
    instance.Connect();
    ISkinModel *model = instance.model.GetModel();
    ASSERT_NE(model, nullptr) << instance.model.GetLoadLog().GetEntryCount();
    // The test's thread is not the model's own, so changes to its parameters go through
    // OnModelThread.
    EXPECT_FALSE(model->GetThreadInvoker()->IsInvokerThread());
    auto *depth = ParamOf(model, "depth");
    ASSERT_NE(depth, nullptr);

    OnModelThread(*model, [&] { depth->SetValue(7); });
    Wexel::Serialization::CXmlDataObject state("Preset", 0);
    ASSERT_TRUE(state.WriteObject("model", instance.model));
    // Moving the value away from the saved 7 proves that the 7 seen afterwards comes from the
    // state.
    OnModelThread(*model, [&] { depth->SetValue(3); });
    ASSERT_TRUE(state.ReadObject("model", instance.model));
    EXPECT_EQ(depth->GetValue(), 7);

    // A differential stream without the model's object leaves it; a full one resets it.
    Wexel::Serialization::CMemDataObject empty;
    Wexel::Serialization::CXmlDataObject differential("Preset", 0);
    differential.SetDifferential(true);
    EXPECT_TRUE(instance.model.DeSerializeFrom(differential));
    EXPECT_EQ(depth->GetValue(), 7);
    EXPECT_TRUE(instance.model.DeSerializeFrom(empty));
    EXPECT_EQ(depth->GetValue(), 2);
}

TEST_F(PluginModel, TheInstanceFileReachesThePluginsObjects) {
    // The link starts at an object that the file does not define. It resolves only if the sample
    // rate from the table is put into the model's dictionary before the links are made. The
    // maximum of 100000 leaves room for the 48000.
    m_paths->WriteModel("<PARAM id='copy' max='100000'/><PARAM_LINK from='dsp.sample_rate' to='copy'/>");
    Wexel::Core::TValue<double> rate(48000.0);
    // The table is filled by hand here because CInstance sets only the data path.
    CGUIConnections table;
    table.dataPath = m_paths.get();
    table.sampleRate = &rate;
    CAudioPluginModel plugin;
    plugin.SetConnections(&table);
    ISkinModel *model = plugin.GetModel();
    ASSERT_NE(model, nullptr) << ErrorsOf(plugin);
    const auto *exported = model->GetObjectsDictionary().GetConstParam("dsp.sample_rate", false);
    ASSERT_NE(exported, nullptr);
    double seen = 0;
    OnModelThread(*model, [&] { seen = ParamOf(model, "copy")->GetValue(); });
    EXPECT_EQ(seen, 48000.0);
    // Disconnects while the table and the rate that the model is linked to still exist.
    plugin.SetConnections(nullptr);
}

TEST_F(PluginModel, TheStateObjectIsNamedAfterTheModel) {
    m_paths->WriteModel("<PARAM id='depth' persistent='true'/>");
    for (const char *id : {"", "effects"}) {
        SCOPED_TRACE(id);
        // Without an id the state object is called "model", and with one it takes the id as its
        // name.
        WriteFile(m_paths->GetModelFilePath(), std::string("<MODEL") + (*id ? std::string(" id='") + id + "'" : "") +
                                                   "><PARAM id='depth' persistent='true'/></MODEL>");
        CInstance instance(*m_paths);
        instance.Connect();
        ASSERT_NE(instance.model.GetModel(), nullptr);
        Wexel::Serialization::CMemDataObject state;
        ASSERT_TRUE(instance.model.SerializeTo(state));
        // Reads nothing and reports success, so the result of ReadObject tells only whether an
        // object with that name is there.
        struct CPresent : Wexel::Serialization::IDeSerialize {
            bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }
        } present;
        EXPECT_TRUE(state.ReadObject(*id ? id : "model", present));
        // The name of the other case must be absent, which rules out a state that is written under
        // both names.
        EXPECT_FALSE(state.ReadObject(*id ? "model" : "effects", present));
    }
}

TEST_F(PluginModel, ABrokenFileLeavesItsModelOutWithAnErrorAndTheOthersLoad) {
    // In order: an element that is never closed, a link between objects that do not exist, a
    // formula that stops after its operator, a document type that refers to an outside file, and
    // one id used twice.
    const char *const broken[] = {
        "<PARAM id='a'",
        "<PARAM_LINK from='missing' to='alsoMissing'/>",
        "<FORMULA_PARAM id='f' formula='1 +'/>",
        "<!DOCTYPE MODEL SYSTEM 'http://example.com/evil.dtd'><PARAM id='a'/>",
        "<PARAM id='a' persistent='true'/><PARAM id='a' persistent='true'/>",
    };
    for (const char *content : broken) {
        SCOPED_TRACE(content);
        m_paths->WriteModel(content);
        // The shared file is valid in each round, so a failure of the instance model must not stop
        // it from loading.
        m_paths->WriteShared("<PARAM id='shared'/>");
        CInstance instance(*m_paths);
        instance.Connect();
        EXPECT_EQ(instance.model.GetModel(), nullptr);
        EXPECT_NE(instance.model.GetSharedModel(), nullptr);
        EXPECT_GT(ErrorsOf(instance.model), 0);
        Wexel::Serialization::CMemDataObject state;
        // Saving and loading count as successful without the model, so a broken file does not make
        // the state unusable.
        EXPECT_TRUE(instance.model.SerializeTo(state));
        EXPECT_TRUE(instance.model.DeSerializeFrom(state));
    }
}

TEST_F(PluginModel, TwoInstancesShareTheSharedAndGlobalModelsUntilTheLastLetsGo) {
    m_paths->WriteShared("<PARAM id='mix' max='1' persistent='true'/>");
    m_paths->WriteGlobal("<PARAM id='theme' max='5' persistent='true'/>");
    // Each instance has a copy of this model, and the link ties the copy to the one shared
    // parameter.
    m_paths->WriteModel("<PARAM id='own' max='1'/><PARAM_LINK from='mix' to='own'/>");
    CInstance first(*m_paths);
    CInstance second(*m_paths);
    first.Connect();
    second.Connect();
    ASSERT_NE(first.model.GetSharedModel(), nullptr);
    EXPECT_EQ(first.model.GetSharedModel(), second.model.GetSharedModel());
    EXPECT_EQ(first.model.GetGlobalModel(), second.model.GetGlobalModel());
    ASSERT_NE(first.model.GetModel(), nullptr);
    EXPECT_NE(first.model.GetModel(), second.model.GetModel());
    // Two connected instances give a count of 2, although four models are loaded between them: one
    // shared, one global and one of its own for each.
    EXPECT_EQ(Wexel::System::CSharedMessageLoopThread::GetUserCount(), 2);

    int changes = 0;
    WexelTest::CLambdaCommand countChange([&] { ++changes; });
    // The listener sits on the second instance while the change is made through the first, so the
    // event has to cross from one to the other.
    second.model.GetModelChangedEvent().AddListener(countChange);
    auto *mix = ParamOf(first.model.GetSharedModel(), "mix");
    ASSERT_NE(mix, nullptr);
    OnModelThread(*first.model.GetSharedModel(), [&] { mix->SetValue(1); });
    EXPECT_EQ(ParamOf(second.model.GetSharedModel(), "mix")->GetValue(), 1);
    // Each instance's own model follows the shared object it links to.
    EXPECT_EQ(ParamOf(first.model.GetModel(), "own")->GetValue(), 1);
    EXPECT_EQ(ParamOf(second.model.GetModel(), "own")->GetValue(), 1);
    // Only a lower bound, since the test does not fix how many events a single change raises.
    EXPECT_GE(changes, 1);
    // Removed while the second instance is still connected, because the command is a local of this
    // test.
    second.model.GetModelChangedEvent().RemoveListener(countChange);

    first.Disconnect();
    EXPECT_EQ(first.model.GetSharedModel(), nullptr);
    // The first instance has let go, but the second still holds the shared model, so its value of
    // 1 must survive.
    EXPECT_EQ(ParamOf(second.model.GetSharedModel(), "mix")->GetValue(), 1);
    second.Disconnect();

    // Once nobody holds them, the next load reads the files afresh.
    CInstance third(*m_paths);
    third.Connect();
    // The 1 set earlier is gone although the parameter is marked persistent. The shared model is
    // not written to the user folder as the global one is, so a fresh load starts again at 0.
    EXPECT_EQ(ParamOf(third.model.GetSharedModel(), "mix")->GetValue(), 0);
}

TEST_F(PluginModel, TheGlobalModelIsWrittenAfterEachChangeAndReadWhenNextLoaded) {
    struct CCase {
        const char *id;
        const char *file;
        const char *object;
    };
    // Without an id, the settings file is named after the model file with .xml added. With an id,
    // the id replaces that name. The object inside the file carries the same name without the
    // ending.
    const CCase cases[] = {{nullptr, "global.model.xml", "global.model"}, {"prefs", "prefs.xml", "prefs"}};
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.file);
        m_paths->WriteGlobal("<PARAM id='theme' max='5' persistent='true'/>", c.id);
        const std::string settings = m_paths->UserFolder() + c.file;
        // Removes what an earlier run could have left, so that the file found below must come from
        // this change.
        std::remove(settings.c_str());
        {
            CInstance instance(*m_paths);
            instance.Connect();
            ISkinModel *global = instance.model.GetGlobalModel();
            ASSERT_NE(global, nullptr);
            auto *theme = ParamOf(global, "theme");
            // A change on another thread is written on the loop thread.
            std::thread([&] { theme->SetValue(4); }).join();
            // The empty work waits until the loop has got through what was queued before it. If
            // the change queues the write only when its own notice reaches the loop, the second
            // call waits for that as well.
            OnModelThread(*global, [] {});
            OnModelThread(*global, [] {});
            const std::string written = ReadFile(settings);
            EXPECT_NE(written.find("<Global"), std::string::npos) << written;
            EXPECT_NE(written.find(c.object), std::string::npos) << written;
            // No waiting follows this change: the instance goes away at once. The 5 read below
            // shows that the last change still reaches the file before the model is gone.
            OnModelThread(*global, [&] { theme->SetValue(5); });
        }
        // The block above has ended, so no instance holds the global model any more and this one
        // has to read it from disk. A model that was still in memory would hide a missing write.
        CInstance later(*m_paths);
        later.Connect();
        EXPECT_EQ(ParamOf(later.model.GetGlobalModel(), "theme")->GetValue(), 5);
    }
}

TEST_F(PluginModel, TimersAndTriggersOfAModelRunOnTheLoopThread) {
    // Takes the place of the system's shell, so that no page is opened and the thread that asks
    // for one can be recorded.
    class CThreadShell : public Wexel::AppEngine::UrlShell {
    public:
        void Execute(const char *) override {
            // The timer goes on firing, so only the first call records its thread. The id is a
            // plain field, written before the event is set and read after the wait, and that order
            // keeps the two threads apart.
            if (!opened.exchange(true)) {
                thread = std::this_thread::get_id();
                done.Set();
            }
        }
        std::atomic<bool> opened{false};
        std::thread::id thread;
        Wexel::System::CEvent done{false};
    } shell;
    // Setting a shell returns the one before it, which is put back at the end because this one is
    // a local.
    Wexel::AppEngine::UrlShell *previous = Wexel::AppEngine::SetUrlShell(&shell);
    // The chain under test: the timer elapses, the trigger starts the action, the action calls
    // OpenUrl, and that ends in the Execute of the installed shell.
    m_paths->WriteModel("<TIMER id='tick' refresh_time_ms='10'/>"
                        "<FUNCTION_INVOKE_ACTION id='open' function='OpenUrl' arg_url=\"'https://example.com'\"/>"
                        "<ACTION_TRIGGER event_id='tick.elapsed' action_id='open'/>");
    {
        // The instance lives in an inner block so that its timer is gone before the old shell
        // returns and this one is destroyed.
        CInstance instance(*m_paths);
        instance.Connect();
        ISkinModel *model = instance.model.GetModel();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(shell.done.WaitSignaled(5000));
        std::thread::id loop;
        // Asks the loop thread for its own id, to compare it with the one recorded by the shell.
        OnModelThread(*model, [&] { loop = std::this_thread::get_id(); });
        EXPECT_EQ(shell.thread, loop);
        EXPECT_NE(shell.thread, std::this_thread::get_id());
    }
    Wexel::AppEngine::SetUrlShell(previous);
}

TEST_F(PluginModel, AModelFilesScriptsRunInAnEngineOfItsOwn) {
    // The script lies beside the model file, and the model names it without a folder, so the name
    // is resolved from the model's own folder.
    WriteFile(m_root + "\\data\\Model\\twice.as", "double Twice(double x) { return 2 * x; }");
    // A change of level runs its script, with "this" standing for the parameter: setting 3 calls
    // Twice(3) and stores 6 in doubled. The clear action sets doubled back to 0.
    m_paths->WriteModel(
        "<SCRIPT src='twice.as'/><PARAM id='doubled' max='20' persistent='true' exposed='true'/>"
        "<PARAM id='level' max='10' persistent='true' exposed='true' on_value_changed_script='doubled = Twice(this);'/>"
        "<ACTION type='Script' id='clear' script='doubled = 0;' exposed='true'/>");
    CInstance instance(*m_paths);
    instance.Connect();
    ISkinModel *model = instance.model.GetModel();
    ASSERT_NE(model, nullptr) << MessagesOf(instance.model);
    EXPECT_EQ(0, ErrorsOf(instance.model)) << MessagesOf(instance.model);
    auto *level = ParamOf(model, "level"), *doubled = ParamOf(model, "doubled");
    auto *clear = model->GetObjectsDictionary().GetAction("clear", false);
    // All three are dereferenced in work that runs on the loop thread, so the test stops here if
    // one is missing.
    ASSERT_TRUE(level && doubled && clear);
    OnModelThread(*model, [&] { level->SetValue(3); });
    EXPECT_EQ(6, doubled->GetValue());
    // The dictionary gives an action, and it is run through its command interface. The cast to a
    // reference throws if the action has no such interface.
    OnModelThread(*model, [&] { dynamic_cast<Wexel::Core::ICommand &>(*clear).Execute(); });
    EXPECT_EQ(0, doubled->GetValue());
}

TEST_F(PluginModel, InstallsTheSystemsShellForUrlActionsUnlessTheProgramHasOne) {
    m_paths->WriteModel("<PARAM id='depth'/>");
    // Starting with no shell at all means that the one found after Connect must have been
    // installed by it.
    Wexel::AppEngine::UrlShell *previous = Wexel::AppEngine::SetUrlShell(nullptr);
    {
        CInstance instance(*m_paths);
        instance.Connect();
        EXPECT_NE(Wexel::AppEngine::GetUrlShell(), nullptr);
    }
    class CQuietShell : public Wexel::AppEngine::UrlShell {
    public:
        void Execute(const char *) override {}
    } own;
    // Now the program has a shell of its own, and connecting an instance must leave it in place.
    Wexel::AppEngine::SetUrlShell(&own);
    {
        CInstance instance(*m_paths);
        instance.Connect();
        EXPECT_EQ(Wexel::AppEngine::GetUrlShell(), &own);
    }
    Wexel::AppEngine::SetUrlShell(previous);
}

TEST_F(PluginModel, InstancesOnManyThreadsLoadShareAndLetGoOnTheLoopThread) {
    m_paths->WriteShared("<PARAM id='mix' max='100' persistent='true'/>");
    m_paths->WriteGlobal("<PARAM id='theme' max='5' persistent='true'/>");
    m_paths->WriteModel("<PARAM id='depth' max='100' persistent='true'/><PARAM_LINK from='mix' to='depth'/>");
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    // Four threads with five rounds each make 20 loads. They overlap in varying ways, so the
    // shared and global models are sometimes joined and sometimes loaded afresh.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < 5; ++round) {
                CInstance instance(*m_paths);
                instance.Connect();
                if (!instance.model.GetModel() || !instance.model.GetSharedModel() || !instance.model.GetGlobalModel())
                    ++failures;
                Wexel::Serialization::CMemDataObject state;
                instance.model.SerializeTo(state);
                // The state is read while the model is disabled, and it is enabled again before
                // the check, so loading and switching also run against the other threads.
                instance.model.Enable(false);
                instance.model.DeSerializeFrom(state);
                instance.model.Enable(true);
                if (!instance.model.IsEnabled())
                    ++failures;
            }
        });
    // The threads use the failure counter and the paths by reference, so they have to end before
    // the result is read and the test returns.
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(failures, 0);
    // Each instance went away at the end of its round, so none may still be counted as a user of
    // the loop thread.
    EXPECT_EQ(Wexel::System::CSharedMessageLoopThread::GetUserCount(), 0);
}

} // namespace AudioPluginModelTest
