/*
 * Checks the stream layout that CPersistStream gives a saved state: a version as wide decimal
 * text, then the bytes of the derived class. A part with a single int plays the filter, and memory
 * streams play the storage. Writing and reading share one stream position, so the tests seek back
 * to the start before they read or load.
 */
#include "Platform/DirectShowBase/PersistStream.h"

#include <gtest/gtest.h>

#include <vfwmsgs.h>

#include <string>
#include <vector>

namespace PersistStreamTest {

using DirectShowBase::CPersistStream;

namespace {

// A persistence part that keeps one 32-bit value after the version.
class CValuePersistence : public CPersistStream {
public:
    CValuePersistence() : CPersistStream(nullptr, nullptr) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **) override { return E_NOTIMPL; }
    // The instances live on the stack, so the count is a constant and Release deletes nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID *clsid) override {
        *clsid = GUID_NULL;
        return S_OK;
    }
    // Has to match the bytes that WriteToStream puts out, because GetSizeMax builds on it: 24
    // bytes of version text plus these 4 give the 28 expected below.
    int SizeMax() override { return 4; }
    HRESULT WriteToStream(IStream *stream) override { return stream->Write(&value, 4, nullptr); }
    HRESULT ReadFromStream(IStream *stream) override { return stream->Read(&value, 4, nullptr); }

    int value = 0;
};

// Builds a stream by hand and rewinds it, so that Load can be tried on version texts that Save
// would not write. The text goes in without a terminator unless the string itself holds one. The
// caller releases the stream, and the TRUE argument makes that free the memory too.
IStream *StreamOf(const std::wstring &text) {
    IStream *stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    stream->Write(text.c_str(), static_cast<ULONG>(text.size() * sizeof(wchar_t)), nullptr);
    const int value = 77;
    stream->Write(&value, 4, nullptr);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stream;
}

} // namespace

TEST(PersistStreamTest, SaveWritesTheVersionTextThenTheState) {
    CValuePersistence persistence;
    persistence.value = 0x01020304;
    IStream *stream = nullptr;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    EXPECT_EQ(S_FALSE, persistence.IsDirty());
    ASSERT_EQ(S_OK, persistence.Save(stream, FALSE));
    EXPECT_EQ(S_OK, persistence.IsDirty()) << "saving without clearing leaves the state dirty";
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    // Twelve wide characters of two bytes each and the four-byte value: 12 * 2 + 4 = 28.
    EXPECT_EQ(28u, stat.cbSize.QuadPart);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    wchar_t text[12];
    stream->Read(text, sizeof text, nullptr);
    EXPECT_EQ(std::wstring(L"00000000000 "), std::wstring(text, 12));
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    CValuePersistence loaded;
    EXPECT_EQ(S_OK, loaded.Load(stream));
    EXPECT_EQ(0x01020304, loaded.value);
    ASSERT_EQ(S_OK, persistence.Save(stream, TRUE));
    EXPECT_EQ(S_FALSE, persistence.IsDirty());
    ULARGE_INTEGER size{};
    EXPECT_EQ(S_OK, persistence.GetSizeMax(&size));
    EXPECT_EQ(28u, size.QuadPart);
    stream->Release();
}

TEST(PersistStreamTest, VersionTextEndsWithOneOfItsMarks) {
    // A space, tab, line feed, carriage return or zero character ends the number, and a short text
    // such as "12" needs no leading zeros. A comma, or a minus after a digit, is refused. The
    // smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int literal.
    const struct {
        std::wstring text;
        HRESULT result;
        int version;
    } cases[] = {
        {L"00000000000 ", S_OK, 0},
        {std::wstring(L"00000000003") + L'\t', S_OK, 3},
        {std::wstring(L"12") + L'\n', S_OK, 12},
        {std::wstring(L"12") + L'\r', S_OK, 12},
        {std::wstring(L"12") + wchar_t(0), S_OK, 12},
        {L"-12 ", S_OK, -12},
        {L"-2147483648 ", S_OK, -2147483647 - 1},
        {L"00000000001,", VFW_E_INVALID_FILE_FORMAT, 0},
        {L"1-2 ", VFW_E_INVALID_FILE_FORMAT, 0},
    };
    for (const auto &c : cases) {
        CValuePersistence persistence;
        IStream *stream = StreamOf(c.text);
        EXPECT_EQ(c.result, persistence.Load(stream)) << std::string(c.text.begin(), c.text.end());
        if (c.result == S_OK) {
            EXPECT_EQ(c.version, persistence.GetLoadedVersion());
            EXPECT_EQ(77, persistence.value) << "the state follows the version";
        }
        stream->Release();
    }
}

TEST(PersistStreamTest, StreamEndingInsideTheVersionIsRefused) {
    CValuePersistence persistence;
    IStream *stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    // Eight bytes are four digits, and no mark follows them, so the stream runs out while the
    // version is still being read.
    stream->Write(L"0000", 8, nullptr);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, persistence.Load(stream));
    stream->Release();
}

} // namespace PersistStreamTest
