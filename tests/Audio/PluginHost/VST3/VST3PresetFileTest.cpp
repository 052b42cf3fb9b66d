/*
 * Checks how a plug-in adapter saves its state to a .vstpreset file and loads it back, and what
 * happens when the file or the plug-in makes that fail. The tests save through the adapter, then
 * inspect or damage the bytes on disk with small little-endian helpers and load the result. The
 * test module switches the plug-in's behaviour and logs the calls it receives, so the tests clear
 * the log just before a load or save whose calls they compare. Where audio matters, one processed
 * block both delivers parameter values to the processor and yields samples to compare.
 */
#include "Audio/PluginHost/VST3/TestModule.h"

#include "Platform/VST3/FUID.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/AudioStreams.h"
#include "Wexel/Audio/PluginHost/VST3/VST3AudioProcessor.h"
#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/Files/FileLoader.h"
#include "Wexel/Core/System/Files/FileSaver.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace VST3PresetFileTest {

using namespace VST3HostTest;
using Wexel::Audio::VST3Host::CreateVST3PluginAdapter;
using Wexel::Audio::VST3Host::CVST3AudioProcessor;
using Wexel::Audio::VST3Host::CVST3PluginAdapter;
using Bytes = std::vector<char>;
using Lines = std::vector<std::string>;

// The four words, written one after the other as 32 hex digits, are the class text expected in the
// preset header.
const Steinberg::FUID GainClass(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17);
const Steinberg::FUID SingleClass(0xB38E2A61, 0x7C054F9D, 0xA1D26B8E, 0x44F0E713);

// A file that can't be opened gives an empty vector, because the iterator over a failed stream is
// at its end at once. Tests therefore check the size before they index into the result.
Bytes ReadFile(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Binary mode keeps newline bytes from being translated on Windows, and truncation keeps the tail
// of a longer earlier file from surviving. The stream closes on return, so a load that follows
// sees the complete contents.
void WriteFile(const std::string &path, const Bytes &bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Reads count bytes, lowest first, by starting at the highest and shifting left: 2C 01 gives 1,
// then 1 * 256 + 44 = 300. Only an 8-byte read can come out negative; four FF bytes give
// 4294967295, not -1. The range isn't checked, so the caller must know that at + count lies within
// the bytes.
int64_t Little(const Bytes &bytes, size_t at, int count) {
    uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return static_cast<int64_t>(value);
}

// The inverse of Little: byte i takes bits 8 * i and up, so 300 in two bytes becomes 2C 01. It
// overwrites in place and never grows the vector.
void SetLittle(Bytes &bytes, size_t at, int count, uint64_t value) {
    for (int i = 0; i < count; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// The chunk identifiers of a preset file, in the order of its list.
std::vector<std::string> ChunkIds(const Bytes &file) {
    std::vector<std::string> ids;
    // The header takes 48 bytes: a 4-byte tag, a 4-byte version, 32 characters of class text and
    // the 8-byte position of the list. A shorter file has no list position to read. Beyond this
    // the contents are trusted, so pass only files that the saver wrote.
    if (file.size() < 48)
        return ids;
    const size_t list = static_cast<size_t>(Little(file, 40, 8));
    // The list is a 4-byte tag, a 4-byte count and then 20-byte entries: a 4-byte identifier, an
    // 8-byte offset and an 8-byte size. Entry i starts at list + 8 + i * 20, so the second one is
    // at list + 28.
    for (int64_t i = 0; i < Little(file, list + 4, 4); ++i)
        ids.emplace_back(file.data() + list + 8 + static_cast<size_t>(i) * 20, 4);
    return ids;
}

// What the plug-in makes of a short stereo ramp, both channels one after the other.
std::vector<float> Output(CVST3PluginAdapter &adapter) {
    // The cast is unchecked: it relies on the adapter's processor really being a
    // CVST3AudioProcessor.
    auto &processor = static_cast<CVST3AudioProcessor &>(adapter.GetAudioProcessor());
    constexpr int32_t count = 64;
    Wexel::Audio::DSP::CFilterSetup setup;
    setup.ioConfigurationIndex = 0;
    setup.maxBlockSize = count;
    processor.Prepare(44100, setup);
    std::vector<float> left(count), right(count), out0(count), out1(count);
    for (int32_t i = 0; i < count; ++i) {
        // The ramp runs from 0 to 63/64, and the right channel is its negative, so swapped
        // channels would show in the result. Dividing by 64 is exact in float, which allows
        // precise comparisons.
        left[static_cast<size_t>(i)] = static_cast<float>(i) / count;
        right[static_cast<size_t>(i)] = -left[static_cast<size_t>(i)];
    }
    // The streams work on these raw pointers, so the four vectors must keep their storage until
    // Process has returned. Only then is out0 grown to take the second channel.
    float *inputs[2] = {left.data(), right.data()};
    float *outputs[2] = {out0.data(), out1.data()};
    Wexel::Audio::DSP::CAudioStreams inputStreams(inputs, 2, count);
    Wexel::Audio::DSP::CAudioStreams outputStreams(outputs, 2, count);
    Wexel::Audio::DSP::CProcessContext context;
    context.inputs = &inputStreams;
    context.outputs = &outputStreams;
    context.samplesCount = count;
    processor.Process(context);
    // The result has 128 samples: 0 to 63 are the left channel and 64 to 127 the right. Index 63
    // is thus the last and loudest left sample.
    out0.insert(out0.end(), out1.begin(), out1.end());
    return out0;
}

// Gives each test a fresh adapter for GainClass and a file name of its own. A failed assertion in
// SetUp skips the test body, so tests use the adapter, saver and loader without checking them
// again.
class VST3PresetFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_adapter.reset(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
        ASSERT_NE(nullptr, m_adapter);
        ASSERT_NE(nullptr, m_adapter->GetPresetFileSaver());
        ASSERT_NE(nullptr, m_adapter->GetPresetFileLoader());
    }
    // Removes only m_path; a test that writes further files has to delete them itself.
    void TearDown() override { Wexel::System::DeleteFile(m_path.c_str()); }
    Wexel::Audio::VST3Host::CVST3HostParamsAdapter &HostParams() {
        return static_cast<CVST3AudioProcessor &>(m_adapter->GetAudioProcessor()).GetHostParameters();
    }

    // Declared before m_adapter because members are destroyed in reverse order: the adapter goes
    // first, while the module object still exists.
    CTestModule m_module;
    std::unique_ptr<CVST3PluginAdapter> m_adapter;
    // One file per test: the program's shards run side by side in one folder.
    std::string m_path = std::string("vst3-preset-test-") +
                         ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".vstpreset";
};

TEST_F(VST3PresetFileTest, APresetHoldsTheComponentAndControllerStatesOfItsClass) {
    EXPECT_STREQ("*.vstpreset", m_adapter->GetPresetFileSaver()->GetFileFilter());
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(1.5);
    ASSERT_TRUE(m_adapter->GetPresetFileSaver()->Save(m_path.c_str()));
    const Bytes file = ReadFile(m_path);
    ASSERT_GE(file.size(), 48u);
    EXPECT_EQ("VST3", std::string(file.data(), 4));
    EXPECT_EQ(1, Little(file, 4, 4));
    EXPECT_EQ("6A1C52F03B7D4E219E0F5A44C2D83B17", std::string(file.data() + 8, 32));
    const size_t list = static_cast<size_t>(Little(file, 40, 8));
    // The list closes the file: 8 bytes of tag and count plus two 20-byte entries, with nothing
    // after them.
    ASSERT_EQ(list + 8 + 2 * 20, file.size());
    EXPECT_EQ("List", std::string(file.data() + list, 4));
    EXPECT_EQ(2, Little(file, list + 4, 4));
    EXPECT_EQ("Comp", std::string(file.data() + list + 8, 4));
    // The component's chunk starts right behind the 48-byte header.
    EXPECT_EQ(48, Little(file, list + 12, 8));
    EXPECT_EQ("Cont", std::string(file.data() + list + 28, 4));
    // The test plug-in's states: a tag and its five values.
    EXPECT_EQ(44, Little(file, list + 20, 8));
    EXPECT_EQ("WXT3", std::string(file.data() + 48, 4));
    // The controller's chunk follows without a gap, at 48 + 44 = 92.
    EXPECT_EQ("WXC3", std::string(file.data() + 48 + 44, 4));

    // Moves the value away from the saved 1.5, so that finding 1.5 after the load proves the
    // preset brought it back.
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.5);
    m_module.ClearLog();
    ASSERT_TRUE(m_adapter->GetPresetFileLoader()->Load(m_path.c_str()));
    // The order counts: the component takes its state first, the controller is then told that
    // state, and its own state comes last.
    EXPECT_EQ((Lines{"processor.setState", "controller.setComponentState", "controller.setState"}),
              m_module.Log({"processor.setState", "controller.setComponentState", "controller.setState"}));
    EXPECT_DOUBLE_EQ(1.5, m_adapter->GetAudioProcessor().GetParameters().GetAt(0).GetValue());

    // A plug-in that reads its states in requests of one size takes the preset too.
    m_module.Configure("fixed-size-reads");
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.5);
    ASSERT_TRUE(m_adapter->GetPresetFileLoader()->Load(m_path.c_str()));
    EXPECT_DOUBLE_EQ(1.5, m_adapter->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
}

// Many plug-ins' controllers keep no state of their own (they follow the component's) and answer
// getState and setState with kNotImplemented. Their presets hold the component's state alone and
// load into a new instance with the same values and the same audio; presets with a controller
// chunk, from a plug-in whose controller keeps a state, load into them too.
TEST_F(VST3PresetFileTest, APluginWhoseControllerKeepsNoStateSavesAndLoadsPresets) {
    // A second file, outside what TearDown removes, so it is deleted below once it has been
    // loaded.
    const std::string withController = m_path + ".with-controller.vstpreset";
    // Values reach the processor, and its state, with its next block.
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.5);
    Output(*m_adapter);
    ASSERT_TRUE(m_adapter->GetPresetFileSaver()->Save(withController.c_str()));
    EXPECT_EQ((std::vector<std::string>{"Comp", "Cont"}), ChunkIds(ReadFile(withController)));

    // Set before the instances below are created; m_adapter, which has already saved its two
    // chunks, was made without it.
    m_module.Configure("controller-without-state");
    // Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. The
    // callers assert on the pointer before using it.
    const auto create = [] {
        std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
        EXPECT_NE(nullptr, adapter);
        return adapter;
    };
    std::unique_ptr<CVST3PluginAdapter> saver = create();
    ASSERT_NE(nullptr, saver);
    m_module.ClearLog();
    EXPECT_TRUE(saver->GetPresetFileLoader()->Load(withController.c_str()));
    Wexel::System::DeleteFile(withController.c_str());
    // The controller is still offered its chunk, and its kNotImplemented answer doesn't fail the
    // load.
    EXPECT_EQ((Lines{"processor.setState", "controller.setComponentState", "controller.setState"}),
              m_module.Log({"processor.setState", "controller.setComponentState", "controller.setState"}));
    EXPECT_DOUBLE_EQ(0.5, saver->GetAudioProcessor().GetParameters().GetAt(0).GetValue());

    saver->GetAudioProcessor().GetParameters().GetAt(0).SetValue(1.5);
    saver->GetAudioProcessor().GetParameters().GetAt(1).SetValue(2);
    // Run before saving, so that the block carries both new values into the processor's state; the
    // samples also serve as the reference for the loaded instance.
    const std::vector<float> expected = Output(*saver);
    m_module.ClearLog();
    ASSERT_TRUE(saver->GetPresetFileSaver()->Save(m_path.c_str()));
    // The controller is asked for a state even here. Its answer, not a setting known beforehand,
    // is what leaves the second chunk out.
    EXPECT_EQ((Lines{"processor.getState", "controller.getState"}),
              m_module.Log({"processor.getState", "controller.getState"}));
    EXPECT_EQ((std::vector<std::string>{"Comp"}), ChunkIds(ReadFile(m_path)));

    std::unique_ptr<CVST3PluginAdapter> loader = create();
    ASSERT_NE(nullptr, loader);
    ASSERT_TRUE(loader->GetPresetFileLoader()->Load(m_path.c_str()));
    EXPECT_DOUBLE_EQ(1.5, loader->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
    EXPECT_DOUBLE_EQ(2, loader->GetAudioProcessor().GetParameters().GetAt(1).GetValue());
    const std::vector<float> output = Output(*loader);
    // Exact equality is intended: two instances with the same state and the same input should give
    // identical samples.
    EXPECT_EQ(expected, output);
    // The last ramp value is 63/64 = 0.984375, and at 1.5 it becomes 1.4765625. This shows that
    // the value reached the audio, not just the parameter.
    EXPECT_FLOAT_EQ(1.5f * 63 / 64, output[63]);
}

// An empty controller chunk holds no state: the controller is not asked to take one.
TEST_F(VST3PresetFileTest, AnEmptyControllerChunkIsNoState) {
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(1.5);
    Output(*m_adapter);
    ASSERT_TRUE(m_adapter->GetPresetFileSaver()->Save(m_path.c_str()));
    Bytes file = ReadFile(m_path);
    ASSERT_EQ((std::vector<std::string>{"Comp", "Cont"}), ChunkIds(file));
    // The second entry starts at list + 28, and its size lies 12 bytes further, after the
    // identifier and offset, at list + 40. Only the listed size becomes zero; the chunk's bytes
    // and its entry stay in the file.
    SetLittle(file, static_cast<size_t>(Little(file, 40, 8)) + 8 + 20 + 12, 8, 0);
    WriteFile(m_path, file);

    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.5);
    m_module.ClearLog();
    EXPECT_TRUE(m_adapter->GetPresetFileLoader()->Load(m_path.c_str()));
    EXPECT_EQ((Lines{"processor.setState", "controller.setComponentState"}),
              m_module.Log({"processor.setState", "controller.setComponentState", "controller.setState"}));
    EXPECT_DOUBLE_EQ(1.5, m_adapter->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
}

// The refusal must come from the class in the header: the same file still loads into the adapter
// that saved it, and the refused load passes no state to the plug-in.
TEST_F(VST3PresetFileTest, APresetOfAnotherClassIsRefused) {
    std::unique_ptr<CVST3PluginAdapter> single(CreateVST3PluginAdapter(TestBundle().c_str(), SingleClass));
    ASSERT_NE(nullptr, single);
    ASSERT_TRUE(single->GetPresetFileSaver()->Save(m_path.c_str()));
    m_module.ClearLog();
    EXPECT_FALSE(m_adapter->GetPresetFileLoader()->Load(m_path.c_str()));
    EXPECT_TRUE(m_module.Log({"processor.setState", "controller.set"}).empty());
    EXPECT_TRUE(single->GetPresetFileLoader()->Load(m_path.c_str()));
    // An unusable path has to come back as false from both loader and saver.
    EXPECT_FALSE(m_adapter->GetPresetFileLoader()->Load("no such folder\\none.vstpreset"));
    EXPECT_FALSE(m_adapter->GetPresetFileSaver()->Save("no such folder\\none.vstpreset"));
}

// Preset files come from anywhere: every size and position is checked against the file.
TEST_F(VST3PresetFileTest, HostileFilesAreRefusedBeforeThePluginSeesThem) {
    ASSERT_TRUE(m_adapter->GetPresetFileSaver()->Save(m_path.c_str()));
    const Bytes good = ReadFile(m_path);
    const size_t list = static_cast<size_t>(Little(good, 40, 8));
    // Each entry damages one thing in a good file. UINT64_MAX - 3 reads back as offset -4, and a
    // size added to an offset of INT64_MAX overflows, so a plain offset + size comparison isn't
    // enough. A count of 0x7FFFFFFF times 20 bytes doesn't fit in 32 bits. Byte 20 is the 13th
    // character of the class text, where 'G' is no hex digit. The std::function is needed because
    // some lambdas capture list.
    const struct {
        const char *what;
        std::function<void(Bytes &)> spoil;
    } cases[] = {
        {"empty", [](Bytes &file) { file.clear(); }},
        {"cut header", [](Bytes &file) { file.resize(40); }},
        {"magic", [](Bytes &file) { file[0] = 'X'; }},
        {"version 2", [](Bytes &file) { file[4] = 2; }},
        {"class text", [](Bytes &file) { file[20] = 'G'; }},
        {"list past the end", [](Bytes &file) { SetLittle(file, 40, 8, file.size()); }},
        {"list inside the header", [](Bytes &file) { SetLittle(file, 40, 8, 8); }},
        {"negative list", [](Bytes &file) { SetLittle(file, 40, 8, UINT64_MAX - 3); }},
        {"list tag", [list](Bytes &file) { file[list] = 'l'; }},
        {"huge count", [list](Bytes &file) { SetLittle(file, list + 4, 4, 0x7FFFFFFF); }},
        {"negative count", [list](Bytes &file) { SetLittle(file, list + 4, 4, 0xFFFFFFFF); }},
        {"cut list", [](Bytes &file) { file.resize(file.size() - 1); }},
        {"chunk past the end", [list](Bytes &file) { SetLittle(file, list + 20, 8, file.size()); }},
        {"negative chunk size", [list](Bytes &file) { SetLittle(file, list + 20, 8, UINT64_MAX); }},
        {"chunk offset wraps", [list](Bytes &file) { SetLittle(file, list + 12, 8, INT64_MAX); }},
        {"no component chunk", [list](Bytes &file) { file[list + 8] = 'X'; }},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        // A fresh copy for each case, so that damage doesn't add up and a refusal belongs to the
        // case named in the trace.
        Bytes file = good;
        test.spoil(file);
        WriteFile(m_path, file);
        m_module.ClearLog();
        EXPECT_FALSE(m_adapter->GetPresetFileLoader()->Load(m_path.c_str()));
        // Returning false isn't enough: the plug-in must not have been given a state before the
        // damage was noticed.
        EXPECT_TRUE(m_module.Log({"processor.setState", "controller.set"}).empty());
    }
}

TEST_F(VST3PresetFileTest, DialogsStartInTheDocumentsPresetsFolder) {
    char *documents = Wexel::System::GetUserDocumentsFolder();
    std::string folder = documents;
    // The returned string belongs to the caller and was allocated as an array, so it is released
    // once it has been copied.
    delete[] documents;
    // Adds a separator only where one is missing, because the folders are compared as text and a
    // doubled backslash would differ.
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    folder += "VST3 Presets";
    ASSERT_TRUE(Wexel::System::CreateFolder(folder.c_str()));
    // A new adapter is made after the folder exists; the fixture's own was created before this
    // test could make it.
    std::unique_ptr<CVST3PluginAdapter> adapter(CreateVST3PluginAdapter(TestBundle().c_str(), GainClass));
    ASSERT_NE(nullptr, adapter);
    EXPECT_EQ(folder, adapter->GetPresetFileLoader()->GetDefaultFolder());
    EXPECT_EQ(folder, adapter->GetPresetFileSaver()->GetDefaultFolder());
}

// A plug-in that throws while it gives or takes a preset's states fails that save or load, and the
// host goes on.
TEST_F(VST3PresetFileTest, AnExceptionThePluginThrowsFailsTheSaveOrTheLoad) {
    ASSERT_TRUE(m_adapter->GetPresetFileSaver()->Save(m_path.c_str()));
    const Bytes saved = ReadFile(m_path);
    m_module.Configure("throw-at-processor.getState");
    // Starts as true so that the check below proves Save returned false. Had the exception
    // escaped, the assignment would not have happened and done would still be true.
    bool done = true;
    EXPECT_NO_THROW(done = m_adapter->GetPresetFileSaver()->Save(m_path.c_str()));
    EXPECT_FALSE(done);
    // The failed save leaves the earlier preset byte for byte as it was.
    EXPECT_EQ(saved, ReadFile(m_path));
    m_module.Configure("throw-at-processor.setState");
    done = true;
    EXPECT_NO_THROW(done = m_adapter->GetPresetFileLoader()->Load(m_path.c_str()));
    EXPECT_FALSE(done);
    m_module.Configure("");
    // The same adapter and the same file work again, so the failures left neither of them
    // unusable.
    EXPECT_TRUE(m_adapter->GetPresetFileLoader()->Load(m_path.c_str()));
}

// A plug-in that refuses a preset half-way, after its component took it, goes back to where it
// was: its component's and its controller's states are those it had, and its controller shows what
// its component plays. It refuses the preset's controller state as another plug-in's, or throws
// (then it throws as it is put back, too).
TEST_F(VST3PresetFileTest, APresetRefusedHalfWayLeavesThePluginOnItsEarlierState) {
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.5);
    Output(*m_adapter);
    ASSERT_TRUE(m_adapter->GetPresetFileSaver()->Save(m_path.c_str()));
    Bytes foreign = ReadFile(m_path);
    ASSERT_GE(foreign.size(), 48u);
    const size_t list = static_cast<size_t>(Little(foreign, 40, 8));
    ASSERT_EQ(list + 8 + 2 * 20, foreign.size());
    // The second entry's offset is at list + 32, and the byte it points to is the first of the
    // controller state's tag. Header and list stay valid, so the loader's own checks pass and only
    // the controller can refuse, after the component has taken its state.
    foreign[static_cast<size_t>(Little(foreign, list + 32, 8))] = 'X';
    const std::string foreignPath = m_path + ".foreign.vstpreset";
    WriteFile(foreignPath, foreign);
    // The preset holds 0.5 and the plug-in now plays 1.5, so a load that stuck half-way can be
    // told from one that was undone.
    m_adapter->GetAudioProcessor().GetParameters().GetAt(0).SetValue(1.5);
    Output(*m_adapter);
    Wexel::Serialization::CMemDataObject earlier;
    // The reference for every case below. It is taken after a block, so the component's state
    // already contains 1.5.
    ASSERT_TRUE(m_adapter->SerializeTo(earlier));
    const struct {
        const char *refusal;
        // A reference, so the strings it is bound to must outlive the table; both live until the
        // end of the test.
        const std::string &path;
    } cases[] = {
        {"", foreignPath},
        {"throw-at-processor.setState", m_path},
        {"throw-at-controller.setComponentState", m_path},
        {"throw-at-controller.setState", m_path},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(*c.refusal ? c.refusal : "a controller state of another plug-in's");
        m_module.Configure(c.refusal);
        EXPECT_FALSE(m_adapter->GetPresetFileLoader()->Load(c.path.c_str()));
        m_module.Configure("");
        Wexel::Serialization::CMemDataObject now;
        // Taken before the next block runs, so it shows the state as the failed load left it.
        ASSERT_TRUE(m_adapter->SerializeTo(now));
        EXPECT_EQ(Binary(earlier, "chunk"), Binary(now, "chunk")) << "the component's state";
        EXPECT_EQ(Binary(earlier, "controllerChunk"), Binary(now, "controllerChunk")) << "the controller's state";
        EXPECT_DOUBLE_EQ(1.5, m_adapter->GetAudioProcessor().GetParameters().GetAt(0).GetValue());
        // Checks the sound as well: a component left on the preset's 0.5 would give 0.4921875 here
        // instead of 1.4765625.
        EXPECT_FLOAT_EQ(1.5f * 63 / 64, Output(*m_adapter)[63]);
    }
    Wexel::System::DeleteFile(foreignPath.c_str());
}

} // namespace VST3PresetFileTest
