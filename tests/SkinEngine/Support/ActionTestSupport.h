#pragma once
// Stand-ins for what the behaviour elements reach outside the model: a script engine that records
// what it is given and runs scripts by calling back into the test, a custom action type whose
// actions count what happens to them, a shell that notes the addresses it is asked to open, and
// a capturable user interface.

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/SkinEngine/Model/AppScriptEngine.h"
#include "Wexel/SkinEngine/Model/CustomAction.h"
#include "Wexel/SkinEngine/Model/OpenUrlCommand.h"

#include "Support/QueueingInvoker.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ActionTest {

// What a script engine was given, shared by every engine one factory made.
struct CScriptRecord {
    std::vector<std::string> files;
    // Section name and text.
    std::vector<std::pair<std::string, std::string>> sections;
    // Script, owner ("-" for none) and source line, per command made.
    std::vector<std::string> commands;
    // Each script run, by its text.
    std::vector<std::string> runs;
    // Called when a script runs (with its text).
    std::function<void(const std::string &)> onRun;
    bool failFiles = false;
};

class CRecordingScriptEngine : public Wexel::AppEngine::IAppScriptEngine {
public:
    explicit CRecordingScriptEngine(CScriptRecord &record) : m_record(record) {}

    bool AddScriptFile(const char *path, Wexel::Core::IMessageLog *) override {
        m_record.files.push_back(path);
        return !m_record.failFiles;
    }
    bool AddScriptSection(const char *name, const char *text, Wexel::Core::IMessageLog *) override {
        m_record.sections.emplace_back(name, text);
        return true;
    }
    bool CompileScripts(Wexel::Core::IMessageLog *) override { return true; }
    void Disconnect() override {}
    bool PreCompileScriptModel(const Wexel::AppEngine::IConstAppObjectsDictionary &) override { return true; }
    bool BuildScriptModel(const Wexel::AppEngine::IConstAppObjectsDictionary &) override { return true; }
    Wexel::Core::ICommand *CreateScriptCommand(const char *script, const char *owner, const char *, int line) override {
        m_record.commands.push_back(std::string(script ? script : "") + "|" + (owner ? owner : "-") + "|" +
                                    std::to_string(line));
        return new CRun(m_record, script ? script : "");
    }

private:
    class CRun : public Wexel::Core::ICommand {
    public:
        CRun(CScriptRecord &record, std::string script) : m_record(record), m_script(std::move(script)) {}
        void Execute() override {
            m_record.runs.push_back(m_script);
            if (m_record.onRun)
                m_record.onRun(m_script);
        }

    private:
        CScriptRecord &m_record;
        std::string m_script;
    };

    CScriptRecord &m_record;
};

class CRecordingScriptEngineFactory : public Wexel::AppEngine::IAppScriptEngineFactory {
public:
    Wexel::AppEngine::IAppScriptEngine *CreateScriptEngine() override { return new CRecordingScriptEngine(record); }
    CScriptRecord record;
};

// What happened to the actions of one custom type.
struct CCustomRecord {
    int made = 0;
    int deleted = 0;
    int connects = 0;
    int disconnects = 0;
    int runs = 0;
    // What each connection found of the identifier in "target" (null when nothing).
    std::vector<const void *> found;
    // The log each connection had.
    std::vector<Wexel::Core::IMessageLog *> logs;
    Wexel::Core::IMessageLog *factoryLog = nullptr;
};

// Its actions look up the identifier in "target" when connected; "invalid='true'" describes no
// valid action.
class CCountingActionFactory : public Wexel::AppEngine::ICustomActionFactory {
public:
    explicit CCountingActionFactory(CCustomRecord &record) : m_record(record) {}

    Wexel::Core::IMessageLog *SetMessageLog(Wexel::Core::IMessageLog *log) override {
        Wexel::Core::IMessageLog *previous = m_record.factoryLog;
        m_record.factoryLog = log;
        return previous;
    }
    Wexel::AppEngine::ICustomAction *Create(const Wexel::Containers::IConstNamedAttributes &attributes) const override {
        if (attributes.IsValueEqual("invalid", "true"))
            return nullptr;
        const char *target = attributes.GetValue("target");
        return new CAction(m_record, target ? target : "");
    }

private:
    class CAction : public Wexel::AppEngine::ICustomAction {
    public:
        CAction(CCustomRecord &record, std::string target) : m_record(record), m_target(std::move(target)) {
            ++m_record.made;
        }
        ~CAction() override { ++m_record.deleted; }
        Wexel::Core::IMessageLog *SetMessageLog(Wexel::Core::IMessageLog *log) override {
            Wexel::Core::IMessageLog *previous = m_log;
            m_log = log;
            return previous;
        }
        bool Connect(Wexel::AppEngine::IAppModelConnect &model) override {
            ++m_record.connects;
            m_record.logs.push_back(m_log);
            const void *found = m_target.empty() ? nullptr : model.FindObject(m_target.c_str());
            m_record.found.push_back(found);
            if (!found && m_log && !m_target.empty())
                m_log->AddMessage(Wexel::Core::IMessageLog::kError, (m_target + ": not found").c_str(), 0);
            return m_target.empty() || found;
        }
        void Disconnect() override { ++m_record.disconnects; }
        void Execute() override { ++m_record.runs; }

    private:
        CCustomRecord &m_record;
        std::string m_target;
        Wexel::Core::IMessageLog *m_log = nullptr;
    };

    CCustomRecord &m_record;
};

// Notes every address handed to it; installed for the object's life.
class CRecordingUrlShell : public Wexel::AppEngine::UrlShell {
public:
    CRecordingUrlShell() : m_previous(Wexel::AppEngine::SetUrlShell(this)) {}
    CRecordingUrlShell(const CRecordingUrlShell &) = delete;
    CRecordingUrlShell &operator=(const CRecordingUrlShell &) = delete;
    ~CRecordingUrlShell() override { Wexel::AppEngine::SetUrlShell(m_previous); }
    void Execute(const char *url) override { opened.emplace_back(url); }

    std::vector<std::string> opened;

private:
    Wexel::AppEngine::UrlShell *m_previous;
};

// A user interface that can be held by several captures at once.
class CCountedCapture : public Wexel::Core::ICapture {
public:
    Wexel::Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Wexel::Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return holds > 0; }
    void Capture() override { ++holds; }
    void Release() override { --holds; }

    int holds = 0;

private:
    mutable Wexel::Core::CEventProvider m_captureEvent;
    mutable Wexel::Core::CEventProvider m_releaseEvent;
};

// The timers of a model, ticked by the test.
class CManualTimers : public Wexel::System::ITimerProvider {
public:
    struct CTimer {
        int milliseconds;
        Wexel::Core::ICommand *command;
    };

    void AddTimer(int milliseconds, Wexel::Core::ICommand *command) override {
        for (CTimer &timer : timers)
            if (timer.command == command) {
                timer.milliseconds = milliseconds;
                return;
            }
        timers.push_back({milliseconds, command});
    }
    void RemoveTimer(Wexel::Core::ICommand *command, bool deleteCommand) override {
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [command](const CTimer &timer) { return timer.command == command; }),
                     timers.end());
        if (deleteCommand)
            delete command;
    }
    void TickAll() {
        const std::vector<CTimer> current = timers;
        for (const CTimer &timer : current)
            timer.command->Execute();
    }

    std::vector<CTimer> timers;
};

using WexelTest::CQueueingInvoker;

} // namespace ActionTest
