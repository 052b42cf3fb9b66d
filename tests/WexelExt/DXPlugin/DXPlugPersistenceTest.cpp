/*
 * Checks how an audio effect filter saves its state to a COM stream, restores it, and loads
 * presets from files. CFilter creates the filter and holds the interfaces a host would use; tests
 * set a pattern of positions, save, alter the bytes or the instance, load, and compare parameter
 * values. The helpers rely on one layout: 24 bytes of version text, a four-byte length, then XML
 * text with its terminating zero from byte 28. The preset fixtures work on files instead: one
 * writes its own before its first test, the other reads those shipped with the effect.
 */
#include "WexelExt/DXPlugin/DXPlug.h"

#include "WexelExt/DXPlugin/Support/QuarvexFilter.h"

#include "Platform/DXiHost/MediaParams.h"
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"
#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Audio/Plugin/PluginSettings.h"
#include "Wexel/Core/System/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace DXPlugPersistenceTest {

namespace DXPlugin = WexelExt::DXPlugin;

namespace {

using CBytes = std::vector<char>;

// A memory stream that takes a limited number of bytes, then refuses every write.
class CFullStream : public IStream {
public:
    // TRUE ties the memory to the stream, so the Release in the destructor frees both.
    explicit CFullStream(ULONG room) : m_room(room) { CreateStreamOnHGlobal(nullptr, TRUE, &m_stream); }
    ~CFullStream() { m_stream->Release(); }
    // A copy would share the inner stream and release it a second time.
    CFullStream(const CFullStream &) = delete;
    CFullStream &operator=(const CFullStream &) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The tests keep this object on the stack, so the counts are constants and a Release by the
    // filter destroys nothing.
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void *data, ULONG size, ULONG *read) override {
        return m_stream->Read(data, size, read);
    }
    HRESULT STDMETHODCALLTYPE Write(const void *data, ULONG size, ULONG *written) override {
        // A write that does not fit is refused whole and leaves the room as it was. With 30 bytes
        // of room, writes of 24 and 4 bytes pass and leave 2, so a following text of 100 bytes is
        // refused.
        if (size > m_room)
            return STG_E_MEDIUMFULL;
        m_room -= size;
        return m_stream->Write(data, size, written);
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER *position) override {
        return m_stream->Seek(move, origin, position);
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream *, ULARGE_INTEGER, ULARGE_INTEGER *, ULARGE_INTEGER *) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG *stat, DWORD flags) override { return m_stream->Stat(stat, flags); }
    HRESULT STDMETHODCALLTYPE Clone(IStream **) override { return E_NOTIMPL; }

private:
    IStream *m_stream = nullptr;
    ULONG m_room;
};

// The caller owns the stream and must release it. It is wound back to the start, because writing
// leaves the position at the end, where a load would find nothing. Empty bytes give an empty
// stream, which Save uses as its target.
IStream *StreamOf(const CBytes &bytes) {
    IStream *stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (!bytes.empty())
        stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    return stream;
}

// Takes the size from Stat and rewinds before reading, so the result is the whole stream wherever
// the position was. The stream stays the caller's to release.
CBytes BytesOf(IStream *stream) {
    STATSTG stat{};
    // STATFLAG_NONAME leaves the name out of the result, so there is no string to free.
    stream->Stat(&stat, STATFLAG_NONAME);
    CBytes bytes(static_cast<size_t>(stat.cbSize.QuadPart));
    LARGE_INTEGER zero{};
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    if (!bytes.empty())
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    return bytes;
}

uint32_t LengthField(const CBytes &bytes) {
    uint32_t n = 0;
    // Copied rather than read through a cast pointer, since nothing aligns the bytes for an
    // integer. The state must hold at least 28 bytes.
    std::memcpy(&n, bytes.data() + 24, 4);
    return n;
}

// The XML text of a saved state, without its zero.
std::string TextOf(const CBytes &bytes) {
    // Reads up to the first zero and ignores the length field, so it may be used only on a state
    // whose text is terminated.
    return std::string(bytes.data() + 28);
}

// A saved state around another text: the version, the length of text and its zero, the text.
CBytes Framed(const CBytes &saved, const std::string &text) {
    // Only the version comes from the saved state; the length is computed for the new text, so a
    // refusal is about the text and not about a wrong length. "<Preset/>" has 9 characters, so the
    // length is 10 and the state 24 + 4 + 10 = 38 bytes.
    CBytes bytes(saved.begin(), saved.begin() + 24);
    const uint32_t n = static_cast<uint32_t>(text.size() + 1);
    bytes.insert(bytes.end(), reinterpret_cast<const char *>(&n), reinterpret_cast<const char *>(&n) + 4);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back('\0');
    return bytes;
}

// The stereo effect's filter, created in process the way its module creates it, with the
// interfaces these tests use.
class CFilter : public DXPluginTest::CQuarvexFilter {
public:
    CFilter() {
        Query(IID_IPersistStream, persist);
        Query(IID_IStaticFilterPreset, presets);
        Query(__uuidof(IMediaParams), params);
    }
    ~CFilter() {
        // This runs before the base class's destructor, so none of the three references is
        // outstanding when the base lets go of the filter.
        params->Release();
        presets->Release();
        persist->Release();
    }

    int InputCount() const { return plug->GetInputAdapters().GetCount(); }
    // Every input parameter's value, the bypass first.
    std::vector<double> Values() const {
        std::vector<double> values;
        for (int i = 0; i < InputCount(); ++i)
            values.push_back(plug->GetInputAdapters()[i].GetValue());
        return values;
    }
    // Every parameter's host position, the bypass first.
    std::vector<float> Positions() const {
        std::vector<float> positions;
        for (int i = 0; i < InputCount(); ++i) {
            // Starts outside the range of host positions, 0 to 1, so a call that leaves it unset
            // shows up in a comparison.
            MP_DATA position = -1.0f;
            EXPECT_EQ(S_OK, params->GetParam(static_cast<DWORD>(i), &position));
            positions.push_back(position);
        }
        return positions;
    }
    // The index serves both the adapters and IMediaParams, which number the parameters alike. The
    // name must match exactly; -1 means there is no such parameter.
    int IndexOf(const char *name) const {
        for (int i = 0; i < InputCount(); ++i) {
            if (std::strcmp(plug->GetInputAdapters()[i].GetInfo().GetName(), name) == 0)
                return i;
        }
        return -1;
    }
    // Host positions away from the defaults, a different one for each parameter after the bypass.
    void SetPattern(double shift) {
        // The remainder keeps each position from 0 up to but not including 1: with a shift of 0.5,
        // parameter 7 gets 0.959 + 0.5 = 1.459, so 0.459. Starting at 1 leaves the bypass alone.
        // Two shifts give two different states.
        for (int i = 1; i < InputCount(); ++i)
            params->SetParam(static_cast<DWORD>(i), static_cast<float>(std::fmod(0.137 * i + shift, 1.0)));
    }
    // clearDirty is passed on to the filter: TRUE makes this save the new reference for IsDirty,
    // FALSE only takes a copy. Each call writes to a new stream, so the bytes are those of one
    // save.
    CBytes Save(BOOL clearDirty = TRUE) {
        IStream *stream = StreamOf({});
        EXPECT_EQ(S_OK, persist->Save(stream, clearDirty));
        CBytes bytes = BytesOf(stream);
        stream->Release();
        return bytes;
    }
    // Returns the result instead of checking it, because many tests expect the load to fail.
    HRESULT Load(const CBytes &bytes) {
        IStream *stream = StreamOf(bytes);
        const HRESULT result = persist->Load(stream);
        stream->Release();
        return result;
    }

    IPersistStream *persist = nullptr;
    IStaticFilterPreset *presets = nullptr;
    IMediaParams *params = nullptr;

private:
    template <class I> void Query(REFIID id, I *&out) {
        // ASSERT_EQ leaves the function it stands in, which must return void, so the interface
        // comes back through a reference.
        ASSERT_EQ(S_OK, Unknown().QueryInterface(id, reinterpret_cast<void **>(&out)));
    }
};

} // namespace

TEST(DXPlugPersistence, SavedStateIsTheVersionTextThenTheCountedPresetText) {
    CFilter filter;
    const CBytes bytes = filter.Save();
    // The length and the text are read from fixed offsets below, so a shorter state has to stop
    // the test here.
    ASSERT_GT(bytes.size(), 28u);
    const std::wstring version = L"00000000000 ";
    // Wide characters take two bytes on Windows, so 24 bytes are exactly the twelve characters; no
    // terminator is stored between them and the length.
    EXPECT_EQ(0, std::memcmp(bytes.data(), version.c_str(), 24));
    const uint32_t n = LengthField(bytes);
    EXPECT_EQ(bytes.size(), 28u + n) << "nothing follows the text";
    EXPECT_EQ('\0', bytes.back());
    const std::string text = TextOf(bytes);
    EXPECT_EQ(n, text.size() + 1) << "the length counts the terminating zero";
    EXPECT_EQ(0u, text.find("<?xml")) << text;
    EXPECT_NE(std::string::npos, text.find("<Preset ")) << text;
    EXPECT_NE(std::string::npos, text.find("inputParams")) << text;

    ULARGE_INTEGER size{};
    ASSERT_EQ(S_OK, filter.persist->GetSizeMax(&size));
    // The bound is one and a half times the present text, rounded down, plus 28 bytes for version
    // and length. For a text of 1001 bytes, 3003 / 2 is 1501 and the bound 1529, while the state
    // itself takes 1029.
    EXPECT_EQ((3 * n) / 2 + 4 + 24, size.QuadPart);

    CLSID clsid = GUID_NULL;
    ASSERT_EQ(S_OK, filter.persist->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(PluginsFilters::GetFilterClassID(), clsid));
}

TEST(DXPlugPersistence, ARestoredStateHasEveryParameterAndSavesTheSameBytes) {
    CFilter source;
    source.SetPattern(0.05);
    const CBytes saved = source.Save();

    CFilter target;
    // Without this difference the load could do nothing and the comparison after it would still
    // pass.
    ASSERT_NE(source.Values(), target.Values());
    ASSERT_EQ(S_OK, target.Load(saved));
    EXPECT_EQ(source.Values(), target.Values());
    // Equal bytes show that values survive the trip through text without rounding and that the
    // state holds nothing particular to one instance.
    EXPECT_EQ(saved, target.Save());

    source.SetPattern(0.5);
    ASSERT_NE(target.Values(), source.Values());
    ASSERT_EQ(S_OK, source.Load(saved));
    EXPECT_EQ(target.Values(), source.Values()) << "a state loads back into the instance that saved it";
}

// The host reads back after a restore the positions it read before the save, stepped parameters
// ("Side Chain", five steps) included: a position between two steps reads back as its step.
TEST(DXPlugPersistence, HostPositionsReadBackAlikeAfterARestore) {
    CFilter filter;
    const int sideChain = filter.IndexOf("Side Chain");
    ASSERT_GT(sideChain, 0);
    filter.SetPattern(0.05);
    // Five steps lie at 0, 0.25, 0.5, 0.75 and 1. The position 0.869 is 0.119 from 0.75 and 0.131
    // from 1, so it reads back as 0.75.
    ASSERT_EQ(S_OK, filter.params->SetParam(static_cast<DWORD>(sideChain), 0.869f));
    const std::vector<float> positions = filter.Positions();
    EXPECT_EQ(0.75f, positions[static_cast<size_t>(sideChain)]);
    const CBytes saved = filter.Save();

    filter.SetPattern(0.5);
    ASSERT_NE(positions, filter.Positions());
    ASSERT_EQ(S_OK, filter.Load(saved));
    EXPECT_EQ(positions, filter.Positions());

    CFilter other;
    ASSERT_EQ(S_OK, other.Load(saved));
    EXPECT_EQ(positions, other.Positions());
}

// Whatever is wrong with a stream, the load fails and the instance keeps every value it had.
TEST(DXPlugPersistence, BrokenStreamsAreRefusedAndLeaveTheStateAsItWas) {
    CFilter filter;
    filter.SetPattern(0.3);
    const CBytes good = filter.Save();
    const std::string text = TextOf(good);

    CBytes comma = good;
    // Byte 22 is the low byte of the twelfth wide character, the one that ends the version. All
    // else stays valid, so this case alone tests the version and has its own error code.
    comma[22] = ',';
    CBytes lengthZero = Framed(good, text);
    std::memset(lengthZero.data() + 24, 0, 4);
    CBytes lying = good;
    // The length promises 1000 bytes more than the stream holds, so reading the text has to come
    // up short.
    const uint32_t longer = LengthField(good) + 1000;
    std::memcpy(lying.data() + 24, &longer, 4);
    CBytes huge = good;
    // Sixteen below 2^32: adding the 28 bytes before the text in 32 bits would wrap round to 12,
    // so such a length has to be refused before it sizes a buffer.
    const uint32_t hugeLength = 0xFFFFFFF0u;
    std::memcpy(huge.data() + 24, &hugeLength, 4);
    CBytes unterminated = good;
    // The length still matches, but the last byte is no longer zero: used as a C string, this text
    // would run past its end.
    unterminated.back() = ' ';
    std::string damaged = text;
    // One character is swapped for one, so the text keeps its size and only its markup is broken.
    damaged.replace(damaged.find("inputParams"), 1, "<");

    const struct {
        const char *what;
        CBytes bytes;
        HRESULT expected;
    } cases[] = {
        {"version ending with a comma", comma, VFW_E_INVALID_FILE_FORMAT},
        {"nothing after the version", CBytes(good.begin(), good.begin() + 24), E_FAIL},
        {"short length", CBytes(good.begin(), good.begin() + 26), E_FAIL},
        {"length 0", lengthZero, E_FAIL},
        {"ends inside the text", CBytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)), E_FAIL},
        {"length beyond the text", lying, E_FAIL},
        {"length beyond any state", huge, E_FAIL},
        {"text without its zero", unterminated, E_FAIL},
        {"damaged text", Framed(good, damaged), E_FAIL},
        {"document holding no state", Framed(good, "<?xml version=\"1.0\"?><Preset/>"), E_FAIL},
        {"no document", Framed(good, "not a document"), E_FAIL},
    };

    // The broken states were made from the 0.3 pattern while the filter now holds 0.7, so a
    // parameter applied before the load gave up would show in the values.
    filter.SetPattern(0.7);
    const std::vector<double> before = filter.Values();
    const CBytes beforeBytes = filter.Save();
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, filter.Load(c.bytes)) << c.what;
        EXPECT_EQ(before, filter.Values()) << c.what;
    }
    EXPECT_EQ(beforeBytes, filter.Save());
}

TEST(DXPlugPersistence, AStateDocumentUnderAnotherRootIsRestoredToo) {
    CFilter source;
    source.SetPattern(0.2);
    const CBytes saved = source.Save();
    std::string text = TextOf(saved);
    const size_t open = text.find("<Preset ");
    const size_t close = text.rfind("</Preset>");
    ASSERT_NE(std::string::npos, open);
    ASSERT_NE(std::string::npos, close);
    // The closing tag is replaced first: the new opening tag is two characters longer and would
    // move the position found for the closing one.
    text.replace(close, 9, "</Settings>");
    text.replace(open, 8, "<Settings ");

    CFilter target;
    ASSERT_EQ(S_OK, target.Load(Framed(saved, text)));
    EXPECT_EQ(source.Values(), target.Values());
}

TEST(DXPlugPersistence, IsDirtyReportsEditsSinceTheLastSaveOrLoad) {
    CFilter filter;
    // IsDirty answers S_OK for changed and S_FALSE for unchanged. Both are success codes, so
    // SUCCEEDED could not tell them apart.
    EXPECT_EQ(S_FALSE, filter.persist->IsDirty()) << "a new instance";

    filter.params->SetParam(1, 0.25f);
    EXPECT_EQ(S_OK, filter.persist->IsDirty()) << "set by the host";
    const CBytes saved = filter.Save(TRUE);
    EXPECT_EQ(S_FALSE, filter.persist->IsDirty()) << "saved";
    filter.params->SetParam(1, 0.25f);
    EXPECT_EQ(S_FALSE, filter.persist->IsDirty()) << "set to the value it has";

    // This edit goes through the parameter adapter instead of IMediaParams, so changes from either
    // side must be noticed. It relies on the parameter not being at its maximum already, since
    // setting an equal value does not count as an edit.
    DXPlugin::CDXParamAdapter &param = filter.plug->GetInputAdapters()[2];
    param.SetValue(param.GetInfo().GetMax());
    EXPECT_EQ(S_OK, filter.persist->IsDirty()) << "set by the editor";
    ASSERT_EQ(S_OK, filter.Load(saved));
    EXPECT_EQ(S_FALSE, filter.persist->IsDirty()) << "loaded";

    filter.params->SetParam(1, 0.75f);
    // The frame is valid but the document holds no state, so the load fails in the text, after
    // version and length have passed.
    EXPECT_EQ(E_FAIL, filter.Load(Framed(saved, "<Preset/>")));
    EXPECT_EQ(S_OK, filter.persist->IsDirty()) << "a failed load keeps the edit";
    // 30 bytes take the version and the length and leave 2, so the text cannot fit. The save asks
    // for the dirty mark to be cleared, which must not happen unless everything was written.
    CFullStream full(30);
    EXPECT_EQ(E_FAIL, filter.persist->Save(&full, TRUE));
    EXPECT_EQ(S_OK, filter.persist->IsDirty()) << "a failed save keeps the edit";

    filter.Save(FALSE);
    EXPECT_EQ(S_OK, filter.persist->IsDirty()) << "saving a copy leaves the instance dirty";
    filter.Save(TRUE);
    EXPECT_EQ(S_FALSE, filter.persist->IsDirty());
}

TEST(DXPlugPersistence, WriteFailuresAreReported) {
    CFilter filter;
    const size_t size = filter.Save().size();
    // The limits fall on the parts of a state: no room at all, the version only, one byte short of
    // the length, version and length without text, and all but the last byte.
    for (ULONG room : {0ul, 24ul, 27ul, 28ul, static_cast<ULONG>(size - 1)}) {
        CFullStream full(room);
        EXPECT_NE(S_OK, filter.persist->Save(&full, TRUE)) << room;
    }
    // Room for exactly the saved size succeeds, which shows that the saves above failed for lack
    // of room only.
    CFullStream full(static_cast<ULONG>(size));
    EXPECT_EQ(S_OK, filter.persist->Save(&full, TRUE));
}

// The factory presets of the test program's instances, written once per process beside it: three
// states of the effect, one of them under a long name, and a damaged file.
class DXPlugPresets : public ::testing::Test {
protected:
    static constexpr const char *kLongName = "A preset whose name runs past a small buffer";
    static constexpr const char *kNames[] = {"Warm", "Cold", kLongName, "Damaged"};

    // Runs once, before the first fixture object exists, so the files are in place when a test's
    // own filter is created.
    static void SetUpTestSuite() {
        CFilter writer;
        const std::string folder = writer.plug->GetInternals().GetFilePaths().GetFactoryPresetsFolder();
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(Wexel::System::CreateFolderTree(folder.c_str())) << folder;
        for (int i = 0; i < 3; ++i) {
            // The shifts 0.1, 0.4 and 0.7 give three different states. Their values are kept so
            // that a test can tell which preset was loaded.
            writer.SetPattern(0.1 + 0.3 * i);
            values[i] = writer.Values();
            const std::string path = folder + kNames[i] + ".preset";
            ASSERT_TRUE(writer.plug->GetInternals().SavePresetFile(path.c_str())) << path;
        }
        // The text stops inside a tag, so it cannot be parsed. The temporary stream closes the
        // file at the end of this statement.
        std::ofstream(folder + kNames[3] + ".preset") << "<Preset progName=\"Damaged\"><inputParams";
    }

    std::wstring Name(int index) {
        WCHAR name[256] = {};
        EXPECT_EQ(S_OK, filter.presets->GetPresetName(index, name, 256));
        return name;
    }
    // Presets are looked up by name, so the tests do not depend on the order in which the filter
    // lists them. A missing name fails the test and gives -1, which SetPreset refuses.
    int IndexOf(const char *name) {
        int count = 0;
        filter.presets->GetPresetCount(&count);
        // Widening character by character is enough here because the names are plain ASCII.
        const std::wstring wide(name, name + std::strlen(name));
        for (int i = 0; i < count; ++i)
            if (Name(i) == wide)
                return i;
        ADD_FAILURE() << name;
        return -1;
    }

    static std::vector<double> values[3];
    CFilter filter;
};

std::vector<double> DXPlugPresets::values[3];

TEST_F(DXPlugPresets, CountAndNamesAreThoseOfTheFactoryPresets) {
    EXPECT_EQ(E_INVALIDARG, filter.presets->GetPresetCount(nullptr));
    int count = 0;
    ASSERT_EQ(S_OK, filter.presets->GetPresetCount(&count));
    ASSERT_EQ(4, count);
    std::set<std::wstring> names;
    for (int i = 0; i < count; ++i)
        names.insert(Name(i));
    std::set<std::wstring> expected;
    for (const char *name : kNames)
        expected.insert(std::wstring(name, name + std::strlen(name)));
    // Sets leave the order open; four different names out of a count of four also rule out a
    // preset listed twice.
    EXPECT_EQ(expected, names);

    WCHAR name[8] = {};
    // The two indexes just outside the valid range, here 0 to 3.
    for (int index : {-1, count}) {
        EXPECT_EQ(E_INVALIDARG, filter.presets->GetPresetName(index, name, 8)) << index;
        EXPECT_EQ(E_INVALIDARG, filter.presets->SetPreset(index)) << index;
    }
}

TEST_F(DXPlugPresets, ANameIsCutToTheBufferAndTerminated) {
    const int index = IndexOf(kLongName);
    ASSERT_GE(index, 0);
    // The capacity counts the terminating zero: 8 leaves room for seven characters, 2 for one, and
    // 1 for none, which gives an empty name and still succeeds.
    const struct {
        int capacity;
        std::wstring expected;
    } cases[] = {{8, L"A prese"}, {2, L"A"}, {1, L""}};
    for (const auto &c : cases) {
        WCHAR name[16];
        // The filler makes stray writes visible. The array is larger than every capacity tried, so
        // the character at index capacity can be examined.
        std::fill(std::begin(name), std::end(name), L'#');
        ASSERT_EQ(S_OK, filter.presets->GetPresetName(index, name, c.capacity)) << c.capacity;
        EXPECT_EQ(c.expected, std::wstring(name)) << c.capacity;
        EXPECT_EQ(L'#', name[c.capacity]) << "nothing is written past the capacity";
    }
    WCHAR name[4] = {};
    // With capacity 0 not even the terminating zero fits, so this is an error and not an empty
    // name.
    EXPECT_EQ(E_INVALIDARG, filter.presets->GetPresetName(index, name, 0));
    EXPECT_EQ(E_POINTER, filter.presets->GetPresetName(index, nullptr, 4));
}

TEST_F(DXPlugPresets, SelectingAPresetLoadsItAsAnUndoStep) {
    auto &history = filter.plug->GetInternals().GetHistoryManager();
    for (int i = 0; i < 3; ++i) {
        const int steps = history.GetStepCount();
        ASSERT_EQ(S_OK, filter.presets->SetPreset(IndexOf(kNames[i]))) << kNames[i];
        EXPECT_EQ(values[i], filter.Values()) << kNames[i];
        // A preset sets many parameters but adds a single step, so one undo takes the whole
        // selection back.
        EXPECT_EQ(steps + 1, history.GetStepCount()) << kNames[i];
        // Unlike a load from the host's stream, choosing a preset is an edit: the instance now
        // differs from what the host last saved.
        EXPECT_EQ(S_OK, filter.persist->IsDirty()) << kNames[i];
    }
    EXPECT_TRUE(history.CanUndo());
}

TEST_F(DXPlugPresets, ADamagedPresetFailsAndChangesNoParameter) {
    // Values away from the defaults, so that a failed load which reset the parameters would be
    // caught too.
    filter.SetPattern(0.9);
    const std::vector<double> before = filter.Values();
    EXPECT_EQ(E_FAIL, filter.presets->SetPreset(IndexOf("Damaged")));
    EXPECT_EQ(before, filter.Values());
}

// The factory presets shipped with the effect: each is a full state of the effect, read back value
// for value, with the output limiter on, and no two alike.
class ShippedPresets : public ::testing::Test {
protected:
    struct SPreset {
        std::string name;
        std::string path;
        std::string text;
    };

    static std::vector<SPreset> Presets() {
        std::vector<SPreset> presets;
        std::string folder = std::string("Z:") + QUARVEX_PRESETS_FOLDER;
        std::replace(folder.begin(), folder.end(), '/', '\\');
        for (const auto &entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".preset")
                continue;
            // Opened as binary, so the text is compared as stored, without line ends being
            // translated.
            std::ifstream file(entry.path(), std::ios::binary);
            std::stringstream text;
            text << file.rdbuf();
            presets.push_back({entry.path().stem().string(), entry.path().string(), text.str()});
        }
        return presets;
    }

    // The values "p<index>" of the text's element "inputParams", by index.
    static std::map<int, double> StoredValues(const std::string &text) {
        std::map<int, double> values;
        const size_t start = text.find("<inputParams ");
        const size_t end = text.find("/>", start);
        if (start == std::string::npos || end == std::string::npos)
            return values;
        const std::string element = text.substr(start, end - start);
        // For ' p12="0.5"' the match is at the space, the digits start two characters on, and the
        // number two characters after the equals sign. An attribute such as ' phase="1"' has no
        // digits there, so strtol stops at once and the test for '=' skips it.
        for (size_t at = element.find(" p"); at != std::string::npos; at = element.find(" p", at + 1)) {
            char *next = nullptr;
            const long index = std::strtol(element.c_str() + at + 2, &next, 10);
            if (next[0] == '=' && next[1] == '"')
                values[static_cast<int>(index)] = std::strtod(next + 2, nullptr);
        }
        return values;
    }
};

TEST_F(ShippedPresets, EachLoadsIntoTheEffectWithItsStoredValuesAndTheLimiterOn) {
    const std::vector<SPreset> presets = Presets();
    // A lower limit, because with an empty list the loop below would check nothing and pass.
    ASSERT_GE(presets.size(), 5u);
    CFilter filter;
    const std::vector<double> defaults = filter.Values();
    const size_t limiter = static_cast<size_t>(filter.IndexOf("Limiter"));
    // Seeded with the defaults, so a preset that merely repeats them counts as a duplicate.
    std::set<std::vector<double>> distinct{defaults};
    for (const SPreset &preset : presets) {
        SCOPED_TRACE(preset.name);
        EXPECT_NE(std::string::npos, preset.text.find("<Preset ")) << "a full state, not a differential one";
        EXPECT_NE(std::string::npos, preset.text.find("progName=\"" + preset.name + "\""));
        const std::map<int, double> stored = StoredValues(preset.text);
        // Has to hold before the values are compared: a parameter absent from the file would
        // otherwise go unchecked.
        ASSERT_EQ(static_cast<size_t>(filter.InputCount()), stored.size());

        // Moves the parameters away from both the defaults and the preset before, so one that the
        // load skips does not match by luck.
        filter.SetPattern(0.4);
        ASSERT_TRUE(filter.plug->GetInternals().LoadPresetFile(preset.path.c_str()));
        const std::vector<double> values = filter.Values();
        for (const auto &[index, value] : stored)
            EXPECT_EQ(value, values[static_cast<size_t>(index)])
                << filter.plug->GetInputAdapters()[index].GetInfo().GetName();
        EXPECT_EQ(0.0, values[0]) << "not bypassed";
        EXPECT_EQ(1.0, values[limiter]);
        // The insertion reports false when an equal set of values is already there, which is how
        // two presets that sound alike are found.
        EXPECT_TRUE(distinct.insert(values).second) << "differs from the defaults and the other presets";
        EXPECT_EQ(preset.name, std::string(filter.plug->GetInternals().GetCurrentPresetName().GetCString()));
    }
}

} // namespace DXPlugPersistenceTest
