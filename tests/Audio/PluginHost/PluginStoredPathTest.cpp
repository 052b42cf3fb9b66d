/*
 * Checks, with tables of sample paths, how a plug-in module's path becomes the text that is stored
 * and how that text becomes a path again. The stored form uses forward slashes and has no
 * extension. It is relative if the module lies in the plug-ins folder, else absolute, so resolving
 * needs the folder and the extension given again.
 */
#include "Wexel/Audio/PluginHost/PluginStoredPath.h"

#include <gtest/gtest.h>

#include <string>

namespace PluginStoredPathTest {

using Wexel::Audio::PluginHost::MakeStoredPluginPath;
using Wexel::Audio::PluginHost::ResolveStoredPluginPath;

// The extension is cut from the file name only, so the dot in Vendor.x stays. Slash direction and
// trailing slashes of the folder make no difference, and an empty folder leaves the path absolute.
TEST(PluginStoredPathTest, AModuleIsStoredRelativeToThePluginsFolderWithoutItsExtension) {
    const struct {
        const char *module;
        const char *folder;
        const char *stored;
    } cases[] = {
        {"C:\\VST3\\Vendor\\Synth.vst3", "C:\\VST3", "Vendor/Synth"},
        {"C:\\VST3\\Vendor\\Synth.vst3", "C:/VST3//", "Vendor/Synth"},
        {"C:\\VST3\\Synth.vst3", "C:\\VST3", "Synth"},
        {"C:\\VST3\\Vendor.x\\Synth", "C:\\VST3", "Vendor.x/Synth"},
        {"D:\\Plugins\\Delay.dll", "C:\\VST3", "D:/Plugins/Delay"},
        // Only a whole folder name counts: VST3X is not inside VST3.
        {"C:\\VST3X\\Delay.vst3", "C:\\VST3", "C:/VST3X/Delay"},
        {"C:\\VST3\\Delay.vst3", "", "C:/VST3/Delay"},
        {"", "C:\\VST3", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(c.stored), MakeStoredPluginPath(c.module, c.folder).GetCString())
            << c.module << " in " << c.folder;
}

// Empty, "." and ".." parts are folded away, and an absolute text ignores the folder.
TEST(PluginStoredPathTest, AStoredTextNamesTheModuleInThePluginsFolderOrItsAbsolutePath) {
    const struct {
        const char *stored;
        const char *folder;
        const char *extension;
        const char *module;
    } cases[] = {
        {"Vendor/Synth", "C:\\VST3", "vst3", "C:\\VST3\\Vendor\\Synth.vst3"},
        {"Vendor//./Synth", "C:/VST3/", "vst3", "C:\\VST3\\Vendor\\Synth.vst3"},
        {"Effects/Delay", "C:\\VST", "dll", "C:\\VST\\Effects\\Delay.dll"},
        {"D:/x/Delay", "C:\\VST", "dll", "D:\\x\\Delay.dll"},
        {"Vendor/../Synth", "C:\\VST3", "vst3", "C:\\VST3\\Synth.vst3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(std::string(c.module), ResolveStoredPluginPath(c.stored, c.folder, c.extension).GetCString())
            << c.stored;
}

// Storing undoes resolving for relative and absolute texts already in normal form.
TEST(PluginStoredPathTest, AStoredTextComesBackFromTheModuleItNames) {
    for (const char *stored : {"Vendor/Synth", "Synth", "D:/x/Delay"}) {
        const Wexel::Core::CString module = ResolveStoredPluginPath(stored, "C:\\VST3", "vst3");
        EXPECT_EQ(std::string(stored), MakeStoredPluginPath(module.GetCString(), "C:\\VST3").GetCString());
    }
}

} // namespace PluginStoredPathTest
