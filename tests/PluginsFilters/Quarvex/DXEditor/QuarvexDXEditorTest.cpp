// The editor of both plug-in DLLs on their property page, as a DirectX host shows it: the factory
// skin with no message box, a knob of it dragged through window messages, the page opened and
// closed again and again while audio streams through the filter (the audio unchanged by it) and
// without it, instances released after their page opened (no heap block kept by either), and two
// instances' editors on two threads at once.
#include "Platform/DXiHost/MediaParams.h"
#include "QuarvexHost/GraphRunner.h"

#include "GUI/Support/WindowPictures.h"
#include "Support/ProcessMemory.h"
#include "WexelExt/DXPlugin/Support/HostedPropertyPage.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <ocidl.h>
#include <strmif.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace QuarvexDXEditorTest {

namespace {

using DXPluginPageTest::CHostedPage;
using DXPluginPageTest::CNoDialogWatch;
using DXPluginPageTest::InnermostWindowAt;
using DXPluginPageTest::NewObjectOf;
using QuarvexHost::SAudioFormat;

struct SEditorBuild {
    const char *dll;
    const char *filter;
    const char *page;
    int channels;
    const char *picture;
};

void PrintTo(const SEditorBuild &build, std::ostream *out) {
    *out << build.picture;
}

IPropertyPage *NewPage(const SEditorBuild &build) {
    return NewObjectOf<IPropertyPage>(build.dll, build.page, IID_IPropertyPage);
}

const SEditorBuild kEditorBuilds[] = {
    {QUARVEX_DX_STEREO, "{BB462EB7-4D89-4866-A4F8-A0340435C754}", "{742F9057-545E-4FA6-B685-9B5F797D73B1}", 2,
     "EditorPage"},
    {QUARVEX_DX_MONO, "{D5529495-C8C9-45E8-9712-41D583138775}", "{2AE80BE6-6228-48D4-BDF2-CEAE64AD882E}", 1,
     "EditorPageMono"},
};

// The factory skin installed beside the DLL, as text.
std::string FactorySkinText(const char *dll) {
    std::string path = std::string("Z:") + dll;
    path = path.substr(0, path.size() - 4) + " data/Skins/default.xml";
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The size of the factory skin's page.
SIZE FactorySkinSize(const std::string &skin) {
    std::smatch match;
    if (!std::regex_search(skin, match, std::regex("<LAYER_STACK width='(\\d+)' height='(\\d+)'")))
        return SIZE{0, 0};
    return SIZE{std::stol(match[1]), std::stol(match[2])};
}

// The middle of the factory skin's knob of a parameter, in the page's pixels.
POINT FactoryKnobMiddle(const std::string &skin, const std::string &paramId) {
    std::smatch match;
    if (!std::regex_search(skin, match,
                           std::regex("<IMAGE_PARAM_KNOB h_position='(\\d+)' v_position='(\\d+)' param_id='" + paramId +
                                      "' image='[^']*-(small|medium|medium-bipolar|large)\\.png'")))
        return POINT{-1, -1};
    const int half = match[3] == "small" ? 18 : match[3] == "large" ? 30 : 22;
    return POINT{std::stol(match[1]) + half, std::stol(match[2]) + half};
}

// The host's parameter callback: the kinds of calls it got for each parameter, in order.
class CRecordingUICallback : public IMediaParamsUICallback {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD *indices, DWORD count, MP_DATA *) override {
        return Note("begin", indices, count);
    }
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD *indices, DWORD count, MP_DATA *) override {
        return Note("value", indices, count);
    }
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD *indices, DWORD count, MP_DATA *) override {
        return Note("end", indices, count);
    }

    // The kinds of the calls for the parameter, repeated value calls as one.
    std::vector<std::string> For(DWORD index) {
        std::lock_guard<std::mutex> lock(m_lock);
        std::vector<std::string> kinds;
        for (const auto &call : m_calls)
            if (call.second == index && (kinds.empty() || kinds.back() != call.first))
                kinds.push_back(call.first);
        return kinds;
    }

private:
    HRESULT Note(const char *kind, DWORD *indices, DWORD count) {
        std::lock_guard<std::mutex> lock(m_lock);
        for (DWORD i = 0; i < count; ++i)
            m_calls.emplace_back(kind, indices[i]);
        return S_OK;
    }
    std::mutex m_lock;
    std::vector<std::pair<std::string, DWORD>> m_calls;
};

// A distorting signal of the build's channels, 32-bit float at 44.1 kHz.
std::vector<uint8_t> EditorTestSignal(int channels, int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<size_t>(i) * channels + c] =
                static_cast<float>(0.9 * std::sin(6.283185307179586 * (220.0 + 55.0 * c) * i / 44100.0));
    std::vector<uint8_t> bytes(samples.size() * sizeof(float));
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

DWORD HandleCount() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

class QuarvexDXEditor : public ::testing::TestWithParam<SEditorBuild> {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }

    IBaseFilter *NewFilter() { return NewObjectOf<IBaseFilter>(GetParam().dll, GetParam().filter, IID_IBaseFilter); }
    SAudioFormat FloatFormat() const {
        SAudioFormat format;
        format.channels = GetParam().channels;
        format.sampleRate = 44100;
        format.bitsPerSample = 32;
        format.isFloat = true;
        return format;
    }
};

} // namespace

TEST_P(QuarvexDXEditor, ThePageShowsTheFactorySkinWithoutAMessage) {
    IBaseFilter *filter = NewFilter();
    ASSERT_NE(nullptr, filter);
    CNoDialogWatch watch;
    {
        CHostedPage host(NewPage(GetParam()), filter);
        ASSERT_NE(nullptr, host.page);
        const SIZE skin = FactorySkinSize(FactorySkinText(GetParam().dll));
        EXPECT_GT(skin.cx, 200);
        EXPECT_EQ(skin.cx, host.info.size.cx);
        EXPECT_EQ(skin.cy, host.info.size.cy);
        ASSERT_TRUE(host.Activate());
        host.Pump();
        HWND container = GetWindow(host.window, GW_CHILD);
        ASSERT_NE(nullptr, container);
        RECT client{};
        GetClientRect(container, &client);
        EXPECT_EQ(host.info.size.cx, client.right);
        EXPECT_EQ(host.info.size.cy, client.bottom);
        EXPECT_TRUE(IsWindowVisible(container));
        GUITest::CWindowPicture picture(container, GetParam().picture);
    }
    EXPECT_EQ(std::vector<std::string>(), watch.Stop());
    filter->Release();
}

// A drag upwards on the factory skin's input gain knob, as the mouse sends it: the effect's
// parameter rises, and the host hears one gesture of it.
TEST_P(QuarvexDXEditor, ADragOnAKnobMovesItsParameterAsOneGestureThatTheHostSees) {
    IBaseFilter *filter = NewFilter();
    ASSERT_NE(nullptr, filter);
    IMediaParams *params = nullptr;
    IMediaParamsSetUICallback *setCallback = nullptr;
    filter->QueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params));
    filter->QueryInterface(IID_IMediaParamsSetUICallback, reinterpret_cast<void **>(&setCallback));
    ASSERT_TRUE(params && setCallback);
    CRecordingUICallback hostCallback;
    ASSERT_EQ(S_OK, setCallback->SetUICallback(&hostCallback));
    const DWORD inputGain = 1;
    MP_DATA before = -1;
    ASSERT_EQ(S_OK, params->GetParam(inputGain, &before));
    POINT at = FactoryKnobMiddle(FactorySkinText(GetParam().dll), "dsp.input1");
    ASSERT_GE(at.x, 0) << "the factory skin has a knob of the input gain";
    CNoDialogWatch watch;
    {
        CHostedPage host(NewPage(GetParam()), filter);
        ASSERT_NE(nullptr, host.page);
        ASSERT_TRUE(host.Activate());
        host.PumpFor(100);
        HWND knob = InnermostWindowAt(GetWindow(host.window, GW_CHILD), &at);
        ASSERT_NE(nullptr, knob);
        SendMessageA(knob, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        for (int dy = 5; dy <= 60; dy += 5)
            SendMessageA(knob, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y - dy));
        SendMessageA(knob, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y - 60));
        host.PumpFor(200);
        MP_DATA after = -1;
        EXPECT_EQ(S_OK, params->GetParam(inputGain, &after));
        EXPECT_GT(after, before + 0.05f) << "the drag upwards raised the parameter";
        EXPECT_EQ((std::vector<std::string>{"begin", "value", "end"}), hostCallback.For(inputGain));
    }
    EXPECT_EQ(std::vector<std::string>(), watch.Stop());
    setCallback->SetUICallback(nullptr);
    setCallback->Release();
    params->Release();
    filter->Release();
}

// The page opened and closed 200 times while the effect plays: nothing hangs, the handles and the
// committed memory come back to their level, and what comes out is what comes out with no editor
// at all.
TEST_P(QuarvexDXEditor, OpeningAndClosingThePageWhileStreamingLeavesTheAudioAsItIs) {
    const SAudioFormat format = FloatFormat();
    const std::vector<uint8_t> input = EditorTestSignal(format.channels, 44100 * 8);
    auto play = [&](IBaseFilter *filter) {
        QuarvexHost::SGraphOutput output;
        std::string error;
        EXPECT_TRUE(QuarvexHost::CGraphRunner(1024, 120).Run(filter, format, input, &output, &error)) << error;
        return output.samples;
    };
    IBaseFilter *reference = NewFilter();
    ASSERT_NE(nullptr, reference);
    const std::vector<uint8_t> expected = play(reference);
    reference->Release();

    IBaseFilter *filter = NewFilter();
    ASSERT_NE(nullptr, filter);
    CNoDialogWatch watch;
    std::vector<uint8_t> streamed;
    {
        CHostedPage host(NewPage(GetParam()), filter);
        ASSERT_NE(nullptr, host.page);
        auto stream = std::async(std::launch::async, [&] {
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            auto samples = play(filter);
            CoUninitialize();
            return samples;
        });
        long long memoryAfterWarmUp = 0;
        DWORD handlesAfterWarmUp = 0;
        for (int k = 0; k < 200; ++k) {
            ASSERT_TRUE(host.Activate()) << k;
            host.Pump();
            ASSERT_EQ(S_OK, host.page->Deactivate()) << k;
            host.Pump();
            if (k == 19) {
                memoryAfterWarmUp = WexelTest::CommittedPrivateBytes();
                handlesAfterWarmUp = HandleCount();
            }
        }
        EXPECT_LE(HandleCount(), handlesAfterWarmUp + 10);
        EXPECT_LE(WexelTest::CommittedPrivateBytes(), memoryAfterWarmUp + 512 * 1024);
        ASSERT_EQ(std::future_status::ready, stream.wait_for(std::chrono::seconds(120)));
        streamed = stream.get();
    }
    EXPECT_EQ(std::vector<std::string>(), watch.Stop());
    filter->Release();
    ASSERT_EQ(expected.size(), streamed.size());
    EXPECT_TRUE(expected == streamed);
}

// The page opened and closed again and again in its window: once the first openings have made what
// the editor keeps while the plug-in lives, each cycle gives back every heap block it made. A step
// that a busy machine's timing brings once (a table of the system's that grows) does not come back
// in the next cycles, where a block that every cycle keeps does: up to three runs of cycles are
// measured, and the last must hold.
TEST_P(QuarvexDXEditor, OpeningAndClosingThePageAgainKeepsNoHeapBlock) {
    IBaseFilter *filter = NewFilter();
    ASSERT_NE(nullptr, filter);
    {
        CHostedPage host(NewPage(GetParam()), filter);
        ASSERT_NE(nullptr, host.page);
        auto cycle = [&host] {
            const bool opened = host.Activate();
            host.Pump();
            host.page->Deactivate();
            host.Pump();
            return opened;
        };
        for (int k = 0; k < 5; ++k)
            ASSERT_TRUE(cycle());
        const int kCycles = 30;
        WexelTest::SHeapUse before{}, after{};
        for (int run = 0; run < 3; ++run) {
            before = WexelTest::GetHeapUse();
            for (int k = 0; k < kCycles; ++k)
                ASSERT_TRUE(cycle()) << k;
            after = WexelTest::GetHeapUse();
            if (after.blocks - before.blocks < kCycles && after.bytes - before.bytes < kCycles * 16)
                break;
        }
        EXPECT_LT(after.blocks - before.blocks, kCycles);
        EXPECT_LT(after.bytes - before.bytes, kCycles * 16);
    }
    filter->Release();
}

// Instances made, their page opened once, and released, again and again: each gives back every heap
// block it made.
TEST_P(QuarvexDXEditor, AnInstanceReleasedAfterItsPageOpenedKeepsNoHeapBlock) {
    auto instance = [this] {
        IBaseFilter *filter = NewFilter();
        if (!filter)
            return false;
        bool opened = false;
        {
            CHostedPage host(NewPage(GetParam()), filter);
            opened = host.page && host.Activate();
            host.Pump();
        }
        filter->Release();
        return opened;
    };
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(instance());
    const int kInstances = 8;
    const WexelTest::SHeapUse before = WexelTest::GetHeapUse();
    for (int k = 0; k < kInstances; ++k)
        ASSERT_TRUE(instance()) << k;
    const WexelTest::SHeapUse after = WexelTest::GetHeapUse();
    EXPECT_LT(after.blocks - before.blocks, kInstances);
    EXPECT_LT(after.bytes - before.bytes, kInstances * 16);
}

INSTANTIATE_TEST_SUITE_P(Builds, QuarvexDXEditor, ::testing::ValuesIn(kEditorBuilds));

// Two instances, each with its editor on a GUI thread of its own, opened and closed at the same
// time: each thread draws its own skin (its own current draw surface and image cache).
// The host's own window is up before anything else, as in every host: under Wine the process's
// first window call loads the display driver once, and that load needs the loader lock. A thread
// that held it meanwhile, loading a plug-in DLL whose imports register window classes, waited for
// the driver's load, and the two threads and every later one blocked for good.
TEST(QuarvexDXEditors, TwoInstancesOpenTheirEditorsOnTwoThreadsAtOnce) {
    HWND hostMainWindow = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                          GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hostMainWindow);
    CNoDialogWatch watch;
    std::atomic<int> ready{0};
    auto editorThread = [&](const SEditorBuild &build) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        int opened = 0;
        {
            IBaseFilter *filter = NewObjectOf<IBaseFilter>(build.dll, build.filter, IID_IBaseFilter);
            if (filter) {
                CHostedPage host(NewPage(build), filter);
                ++ready;
                while (ready < 2)
                    std::this_thread::yield();
                for (int k = 0; host.page && k < 25; ++k) {
                    if (!host.Activate())
                        break;
                    host.Pump();
                    RedrawWindow(host.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                    host.page->Deactivate();
                    host.Pump();
                    ++opened;
                }
            } else {
                ++ready;
            }
            if (filter)
                filter->Release();
        }
        CoUninitialize();
        return opened;
    };
    auto first = std::async(std::launch::async, editorThread, kEditorBuilds[0]);
    auto second = std::async(std::launch::async, editorThread, kEditorBuilds[1]);
    ASSERT_EQ(std::future_status::ready, first.wait_for(std::chrono::seconds(180)));
    ASSERT_EQ(std::future_status::ready, second.wait_for(std::chrono::seconds(180)));
    EXPECT_EQ(25, first.get());
    EXPECT_EQ(25, second.get());
    EXPECT_EQ(std::vector<std::string>(), watch.Stop());
    DestroyWindow(hostMainWindow);
}

} // namespace QuarvexDXEditorTest
