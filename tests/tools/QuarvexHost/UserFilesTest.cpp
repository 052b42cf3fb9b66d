#include "QuarvexHost/UserFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace UserFilesTest {

// Writes of every size, with seeks back in between as a WAVE writer patches its header, reach the
// file in their order at their places: the small ones through the pending file's buffer, the large
// ones straight.
TEST(PendingFile, BufferedAndDirectWritesLandInPlace) {
    std::vector<uint8_t> expected;
    QuarvexHost::CPendingFile file;
    std::string error;
    ASSERT_TRUE(file.Open("pending-file.bin", &error)) << error;
    std::ostream &stream = file.Stream();
    const size_t sizes[] = {1, 44, 3, 70000, 8192, 5, 2000000, 65535, 65536, 17};
    uint8_t next = 0;
    for (size_t size : sizes) {
        std::vector<uint8_t> bytes(size);
        for (uint8_t &byte : bytes) {
            byte = next++;
        }
        ASSERT_TRUE(stream.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(size)));
        expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    stream.put('x');
    expected.push_back('x');
    EXPECT_EQ(static_cast<std::streamoff>(expected.size()), static_cast<std::streamoff>(stream.tellp()));
    const struct {
        std::streamoff at;
        const char *text;
    } patches[] = {{4, "abcd"}, {40, "efgh"}, {70010, "ij"}};
    for (const auto &patch : patches) {
        ASSERT_TRUE(stream.seekp(patch.at));
        ASSERT_TRUE(stream.write(patch.text, static_cast<std::streamsize>(std::strlen(patch.text))));
        for (size_t k = 0; patch.text[k] != 0; ++k) {
            expected[static_cast<size_t>(patch.at) + k] = static_cast<uint8_t>(patch.text[k]);
        }
    }
    ASSERT_TRUE(file.Commit(&error)) << error;
    std::vector<uint8_t> written;
    ASSERT_TRUE(QuarvexHost::ReadWholeFile("pending-file.bin", "", &written, &error)) << error;
    EXPECT_TRUE(written == expected) << written.size() << " bytes written, " << expected.size() << " expected";
}

} // namespace UserFilesTest
