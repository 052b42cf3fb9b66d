#include "QuarvexBench/WaveOutput.h"

#include "Support/TestFileNames.h"
#include "Wave/WavReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace WaveOutputTest {

using Wave::CWavReader;
using Wave::CWavWriter;

std::string ReadFile(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> FilesIn(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The output replaces the old file only once it is whole: a write given up after its first blocks
// (an interrupt, a failing writer) leaves the old file as it was and nothing beside it, and names
// the file in its reason; a whole one reads back sample for sample, with nothing beside it either.
TEST(WaveOutput, TheFileAppearsWholeOrTheOldOneStays) {
    const std::filesystem::path folder = WexelTest::TestTempPath("folder");
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string path = (folder / "out.wav").string();
    constexpr int kBlock = 1000;
    constexpr int kBlocks = 5;
    std::vector<float> samples(2 * kBlock * kBlocks);
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<float>(k % 200) / 200.0f - 0.5f;
    struct SCase {
        const char *name;
        // The blocks written before the fill gives up; kBlocks for one that does not.
        int blocks;
    };
    const SCase cases[] = {{"given up at once", 0}, {"given up after its first blocks", 2}, {"written whole", kBlocks}};
    for (const SCase &c : cases) {
        std::ofstream(path, std::ios::binary) << "the old file";
        std::string error;
        const bool written = QuarvexBench::WriteWaveFile(
            path, 2, 44100, CWavWriter::TFormat::kFloat32,
            [&](CWavWriter &writer) {
                for (int b = 0; b < c.blocks; ++b)
                    if (!writer.Write(samples.data() + 2 * kBlock * b, kBlock))
                        return false;
                return c.blocks == kBlocks;
            },
            &error);
        EXPECT_EQ(std::vector<std::string>{"out.wav"}, FilesIn(folder)) << c.name;
        if (c.blocks < kBlocks) {
            EXPECT_FALSE(written) << c.name;
            const std::string kept = ReadFile(path);
            EXPECT_TRUE(kept == "the old file")
                << c.name << ": " << kept.size() << " bytes starting \"" << kept.substr(0, 4) << "\"";
            EXPECT_EQ(0u, error.rfind("cannot write " + path + ": ", 0)) << c.name << ": " << error;
            continue;
        }
        ASSERT_TRUE(written) << error;
        CWavReader reader;
        ASSERT_TRUE(reader.Open(path)) << reader.GetError();
        ASSERT_EQ(kBlock * kBlocks, reader.GetFramesCount());
        std::vector<float> read(samples.size());
        EXPECT_EQ(kBlock * kBlocks, reader.Read(read.data(), kBlock * kBlocks));
        EXPECT_EQ(samples, read);
    }
    std::filesystem::remove_all(folder);
}

} // namespace WaveOutputTest
