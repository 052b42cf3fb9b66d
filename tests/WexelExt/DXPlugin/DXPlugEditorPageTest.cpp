// The effect's editor on the DirectX property page, in this process: a drag on a knob of the skin
// through window messages moves the effect's parameter, which the host reads back, and the host's
// parameter user-interface callback sees the gesture begin, the value change and the gesture end.
#include "WexelExt/DXPlugin/DXPlug.h"
#include "WexelExt/DXPlugin/DXPlugPropPage.h"

#include "Platform/DXiHost/MediaParams.h"
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"
#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Core/Serialization/IncrementalHistoryManager.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <ocidl.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace DXPlugEditorPageTest {

namespace DXPlugin = WexelExt::DXPlugin;

// The host's parameter callback: which calls it got, in order, for which parameter.
class CRecordingCallback : public IMediaParamsUICallback {
public:
    // Refuses any interface. The out pointer is cleared first because COM asks for a null result
    // on failure.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the object lives on the test's stack: a Release must not
    // delete it, and the test unregisters it before it goes out of scope.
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
    std::vector<std::string> For(DWORD index) const {
        // Calls for other parameters are skipped before the comparison, so they don't split a run.
        // Any run of one kind folds into one entry: begin, value, value, end gives begin, value,
        // end, while begin, value, end, value keeps all four.
        std::vector<std::string> kinds;
        for (const auto &call : m_calls)
            if (call.second == index && (kinds.empty() || kinds.back() != call.first))
                kinds.push_back(call.first);
        return kinds;
    }

private:
    // A call that covers several parameters is stored once under each index, so that For can pick
    // out one parameter and still keep the order of arrival.
    HRESULT Note(const char *kind, DWORD *indices, DWORD count) {
        for (DWORD i = 0; i < count; ++i)
            m_calls.emplace_back(kind, indices[i]);
        return S_OK;
    }
    std::vector<std::pair<std::string, DWORD>> m_calls;
};

class CPageSiteStub : public IPropertyPageSite {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **result) override {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override {
        // Latches: a later status change without the dirty flag does not clear it, so the test can
        // read it after the gesture is over.
        dirty = dirty || (flags & PROPPAGESTATUS_DIRTY) != 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown **) override { return E_NOTIMPL; }
    // S_FALSE tells the page that the site did not use the key message.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG *) override { return S_FALSE; }
    bool dirty = false;
};

void PumpFor(DWORD milliseconds) {
    // The end may wrap past zero, so the loop tests the signed difference. Started at 0xFFFFFFF0
    // for 100 ms, the end is 0x54; at 0xFFFFFFF8 the difference is 92 and the loop goes on. The
    // body runs at least once, so even 0 ms empties the queue.
    const DWORD end = GetTickCount() + milliseconds;
    do {
        MSG message;
        // The null window takes messages for every window of this thread, which covers the page's
        // nested child windows too.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

std::string TestFolder() {
    char full[MAX_PATH] = {};
    // The result is ignored because the call fails when the folder is left from an earlier run.
    // The full path keeps the skin reachable whatever the current directory is later.
    CreateDirectoryA("EditorPage", nullptr);
    GetFullPathNameA("EditorPage", MAX_PATH, full, nullptr);
    return full;
}

// A skin of one film-strip knob of 101 grey frames of 40 by 40, bound to the effect's first
// parameter after "Bypass".
std::string WriteKnobSkin() {
    const std::string folder = TestFolder();
    // The frames are stacked downwards: 101 frames of 40 rows make 4040 rows.
    Wexel::Graphics::CDIBBitmap strip(Wexel::Core::C2DSize(40, 40 * 101), 32);
    auto *pixels = static_cast<uint8_t *>(strip.GetBits());
    for (int y = 0; y < 40 * 101; ++y)
        for (int x = 0; x < 40; ++x) {
            // The address assumes rows without padding, which holds at 32 bits per pixel: 40
            // pixels take 160 bytes, already a multiple of four.
            uint8_t *pixel = pixels + (y * 40 + x) * 4;
            // Integer division gives the frame number: row 39 is in frame 0 and gets grey 0, row
            // 4039 is in frame 100 and gets grey 200, which still fits a byte.
            pixel[0] = pixel[1] = pixel[2] = static_cast<uint8_t>(y / 40 * 2);
            pixel[3] = 255;
        }
    Wexel::Graphics::SaveBitmapAsPNG(strip, (folder + "\\knob.png").c_str());
    const std::string skin = folder + "\\knob.xml";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the path is handed to anyone. The image is named without a folder because it lies
    // beside the skin.
    std::ofstream(skin, std::ios::binary)
        << "<SKIN><IMAGE_PARAM_KNOB param_id='dsp.input1' image='knob.png' images_count='101'/></SKIN>";
    return skin;
}

TEST(DXPlugEditorPage, ADragOnAKnobMovesTheParameterAsOneGestureThatTheHostSeesAndTheUndoHistoryKeeps) {
    // The page's windows belong to this thread and get their messages from its own pump, hence the
    // apartment-threaded model.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    static const DirectShowBase::CFilterRegistration registration = {&PluginsFilters::GetFilterClassID(), L"Quarvex", 0,
                                                                     0, nullptr};
    DXPlugin::CDXPlugModule module;
    module.filterSetup = &registration;
    module.pageClassID = &PluginsFilters::GetPropertyPageClassID();
    Wexel::Audio::Plugin::CPluginDefinition definition;
    PluginsFilters::FillPluginDefinition(definition);
    HRESULT result = S_OK;
    DirectShowBase::CUnknown *filter = DXPlugin::CDXPlug::CreateInstance(nullptr, &result, module, definition);
    ASSERT_EQ(S_OK, result);
    // The test's own reference, given back by the NonDelegatingRelease near the end.
    filter->NonDelegatingAddRef();
    auto *plug = static_cast<DXPlugin::CDXPlug *>(filter);
    // The skin as the global skin of the process's settings, which the editor loads first.
    Wexel::Audio::Plugin::IAudioPluginDefaultSettings *settings = plug->GetGUIConnections()->GetDefaultSettings();
    ASSERT_NE(nullptr, settings);
    // The test owns the returned array: it is put back as the setting and then freed with delete[]
    // during the teardown.
    char *previousSkin = nullptr;
    settings->GetSkinFile(&previousSkin);
    settings->SetSkinFile(WriteKnobSkin().c_str());

    IMediaParams *params = nullptr;
    IMediaParamsSetUICallback *setCallback = nullptr;
    IUnknown *identity = nullptr;
    filter->NonDelegatingQueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params));
    filter->NonDelegatingQueryInterface(IID_IMediaParamsSetUICallback, reinterpret_cast<void **>(&setCallback));
    filter->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void **>(&identity));
    ASSERT_TRUE(params && setCallback && identity);
    CRecordingCallback host;
    // Registered before the drag, so that the beginning of the gesture is recorded too.
    ASSERT_EQ(S_OK, setCallback->SetUICallback(&host));
    MP_DATA before = -1;
    ASSERT_EQ(S_OK, params->GetParam(1, &before));
    Wexel::Serialization::CIncrementalHistoryManager &history = plug->GetInternals().GetHistoryManager();

    CPageSiteStub site;
    DirectShowBase::CUnknown *pageObject = DXPlugin::CDXPlugPropPage::CreateInstance(nullptr, &result);
    pageObject->NonDelegatingAddRef();
    IPropertyPage *page = nullptr;
    pageObject->NonDelegatingQueryInterface(IID_IPropertyPage, reinterpret_cast<void **>(&page));
    ASSERT_NE(nullptr, page);
    // The order follows the property page protocol: site, objects, activation, then showing.
    page->SetPageSite(&site);
    ASSERT_EQ(S_OK, page->SetObjects(1, &identity));
    HWND window = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_EQ(S_OK, page->Activate(window, &client, FALSE));
    ASSERT_EQ(S_OK, page->Show(SW_SHOWNORMAL));
    PumpFor(100);
    // The page's container, the skin widget and the knobs' host window inside it.
    HWND container = GetWindow(window, GW_CHILD);
    // A missing window at one level makes the levels below it null, so the single assertion on the
    // innermost window covers the whole chain.
    HWND skin = container ? GetWindow(container, GW_CHILD) : nullptr;
    HWND knobs = skin ? GetWindow(skin, GW_CHILD) : nullptr;
    ASSERT_NE(nullptr, knobs);
    // Read after the page is up, so that only steps added by the drag count in the comparison
    // below.
    const int steps = history.GetStepCount();
    // SendMessage returns after the window has handled the message, so press, moves and release
    // arrive strictly in this order.
    SendMessageA(knobs, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    // Twelve moves of 5 pixels, from y = 15 to y = -40, take the pointer 60 pixels up from the
    // press at 20. The negative positions lie above the window, as in a real drag with the mouse
    // captured; the low 16 bits keep their sign when read as a short.
    for (int y = 15; y >= -40; y -= 5)
        SendMessageA(knobs, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, y));
    SendMessageA(knobs, WM_LBUTTONUP, 0, MAKELPARAM(20, -40));
    PumpFor(200);

    MP_DATA after = -1;
    EXPECT_EQ(S_OK, params->GetParam(1, &after));
    EXPECT_GT(after, before + 0.05f) << "the drag upwards raised the parameter";
    EXPECT_EQ((std::vector<std::string>{"begin", "value", "end"}), host.For(1));
    EXPECT_TRUE(site.dirty) << "the page tells its host the plug-in changed";
    // The gesture is one step of the instance's undo history: undone, the knob's parameter is back
    // where the drag began; redone, where it ended.
    EXPECT_EQ(steps + 1, history.GetStepCount());
    // An assertion that ends the test, since the checks after Undo mean nothing without a step to
    // undo.
    ASSERT_TRUE(history.CanUndo());
    history.Undo();
    MP_DATA undone = -1;
    EXPECT_EQ(S_OK, params->GetParam(1, &undone));
    EXPECT_FLOAT_EQ(before, undone);
    ASSERT_TRUE(history.CanRedo());
    history.Redo();
    MP_DATA redone = -1;
    EXPECT_EQ(S_OK, params->GetParam(1, &redone));
    EXPECT_FLOAT_EQ(after, redone);

    // The page is deactivated while its parent window still exists, then lets go of the effect and
    // of the site, which is on this stack.
    page->Deactivate();
    page->SetObjects(0, nullptr);
    page->SetPageSite(nullptr);
    page->Release();
    pageObject->NonDelegatingRelease();
    DestroyWindow(window);
    // The callback is also on this stack, so the effect must drop it before the test returns.
    setCallback->SetUICallback(nullptr);
    setCallback->Release();
    params->Release();
    identity->Release();
    // The settings were obtained through the filter's connections, so they are restored before the
    // filter is released.
    settings->SetSkinFile(previousSkin);
    delete[] previousSkin;
    filter->NonDelegatingRelease();
    // Comes last, after every COM pointer taken above has been released.
    CoUninitialize();
}

} // namespace DXPlugEditorPageTest
