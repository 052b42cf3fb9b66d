/*
 * Checks the paths worked out for data that belongs to a program or DLL: beside its own file, or
 * below the user's application data or documents folder. The naming rule is tried on fixed
 * strings, then on the running program, then on a DLL copied to a chosen name. The expected user
 * folders are asked of the Windows shell directly, so the results are compared with an independent
 * source. Scratch folders carry the process id, which keeps test runs side by side apart.
 */
#include "Wexel/Core/System/Files/DataFolders.h"

#include "Wexel/Core/System/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include <memory>
#include <string>

namespace DataFoldersTest {

#undef CopyFile

using namespace Wexel::System;

namespace {

// Gives an empty string when the shell cannot name the folder. A found path ends without a
// backslash, so callers add their own.
std::string ShellFolder(int folder) {
    char path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathA(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)))
        return std::string();
    return path;
}

std::string TempFolder() {
    // The returned array belongs to the caller, so it is held here until its text has been copied.
    std::unique_ptr<char[]> folder(GetTempFolder());
    return folder ? folder.get() : "";
}

// GetProcAddress gives null for a name that is not exported, so the result has to be checked
// before it is called.
template <class F> F Export(HMODULE module, const char *name) {
    return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

} // namespace

// Only the last extension is dropped before " data" is added: "a.b.dll" gives "a.b data". An empty
// path stays empty instead of becoming " data".
TEST(DataFolders, DataFolderIsBesideTheFileAndNamedAfterIt) {
    const struct {
        const char *file;
        const char *folder;
    } cases[] = {
        {"C:\\Plugins\\VL Quarvex DX.dll", "C:\\Plugins\\VL Quarvex DX data"},
        {"C:\\Plugins\\a.b.dll", "C:\\Plugins\\a.b data"},
        {"C:\\Plugins\\plugin", "C:\\Plugins\\plugin data"},
        {"plugin.dll", "plugin data"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(c.folder, GetDataFolderOfFile(c.file).GetCString()) << c.file;
}

TEST(DataFolders, ComposedFoldersAreCreatedLevelByLevel) {
    const std::string base = TempFolder() + "WexelDataFolders-" + std::to_string(GetCurrentProcessId());
    // Clears what an earlier run with the same process id may have left behind.
    DeleteFolderTree(base.c_str());

    EXPECT_EQ(base + "\\Maker\\Product", ComposeFolderPath(base.c_str(), "Maker", "Product").GetCString());
    EXPECT_TRUE(IsFolder((base + "\\Maker\\Product").c_str()));
    // An empty maker adds no level, and a null one counts the same. The backslash that already
    // ends the base in the next case is not doubled.
    EXPECT_EQ(base + "\\Product", ComposeFolderPath(base.c_str(), "", "Product").GetCString());
    EXPECT_EQ(base + "\\Other", ComposeFolderPath((base + "\\").c_str(), nullptr, "Other").GetCString());
    EXPECT_TRUE(IsFolder((base + "\\Other").c_str()));

    // Without a base folder nothing is made, least of all under the working folder.
    EXPECT_STREQ("", ComposeFolderPath("", "WexelNoBaseMaker", "Product").GetCString());
    EXPECT_STREQ("", ComposeFolderPath(nullptr, "WexelNoBaseMaker", "Product").GetCString());
    EXPECT_FALSE(FileExists("WexelNoBaseMaker"));
    EXPECT_TRUE(DeleteFolderTree(base.c_str()));
}

TEST(DataFolders, ExecutableFoldersAreNamedAfterTheProgram) {
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string folder = program;
    // Cuts behind the last backslash and keeps it: "C:\x\SystemTests.exe" becomes "C:\x\".
    folder.resize(folder.rfind('\\') + 1);
    EXPECT_EQ(program, std::string(GetExecutableFilePath().GetCString()));
    // Holds only while the test program's file is called SystemTests.
    EXPECT_EQ(folder + "SystemTests data", GetExecutableDataFolder().GetCString());
    EXPECT_EQ(GetExecutableDataFolder(), GetModuleDataFolder()) << "the framework is linked into the program";

    const std::string appData = ShellFolder(CSIDL_APPDATA);
    const std::string documents = ShellFolder(CSIDL_PERSONAL);
    ASSERT_FALSE(appData.empty());
    ASSERT_FALSE(documents.empty());
    const std::string userData = GetUserAppDataPathOfExecutable("Wexel Test Maker").GetCString();
    EXPECT_EQ(appData + "\\Wexel Test Maker\\SystemTests", userData);
    EXPECT_TRUE(IsFolder(userData.c_str()));
    const std::string userDocuments = GetUserDocumentsPathOfExecutable("").GetCString();
    EXPECT_EQ(documents + "\\SystemTests", userDocuments);
    EXPECT_TRUE(IsFolder(userDocuments.c_str()));
    EXPECT_EQ(documents + "\\Wexel Test Maker\\Product",
              std::string(GetUserDocumentsPath("Wexel Test Maker", "Product").GetCString()));
    // The folder stays: every Wine prefix of the machine has the same documents folder (the home
    // folder), so removing it here would pull it from under this test running in another build.
}

TEST(DataFolders, ModuleFoldersAreThoseOfTheDllNotOfTheProgram) {
    const std::string folder = TempFolder() + "WexelModuleFolders-" + std::to_string(GetCurrentProcessId());
    ASSERT_TRUE(CreateFolder(folder.c_str()));
    // The two dots show that the DLL's folders drop just ".dll" and keep "a.b".
    const std::string dll = folder + "\\a.b.dll";
    ASSERT_TRUE(CopyFile("SystemModule.dll", dll.c_str()));
    HMODULE module = LoadLibraryA(dll.c_str());
    ASSERT_NE(nullptr, module) << "error " << GetLastError();
    // The first argument selects the folder: 0 the one beside the DLL, 1 application data, 2
    // documents. The second is the maker.
    auto moduleFolder = Export<const char *(*)(int, const char *)>(module, "SystemModuleFolder");
    ASSERT_NE(nullptr, moduleFolder);

    EXPECT_EQ(folder + "\\a.b data", std::string(moduleFolder(0, nullptr)));
    // Copied into a string because the path is used again after the DLL is unloaded.
    const std::string userData = moduleFolder(1, "Wexel Test Maker");
    EXPECT_EQ(ShellFolder(CSIDL_APPDATA) + "\\Wexel Test Maker\\a.b", userData);
    EXPECT_TRUE(IsFolder(userData.c_str()));
    const std::string userDocuments = moduleFolder(2, "Wexel Test Maker");
    EXPECT_EQ(ShellFolder(CSIDL_PERSONAL) + "\\Wexel Test Maker\\a.b", userDocuments);
    EXPECT_TRUE(IsFolder(userDocuments.c_str()));

    EXPECT_TRUE(FreeLibrary(module));
    // The documents folder stays, as above.
    RemoveFolder(userData.c_str());
    // Works only after FreeLibrary, as Windows does not delete the file of a loaded DLL.
    EXPECT_TRUE(DeleteFolderTree(folder.c_str()));
}

} // namespace DataFoldersTest
