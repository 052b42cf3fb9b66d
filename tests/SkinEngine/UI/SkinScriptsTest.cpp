// A skin's scripts in a real skin widget, on the product's budgets (1000 ms a run, 500 ms of each
// second, 256 MB unless a test says otherwise): script actions run on the skin's objects, a script
// that does not compile is in the load's report at its file and line, a script that never ends
// at load is aborted with a message while the host goes on, scripts that timers run again and
// again keep to their time and memory budgets, which a skin's sub-skins share with it, long library
// calls and compiles leave the window answering, and a dialog that a script opened takes none of
// its time, while the waits of its saves and the runs nested in its dialog do; a run opens a few
// dialogs at most, and the skin a few that no click or key asked for, whatever opens them; and the
// destructors that a skin's teardown runs keep to its time, by every route that tears it down.
#include "Wexel/Core/System/Sync/OwnWait.h"
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"
#include "Wexel/Core/System/UserGesture.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"
#include "Wexel/SkinEngine/Model/UnaskedDialogs.h"
#include "Wexel/SkinEngine/Script/ASEngine.h"

#include "SkinEngine/Support/SlowCompileTexts.h"
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "GUI/Support/DialogDriver.h"

#include <gtest/gtest.h>

#include <angelscript.h>
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace SkinScriptsTest {

using namespace SkinUITest;

// What the skin window's thread had worked, in nanoseconds, when it handled the message numbered
// "sending" from another thread, and the thread's own waits (System::WaitOwnTime) as last seen.
struct CHandledWork {
    HWND window = nullptr;
    std::atomic<WPARAM> sending{0};
    std::atomic<long long> work{0};
    std::atomic<long long> ownWaits{0};
};

class SkinScripts : public ::testing::Test, public CSkinFixture {
protected:
    // Opens the skin with its report shown, and reads and closes the box.
    bool OpenReported(const std::string &name, const std::string &skin) {
        Widget().SetShowReport(true);
        GUITest::CDialogDriver driver([this](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                m_title = GUITest::CDialogDriver::TextOf(box);
                m_texts = GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        const bool opened = Open(name, skin);
        EXPECT_EQ("", driver.Finish());
        return opened;
    }
    const Wexel::AppEngine::IConstAppObjectsDictionary &Objects() {
        return Widget().GetSkinUI().GetSkinModel().GetObjectsDictionary();
    }

    // How many entries of the skin's log since its load contain the text.
    int CountInLog(const std::string &part) {
        const Wexel::CoreUtilities::CMemMessageLog &log = Widget().GetLog();
        int count = 0;
        for (int i = 0; i < log.GetEntryCount(); ++i)
            count += std::string(log.GetEntry(i).text.GetCString()).find(part) != std::string::npos;
        return count;
    }
    Wexel::AngelScriptEngine::CASEngine &Scripts() {
        auto *scripts = dynamic_cast<Wexel::AppEngineAngelScript::CASAppScriptEngine *>(
            Widget().GetSkinUI().GetSkinModel().GetScriptEngine());
        EXPECT_NE(scripts, nullptr);
        return scripts->GetEngine();
    }
    // Gives the skin's scripts a memory budget of the size, then switches its timer "tick" on.
    void StartTicksWithinBudget(std::size_t bytes) {
        Scripts().GetMemoryBudget().SetLimit(bytes);
        Objects().GetParam("tick.enabled", false)->SetValue(1);
    }
    std::string LogText() {
        const Wexel::CoreUtilities::CMemMessageLog &log = Widget().GetLog();
        std::string text;
        for (int i = 0; i < log.GetEntryCount(); ++i)
            text += std::string(log.GetEntry(i).text.GetCString()) + "\n";
        return text;
    }
    // The longest time the skin's window took to answer a message sent from another thread, in
    // the work of the window's thread, what its scripts count: its processor time and the waits of
    // the project's own code (a save waiting for a reader), never the wall time, which a busy
    // machine stretches past any bound. The work is read by the window's thread when it handles the
    // message, so that the time the sender waits for the machine to give it its answer back is not
    // counted. (The own waits at the send are those last seen by the window's thread: an answer may
    // count more of them, never fewer.)
    struct CAnswerTimes {
        std::chrono::milliseconds work;
    };
    using Clock = Wexel::AngelScriptEngine::CScriptTimeBudget::Clock;
    // The skin thread's own time, for the scripts' time budget in place of the wall clock: its
    // work and the time it waited for messages in the pump, without the time a busy machine kept
    // it from running, in which the scripts' share would never bind.
    static Clock::time_point OwnTimeNow() { return Clock::time_point(std::chrono::nanoseconds(s_ownTime.load())); }
    void MeasureOwnTime() {
        m_workCounted = ProcessorTimeOf(GetCurrentThread());
        Scripts().GetTimeBudget().SetClock(OwnTimeNow);
    }
    // Runs one message waiting for the thread's windows, else waits up to 5 ms for one, and counts
    // both in the thread's own time.
    void PumpOneMessageOrWait() {
        MSG message;
        if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            const auto start = Clock::now();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            s_ownTime += std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
        }
        const std::chrono::nanoseconds work = ProcessorTimeOf(GetCurrentThread());
        s_ownTime += (work - m_workCounted).count();
        m_workCounted = work;
        s_handled.ownWaits = OwnWaitsOfThisThread().count();
    }
    static std::chrono::nanoseconds OwnWaitsOfThisThread() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(Wexel::System::OwnWaitTime());
    }
    static inline std::atomic<long long> s_ownTime{0};
    std::chrono::nanoseconds m_workCounted{};
    // Pumps the thread's messages until the condition holds (at most a minute) while another
    // thread sends the skin's window a message every few milliseconds, each of which the window
    // answers (a sender that gave up on one would leave its time out).
    CAnswerTimes LongestAnswersWhilePumpingUntil(const std::function<bool()> &condition) {
        std::atomic<bool> done{false};
        std::atomic<bool> stopped{false};
        int unanswered = 0;
        CAnswerTimes longest{};
        const HWND window = SkinWindow();
        const HANDLE pumping = OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentThreadId());
        s_handled.window = window;
        // The thread's own waits so far (a test before may have saved a held file) are no silence
        // of these messages: the first send counts from what the thread has waited until now.
        s_handled.sending = 0;
        s_handled.ownWaits = OwnWaitsOfThisThread().count();
        const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, RecordHandledWork, nullptr, GetCurrentThreadId());
        EXPECT_NE(hook, nullptr);
        std::thread sender([&] {
            for (WPARAM sending = 1; !done; ++sending) {
                const auto workAtSend = ProcessorTimeOf(pumping) + std::chrono::nanoseconds(s_handled.ownWaits.load());
                DWORD_PTR answer = 0;
                if (SendMessageTimeoutA(window, WM_NULL, sending, 0, SMTO_NORMAL, 60000, &answer) &&
                    s_handled.sending == sending) {
                    longest.work =
                        std::max(longest.work, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::nanoseconds(s_handled.work.load()) - workAtSend));
                } else {
                    ++unanswered;
                }
                Sleep(10);
            }
            stopped = true;
        });
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!condition() && std::chrono::steady_clock::now() < end)
            PumpOneMessageOrWait();
        done = true;
        while (!stopped)
            PumpOneMessageOrWait();
        sender.join();
        UnhookWindowsHookEx(hook);
        CloseHandle(pumping);
        EXPECT_EQ(0, unanswered);
        return longest;
    }
    static inline CHandledWork s_handled;
    static LRESULT CALLBACK RecordHandledWork(int code, WPARAM wParam, LPARAM lParam) {
        const auto *message = reinterpret_cast<const CWPSTRUCT *>(lParam);
        if (code == HC_ACTION && message->hwnd == s_handled.window && message->message == WM_NULL &&
            message->wParam != 0) {
            const long long ownWaits = OwnWaitsOfThisThread().count();
            s_handled.work = ProcessorTimeOf(GetCurrentThread()).count() + ownWaits;
            s_handled.ownWaits = ownWaits;
            s_handled.sending = message->wParam;
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    CAnswerTimes LongestAnswersWhilePumpingFor(std::chrono::milliseconds length) {
        const auto end = std::chrono::steady_clock::now() + length;
        return LongestAnswersWhilePumpingUntil([end] { return std::chrono::steady_clock::now() >= end; });
    }
    static std::chrono::nanoseconds ProcessorTimeOf(HANDLE thread) {
        FILETIME created, exited, kernel, user;
        if (!GetThreadTimes(thread, &created, &exited, &kernel, &user))
            return {};
        const auto ticks = [](const FILETIME &time) {
            return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
        };
        return std::chrono::nanoseconds((ticks(kernel) + ticks(user)) * 100);
    }
    // How many turns of an empty script loop take about the time given on this thread now.
    // The turns of an empty script loop that take about the length of the thread's own work (what
    // the scripts' budgets count; on a busy machine the wall time of the same turns is longer).
    static long long LoopTurnsFor(std::chrono::milliseconds length) {
        Wexel::AngelScriptEngine::CASEngine engine;
        EXPECT_TRUE(engine.Initialize(nullptr));
        const long long turns = 200000;
        const std::unique_ptr<Wexel::AngelScriptEngine::IASScript> loop(engine.CompileScript(
            ("for (int i = 0; i < " + std::to_string(turns) + "; ++i) {}").c_str(), nullptr, "loop", 0));
        EXPECT_NE(loop, nullptr);
        if (!loop)
            return turns;
        // The thread's processor time moves in steps of several milliseconds: measured over 200 ms.
        const HANDLE thread = GetCurrentThread();
        const auto start = ProcessorTimeOf(thread);
        long long done = 0;
        while (ProcessorTimeOf(thread) - start < std::chrono::milliseconds(200)) {
            loop->Execute(nullptr);
            done += turns;
        }
        const long long took = std::max<long long>(
            1, std::chrono::duration_cast<std::chrono::microseconds>(ProcessorTimeOf(thread) - start).count());
        return done * std::chrono::duration_cast<std::chrono::microseconds>(length).count() / took;
    }
    static std::size_t PeakWorkingSet() {
        PROCESS_MEMORY_COUNTERS counters{};
        K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
        return counters.PeakWorkingSetSize;
    }

    // Opens a skin whose script action "write" runs Write(which) of the SCRIPT file given, which
    // writes the markup of the skin's sub-skin "sub" or compiles; the sub-skin loaded.
    void OpenWriter(const std::string &name, const std::string &scriptFile) {
        ASSERT_TRUE(
            Open(name, "<SKIN><MODEL><PARAM id='which' max='10' exposed='true'/>"
                       "<SCRIPT src='" +
                           scriptFile +
                           "' requires='sub.innerWEXML;sub.loaded'/>"
                           "<ACTION type='Script' id='write' exposed='true' requires='which;sub.innerWEXML' "
                           "script='Write(int(which));'/></MODEL>"
                           "<ROW><WEXML_WIDGET id='sub' innerWEXML='&lt;SKIN&gt;&lt;ROW/&gt;&lt;/SKIN&gt;'/></ROW>"
                           "</SKIN>"))
            << LogText();
        ASSERT_NE(Objects().GetConstParam("sub.loaded", false), nullptr);
        ASSERT_EQ(1, SubLoaded());
    }
    double SubLoaded() { return Objects().GetConstParam("sub.loaded", false)->GetValue(); }
    // What a click on the writer's "write" with "which" did until the condition held: the work of
    // the click's run itself, the window's longest answer after it, and the texts of the boxes it
    // showed, each of which the user closed.
    struct CWritten {
        std::chrono::nanoseconds clickWork{};
        CAnswerTimes longest{};
        std::string boxes;
    };
    CWritten ClickWrite(int which, const std::function<bool()> &until) {
        CWritten written;
        Objects().GetParam("which", false)->SetValue(which);
        auto *write = Objects().GetAction("write", false);
        EXPECT_NE(write, nullptr);
        if (!write)
            return written;
        GUITest::CDialogDriver driver([&written](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                written.boxes += GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        const auto workAtClick = ProcessorTimeOf(GetCurrentThread());
        dynamic_cast<Wexel::Core::ICommand &>(*write).Execute();
        written.clickWork = ProcessorTimeOf(GetCurrentThread()) - workAtClick;
        written.longest = LongestAnswersWhilePumpingUntil(until);
        driver.Finish();
        return written;
    }
    double Value(const char *id) { return Objects().GetConstParam(id, false)->GetValue(); }
    // Opens a skin whose sub-skin "sub" Write(which) rewrites, from its action "write" (with
    // "which") or from its 300 ms timer (with "pending", which plus one): 0, a sub-skin with the
    // model; 1, one without. Each load copies its number plus one into the skin's "mark". The skin's
    // own model has the values given too.
    void OpenSubSkinWriter(const std::string &model, const std::string &values) {
        const std::string sources[] = {
            "<SKIN><MODEL>" + model +
                "<PARAM id='stamp' max='2' default='1'/></MODEL><PARAM_LINK from='stamp' to='mark'/><ROW/></SKIN>",
            "<SKIN><PARAM id='stamp' max='2' default='2'/><PARAM_LINK from='stamp' to='mark'/><ROW/></SKIN>",
        };
        const std::string writer = "sub-skin-write.as";
        WriteFile(writer, "void Write(int which) {\n    sub.innerWEXML = which == 0 ? \"" + sources[0] + "\" : \"" +
                              sources[1] +
                              "\";\n}\n"
                              "void Tick() {\n    if (int(pending) > 0) {\n        Write(int(pending) - 1);\n"
                              "        pending = 0;\n    }\n}\n");
        ASSERT_TRUE(Open("scripts-sub-skin-writer",
                         "<SKIN><MODEL>" + values +
                             "<PARAM id='which' max='1' exposed='true'/><PARAM id='mark' max='2' exposed='true'/>"
                             "<PARAM id='pending' max='2' exposed='true'/><SCRIPT src='" +
                             writer +
                             "' requires='sub.innerWEXML;sub.loaded;pending'/>"
                             "<ACTION type='Script' id='write' exposed='true' requires='which' "
                             "script='Write(int(which));'/>"
                             "<TIMER id='tick' refresh_time_ms='300'/>"
                             "<ACTION_TRIGGER event_id='tick.elapsed' script='Tick();'/></MODEL>"
                             "<ROW><WEXML_WIDGET id='sub' innerWEXML='&lt;SKIN&gt;&lt;ROW/&gt;&lt;/SKIN&gt;'/>"
                             "</ROW></SKIN>"))
            << LogText();
    }
    // Writes the sub-skin "which" by a click or by the timer, and pumps the thread's messages until
    // it is loaded: the click's own work and the window's answers stay within a run's budget, and no
    // box is shown.
    void WriteSubSkin(int which, bool byTimer) {
        Objects().GetParam("mark", false)->SetValue(0);
        std::string boxes;
        GUITest::CDialogDriver driver([&boxes](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                boxes += GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        if (byTimer) {
            Objects().GetParam("pending", false)->SetValue(which + 1);
        } else {
            auto *write = Objects().GetAction("write", false);
            ASSERT_NE(write, nullptr) << LogText();
            Objects().GetParam("which", false)->SetValue(which);
            const auto workAtClick = ProcessorTimeOf(GetCurrentThread());
            dynamic_cast<Wexel::Core::ICommand &>(*write).Execute();
            EXPECT_LT(ProcessorTimeOf(GetCurrentThread()) - workAtClick, std::chrono::milliseconds(1500));
        }
        const CAnswerTimes longest = LongestAnswersWhilePumpingUntil([&] { return Value("mark") == which + 1; });
        driver.Finish();
        EXPECT_EQ("", boxes);
        EXPECT_LT(longest.work.count(), 1500) << LogText();
        ASSERT_EQ(which + 1, Value("mark")) << LogText();
        EXPECT_EQ(1, Value("sub.loaded"));
    }

    std::string m_title;
    std::string m_texts;
};

TEST_F(SkinScripts, ScriptActionsRunOnTheSkinsObjects) {
    WriteFile("scripts-main.as", "void Boost(double by) { level += by; }\n");
    ASSERT_TRUE(Open("scripts-run", "<SKIN><MODEL><PARAM id='level' max='10' exposed='true'/>"
                                    "<SCRIPT src='scripts-main.as'/>"
                                    "<ACTION type='Script' id='boost' script='Boost(2); this.runs++;'/>"
                                    "<PARAM id='boost.runs' max='10' exposed='true'/></MODEL><ROW/></SKIN>"));
    auto *action = Objects().GetAction("boost", false);
    ASSERT_NE(action, nullptr);
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    EXPECT_EQ(4, Objects().GetParam("level", false)->GetValue());
    EXPECT_EQ(2, Objects().GetParam("boost.runs", false)->GetValue());
}

// The model is built once, at the end of the skin: objects made after MODEL (a model element
// outside it, a widget's property) are script globals like those inside it.
TEST_F(SkinScripts, ObjectsMadeAfterTheModelElementAreScriptGlobals) {
    ASSERT_TRUE(Open("scripts-late", "<SKIN><MODEL><ACTION type='Script' id='move' exposed='true'"
                                     " requires='late;box.h_offset' script='late += 3; box.h_offset = late;'/>"
                                     "</MODEL><PARAM id='late' max='10'/>"
                                     "<ROW id='box'><TEXT text='x'/></ROW></SKIN>"));
    auto *action = Objects().GetAction("move", false);
    ASSERT_NE(action, nullptr);
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    EXPECT_EQ(6, Objects().GetParam("late", false)->GetValue());
    EXPECT_EQ(6, Objects().GetParam("box.h_offset", false)->GetValue());
}

TEST_F(SkinScripts, ASyntaxErrorIsInTheLoadReportAtItsLine) {
    const std::string script = WriteFile("scripts-broken.as", "void Ok() {}\n\nvoid Broken() { int = 1; }\n");
    EXPECT_FALSE(OpenReported("scripts-broken", "<SKIN><MODEL><SCRIPT src='scripts-broken.as'/></MODEL></SKIN>"));
    EXPECT_EQ("WEXML Loading Error", m_title);
    EXPECT_NE(std::string::npos, m_texts.find("- error: Error: Expected '(' in " + script + "(3:21)")) << m_texts;
    EXPECT_FALSE(Widget().IsLoaded());
}

TEST_F(SkinScripts, ATriggersScriptErrorIsInTheLoadReportAtTheSkinsLine) {
    const std::string skin = SkinPath("scripts-trigger.xml");
    EXPECT_FALSE(OpenReported("scripts-trigger", "<SKIN>\n<MODEL><PARAM id='p'/>\n\n"
                                                 "<ACTION_TRIGGER event_id='p.value_changed' script='int = 1;'/>\n"
                                                 "</MODEL><ROW/></SKIN>"));
    EXPECT_EQ("WEXML Loading Error", m_title);
    EXPECT_NE(std::string::npos, m_texts.find("- error: Error: Expected '(' in " + skin + "(4:5)")) << m_texts;
}

// A script that the load itself runs (a trigger of a value the load links) whose exec is stopped
// for its time: the warning is in the load's report (it was dropped: no log was the script's yet).
TEST_F(SkinScripts, AScriptRunByTheLoadTellsAStoppedCompileInTheLoadReport) {
    WriteFile("scripts-linked.as", "string Template(int depth) {\n"
                                   "    string s;\n"
                                   "    for (int i = 0; i < depth; ++i) s += \"array<\";\n"
                                   "    s += \"int\";\n"
                                   "    for (int i = 0; i < depth; ++i) s += \">\";\n"
                                   "    return s + \" x;\";\n"
                                   "}\n"
                                   "void Linked() { runs += 1; exec(Template(24)); }\n");
    std::vector<std::string> boxes;
    EXPECT_TRUE(
        OpenReportedInBoxes("scripts-linked",
                            "<SKIN><MODEL><PARAM id='source' default='1' max='10'/><PARAM id='linked' max='10'/>"
                            "<PARAM id='runs' max='10' exposed='true'/>"
                            "<SCRIPT src='scripts-linked.as' requires='runs'/>"
                            "<ACTION_TRIGGER event_id='linked.value_changed' script='Linked();'/>"
                            "<PARAM_LINK from='source' to='linked'/></MODEL><ROW/></SKIN>",
                            boxes));
    std::string reports;
    for (const std::string &box : boxes)
        reports += box + "\n";
    EXPECT_EQ(1, Objects().GetConstParam("runs", false)->GetValue()) << reports;
    EXPECT_NE(std::string::npos, reports.find("Warning: script not compiled: it took longer than 1000 ms")) << reports;
}

TEST_F(SkinScripts, AScriptThatNeverEndsAtLoadIsAbortedAndTheHostGoesOn) {
    WriteFile("scripts-forever.as", "int Forever() { while (true) {} return 0; }\nint started = Forever();\n");
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(OpenReported("scripts-forever", "<SKIN><MODEL><SCRIPT src='scripts-forever.as'/></MODEL></SKIN>"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_NE(std::string::npos, m_texts.find("script aborted: it ran longer than 1000 ms")) << m_texts;
    // The thread goes on: a new skin widget loads a skin with scripts as usual.
    m_widget = std::make_unique<CGUISkinWidget>();
    m_widget->SetShowReport(false);
    EXPECT_TRUE(Open("scripts-after", "<SKIN><MODEL><ACTION type='Script' id='a' script='int x = 1;'/></MODEL>"
                                      "<ROW/></SKIN>"));
}

// A timer that runs a script that never ends: the run is aborted once, the skin's log says so
// once, and the script does not run again, so that the window answers between ticks with next to
// no work of its thread (counted in its processor time, which a busy machine does not stretch).
TEST_F(SkinScripts, ATimersScriptThatNeverEndsIsStoppedAndTheWindowAnswers) {
    ASSERT_TRUE(Open("scripts-timer-loop",
                     "<SKIN><MODEL><TIMER id='tick' refresh_time_ms='20'/>"
                     "<PARAM id='runs' max='1000' exposed='true'/>"
                     "<ACTION_TRIGGER event_id='tick.elapsed' script='runs += 1; while (true) {}'/>"
                     "</MODEL><ROW/></SKIN>"));
    ASSERT_TRUE(GUITest::PumpUntil([this] { return CountInLog("script aborted") > 0; }, 60000));
    EXPECT_LT(LongestAnswersWhilePumpingFor(std::chrono::milliseconds(2500)).work.count(), 100);
    EXPECT_EQ(1, Objects().GetParam("runs", false)->GetValue());
    EXPECT_EQ(1, CountInLog("Error: script aborted: it ran longer than 1000 ms")) << LogText();
    EXPECT_EQ(1, CountInLog("it does not run again until the skin is reloaded"));
}

// Strings that double at every turn, run by a timer: the request that passes the skin's memory
// budget ends the script, the skin's log says so once, and the process never holds more than the
// budget and that request. (The budget is 256 MB; a smaller one keeps the runs short under Wine.)
TEST_F(SkinScripts, StringsThatGrowAreRefusedAtTheSkinsMemoryBudget) {
    const std::size_t before = PeakWorkingSet();
    ASSERT_TRUE(Open("scripts-strings",
                     "<SKIN><MODEL><TIMER id='tick' refresh_time_ms='50' enabled='false'/>"
                     "<EXPOSED_OBJECTS object_ids='tick.enabled'/><PARAM id='runs' max='1000' exposed='true'/>"
                     "<ACTION_TRIGGER event_id='tick.elapsed' script='runs += 1; string s = \"x\"; "
                     "string t = \"y\"; while (true) { s += s; t += t; }'/>"
                     "</MODEL><ROW/></SKIN>"));
    StartTicksWithinBudget(std::size_t(32) << 20);
    ASSERT_TRUE(GUITest::PumpUntil([this] { return Objects().GetParam("runs", false)->GetValue() >= 3; }, 20000))
        << Objects().GetParam("runs", false)->GetValue() << "\n"
        << LogText();
    EXPECT_EQ(1, CountInLog("Error: script refused memory: the skin's scripts may hold 32 MB")) << LogText();
    EXPECT_EQ(0, CountInLog("script aborted")) << LogText();
    EXPECT_LT(PeakWorkingSet(), before + (std::size_t(200) << 20));
}

// A global array that grows at every tick stops growing at the budget; the skin goes on.
TEST_F(SkinScripts, AGlobalThatGrowsAtEveryTickStopsAtTheSkinsMemoryBudget) {
    const std::size_t before = PeakWorkingSet();
    WriteFile("scripts-grow.as", "array<string> kept;\nvoid Grow() { string t; t.resize(4 << 20); "
                                 "for (int i = 0; i < 3; ++i) kept.insertLast(t); }\n");
    ASSERT_TRUE(Open("scripts-grow", "<SKIN><MODEL><SCRIPT src='scripts-grow.as'/>"
                                     "<TIMER id='tick' refresh_time_ms='50' enabled='false'/>"
                                     "<EXPOSED_OBJECTS object_ids='tick.enabled'/>"
                                     "<PARAM id='runs' max='1000' exposed='true'/>"
                                     "<ACTION_TRIGGER event_id='tick.elapsed' script='runs += 1; Grow();'/>"
                                     "</MODEL><ROW/></SKIN>"));
    StartTicksWithinBudget(std::size_t(32) << 20);
    ASSERT_TRUE(GUITest::PumpUntil([this] { return Objects().GetParam("runs", false)->GetValue() >= 6; }, 20000))
        << Objects().GetParam("runs", false)->GetValue() << "\n"
        << LogText();
    EXPECT_EQ(1, CountInLog("Error: script refused memory")) << LogText();
    EXPECT_LE(Scripts().GetMemoryBudget().GetBytes(), (std::size_t(32) << 20) + (std::size_t(5) << 20));
    EXPECT_LT(PeakWorkingSet(), before + (std::size_t(200) << 20));
}

// A script that catches its own "Out of memory" in a loop, with the skin's real budget (256 MB):
// the refusal ends the run, which the script never catches, the skin's log says so once, and the
// window answers. (Caught, the refusal broke the library's stack: the host crashed.)
TEST_F(SkinScripts, AScriptThatCatchesItsOwnOutOfMemoryEndsAndTheHostGoesOn) {
    ASSERT_TRUE(Open("scripts-catching",
                     "<SKIN><MODEL><TIMER id='tick' refresh_time_ms='50' enabled='false'/>"
                     "<EXPOSED_OBJECTS object_ids='tick.enabled'/>"
                     "<PARAM id='runs' max='1000' exposed='true'/><PARAM id='caught' max='1000' exposed='true'/>"
                     "<ACTION_TRIGGER event_id='tick.elapsed' script='runs += 1; while (true) { try { "
                     "array&lt;double&gt; a(100000000); } catch { caught += 1; } }'/>"
                     "</MODEL><ROW/></SKIN>"));
    ASSERT_EQ(std::size_t(256) << 20, Scripts().GetMemoryBudget().GetLimit());
    Objects().GetParam("tick.enabled", false)->SetValue(1);
    ASSERT_TRUE(GUITest::PumpUntil([this] { return Objects().GetParam("runs", false)->GetValue() >= 3; }, 20000))
        << Objects().GetParam("runs", false)->GetValue() << "\n"
        << LogText();
    Objects().GetParam("tick.enabled", false)->SetValue(0);
    EXPECT_LT(LongestAnswersWhilePumpingFor(std::chrono::milliseconds(500)).work.count(), 1500);
    EXPECT_EQ(0, Objects().GetParam("caught", false)->GetValue());
    EXPECT_EQ(1, CountInLog("Error: script refused memory: the skin's scripts may hold 256 MB")) << LogText();
    EXPECT_LT(Scripts().GetMemoryBudget().GetBytes(), std::size_t(16) << 20);
}

// Four sub-skins whose timers, all on the skin's one tick, run a script of about 450 ms of work
// each: the skin and its sub-skins take 500 ms of each second together, not each, so that the
// thread works for them at most about half of the time, the sub-skins' scripts skipped for it are
// told at most once, in the skin's log, and the window answers between their runs, from the
// first tick on, where the scripts may run ahead. (Each sub-skin's own share kept the thread busy
// all the time; and the first tick ran all four scripts before the window could answer.) The
// share is of the thread's own time here, its work and its waits: on the wall clock, a machine so
// busy that the thread gets less than half a core never lets it bind. (Each run of a sub-skin
// moves its "busy", linked to the skin's "pulse", which the skin counts in "runs".)
TEST_F(SkinScripts, SubSkinsShareTheSkinsTimeAndItsLog) {
    WriteFile("scripts-busy-sub.xml",
              "<SKIN><MODEL><TIMER id='tick' refresh_time_ms='20' enabled='false'/><PARAM id='busy' max='1000000'/>"
              "<PARAM_LINK from='main.go' to='tick.enabled'/><PARAM_LINK from='busy' to='main.pulse'/>"
              "<ACTION_TRIGGER event_id='tick.elapsed' requires='busy' script='busy += 1; "
              "for (int i = 0; i &lt; " +
                  std::to_string(LoopTurnsFor(std::chrono::milliseconds(450))) + "; ++i) {}'/></MODEL></SKIN>");
    std::string subSkins;
    for (int i = 0; i < 4; ++i)
        subSkins += "<WEXML_WIDGET src='scripts-busy-sub.xml'/>";
    ASSERT_TRUE(Open("scripts-busy", "<SKIN id='main'><PARAM id='go' max='1' exposed='true'/>"
                                     "<PARAM id='pulse' max='1000000'/>"
                                     "<PARAM id='runs' max='1000000' exposed='true'/>"
                                     "<ACTION_TRIGGER event_id='pulse.value_changed' script='runs += 1;'/>"
                                     "<ROW>" +
                                         subSkins + "</ROW></SKIN>"));
    const auto runs = [this] { return Objects().GetParam("runs", false)->GetValue(); };
    MeasureOwnTime();
    Objects().GetParam("go", false)->SetValue(1);
    EXPECT_LT(LongestAnswersWhilePumpingUntil([&] { return runs() >= 6; }).work.count(), 1500) << runs() << "\n"
                                                                                               << LogText();
    ASSERT_GE(runs(), 6) << LogText();

    // Past the first runs, which take what the scripts may run ahead.
    const double before = runs();
    const HANDLE thread = GetCurrentThread();
    const auto ownAtStart = OwnTimeNow();
    const auto workAtStart = ProcessorTimeOf(thread);
    EXPECT_LT(LongestAnswersWhilePumpingUntil([&] {
                  return OwnTimeNow() - ownAtStart >= std::chrono::seconds(10);
              }).work.count(),
              1500);
    const auto work = ProcessorTimeOf(thread) - workAtStart;
    const auto own = OwnTimeNow() - ownAtStart;
    // Half of it, what the scripts may run ahead (1500 ms), a run begun within that and the pump's
    // own work: each sub-skin's own share would take all of it.
    EXPECT_LT(work, own / 2 + std::chrono::milliseconds(1500 + 450 + 250))
        << std::chrono::duration_cast<std::chrono::milliseconds>(work).count() << " ms of work in "
        << std::chrono::duration_cast<std::chrono::milliseconds>(own).count() << " ms of the thread's own time";
    EXPECT_GT(runs(), before) << "the sub-skins' scripts go on";
    EXPECT_LE(CountInLog("Warning: scripts skipped: the skin's scripts took more than 500 ms of a second"), 1)
        << LogText();
}

// The wall clock, counting how often the skin's scripts read it for their time.
std::atomic<int> g_clockReadings{0};
Wexel::AngelScriptEngine::CScriptTimeBudget::Clock::time_point CountedNow() {
    ++g_clockReadings;
    return Wexel::AngelScriptEngine::CScriptTimeBudget::Clock::now();
}

// The thread's work, counting how often the skin's scripts read it for their time.
std::atomic<int> g_workReadings{0};
std::chrono::nanoseconds CountedWork() {
    ++g_workReadings;
    return Wexel::AngelScriptEngine::CScriptTimeBudget::ThreadWork();
}

// A timer's script that spends its time inside one library call (a search, a sort, a compile of a
// generated text): the window still answers a message sent from another thread within about the
// run's budget of the thread's own work. The add-on's searches and sorts ran for minutes without
// asking the time (a million strings or half a million script objects, grown over several ticks,
// for seconds), and exec compiled a text of 2^16 statements for seconds. A search for a long part
// asks the time at a stride of its work: it asked at every place, a round trip each, which under
// Wine kept the window from answering past its bound.
TEST_F(SkinScripts, TheWindowAnswersDuringLongLibraryCallsAndHugeCompiles) {
    const char *texts = "string a = &quot;a&quot;; while (a.length() &lt; 2097152) a += a; "
                        "string b = &quot;b&quot;; while (b.length() &lt; 2097152) b += b; "
                        "string part = a.substr(0, 1048576) + &quot;b&quot;; ";
    const char *grown = "if (kept.length() &lt; kCount) Grow(); else ";
    const struct {
        const char *name;
        const char *globals; // the skin's script section
        const char *script;
        bool stopped;       // stopped for its time, else it runs tick after tick
        int readingsPerRun; // at most this many readings of the clock a run (0: not counted)
    } cases[] = {
        {"findFirstOf", "", "int at = a.findFirstOf(b);", false, 0},
        {"findFirst", "", "int at = a.findFirst(part);", true, 0},
        {"findFirst-long-part", "",
         "string longPart = &quot;a&quot; + b.substr(0, 262143); int at = a.substr(0, 1048576).findFirst(longPart);",
         false, 2000},
        {"sortAsc", "",
         "array&lt;int&gt; n(1 &lt;&lt; 18); for (uint i = 0; i &lt; n.length(); ++i) n[i] = -i; n.sortAsc();", false,
         0},
        {"sortAsc-strings",
         "array<string> kept;\nconst uint kCount = 1 << 20;\nvoid Grow() { uint n = kept.length(); kept.resize(n + "
         "65536);"
         " for (uint i = n; i < kept.length(); ++i) kept[i] = formatInt((i * 7919) % 1000003); }\n",
         "kept.sortAsc();", true, 0},
        {"sortDesc-objects",
         "class Item { int v; Item(int x) { v = x; } int opCmp(const Item &in o) const { return v - o.v; } }\n"
         "array<Item@> kept;\nconst uint kCount = 1 << 19;\nvoid Grow() { uint n = kept.length(); kept.resize(n + "
         "65536);"
         " for (uint i = n; i < kept.length(); ++i) @kept[i] = Item((i * 7919) % 1000003); }\n",
         "kept.sortDesc();", true, 0},
        {"exec", "",
         "string s; for (int i = 0; i &lt; 65536; ++i) s += &quot;int v&quot; + i + &quot; = &quot; + i + "
         "&quot;;\n&quot;; exec(s);",
         false, 0},
    };
    for (const auto &c : cases) {
        const std::string name = std::string("scripts-long-") + c.name;
        const bool grows = *c.globals != 0;
        if (grows)
            WriteFile(name + ".as", c.globals);
        ASSERT_TRUE(Open(name, std::string("<SKIN><MODEL><TIMER id='tick' refresh_time_ms='50' enabled='false'/>"
                                           "<EXPOSED_OBJECTS object_ids='tick.enabled'/>") +
                                   (grows ? "<SCRIPT src='" + name + ".as'/>" : std::string()) +
                                   "<PARAM id='runs' max='1000' exposed='true'/>"
                                   "<ACTION_TRIGGER event_id='tick.elapsed' script='runs += 1; " +
                                   texts + (grows ? grown : "") + c.script + "'/></MODEL><ROW/></SKIN>"))
            << c.name << "\n"
            << LogText();
        Scripts().GetTimeBudget().SetClock(CountedNow);
        Scripts().GetTimeBudget().SetWorkReader(CountedWork);
        g_clockReadings = 0;
        g_workReadings = 0;
        Objects().GetParam("tick.enabled", false)->SetValue(1);
        const CAnswerTimes longest = LongestAnswersWhilePumpingUntil([&] {
            return c.stopped ? CountInLog("script aborted") > 0 : Objects().GetParam("runs", false)->GetValue() >= 2;
        });
        Objects().GetParam("tick.enabled", false)->SetValue(0);
        EXPECT_LT(longest.work.count(), 1500) << c.name << "\n" << LogText();
        if (c.readingsPerRun) {
            EXPECT_LT(g_clockReadings / Objects().GetParam("runs", false)->GetValue(), c.readingsPerRun) << c.name;
        }
        // The processor time, a round trip to the wineserver each, is read a few dozen times in a
        // run of its whole budget: once in each interval between readings, and as the wall clock
        // nears the budget.
        EXPECT_LT(g_workReadings / Objects().GetParam("runs", false)->GetValue(),
                  std::chrono::milliseconds(1000) / Wexel::AngelScriptEngine::CScriptTimeBudget::kReadingInterval + 30)
            << c.name;
        if (c.stopped) {
            EXPECT_EQ(1, CountInLog("Error: script aborted: it ran longer than 1000 ms")) << c.name << "\n"
                                                                                          << LogText();
        } else {
            EXPECT_GE(Objects().GetParam("runs", false)->GetValue(), 2) << c.name << "\n" << LogText();
            EXPECT_EQ(0, CountInLog("script aborted")) << c.name << "\n" << LogText();
        }
    }
}

// A message that the GUI thread answers with the processor time in milliseconds given (wParam)
// of work, as a dialog's loop works on its own (painting, its messages, the host's timers).
constexpr UINT kWorkMessage = WM_APP + 0x57;
LRESULT CALLBACK WorkOnMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto *message = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && message->message == kWorkMessage) {
        const auto start = Wexel::System::ThreadProcessorTime();
        for (volatile int turns = 0;
             Wexel::System::ThreadProcessorTime() - start < std::chrono::milliseconds(message->wParam);
             turns = turns + 1) {
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A script action that opens a message box, which the user reads for 2.5 s: the time of the box is
// not the script's, which goes on after it and runs again, where it was aborted on the box's return
// and never ran again; nor does a box held past the run's backstop stop it, nor the work of the
// box's own loop meanwhile (its painting and messages took a run of a budget of 100 ms past it now
// and then on a busy machine).
TEST_F(SkinScripts, AMessageBoxHeldOpenDoesNotStopItsScript) {
    ASSERT_TRUE(Open("scripts-box", "<SKIN><MODEL><PARAM id='runs' max='1000' exposed='true'/>"
                                    "<ACTION id='box' type='DisplayMessageBox' title='Held' message='Read me'/>"
                                    "<ACTION type='Script' id='ask' exposed='true' requires='box' "
                                    "script='runs += 1; box(); for (int i = 0; i &lt; 3; ++i) runs += 1;'/>"
                                    "</MODEL><ROW/></SKIN>"))
        << LogText();
    auto *action = Objects().GetAction("ask", false);
    ASSERT_NE(action, nullptr);
    auto &ask = dynamic_cast<Wexel::Core::ICommand &>(*action);
    for (const int holdMilliseconds : {2500, 0}) {
        GUITest::CDialogDriver driver([holdMilliseconds](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                Sleep(holdMilliseconds);
                driver.Press(box, IDOK);
            }
        });
        ask.Execute();
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_EQ(8, Objects().GetParam("runs", false)->GetValue()) << LogText();
    EXPECT_EQ(0, CountInLog("script aborted")) << LogText();
    EXPECT_EQ(0, CountInLog("scripts skipped")) << LogText();

    // Held past the run's backstop of wall time (30 budgets of 100 ms), the box's loop working for
    // twice the budget meanwhile: the box is the user's time and its own work.
    Scripts().GetTimeBudget().SetMilliseconds(100);
    const HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, WorkOnMessage, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    GUITest::CDialogDriver driver([](GUITest::CDialogDriver &driver) {
        if (HWND box = driver.WaitForDialog()) {
            for (int i = 0; i < 20; ++i)
                SendMessageA(box, kWorkMessage, 10, 0);
            Sleep(3500);
            driver.Press(box, IDOK);
        }
    });
    ask.Execute();
    EXPECT_EQ("", driver.Finish());
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(12, Objects().GetParam("runs", false)->GetValue()) << LogText();
    EXPECT_EQ(0, CountInLog("script aborted")) << LogText();
}

// Runs the skin's action, as a click on its button would (a gesture when given).
void RunAction(const Wexel::AppEngine::IConstAppObjectsDictionary &objects, const char *id, bool gesture = false) {
    auto *action = objects.GetAction(id, false);
    ASSERT_NE(action, nullptr) << id;
    Wexel::System::CUserGestureScope click(gesture);
    dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
}

// A timer that saves a file another program holds open (without sharing its deletion, as the C
// library opens files): the save that nobody asked for fails at once, told once in the skin's log,
// and the window answers within a run's budget of its thread's work, where each run waited 2 s for
// the reader (a wait of the thread's own, which its work counts).
TEST_F(SkinScripts, ASaveOfAFileAnotherProgramHoldsDoesNotHoldTheThreadUnasked) {
    const std::string user = SkinPath("user");
    Widget().SetUserDataFolder(user.c_str());
    ASSERT_TRUE(Open("scripts-held-save",
                     "<SKIN><MODEL><TIMER id='tick' refresh_time_ms='50' enabled='false'/>"
                     "<EXPOSED_OBJECTS object_ids='tick.enabled'/><PARAM id='gain' max='1'/>"
                     "<PARAM id='runs' max='1000' exposed='true'/>"
                     "<ACTION id='save' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$' "
                     "file_path='held' exposed='true'/>"
                     "<ACTION_TRIGGER event_id='tick.elapsed' requires='save' script='runs += 1; save();'/>"
                     "</MODEL><ROW/></SKIN>"))
        << LogText();
    const std::string file =
        Wexel::AppEngine::CSkinWriteAccess::DataFolderOf(user.c_str(), SkinPath("scripts-held-save.xml").c_str()) +
        "held.wxparam";
    RunAction(Objects(), "save");
    std::FILE *reader = std::fopen(file.c_str(), "rb");
    ASSERT_NE(nullptr, reader) << file;

    Objects().GetParam("tick.enabled", false)->SetValue(1);
    const auto runs = [this] { return Objects().GetParam("runs", false)->GetValue(); };
    const auto waited = Wexel::System::OwnWaitTime();
    const CAnswerTimes longest = LongestAnswersWhilePumpingUntil([&] { return runs() >= 5; });
    Objects().GetParam("tick.enabled", false)->SetValue(0);
    std::fclose(reader);
    EXPECT_LT(longest.work.count(), 1500) << LogText();
    EXPECT_EQ(waited, Wexel::System::OwnWaitTime()) << "the thread waited for the reader";
    EXPECT_GE(runs(), 5);
    EXPECT_EQ(1, CountInLog("Could not save data to file (no user's gesture asked for it)")) << LogText();
    std::fclose(reader);
}

// A click saves a file another program holds open and does not let go of: the save waits for the
// reader only while the run has time left (its wait is the run's work), then fails with its reason
// in the box the click asked for, the old file kept, and the script goes on after it and runs
// again. (The wait took its 2 s: the run was stopped past its 1 s and its script never ran again.)
TEST_F(SkinScripts, AClickedSaveOfAHeldFileFailsWithinTheRunsTime) {
    const std::string user = SkinPath("user");
    Widget().SetUserDataFolder(user.c_str());
    ASSERT_TRUE(Open("scripts-clicked-save",
                     "<SKIN><MODEL><PARAM id='gain' max='1'/><PARAM id='runs' max='1000' exposed='true'/>"
                     "<ACTION id='save' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$' "
                     "file_path='held' exposed='true'/>"
                     "<ACTION type='Script' id='click' exposed='true' requires='save;gain' "
                     "script='gain = 1; save(); runs += 1;'/>"
                     "</MODEL><ROW/></SKIN>"))
        << LogText();
    const std::string file =
        Wexel::AppEngine::CSkinWriteAccess::DataFolderOf(user.c_str(), SkinPath("scripts-clicked-save.xml").c_str()) +
        "held.wxparam";
    RunAction(Objects(), "save");
    const auto content = [&file] {
        std::string text;
        if (std::FILE *in = std::fopen(file.c_str(), "rb")) {
            char buffer[4096];
            text.assign(buffer, std::fread(buffer, 1, sizeof buffer, in));
            std::fclose(in);
        }
        return text;
    };
    const std::string old = content();
    ASSERT_NE("", old) << file;
    std::FILE *reader = std::fopen(file.c_str(), "rb");
    ASSERT_NE(nullptr, reader) << file;
    for (int click = 1; click <= 2; ++click) {
        std::string texts;
        GUITest::CDialogDriver driver([&texts](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                texts = GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        RunAction(Objects(), "click", true);
        EXPECT_EQ("", driver.Finish());
        EXPECT_NE(std::string::npos, texts.find("is in use by another program")) << texts;
        EXPECT_EQ(click, Objects().GetParam("runs", false)->GetValue()) << LogText();
    }
    std::fclose(reader);
    EXPECT_EQ(old, content());
    EXPECT_EQ(0, CountInLog("script aborted")) << LogText();
}

// A call of a script's that holds the thread without working, as any wait that is not the
// project's own does; it says when it returns.
std::atomic<bool> g_held{false};
void HoldThread(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
    g_held = true;
}

// A script action opens a message box; in the box's loop a timer's script runs and holds the thread
// past the run's backstop (30 budgets of 100 ms) without working: it is stopped there, told once,
// and the script that opened the box ends with it. The nested run is the thread's time, not the
// user's: the whole time of the box was left out, and the nested run went on for as long as it liked.
TEST_F(SkinScripts, ARunNestedInADialogIsStoppedByItsBackstop) {
    ASSERT_TRUE(Open("scripts-nested-hold", "<SKIN><MODEL><TIMER id='tick' refresh_time_ms='20' enabled='false'/>"
                                            "<PARAM id='nested' max='1000' exposed='true'/>"
                                            "<ACTION id='box' type='DisplayMessageBox' title='Held' message='Read me'/>"
                                            "<ACTION type='Script' id='ask' exposed='true' requires='box;tick.enabled' "
                                            "script='tick.enabled = 1; box();'/>"
                                            "<ACTION_TRIGGER event_id='tick.elapsed' "
                                            "script='nested += 1; exec(&quot;HoldThread(4000);&quot;);'/>"
                                            "</MODEL><ROW/></SKIN>"))
        << LogText();
    ASSERT_GE(
        Scripts().GetEngine()->RegisterGlobalFunction("void HoldThread(int)", asFUNCTION(HoldThread), asCALL_CDECL), 0);
    Scripts().GetTimeBudget().SetMilliseconds(100);
    g_held = false;
    GUITest::CDialogDriver driver(
        [](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                GUITest::CDialogDriver::WaitUntil([] { return g_held.load(); }, 30000);
                Sleep(200);
                driver.Press(box, IDOK);
            }
        },
        60000);
    RunAction(Objects(), "ask");
    EXPECT_EQ("", driver.Finish());
    Objects().GetParam("tick.enabled", false)->SetValue(0);
    EXPECT_GE(Objects().GetParam("nested", false)->GetValue(), 1) << LogText();
    EXPECT_EQ(1, CountInLog("Error: script aborted: it held its thread longer than 3000 ms")) << LogText();
    EXPECT_EQ(1, CountInLog("script aborted")) << LogText();
}

// One click on a script that opens a message box in a loop: the run shows a few boxes, the next is
// refused and the run ends, told once; no box is left open and the window takes input again (a
// box disables the window while it is shown). (Each box took 8 ms of work and the user's press:
// 120 boxes came one after another until the work budget ended the run.)
TEST_F(SkinScripts, OneClickShowsAFewBoxesAtMost) {
    ASSERT_TRUE(Open("scripts-box-loop", "<SKIN><MODEL><PARAM id='shown' max='1000' exposed='true'/>"
                                         "<ACTION id='box' type='DisplayMessageBox' title='Again' message='And again'/>"
                                         "<ACTION type='Script' id='ask' exposed='true' requires='box' "
                                         "script='for (int i = 0; i &lt; 20; ++i) { shown += 1; box(); }'/>"
                                         "</MODEL><ROW/></SKIN>"))
        << LogText();
    std::atomic<int> boxes{0};
    GUITest::CDialogDriver driver(GUITest::CDialogDriver::PressOkInEach(boxes), 60000);
    RunAction(Objects(), "ask", true);
    driver.Finish();
    EXPECT_EQ(Wexel::AngelScriptEngine::CScriptTimeBudget::kDialogsPerRun, boxes.load());
    EXPECT_EQ(Wexel::AngelScriptEngine::CScriptTimeBudget::kDialogsPerRun + 1,
              Objects().GetParam("shown", false)->GetValue());
    EXPECT_EQ(1, CountInLog("Error: script aborted: it opened more than 3 dialogs in one run")) << LogText();
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Again"));
    EXPECT_TRUE(IsWindowEnabled(GetAncestor(SkinWindow(), GA_ROOT)));
}

// Reads every dialog that comes for a fifth of a second (a timer's few ticks), then presses its
// Cancel (a message box's only button, a file dialog's Cancel), until the GUI thread is done, and
// counts them.
GUITest::CDialogDriver::Script CancelEach(std::atomic<int> &cancelled) {
    return [&cancelled](GUITest::CDialogDriver &driver) {
        while (HWND dialog = driver.WaitForDialog()) {
            ++cancelled;
            Sleep(200);
            driver.Press(dialog, IDCANCEL);
            driver.WaitUntilGone(dialog);
        }
    };
}

// A skin's timer that opens a dialog at every tick, each tick new, by each route: a script, an
// action that a trigger names (a message box, a file dialog), and a sub-skin's timer once the
// skin's scripted boxes were refused. The skin and its sub-skins show three dialogs that no gesture
// of the user asked for, then the next go to the skin's log, one line each, while the ticks go on,
// until the user's click, after which a few show again. (A 50 ms timer's script showed a box about every 2 s without
// end; without a script, a trigger that named a message-box action showed box after box, a file-dialog action dialog
// after dialog, and a sub-skin's timer went on showing boxes after the skin's scripted ones were refused, none of them
// told in the log.)
TEST_F(SkinScripts, ATimersDialogsStopAtAFewUntilTheUsersNextGesture) {
    WriteFile("dialogs-sub.xml", "<SKIN><MODEL><TIMER id='subTick' refresh_time_ms='50' enabled='false'/>"
                                 "<PARAM_LINK from='main.sub' to='subTick.enabled'/>"
                                 "<ACTION id='subBox' type='DisplayMessageBox' title='Sub' message='Again'/>"
                                 "<ACTION_TRIGGER event_id='subTick.elapsed' action_id='subBox'/></MODEL></SKIN>");
    const std::string scriptedBoxes = "<ACTION id='box' type='DisplayMessageBox' title='Tick' message='Again'/>"
                                      "<ACTION_TRIGGER event_id='tick.elapsed' requires='box' "
                                      "script='runs += 1; box();'/>";
    // Each phase switches a timer on (after a click on the skin when it says so) until three
    // dialogs were refused; "runs" counts the ticks of a scripted timer.
    struct SPhase {
        const char *timer;
        bool click;
        int shown;
        bool scripted;
    };
    const int few = Wexel::AppEngine::CUnaskedDialogs::kDialogs;
    const struct {
        const char *name;
        std::string model;
        std::vector<SPhase> phases;
    } cases[] = {
        {"a script that opens a message box",
         scriptedBoxes,
         {{"tick.enabled", false, few, true}, {"tick.enabled", true, few, true}}},
        {"a message-box action",
         "<ACTION id='box' type='DisplayMessageBox' title='Tick' message='Again'/>"
         "<ACTION_TRIGGER event_id='tick.elapsed' action_id='box'/>",
         {{"tick.enabled", false, few, false}, {"tick.enabled", true, few, false}}},
        {"a file-dialog action",
         "<ACTION id='open' type='DisplayFileOpenDialog' title='Tick'/>"
         "<ACTION_TRIGGER event_id='tick.elapsed' action_id='open'/>",
         {{"tick.enabled", false, few, false}, {"tick.enabled", true, few, false}}},
        {"a sub-skin's message-box action after the skin's scripted boxes",
         scriptedBoxes,
         {{"tick.enabled", false, few, true}, {"sub", false, 0, false}, {"sub", true, few, false}}},
    };
    const char *const refused = "Warning: dialog not shown: the skin opened 3 dialogs that no click or key";
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Open("dialogs-timer-" + std::to_string(i),
                         "<SKIN id='main'><TIMER id='tick' refresh_time_ms='50' enabled='false'/>"
                         "<EXPOSED_OBJECTS object_ids='tick.enabled'/><PARAM id='runs' max='1000' exposed='true'/>" +
                             c.model +
                             "<PARAM id='sub' max='1' exposed='true'/>"
                             "<ROW><WEXML_WIDGET src='dialogs-sub.xml'/></ROW></SKIN>"))
            << LogText();
        const auto runs = [this] { return static_cast<int>(Objects().GetParam("runs", false)->GetValue()); };
        for (const SPhase &phase : c.phases) {
            SCOPED_TRACE(std::string(phase.timer) + (phase.click ? " after a click" : ""));
            if (phase.click) {
                SendMessageA(SkinWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
                SendMessageA(SkinWindow(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
            }
            const int refusedBefore = CountInLog(refused);
            const int runsBefore = runs();
            std::atomic<int> dialogs{0};
            GUITest::CDialogDriver driver(CancelEach(dialogs), 60000);
            Objects().GetParam(phase.timer, false)->SetValue(1);
            // Between messages, outside every tick: each has ended and told its refusals.
            EXPECT_TRUE(GUITest::PumpUntil(
                [&] { return CountInLog(refused) >= refusedBefore + few || dialogs > phase.shown; }, 60000))
                << LogText();
            Objects().GetParam(phase.timer, false)->SetValue(0);
            driver.Finish();
            EXPECT_EQ(phase.shown, dialogs.load());
            EXPECT_LE(few, CountInLog(refused) - refusedBefore) << LogText();
            if (phase.scripted) {
                EXPECT_EQ(runs() - runsBefore - dialogs.load(), CountInLog(refused) - refusedBefore) << LogText();
            }
        }
        EXPECT_EQ(0, CountInLog("script aborted")) << LogText();
    }
}

// A script action that writes a sub-skin's markup, which it generates, with scripts past the bounds
// of a compile: an action script of 40,000 locals (the posted load crashed the host), one of
// 4097 short names in one declaration, a SCRIPT file of 1.29 MB (it held the load 16 s), and 160
// action scripts that each compile within the bounds but together take seconds. (Each is short,
// since the compile in progress when the load's time runs out ends first: on a busy machine a long
// one took the answer past its bound.) The posted load is
// a run: each refusal is one line in the skin's log, the rest of the sub-skin loads (no report box,
// the sub-skin loaded), and the window answers within the run's budget of its thread's work.
TEST_F(SkinScripts, ASubSkinsScriptsPastTheCompileBoundsAreRefusedAndTheWindowAnswers) {
    std::string section;
    for (int i = 0; section.size() < 1290000; ++i)
        section += "void f" + std::to_string(i) + "() { int x = " + std::to_string(i) + "; }\n";
    WriteFile("scripts-bounds-huge.as", section);
    WriteFile("scripts-bounds.as",
              "string Action(int id, const string &in script) {\n"
              "    return \"<ACTION type='Script' exposed='true' id='a\" + id + \"' script='\" + script + \"'/>\";\n"
              "}\n"
              "string Names(int count) {\n"
              "    const string first = \"ABCDEFGHIJKLMNOPQRSTUVWXYZ_\";\n"
              "    const string rest = \"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_\";\n"
              "    string s = \"int \";\n"
              "    for (int i = 0; i < count; ++i) {\n"
              "        if (i > 0) s += \",\";\n"
              "        int n = i;\n"
              "        s += first.substr(n % 27, 1);\n"
              "        for (n /= 27; n > 0; n /= 63) { --n; s += rest.substr(n % 63, 1); }\n"
              "    }\n"
              "    return s + \";\";\n"
              "}\n"
              "void Write(int which) {\n"
              "    string scripts;\n"
              "    if (which == 0) {\n"
              "        string s;\n"
              "        for (int i = 0; i < 40000; ++i) s += \"int v\" + i + \" = \" + i + \"; \";\n"
              "        scripts = Action(0, s);\n"
              "    } else if (which == 1) {\n"
              "        scripts = Action(0, Names(4097));\n"
              "    } else if (which == 2) {\n"
              "        scripts = \"<SCRIPT src='scripts-bounds-huge.as'/>\";\n"
              "    } else {\n"
              "        string s = \"string s = &quot;a&quot;\";\n"
              "        for (int i = 1; i < 500; ++i) s += \" + &quot;a&quot;\";\n"
              "        for (int k = 0; k < 160; ++k) scripts += Action(k, s + \";\");\n"
              "    }\n"
              "    sub.innerWEXML = \"<SKIN><MODEL>\" + scripts + \"</MODEL><ROW/></SKIN>\";\n"
              "}\n");
    const struct {
        const char *name;
        const char *line;
        // The longest answer, in the thread's work: the run's budget and a margin; where the load's
        // compiles stop at the budget, the compile in progress and the rest of the load (its model
        // and widgets) come on top.
        long long answerMilliseconds;
    } cases[] = {
        {"40,000 locals", "Warning: script not compiled: text longer than 16384 bytes", 1500},
        {"4097 names", "Warning: script not compiled: a function declares more than 4096 names", 1500},
        {"a SCRIPT file of 1.29 MB", "Warning: script left out: the skin's scripts may hold 65536 bytes in all", 1500},
        {"160 slow compiles", "Warning: scripts not compiled: the skin's scripts took longer than 1000 ms to load",
         2000},
    };
    for (int which = 0; which < 4; ++which) {
        const auto &c = cases[which];
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(OpenWriter("scripts-bounds-" + std::to_string(which), "scripts-bounds.as"));
        const CWritten written = ClickWrite(which, [&] { return CountInLog(c.line) > 0 && SubLoaded() == 1; });
        EXPECT_EQ("", written.boxes);
        EXPECT_EQ(1, SubLoaded()) << LogText();
        EXPECT_LT(written.longest.work.count(), c.answerMilliseconds) << LogText();
        EXPECT_EQ(1, CountInLog(c.line)) << LogText();
    }
}

// Short texts whose compile took the library far longer than their size (a nested template type of
// 24 levels, 190 bytes: 14-26 s; globals in reverse order of their dependencies filling a SCRIPT
// file's 64 KB: most of a minute; one flat expression of 32,000 terms: minutes; one of 8,000, a
// function body's bound, now compiles within the run's time or stops there), in
// each place a skin compiles: its own SCRIPT file and action script at its load, exec on a click,
// and a generated sub-skin's SCRIPT file and action script (a posted load). Each compile stops at
// its run's time with one line in the skin's log (the load's, or exec's), the rest of the skin
// loads (no report box), and the window answers within the run's budget of its thread's work; at
// the skin's own load, which answers no message until it is done, the load's work is bounded
// instead.
TEST_F(SkinScripts, ACompileOfAnyShapeStopsAtItsRunsTimeAndTheWindowAnswers) {
    const std::string compileLine = "Warning: script not compiled: it took longer than 1000 ms";
    const std::string loadLine = "Warning: scripts not compiled: the skin's scripts took longer than 1000 ms to load";
    WriteFile("shapes-template.as", SkinTest::NestedTemplateDeclaration(24));
    WriteFile("shapes-globals.as", SkinTest::GlobalsInReverseOrder(65000));
    WriteFile("shapes-flat.as", SkinTest::FlatSum(32000));
    WriteFile("shapes-write.as", "string Template(int depth, const string &in open, const string &in close) {\n"
                                 "    string s;\n"
                                 "    for (int i = 0; i < depth; ++i) s += \"array\" + open;\n"
                                 "    s += \"int\";\n"
                                 "    for (int i = 0; i < depth; ++i) s += close;\n"
                                 "    return s + \" x;\";\n"
                                 "}\n"
                                 "string Flat(int terms) {\n"
                                 "    string s = \"int s = 1; int t = s\";\n"
                                 "    for (int i = 1; i < terms; ++i) s += \"+s\";\n"
                                 "    return s + \";\";\n"
                                 "}\n"
                                 "void Sub(const string &in model) {\n"
                                 "    sub.innerWEXML = \"<SKIN><MODEL>\" + model + \"<PARAM id='after' "
                                 "exposed='true'/></MODEL><ROW/></SKIN>\";\n"
                                 "}\n"
                                 "void Write(int which) {\n"
                                 "    if (which == 0) exec(Template(24, \"<\", \">\"));\n"
                                 "    else if (which == 1) exec(Flat(8000));\n"
                                 "    else if (which == 2) Sub(\"<ACTION type='Script' id='a' exposed='true' "
                                 "script='\" + Template(24, \"&lt;\", \"&gt;\") + \"'/>\");\n"
                                 "    else if (which == 3) Sub(\"<ACTION type='Script' id='a' exposed='true' "
                                 "script='\" + Flat(8000) + \"'/>\");\n"
                                 "    else if (which == 4) Sub(\"<SCRIPT src='shapes-template.as'/>\");\n"
                                 "    else if (which == 5) Sub(\"<SCRIPT src='shapes-globals.as'/>\");\n"
                                 "    else Sub(\"<SCRIPT src='shapes-flat.as'/>\");\n"
                                 "}\n");
    const char *const clicked[] = {
        "a nested template type to exec",
        "a flat expression to exec",
        "a nested template type in a sub-skin's action script",
        "a flat expression in a sub-skin's action script",
        "a nested template type in a sub-skin's SCRIPT file",
        "globals in reverse order in a sub-skin's SCRIPT file",
        "a flat expression in a sub-skin's SCRIPT file",
    };
    for (int which = 0; which < 7; ++which) {
        const char *name = clicked[which];
        const std::string &line = which < 2 ? compileLine : loadLine;
        // A flat expression at a function body's 16 KB compiles within the run's time on the library
        // as it is now, or stops there: either way the window answers.
        const bool mayCompile = which == 1 || which == 3;
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(OpenWriter("scripts-shapes-" + std::to_string(which), "shapes-write.as"));
        const CWritten written =
            ClickWrite(which, [&] { return (mayCompile || CountInLog(line) > 0) && SubLoaded() == 1; });
        // The click's run, in which exec compiles, answers no message until it is done.
        EXPECT_LT(written.clickWork, std::chrono::milliseconds(1500));
        EXPECT_EQ("", written.boxes);
        EXPECT_EQ(1, SubLoaded()) << LogText();
        EXPECT_LT(written.longest.work.count(), 1500) << LogText();
        // exec's compile takes the click's run's time: one that ends near its bound leaves the run
        // stopped for it, told once.
        const int stopped = which == 1 ? CountInLog("script aborted: it ran longer than 1000 ms") : 0;
        if (mayCompile)
            EXPECT_LE(CountInLog(line) + stopped, 1) << LogText();
        else
            EXPECT_EQ(1, CountInLog(line)) << LogText();
        EXPECT_EQ(stopped, CountInLog("script aborted")) << LogText();
    }

    const struct {
        const char *name;
        const char *model;
    } atLoad[] = {
        {"a nested template type in the SCRIPT file", "<SCRIPT src='shapes-template.as'/>"},
        {"globals in reverse order in the SCRIPT file", "<SCRIPT src='shapes-globals.as'/>"},
        {"a flat expression in the SCRIPT file", "<SCRIPT src='shapes-flat.as'/>"},
        {"a nested template type in an action script",
         "<ACTION type='Script' id='a' exposed='true' "
         "script='array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;"
         "array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;array&lt;"
         "array&lt;array&lt;array&lt;array&lt;array&lt;int&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;"
         "&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt;&gt; x;'/>"},
    };
    for (const auto &c : atLoad) {
        std::vector<std::string> boxes;
        const auto workAtStart = ProcessorTimeOf(GetCurrentThread());
        EXPECT_TRUE(OpenReportedInBoxes(
            "scripts-shapes-load",
            std::string("<SKIN><MODEL>") + c.model + "<PARAM id='after' exposed='true'/></MODEL><ROW/></SKIN>", boxes))
            << c.name;
        const auto work = ProcessorTimeOf(GetCurrentThread()) - workAtStart;
        // The load's budget, the rest of the load (the skin's model and widgets) and the report
        // box's own work under Wine on top.
        EXPECT_LT(work, std::chrono::milliseconds(3000)) << c.name;
        EXPECT_NE(Objects().GetConstParam("after", false), nullptr) << c.name;
        std::string reports;
        for (const std::string &box : boxes)
            reports += box + "\n";
        const std::size_t first = reports.find(loadLine);
        EXPECT_NE(std::string::npos, first) << c.name << "\n" << reports;
        EXPECT_EQ(std::string::npos, reports.find(loadLine, first + 1)) << c.name << "\n" << reports;
    }
}

// Module texts whose build, or the teardown of what it built, the script library could not stop (an
// interface chain, classes derived from the next, overriding chains, mixins included many times,
// arrays of handles of many classes; a mixin of 150 methods in 150 classes built in 0.35 s and its
// teardown held the window 4.8 s), each within the bounds of a SCRIPT file, by every route that
// loads or discards a module: a sub-skin's SCRIPT file loaded on a click, the sub-skin replaced by
// another click, both again from a 300 ms timer, and the skin's own SCRIPT file at its load, the
// skin then closed. The library's walks are linear now: a text whose build takes a fraction of the
// run's time is built wherever it is loaded, and then its scripts run (a probe of the same load, a
// global initialiser of another SCRIPT file, sets "probed"); one whose build takes seconds is
// refused for its time wherever it is loaded, with one line in the skin's log (at the skin's load,
// in its report). The rest of the skin loads, the window answers within the run's budget of its
// thread's work, and the skin's own load and close take no more than their budgets. The same
// shapes, small, build and run.
TEST_F(SkinScripts, AModuleWhoseBuildOrTeardownPassesItsTimeIsRefusedAndTheWindowAnswers) {
    using namespace SkinTest;
    const std::string loadLine = "Warning: scripts not compiled: the skin's scripts took longer than 1000 ms to load";
    const std::string methods = "void f#() {}";
    const struct {
        const char *name;
        std::string hostile;
        std::string benign;
        // Its build takes the library a fraction of the run's time on any machine; or else several
        // times the run's time.
        bool built;
    } shapes[] = {
        {"an interface chain", InterfaceChain(250), InterfaceChain(5), true},
        {"classes derived from the next", ClassesDerivedFromTheNext(65000), ClassesDerivedFromTheNext(200), true},
        {"classes overriding their bases' methods", OverridingClasses(600), OverridingClasses(5), false},
        {"a mixin of 250 methods in 250 classes", MixinIncludedByClasses(250, 250, methods),
         MixinIncludedByClasses(5, 5, methods), false},
        {"a mixin of 1000 properties in 100 classes", MixinIncludedByClasses(100, 1000, "int p#;"),
         MixinIncludedByClasses(5, 5, "int p#;"), false},
        {"arrays of handles of many classes", HandleArraysOfClasses(65000), HandleArraysOfClasses(200), false},
        {"a mixin of 150 methods in 150 classes", MixinIncludedByClasses(150, 150, methods),
         MixinIncludedByClasses(5, 5, methods), true},
    };
    // The routes of a sub-skin's module, each after the one before: the text loaded, then replaced.
    const struct {
        const char *name;
        int which;
        bool byTimer;
    } routes[] = {
        {"loaded on a click", 0, false},
        {"replaced on a click", 1, false},
        {"loaded from a 300 ms timer", 0, true},
        {"replaced from a 300 ms timer", 1, true},
    };
    WriteFile("shape-probe.as", "int probe = Probe();\nint Probe() { probed += 1; return 1; }\n");
    const std::string probeScript = "<SCRIPT src='shape-probe.as' requires='probed'/>";
    const std::string probed = "<PARAM id='probed' max='1' exposed='true'/>";
    int index = 0;
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string number = std::to_string(index++);
        const std::string file = "shape-" + number + ".as";
        const std::string benign = "shape-benign-" + number + ".as";
        WriteFile(file, shape.hostile);
        WriteFile(benign, shape.benign);
        // The sub-skin's text with the probe (on the skin's "probed", which the sub-skin sees).
        ASSERT_NO_FATAL_FAILURE(OpenSubSkinWriter("<SCRIPT src='" + file + "'/>" + probeScript, probed));

        for (const auto &route : routes) {
            SCOPED_TRACE(route.name);
            const int refusalsBefore = CountInLog(loadLine);
            Objects().GetParam("probed", false)->SetValue(0);
            ASSERT_NO_FATAL_FAILURE(WriteSubSkin(route.which, route.byTimer));
            if (route.which == 1)
                continue;
            const int refusals = CountInLog(loadLine) - refusalsBefore;
            EXPECT_EQ(shape.built ? 0 : 1, refusals) << LogText();
            EXPECT_EQ(refusals == 0 ? 1 : 0, Value("probed")) << LogText();
        }

        // At the skin's own load, the skin then closed by the next one's.
        std::vector<std::string> boxes;
        auto workAtStart = ProcessorTimeOf(GetCurrentThread());
        EXPECT_TRUE(OpenReportedInBoxes("scripts-shape-load",
                                        "<SKIN><MODEL><SCRIPT src='" + file + "'/>" + probeScript + probed +
                                            "<PARAM id='after' exposed='true'/></MODEL><ROW/></SKIN>",
                                        boxes));
        // The load's budget, the rest of the load and the report box's own work under Wine on top.
        EXPECT_LT(ProcessorTimeOf(GetCurrentThread()) - workAtStart, std::chrono::milliseconds(3000));
        EXPECT_NE(Objects().GetConstParam("after", false), nullptr);
        std::string reports;
        for (const std::string &box : boxes)
            reports += box + "\n";
        const std::size_t refusal = reports.find(loadLine);
        EXPECT_EQ(std::string::npos, refusal == std::string::npos ? refusal : reports.find(loadLine, refusal + 1))
            << reports;
        EXPECT_EQ(shape.built, refusal == std::string::npos) << reports;
        EXPECT_EQ(refusal == std::string::npos ? 1 : 0, Value("probed")) << reports;

        workAtStart = ProcessorTimeOf(GetCurrentThread());
        ASSERT_TRUE(Open("scripts-shape-benign", "<SKIN><MODEL><SCRIPT src='" + benign + "'/>" + probeScript +
                                                     probed + "</MODEL><ROW/></SKIN>"))
            << LogText();
        // The skin before it goes with the load.
        EXPECT_LT(ProcessorTimeOf(GetCurrentThread()) - workAtStart, std::chrono::milliseconds(3000));
        EXPECT_EQ("", LogText());
        EXPECT_EQ(1, Value("probed"));
    }
}

// A SCRIPT file of a skin (requiring the skin's "gone" and its "beat.elapsed") torn down by every
// route: the skin closed, the skin reloaded, a sub-skin replaced by a click and by a 300 ms timer.
// With spins, "spin" set to 1 first runs the script's Spin(), which is stopped for its time. Each
// teardown leaves the window answering within the run's budget of its thread's work and tells
// stopped destructors (one, or none) in the skin's log.
class SkinScriptsTeardown : public SkinScripts {
protected:
    enum ERoute { kClosed, kReloaded, kReplacedByClick, kReplacedByTimer };

    void TearDownByEveryRoute(const std::string &file, const std::string &script, bool spins, int stopped) {
        WriteFile(file, script);
        const std::string model = "<TIMER id='beat' refresh_time_ms='100000' enabled='false'/><SCRIPT src='" + file +
                                  "' requires='gone;beat.elapsed'/>" +
                                  (spins ? "<PARAM id='spun' max='1'/><PARAM_LINK from='spin' to='spun'/>"
                                           "<ACTION_TRIGGER event_id='spun.value_changed' script='Spin();'/>"
                                         : "");
        const struct {
            const char *name;
            ERoute route;
        } routes[] = {
            {"the skin closed", kClosed},
            {"the skin reloaded", kReloaded},
            {"a sub-skin replaced by a click", kReplacedByClick},
            {"a sub-skin replaced by a 300 ms timer", kReplacedByTimer},
        };
        for (const auto &route : routes) {
            SCOPED_TRACE(route.name);
            if (route.route == kClosed || route.route == kReloaded)
                TearDownTheSkin(route.route, model, spins, stopped);
            else
                ReplaceTheSubSkin(route.route, model, spins, stopped);
        }
    }

private:
    static constexpr const char *kValues =
        "<PARAM id='gone' max='1000' exposed='true'/><PARAM id='spin' max='1' exposed='true'/>";
    static constexpr const char *kTeardownLine =
        "it ran as the skin's scripts were released, and no script runs after it";

    void Spin() {
        const std::string spinLine = "Error: script aborted: it ran longer than 1000 ms";
        const int before = CountInLog(spinLine);
        Objects().GetParam("spin", false)->SetValue(1);
        const CAnswerTimes longest = LongestAnswersWhilePumpingUntil([&] { return CountInLog(spinLine) > before; });
        EXPECT_LT(longest.work.count(), 1500) << LogText();
        EXPECT_EQ(before + 1, CountInLog(spinLine)) << LogText();
    }
    void TearDownTheSkin(ERoute route, const std::string &model, bool spins, int stopped) {
        const std::string skin = std::string("<SKIN><MODEL>") + kValues + model + "</MODEL><ROW/></SKIN>";
        ASSERT_TRUE(Open("scripts-teardown", skin)) << LogText();
        if (spins)
            Spin();
        const int toldBefore = CountInLog(kTeardownLine);
        const auto workAtClose = ProcessorTimeOf(GetCurrentThread());
        if (route == kClosed) {
            Widget().Destroy();
            EXPECT_LT(ProcessorTimeOf(GetCurrentThread()) - workAtClose, std::chrono::milliseconds(1500));
            EXPECT_EQ(stopped, CountInLog(kTeardownLine) - toldBefore) << LogText();
            return;
        }
        ASSERT_TRUE(Open("scripts-teardown", skin)) << LogText();
        // The teardown's run and the new load's own work.
        EXPECT_LT(ProcessorTimeOf(GetCurrentThread()) - workAtClose, std::chrono::milliseconds(2500));
        Widget().Destroy();
    }
    void ReplaceTheSubSkin(ERoute route, const std::string &model, bool spins, int stopped) {
        OpenSubSkinWriter(model, kValues);
        for (int which = 0; which < 2; ++which) {
            const int toldBefore = CountInLog(kTeardownLine);
            WriteSubSkin(which, route == kReplacedByTimer || which == 0);
            if (which == 0 && spins)
                Spin();
            if (which == 1) {
                EXPECT_EQ(stopped, CountInLog(kTeardownLine) - toldBefore) << LogText();
            }
        }
        Widget().Destroy();
    }

};

// The script code that runs outside any run, by every route that tears a skin's scripts down. Each
// shape: a global whose destructor never ends (closing the editor never returned), objects in a
// cycle with such destructors that a run stopped for its time left (the click that ran it hung after
// its abort), a destructor that writes a value of the enclosing skin its script requires (the host
// crashed in the value's freed proxy), and one that never ends of an object that only an event's
// subscription holds. The destructors run on the skin's time: one that never ends is stopped, told
// once in the skin's log, and no script runs after it; a value whose proxy is going gives the
// script an exception; and the window answers within the run's budget of its thread's work.
TEST_F(SkinScriptsTeardown, ScriptCodeAtATeardownRunsOnTheSkinsTimeAndTheWindowAnswers) {
    const struct {
        const char *name;
        const char *script;
        // A run of Spin() is stopped for its time before the teardown.
        bool spins;
        // The destructors the teardown stops and tells.
        int stopped;
    } shapes[] = {
        {"a destructor that never ends", "class A { ~A() { uint n = 0; for (;;) n++; } }\nA a;\nA b;\n", false, 1},
        {"objects in a cycle left by a run stopped for its time",
         "class N { N@ self; ~N() { uint n = 0; for (;;) n++; } }\nvoid Make() { N n; @n.self = n; }\n"
         "void Spin() { Make(); uint k = 0; for (;;) k++; }\n",
         true, 0},
        {"a destructor that adds to a value of the skin", "class A { ~A() { gone += 1; } }\nA a;\n", false, 0},
        {"a destructor that sets a value of the skin", "class A { ~A() { gone = 1; } }\nA a;\n", false, 0},
        {"a destructor that never ends, of an object that an event's subscription holds",
         "class A { ~A() { uint n = 0; for (;;) n++; } void On() {} }\n"
         "int Listen() { A a; beat.elapsed += Wx::CallbackFunc(a.On); return 1; }\nint listening = Listen();\n",
         false, 1},
    };
    int index = 0;
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.name);
        TearDownByEveryRoute("teardown-" + std::to_string(index++) + ".as", shape.script, shape.spins, shape.stopped);
    }
}

// The collection of a chain of 40,000 objects (a linked list that a global's initialiser builds in
// a fraction of its time) holds the window no longer than a run's budget, by every route: the
// library's collection was quadratic in its length (closing the editor held it 15.9 s).
TEST_F(SkinScriptsTeardown, AChainOfObjectsAtATeardownHoldsTheWindowNoLongerThanARun) {
    TearDownByEveryRoute("teardown-chain.as",
                         "class N { N@ next; }\n"
                         "N@ Make(int count) { N@ head; for (int i = 0; i < count; ++i) { N n; @n.next = head; "
                         "@head = n; } return head; }\n"
                         "N@ head = Make(40000);\n",
                         false, 0);
}
// A sub-skin whose scripts leave objects for their teardown (a cycle of objects from a global's
// initialiser, an object its destructor keeps in a global of the module) rewritten a hundred times,
// by clicks: what the skin's scripts hold, which its memory budget counts until it is freed, stays
// level (a sub-skin rewritten by a timer took the process's private memory from 11 to 118 MB in
// 20 s, growing without bound).
TEST_F(SkinScriptsTeardown, AHundredSubSkinReloadsLeaveTheScriptsMemoryLevel) {
    WriteFile("teardown-kept.as", "A@ back;\nclass A { array<int> big(1000000); ~A() { @back = this; } }\nA a;\n"
                                  "class N { N@ self; array<int> some(100000); }\n"
                                  "int Make() { for (int i = 0; i < 10; ++i) { N n; @n.self = n; } return 1; }\n"
                                  "int made = Make();\n");
    OpenSubSkinWriter("<SCRIPT src='teardown-kept.as'/>", "");
    // The skin's engine shares the memory budget with its sub-skins'.
    const auto held = [this] { return Scripts().GetMemoryBudget().GetBytes(); };
    std::size_t settled = 0;
    for (int load = 0; load < 100; ++load) {
        // Rewritten with the scripts, then without.
        WriteSubSkin(0, false);
        WriteSubSkin(1, false);
        if (HasFatalFailure())
            return;
        if (load == 0)
            settled = held();
        ASSERT_LT(held(), settled + (std::size_t(8) << 20)) << load << "\n" << LogText();
    }
    Widget().Destroy();
}

} // namespace SkinScriptsTest
