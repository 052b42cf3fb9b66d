#include "Wexel/Audio/PluginHost/VST/VSTChunk.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Support/TestFileNames.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/Files/FileSaver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace VSTChunkTest {

using VST2TestSupport::CDriver;
using WexelTest::TestFileName;

// The test plug-in's chunk is 16 bytes at the end of a readable page, before a page without
// access; it claims the size of each case.
TEST(VSTChunkTest, AChunkLargerThanAnyStateOrBeyondReadableMemoryIsRefusedAndNeverRead) {
    const struct {
        int64_t claim;
        const char *fault; // null: the chunk is taken
    } cases[] = {{16, nullptr}, {17, "beyond its readable memory"}, {4096, "beyond its readable memory"},
                 {0x7FFFFFF0, "larger than any state"}, {int64_t(1) << 40, "larger than any state"}};
    for (const auto &c : cases) {
        CDriver driver;
        driver.Config().chunks = true;
        driver.Config().chunkClaim = c.claim;
        auto adapter = driver.Create();
        ASSERT_NE(nullptr, adapter.get());

        const Wexel::Audio::VSTHost::CVSTChunk chunk = Wexel::Audio::VSTHost::GetVSTChunk(&adapter->GetEffect(), true);
        if (c.fault) {
            ASSERT_NE(nullptr, chunk.fault) << c.claim;
            EXPECT_NE(nullptr, std::strstr(chunk.fault, c.fault)) << c.claim << " " << chunk.fault;
            EXPECT_EQ(nullptr, chunk.data);
            EXPECT_EQ(0u, chunk.size);
        } else {
            EXPECT_EQ(nullptr, chunk.fault) << c.claim;
            EXPECT_EQ(16u, chunk.size);
        }

        // The state keeps everything else and leaves the chunk out; the preset file is not written.
        Wexel::Serialization::CMemDataObject state;
        EXPECT_EQ(!c.fault, adapter->SerializeTo(state)) << c.claim;
        void *data = nullptr;
        std::size_t size = 0;
        EXPECT_EQ(!c.fault, state.ReadBinary("chunk", &data, &size)) << c.claim;
        delete[] static_cast<char *>(data);
        int32_t program = -1;
        EXPECT_TRUE(state.ReadInt("programNumber", &program));

        const std::string path = TestFileName("chunk.fxb");
        std::remove(path.c_str());
        EXPECT_EQ(!c.fault, adapter->GetPresetFileSaver()->Save(path.c_str())) << c.claim;
        FILE *file = std::fopen(path.c_str(), "rb");
        EXPECT_EQ(!c.fault, file != nullptr) << c.claim;
        if (file)
            std::fclose(file);
        std::remove(path.c_str());
    }
}

} // namespace VSTChunkTest
