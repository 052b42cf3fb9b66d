#pragma once
// A skin model with the skin's built-in custom actions, for the tests of those actions, and a
// folder of a test's own for the files they read and write.

#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Core/System/Files/FinalPath.h"
#include "Wexel/Core/System/UserGesture.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/Actions/BuiltInCustomActions.h"
#include "Wexel/SkinEngine/UI/Actions/SkinShell.h"

#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace SkinCustomActionsTest {

using SkinTest::CModelDocument;

// Notes every call as "verb|file|parameters".
class CRecordingShell : public Wexel::AppEngine::ISkinShell {
public:
    void Execute(const char *verb, const char *file, const char *parameters) override {
        calls.push_back(std::string(verb) + "|" + file + "|" + (parameters ? parameters : "(none)"));
    }
    std::vector<std::string> calls;
};

// A model with the built-in actions, whose OpenUrl and OpenDirectory go to the recording shell.
class CActionModel {
public:
    explicit CActionModel(Wexel::System::ITimerProvider *timers = nullptr) : m_document(timers) {
        Wexel::AppEngine::RegisterBuiltInCustomActions(m_document.Factory(), m_shell, m_writeAccess);
    }
    // The skin's data folder for the actions made by the next load; none at first.
    void SetDataFolder(const std::string &folder) {
        m_writeAccess =
            std::make_shared<Wexel::AppEngine::CSkinWriteAccess>(folder, Wexel::System::GetFileSystemResolver());
    }
    Wexel::AppEngine::CSkinWriteAccess &WriteAccess() { return *m_writeAccess; }
    // Every object of the content is used, so every action is made.
    bool Load(const std::string &content) {
        return m_document.Load("<EXPOSED_OBJECTS object_ids='*'/>" + content, true);
    }
    // Runs the action as a click on a control bound to it does: the user's gesture.
    void Run(const char *id) {
        auto *action = m_document.Objects().GetAction(id, false);
        ASSERT_NE(nullptr, action) << id;
        const Wexel::System::CUserGestureScope click(true);
        action->Execute();
    }
    void SetText(const char *id, const char *text) { m_document.Objects().GetString(id, false)->SetValue(text); }
    std::string Text(const char *id) {
        const char *text = m_document.Objects().GetString(id, false)->GetValue();
        return text ? text : "";
    }
    double Value(const char *id) { return m_document.Param(id).GetValue(); }
    std::vector<std::string> &Calls() { return m_shell.calls; }
    CModelDocument &Document() { return m_document; }

private:
    CRecordingShell m_shell;
    std::shared_ptr<Wexel::AppEngine::CSkinWriteAccess> m_writeAccess =
        std::make_shared<Wexel::AppEngine::CSkinWriteAccess>();
    CModelDocument m_document;
};

// A folder of the test's own under the temporary folder, removed afterwards.
class CTestFolders {
public:
    CTestFolders() {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        char longTemp[MAX_PATH] = {};
        GetLongPathNameA(temp, longTemp, MAX_PATH);
        m_base = std::string(longTemp) + "WexelFileActions" + std::to_string(GetCurrentProcessId());
        Wexel::System::CreateFolder(m_base.c_str());
    }
    ~CTestFolders() { Wexel::System::DeleteFolderTree(m_base.c_str()); }
    std::string File(const std::string &name) {
        const std::string path = m_base + "\\" + name;
        Wexel::System::CreateFolder(path.substr(0, path.rfind('\\')).c_str());
        CloseHandle(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        return path;
    }
    const std::string &Base() const { return m_base; }

private:
    std::string m_base;
};

} // namespace SkinCustomActionsTest
