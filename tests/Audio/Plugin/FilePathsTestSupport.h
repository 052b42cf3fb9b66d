// A temporary folder of each test's own, files in it, and the system's folders as Win32 tells them,
// for the tests of the plug-in's file paths and settings files.
#pragma once

#include "Wexel/Core/System/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace PluginTest {

inline std::string ShellFolder(int folder) {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::string();
    return path;
}

inline std::string ExecutableFile() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The test program's folder with a trailing backslash.
inline std::string ExecutableFolder() {
    const std::string file = ExecutableFile();
    return file.substr(0, file.rfind('\\') + 1);
}

inline void WriteFile(const std::string &path, const std::string &content) {
    std::ofstream file(path, std::ios::binary);
    file << content;
}

inline std::string ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Each test works in a folder of its own under the temporary folder, removed afterwards.
class CTempFolderTest : public testing::Test {
protected:
    void SetUp() override {
        const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
        std::unique_ptr<char[]> temp(Wexel::System::GetTempFolder());
        ASSERT_TRUE(temp);
        m_root = std::string(temp.get()) + "WexelPlugin-" + std::to_string(GetCurrentProcessId()) + "-" +
                 info->test_suite_name() + "-" + info->name();
        Wexel::System::DeleteFolderTree(m_root.c_str());
        ASSERT_TRUE(Wexel::System::CreateFolder(m_root.c_str()));
    }
    void TearDown() override { Wexel::System::DeleteFolderTree(m_root.c_str()); }

    std::string Path(const std::string &relative) const { return m_root + "\\" + relative; }

    std::string m_root;
};

} // namespace PluginTest
