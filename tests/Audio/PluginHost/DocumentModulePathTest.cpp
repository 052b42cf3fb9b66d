/*
 * Checks the rule that decides whether a module path from a document may be loaded, given the
 * plug-ins folder. One table pairs paths and folders with the expected verdict, and each verdict
 * is checked together with the reason text, which is empty exactly when the module is allowed. The
 * full wording is then compared once.
 */
#include "Wexel/Audio/PluginHost/DocumentModulePath.h"

#include <gtest/gtest.h>

namespace DocumentModulePathTest {

using Wexel::Audio::PluginHost::IsDocumentModuleAllowed;

// Dots are resolved before the comparison: "C:\VST\Effects\..\..\Delay.dll" becomes "C:\Delay.dll"
// and is refused. The folder must match as a whole name, so "C:\VSTX" is not inside "C:\VST".
TEST(DocumentModulePathTest, OnlyModulesThatResolveInsideThePluginsFolderMayLoadFromADocument) {
    const struct {
        const char *path;
        const char *folder;
        bool allowed;
    } cases[] = {
        {"C:\\VST\\Delay.dll", "C:\\VST", true},
        {"c:\\vst\\Effects\\Delay.dll", "C:\\VST\\", true},
        {"C:/VST/Effects/Delay.dll", "C:\\VST", true},
        {"C:\\VST\\Effects\\..\\Delay.dll", "C:\\VST", true},
        {"C:\\VST\\.\\Delay.dll", "C:/VST", true},
        {"C:\\VST\\..\\Windows\\Delay.dll", "C:\\VST", false},
        {"C:\\VST\\Effects\\..\\..\\Delay.dll", "C:\\VST", false},
        {"C:\\VSTX\\Delay.dll", "C:\\VST", false},
        {"C:\\VST", "C:\\VST", false},
        {"D:\\Elsewhere\\Delay.dll", "C:\\VST", false},
        {"\\\\server\\share\\Delay.dll", "C:\\VST", false},
        {"//server/share/Delay.dll", "C:\\VST", false},
        {"\\\\?\\C:\\VST\\Delay.dll", "C:\\VST", false},
        {"\\\\.\\C:\\VST\\Delay.dll", "C:\\VST", false},
        {"Delay.dll", "C:\\VST", false},
        {"C:Delay.dll", "C:\\VST", false},
        {"\\VST\\Delay.dll", "C:\\VST", false},
        {"", "C:\\VST", false},
        {"C:\\VST\\Delay.dll", "", false},
        {"C:\\VST\\Delay.dll", nullptr, false},
        {"\\\\server\\share\\Delay.dll", "\\\\server\\share", false},
    };
    for (const auto &c : cases) {
        // Starts with text in it, so an allowed module passes only if the call clears the reason.
        Wexel::Core::CString reason("stale");
        EXPECT_EQ(c.allowed, IsDocumentModuleAllowed(c.path, c.folder, reason)) << c.path;
        EXPECT_EQ(c.allowed, reason.IsEmpty()) << c.path << ": " << reason.GetCString();
    }
    Wexel::Core::CString reason;
    // The message quotes both paths as they were given, with the ".." unresolved.
    EXPECT_FALSE(IsDocumentModuleAllowed("C:\\VST\\..\\Windows\\Delay.dll", "C:\\VST", reason));
    EXPECT_STREQ("The plug-in module \"C:\\VST\\..\\Windows\\Delay.dll\" was not loaded: it lies outside the "
                 "plug-ins folder \"C:\\VST\". Choose the module with \"Relocate...\" or load it again to use it.",
                 reason.GetCString());
}

} // namespace DocumentModulePathTest
