/*
 * Pins the byte layout of state text in an IStream: a 32-bit length, low byte first, then the text
 * with its terminating zero. Framed builds frames by hand and CMemoryStream carries them, so the
 * expected bytes do not come from the writer under test. Writing and reading move one shared
 * stream position, so a test rewinds between the two.
 */
#include "WexelExt/DXPlugin/StateText.h"

#include "Audio/DSP/Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <string>
#include <vector>

namespace StateTextTest {

using namespace WexelExt::DXPlugin;

namespace {

// A memory stream holding the given bytes, positioned at their start.
class CMemoryStream {
public:
    explicit CMemoryStream(const std::vector<char> &bytes = {}) {
        // TRUE ties the global memory to the stream, so the Release in the destructor frees both.
        CreateStreamOnHGlobal(nullptr, TRUE, &stream);
        ULONG written = 0;
        if (!bytes.empty()) {
            stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
        }
        // Write leaves the position behind the last byte, where a reader would find nothing.
        Rewind();
    }
    ~CMemoryStream() { stream->Release(); }
    CMemoryStream(const CMemoryStream &) = delete;
    CMemoryStream &operator=(const CMemoryStream &) = delete;

    void Rewind() {
        LARGE_INTEGER zero{};
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    }
    // The size comes from Stat, so the result is the whole stream wherever the position stood;
    // afterwards the position is at the end.
    std::vector<char> Bytes() {
        STATSTG stat{};
        stream->Stat(&stat, STATFLAG_NONAME);
        std::vector<char> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
        Rewind();
        ULONG read = 0;
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        return bytes;
    }

    IStream *stream = nullptr;
};

// n is written as given and need not match the text, which lets a case lie about its length. No
// zero is appended: 101 becomes the bytes 65 00 00 00 in hex.
std::vector<char> Framed(uint32_t n, const std::string &text) {
    std::vector<char> bytes = {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

TEST(StateText, LengthCountsTheTerminatingZero) {
    const std::string xml(100, 'x');
    CMemoryStream memory;
    ASSERT_EQ(S_OK, WriteStateText(memory.stream, xml.c_str()));
    EXPECT_EQ(Framed(101, xml + '\0'), memory.Bytes());
    // In integers 3 * 101 is 303, half of it 151, and the 4 bytes of the length word make 155.
    EXPECT_EQ(155, StateTextSizeMax(100)) << "(3 * 101) / 2 + 4";

    memory.Rewind();
    Wexel::Core::CString read;
    ASSERT_EQ(S_OK, ReadStateText(memory.stream, read));
    EXPECT_EQ(xml, read.GetCString());
}

// A stream that cannot give the whole state is refused, and the text already held stays.
TEST(StateText, BrokenFramesAreRefusedAndLeaveTheTextAsItWas) {
    // Framed(20, "<Preset/>") has 9 bytes where 20 are announced; "abcd" has all 4, but the last
    // is not zero.
    const struct {
        const char *what;
        std::vector<char> bytes;
    } cases[] = {
        {"empty stream", {}},
        {"short length", {3, 0}},
        {"length 0", Framed(0, "")},
        {"ends inside the text", Framed(20, "<Preset/>")},
        {"no terminator", Framed(4, "abcd")},
        {"length beyond any state", Framed(0xFFFFFFF0u, "<Preset/>")},
    };
    for (const auto &c : cases) {
        CMemoryStream memory(c.bytes);
        Wexel::Core::CString text("kept");
        EXPECT_EQ(E_FAIL, ReadStateText(memory.stream, text)) << c.what;
        EXPECT_STREQ("kept", text.GetCString()) << c.what;
    }
}

// A damaged length word can announce up to the largest state with only a few bytes behind it: the
// read must cost what the stream holds, not what it announces.
TEST(StateText, ALengthThatLiesAllocatesNoMoreThanTheStreamHolds) {
    CMemoryStream memory(Framed(kMaxStateTextBytes, "<Preset/>"));
    Wexel::Core::CString text("kept");
    DSPTest::TakeThreadLargestAllocation();
    EXPECT_EQ(E_FAIL, ReadStateText(memory.stream, text));
    // The limit is 1 MiB, while the stream holds 13 bytes: the length word and 9 characters.
    EXPECT_LT(DSPTest::TakeThreadLargestAllocation(), 1u << 20);
    EXPECT_STREQ("kept", text.GetCString());

    const std::string xml(300000, 'x');
    // The long frame overwrites the damaged one from the start: 4 + 300000 + 1 bytes cover the old
    // 13 completely.
    memory.Rewind();
    ASSERT_EQ(S_OK, WriteStateText(memory.stream, xml.c_str()));
    memory.Rewind();
    ASSERT_EQ(S_OK, ReadStateText(memory.stream, text)) << "a state longer than one piece";
    EXPECT_EQ(xml, text.GetCString());
}

TEST(StateText, NullArgumentsAreRefused) {
    Wexel::Core::CString text;
    EXPECT_EQ(E_POINTER, ReadStateText(nullptr, text));
    EXPECT_EQ(E_POINTER, WriteStateText(nullptr, "x"));
}

} // namespace

} // namespace StateTextTest
