/*
 * Checks how a preset file object derives its name from a path, what it reports while it has no
 * file, and how Apply works on a plug-in. The fake target records the files and programs it is
 * given, so a test can tell a load that failed from one that went on to select a program.
 */
#include "Wexel/Audio/Plugin/XMLPresetFile.h"

#include "Audio/Plugin/Support/FakePresetTarget.h"

#include <gtest/gtest.h>

namespace XMLPresetFileTest {

using Wexel::Audio::Plugin::CXMLPresetFile;
using WexelTest::CFakePresetTarget;

// Only the part after the last backslash counts, and in it only the last dot: the dot in
// "C:\Pre.sets\Fuzz" cuts nothing, while ".preset" leaves an empty name.
TEST(XMLPresetFileTest, IsListedUnderItsFileNameWithoutTheLastExtension) {
    struct SCase {
        const char *path;
        const char *name;
    };
    const SCase cases[] = {
        {"C:\\Presets\\Warm Drive.alt.preset", "Warm Drive.alt"},
        {"C:\\Presets\\Bank 1\\Crunch.preset", "Crunch"},
        {"C:\\Pre.sets\\Fuzz", "Fuzz"},
        {"Solo.preset", "Solo"},
        {"C:\\Presets\\.preset", ""},
    };
    for (const SCase &c : cases) {
        CXMLPresetFile file;
        file.SetFile(3, c.path);
        EXPECT_STREQ(c.name, file.GetName()) << c.path;
        EXPECT_STREQ(c.path, file.GetPath());
        EXPECT_EQ(3, file.GetProgramIndex());
    }
}

TEST(XMLPresetFileTest, WithoutAFileItHasProgramMinusOneAndAnEmptyName) {
    CXMLPresetFile file;
    EXPECT_EQ(-1, file.GetProgramIndex());
    EXPECT_STREQ("", file.GetName());
    EXPECT_FALSE(file.Apply()) << "no plug-in to apply to";
}

TEST(XMLPresetFileTest, ApplyLoadsTheFileAsItsProgram) {
    CFakePresetTarget target;
    CXMLPresetFile file(7, "C:\\Presets\\Lead.preset", &target);
    EXPECT_TRUE(file.Apply());
    ASSERT_EQ(1u, target.programs.size());
    EXPECT_EQ(7, target.programs[0]);
    ASSERT_EQ(1u, target.loadedFiles.size());
    EXPECT_EQ("C:\\Presets\\Lead.preset", target.loadedFiles[0]);

    target.loadResult = false;
    EXPECT_FALSE(file.Apply()) << "the load's result";
    // The one entry is still that of the first Apply.
    EXPECT_EQ(1u, target.programs.size()) << "a file that does not load selects no program";
}

} // namespace XMLPresetFileTest
