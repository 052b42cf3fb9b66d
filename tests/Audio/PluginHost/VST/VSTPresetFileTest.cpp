/*
 * Writes VST2 preset files through the adapter's saver, inspects their bytes and loads them back
 * into the same plug-in. The file name's ending decides whether a whole bank or a single program
 * is written, and the four characters at offset 8 show which one it was. Values are changed
 * between saving and loading, so a value that comes back must have come from the file. The last
 * test covers the paths on which loading or saving has to report failure.
 */
#include "Wexel/Audio/PluginHost/VST/VSTPresetFile.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Platform/VST2/Opcodes.h"
#include "Support/TestFileNames.h"
#include "Wexel/Core/System/Files/FileLoader.h"
#include "Wexel/Core/System/Files/FileSaver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace VSTPresetFileTest {

using VST2TestSupport::CDriver;
using WexelTest::TestFileName;
using namespace VST2;

// A file that cannot be opened gives no bytes, and Magic turns that into an empty string, so a
// missing file shows up as a failed comparison.
std::vector<unsigned char> ReadFile(const char *path) {
    std::vector<unsigned char> bytes;
    FILE *file = std::fopen(path, "rb");
    if (!file)
        return bytes;
    // An int is needed here: in a char the byte 0xFF could not be told from EOF, and the reading
    // would stop early.
    int c;
    while ((c = std::fgetc(file)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(file);
    return bytes;
}

// Returns void because ASSERT_NE leaves the function with a plain return.
void WriteFile(const char *path, const std::vector<unsigned char> &bytes) {
    FILE *file = std::fopen(path, "wb");
    ASSERT_NE(nullptr, file);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Takes bytes 8 to 11, hence the need for at least 12 bytes; anything shorter gives an empty
// string.
std::string Magic(const std::vector<unsigned char> &bytes) {
    return bytes.size() >= 12 ? std::string(bytes.begin() + 8, bytes.begin() + 12) : std::string();
}

TEST(VSTPresetFileTest, TheFileNameChoosesBankOrProgramAndTheFilesLoadBack) {
    CDriver driver;
    auto adapter = driver.Create();
    Wexel::System::IFileSaver *saver = adapter->GetPresetFileSaver();
    Wexel::System::IFileLoader *loader = adapter->GetPresetFileLoader();
    ASSERT_NE(nullptr, saver);
    EXPECT_STREQ("*.fxp;*.fxb", saver->GetFileFilter());
    EXPECT_STREQ("*.fxp;*.fxb", loader->GetFileFilter());
    EXPECT_NE(std::string(), loader->GetDefaultFolder());
    const std::string bank = TestFileName("vst2-bank.fxb"), program = TestFileName("vst2-program.fxp");
    // Only the lower-case ".fxb" gives a bank. The upper-case ending is written as a program, with
    // the same magic as ".fxp".
    const struct {
        std::string path;
        const char *magic;
    } cases[] = {{bank, "FxBk"}, {TestFileName("vst2-upper.FXB"), "FxCk"}, {program, "FxCk"}};
    for (const auto &c : cases) {
        // A file left by an earlier run must not pass for one that was just saved.
        std::remove(c.path.c_str());
        EXPECT_TRUE(saver->Save(c.path.c_str())) << c.path;
        EXPECT_EQ(c.magic, Magic(ReadFile(c.path.c_str()))) << c.path;
    }

    auto &gain = adapter->GetAudioProcessor().GetParameters().GetAt(0);
    // Saved at 0.875, moved to 0.125, then loaded: the return to 0.875 shows that the file was
    // applied.
    gain.SetValue(0.875);
    ASSERT_TRUE(saver->Save(program.c_str()));
    gain.SetValue(0.125);
    ASSERT_TRUE(loader->Load(program.c_str()));
    EXPECT_EQ(0.875, gain.GetValue());
    // A bank written at program 2 and read back leaves program 2 selected, holding its values.
    adapter->GetPresets().GetAt(2).Apply();
    gain.SetValue(0.25);
    ASSERT_TRUE(saver->Save(bank.c_str()));
    gain.SetValue(0.75);
    driver.ClearLog();
    ASSERT_TRUE(loader->Load(bank.c_str()));
    std::vector<int64_t> selected;
    for (const auto &entry : driver.Requests(EffectOpcode::SetProgram))
        selected.push_back(entry.value);
    // Loading a bank has to select each of the four programs to fill it. The one that was current
    // when the bank was written, 2, is left until last, so that it ends up selected without a
    // further request.
    EXPECT_EQ(std::vector<int64_t>({0, 1, 3, 2}), selected);
    EXPECT_EQ(0.25, gain.GetValue());
    for (const auto &c : cases)
        std::remove(c.path.c_str());
}

TEST(VSTPresetFileTest, ChunkPluginsSaveTheirChunk) {
    CDriver driver;
    driver.Config().chunks = true;
    auto adapter = driver.Create();
    const std::string path = TestFileName("vst2-chunk.fxp");
    ASSERT_TRUE(adapter->GetPresetFileSaver()->Save(path.c_str()));
    const std::vector<unsigned char> program = ReadFile(path.c_str());
    EXPECT_EQ("FPCh", Magic(program));
    // The 12 bytes of the chunk follow 60 bytes of header, 72 in all. The same 12 comes back below
    // as the length handed to the plug-in.
    EXPECT_EQ(60u + 12u, program.size());
    // Index 1 asks for the current program's chunk, in keeping with the ".fxp" ending; a bank
    // would use index 0.
    EXPECT_EQ(1, driver.Requests(EffectOpcode::GetChunk).back().index);
    ASSERT_TRUE(adapter->GetPresetFileLoader()->Load(path.c_str()));
    EXPECT_EQ(12, driver.Requests(EffectOpcode::SetChunk).back().value);
    std::remove(path.c_str());
}

TEST(VSTPresetFileTest, FilesThatCannotBeReadOrWrittenAreFailures) {
    CDriver driver;
    auto adapter = driver.Create();
    EXPECT_FALSE(adapter->GetPresetFileLoader()->Load(TestFileName("vst2-none.fxp").c_str()));
    const std::string empty = TestFileName("vst2-empty.fxp");
    // An existing file of zero bytes is a different case from the missing one above: it opens, but
    // there is no header to read.
    WriteFile(empty.c_str(), {});
    EXPECT_FALSE(adapter->GetPresetFileLoader()->Load(empty.c_str()));
    std::remove(empty.c_str());
    EXPECT_FALSE(adapter->GetPresetFileSaver()->Save("no-such-folder\\x.fxp"));
    // A device that takes no data: the write fails when the file is closed. A save that said
    // true here would leave the user believing the file holds the programs.
    EXPECT_FALSE(adapter->GetPresetFileSaver()->Save("Z:\\dev\\full"));
}

} // namespace VSTPresetFileTest
