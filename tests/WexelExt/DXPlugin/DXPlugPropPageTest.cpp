/*
 * Exercises a property page through its IPropertyPage interface, with fakes in place of what
 * surrounds it: a filter, the editor the filter leads to, and the host's page site. The fixture
 * creates the page and a hidden host window; a test that needs the editor first calls Attach,
 * which hands the page the filter. Calls on the page then reach the editor and the site, which
 * record them for the test to compare, while events fired on the editor travel the other way to
 * the site. The fakes count references but never delete themselves, so the page has to be released
 * before they go.
 */
#include "WexelExt/DXPlugin/DXPlugPropPage.h"

#include "Platform/DXiHost/DXCustomData.h"
#include "Platform/DXiHost/MediaParams.h"
#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Wexel/Core/Events/EventProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace DXPlugPropPageTest {

using WexelExt::DXPlugin::CDXPlugPropPage;

namespace {

// An editor that opens an empty child window in its parent and records what the page asks of it.
class CEmptyWindowGUI : public Wexel::Audio::Plugin::IPluginGUI {
public:
    void Connect(Wexel::Audio::Plugin::IPluginGUIConnections *) override {}
    // Closes a window left from an earlier Open first, so that reopening leaks none. Close records
    // nothing when no window is open, so a first Open adds just "Open" to the calls.
    bool Open(void *parent) override {
        Close();
        // A child window cannot be created without a parent: with a null one the creation fails
        // and Open returns false, though the call is still recorded.
        window = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 320, 200, static_cast<HWND>(parent), nullptr, nullptr,
                                 nullptr);
        parentWindow = static_cast<HWND>(parent);
        calls.push_back("Open");
        return window != nullptr;
    }
    // The window handle doubles as the open flag, so a second Close neither destroys nor records
    // anything.
    void Close() override {
        if (window) {
            DestroyWindow(window);
            window = nullptr;
            calls.push_back("Close");
        }
    }
    void Show(bool show) override {
        visible = show;
        calls.push_back(show ? "Show" : "Hide");
    }
    // Keeps the four edges as they come, not a width and height; the tests compare the right edge
    // with that of the rectangle given to the page.
    void SetRect(int left, int top, int right, int bottom) override { rect = {left, top, right, bottom}; }
    void GetSize(int &width, int &height) const override { width = 320, height = 200; }
    const char *GetTitle() const override { return title.c_str(); }
    Wexel::Core::IEventProvider &GetStatusEvent() override { return status; }
    Wexel::Core::IEventProvider &GetSizeChangedEvent() override { return sizeChanged; }
    Wexel::Core::IEventProvider &GetChangedEvent() override { return changed; }
    void BeginStateChange() override {}
    void EndStateChange() override {}
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }

    HWND window = nullptr;
    HWND parentWindow = nullptr;
    bool visible = false;
    RECT rect{};
    std::string title = "VL Quarvex";
    std::vector<std::string> calls;
    Wexel::Core::CEventProvider status, sizeChanged, changed;
};

// A filter as the page sees it: media parameters, their user-interface callback and the custom
// data that leads to the editor. Lives on the test's stack; references are not counted.
class CFakeFilter : public IMediaParams, public IMediaParamsUICallback, public IDXCustomData {
public:
    // A null editor is allowed and makes this a filter that has none to offer.
    explicit CFakeFilter(Wexel::Audio::Plugin::IPluginGUI *gui) : m_gui(gui) {}

    // Each branch casts to its own base before storing, because the three interfaces sit at
    // different addresses within the object. IUnknown is answered by way of IMediaParams, so that
    // it is the same pointer each time.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, __uuidof(IMediaParams))) {
            *result = static_cast<IMediaParams *>(this);
        } else if (IsEqualIID(id, __uuidof(IMediaParamsUICallback))) {
            *result = static_cast<IMediaParamsUICallback *>(this);
        } else if (IsEqualIID(id, __uuidof(IDXCustomData))) {
            *result = static_cast<IDXCustomData *>(this);
        } else {
            *result = nullptr;
            return E_NOINTERFACE;
        }
        ++references;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }

    HRESULT STDMETHODCALLTYPE GetParam(DWORD, MP_DATA *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetParam(DWORD, MP_DATA) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE AddEnvelope(DWORD, DWORD, MP_ENVELOPE_SEGMENT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FlushEnvelope(DWORD, REFERENCE_TIME, REFERENCE_TIME) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTimeFormat(GUID, MP_TIMEDATA) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD *, DWORD, MP_DATA *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD *, DWORD, MP_DATA *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD *, DWORD, MP_DATA *) override { return S_OK; }
    Wexel::Audio::Plugin::IPluginGUIConnections *STDMETHODCALLTYPE GetGUIConnections() override { return nullptr; }
    Wexel::Audio::Plugin::IPluginGUI *STDMETHODCALLTYPE GetPluginGUI() override { return m_gui; }

    // Starts at zero, so it shows exactly what the page still holds. Reaching zero deletes
    // nothing.
    int references = 0;

private:
    // Not owned; the editor must outlive the filter's use.
    Wexel::Audio::Plugin::IPluginGUI *m_gui;
};

// The host's page site: records the status changes it is told.
class CRecordingSite : public IPropertyPageSite {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **result) override {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override { return --references; }
    HRESULT STDMETHODCALLTYPE OnStatusChange(DWORD flags) override {
        // Kept in order of arrival, so that a test can compare the whole sequence and notice a
        // notification too many.
        statuses.push_back(flags);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLocaleID(LCID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPageContainer(IUnknown **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG *) override { return S_FALSE; }

    int references = 0;
    std::vector<DWORD> statuses;
};

// Counts the ticks of the page's timer window.
class CCountingPage : public CDXPlugPropPage {
public:
    CCountingPage() : CDXPlugPropPage(nullptr, nullptr) {}
    void OnTimer() override { ++ticks; }
    int ticks = 0;
};

// Each test gets a new page with neither objects nor a site. Attach is left to the test, since
// some need the page without an editor.
class PropPageTest : public testing::Test {
protected:
    PropPageTest() {
        OleInitialize(nullptr);
        m_parent = CreateWindowExA(0, "STATIC", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr, nullptr,
                                   nullptr);
        m_implementation = new CCountingPage();
        // The reference obtained here belongs to m_page. m_implementation points to the same
        // object without holding a reference, to reach the timer window and the ticks, and must
        // not be used once m_page is released.
        m_implementation->NonDelegatingQueryInterface(IID_IPropertyPage, reinterpret_cast<void **>(&m_page));
    }
    ~PropPageTest() override {
        // A test may have released the page itself and set m_page to null. Otherwise the page goes
        // here, while its parent window, the fakes and OLE still exist.
        if (m_page) {
            m_page->Release();
        }
        DestroyWindow(m_parent);
        OleUninitialize();
    }

    void Attach() {
        // The filter inherits IUnknown by three paths, so the conversion needs one of them named.
        IUnknown *objects[] = {static_cast<IMediaParams *>(&m_filter)};
        // A failed assertion leaves only Attach; the calling test goes on.
        ASSERT_EQ(S_OK, m_page->SetObjects(1, objects));
    }
    // Runs the thread's messages until the condition holds or the time is up; the condition.
    static bool PumpUntil(const std::function<bool()> &condition, DWORD milliseconds) {
        const DWORD end = GetTickCount() + milliseconds;
        for (;;) {
            MSG message;
            // Empties the queue for all windows of the thread. The page's timer can tick only
            // while messages are dispatched here.
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageA(&message);
            }
            // Tested after the queue is drained and before the deadline, so the condition is
            // checked at least once even with zero milliseconds, and one met in the last round
            // still counts.
            if (condition())
                return true;
            // The signed difference survives the wrap of the tick count. Starting at 0xFFFFFFF0
            // with 100 ms, end wraps to 0x54; at tick 0x60 the difference is -12 and the wait is
            // over.
            if (static_cast<LONG>(end - GetTickCount()) <= 0)
                return false;
            Sleep(5);
        }
    }
    static void Pump(DWORD milliseconds) {
        // The condition never holds, so messages run for the full time.
        PumpUntil([] { return false; }, milliseconds);
    }

    CEmptyWindowGUI m_gui;
    CFakeFilter m_filter{&m_gui};
    CRecordingSite m_site;
    HWND m_parent = nullptr;
    CCountingPage *m_implementation = nullptr;
    IPropertyPage *m_page = nullptr;
    const RECT m_rect = {10, 20, 330, 220};
};

TEST_F(PropPageTest, AnswersThePropertyPageInterfaceOnly) {
    // Starts as a non-null value, so that the check below proves the page stored null when it
    // refused.
    IUnknown *unknown = reinterpret_cast<IUnknown *>(1);
    EXPECT_EQ(E_NOINTERFACE, m_page->QueryInterface(IID_IPropertyPage2, reinterpret_cast<void **>(&unknown)));
    EXPECT_EQ(nullptr, unknown);
    ASSERT_EQ(S_OK, m_page->QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&unknown)));
    unknown->Release();
}

TEST_F(PropPageTest, WithoutAnEditorEveryEditorOperationFails) {
    CEmptyWindowGUI unused;
    CFakeFilter noEditor(nullptr);
    IUnknown *objects[] = {static_cast<IMediaParams *>(&noEditor)};
    // Both ways to have no editor: a filter that offers none, then no filter at all. The second
    // round also replaces the objects of the first.
    for (ULONG count : {1ul, 0ul}) {
        ASSERT_EQ(S_OK, m_page->SetObjects(count, objects));
        PROPPAGEINFO info{};
        EXPECT_EQ(E_FAIL, m_page->GetPageInfo(&info));
        EXPECT_EQ(E_FAIL, m_page->Activate(m_parent, &m_rect, FALSE));
        EXPECT_EQ(E_FAIL, m_page->Deactivate());
        EXPECT_EQ(E_FAIL, m_page->Show(SW_SHOW));
        EXPECT_EQ(E_FAIL, m_page->Move(&m_rect));
        EXPECT_EQ(E_FAIL, m_page->IsPageDirty());
        // Show arms this even though it has just failed for want of an editor, and the second
        // Apply is the one that needs the editor.
        EXPECT_EQ(S_OK, m_page->Apply()) << "the first Apply after Show only re-arms";
        EXPECT_EQ(E_FAIL, m_page->Apply());
    }
    EXPECT_EQ(E_FAIL, m_page->Help(nullptr));
    EXPECT_EQ(E_NOTIMPL, m_page->TranslateAccelerator(nullptr));
    // Setting zero objects made the page let go of the filter from the first round.
    EXPECT_EQ(0, noEditor.references);
}

TEST_F(PropPageTest, PageSiteIsSetOnceAndClearedOnce) {
    EXPECT_EQ(E_UNEXPECTED, m_page->SetPageSite(nullptr));
    EXPECT_EQ(S_OK, m_page->SetPageSite(&m_site));
    EXPECT_EQ(1, m_site.references);
    // Refused even for the site already set, and without taking another reference: clearing it
    // once brings the count back to zero.
    EXPECT_EQ(E_UNEXPECTED, m_page->SetPageSite(&m_site));
    EXPECT_EQ(S_OK, m_page->SetPageSite(nullptr));
    EXPECT_EQ(0, m_site.references);
}

TEST_F(PropPageTest, PageInfoGivesTheEditorsTitleAndSize) {
    Attach();
    // Longer than the page passes on: of 300 characters, 255 arrive.
    m_gui.title = std::string(300, 't');
    PROPPAGEINFO info{};
    ASSERT_EQ(S_OK, m_page->GetPageInfo(&info));
    EXPECT_EQ(std::wstring(255, L't'), info.pszTitle);
    EXPECT_EQ(320, info.size.cx);
    EXPECT_EQ(200, info.size.cy);
    EXPECT_EQ(nullptr, info.pszDocString);
    EXPECT_EQ(nullptr, info.pszHelpFile);
    // The title is allocated anew by each successful call and belongs to the caller.
    CoTaskMemFree(info.pszTitle);
    m_gui.title = "VL Quarvex";
    ASSERT_EQ(S_OK, m_page->GetPageInfo(&info));
    EXPECT_EQ(std::wstring(L"VL Quarvex"), info.pszTitle);
    CoTaskMemFree(info.pszTitle);
    EXPECT_EQ(E_POINTER, m_page->GetPageInfo(nullptr));
}

TEST_F(PropPageTest, ActivationOpensTheEditorInTheHostsWindowAndRunsTheTimer) {
    Attach();
    // The null rectangle is refused before the page counts as active; otherwise the next call
    // would return E_UNEXPECTED.
    EXPECT_EQ(E_POINTER, m_page->Activate(m_parent, nullptr, FALSE));
    ASSERT_EQ(S_OK, m_page->Activate(m_parent, &m_rect, FALSE));
    EXPECT_EQ(m_parent, m_gui.parentWindow);
    EXPECT_TRUE(IsWindow(m_gui.window));
    EXPECT_EQ(330, m_gui.rect.right);
    EXPECT_TRUE(m_gui.visible);
    // Taken now, because the page gives null after deactivation and the test still has to ask
    // whether this window is gone.
    const HWND timer = m_implementation->GetTimerWindow();
    ASSERT_TRUE(IsWindow(timer));
    EXPECT_EQ(m_parent, GetParent(timer));
    EXPECT_FALSE(IsWindowVisible(timer));
    EXPECT_EQ(E_UNEXPECTED, m_page->Activate(m_parent, &m_rect, FALSE));
    // The timer ticks every 50 ms; a busy machine may delay the first tick far longer.
    EXPECT_TRUE(PumpUntil([this] { return m_implementation->ticks > 0; }, 20000));

    const RECT moved = {0, 0, 100, 50};
    EXPECT_EQ(S_OK, m_page->Move(&moved));
    EXPECT_EQ(100, m_gui.rect.right);
    EXPECT_EQ(E_POINTER, m_page->Move(nullptr));

    ASSERT_EQ(S_OK, m_page->Deactivate());
    EXPECT_EQ(nullptr, m_gui.window);
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ(nullptr, m_implementation->GetTimerWindow());
    EXPECT_EQ(S_OK, m_page->Activate(m_parent, &m_rect, FALSE)) << "a deactivated page activates again";
    m_page->Deactivate();
}

// A page the host releases while it is still active leaves no window that could call into it.
TEST_F(PropPageTest, ReleasingAnActivePageDestroysItsTimerWindow) {
    Attach();
    ASSERT_EQ(S_OK, m_page->Activate(m_parent, &m_rect, FALSE));
    // Kept in a local, since the page cannot be asked after its release.
    const HWND timer = m_implementation->GetTimerWindow();
    ASSERT_TRUE(IsWindow(timer));
    m_page->Release();
    // Keeps the fixture's destructor from releasing the page a second time.
    m_page = nullptr;
    EXPECT_FALSE(IsWindow(timer));
    EXPECT_EQ(nullptr, m_gui.window) << "the editor is closed";
    EXPECT_EQ(0, m_filter.references);
    // Twice the timer's 50 ms interval, so a tick that outlived the page would be dispatched here.
    Pump(100);
}

TEST_F(PropPageTest, ShowTakesHideShowNormalAndShowOnly) {
    Attach();
    EXPECT_EQ(E_INVALIDARG, m_page->Show(SW_SHOWNOACTIVATE));
    EXPECT_EQ(E_INVALIDARG, m_page->Show(SW_SHOWMINIMIZED));
    // Needs the editor but no activation: the page has only been attached.
    EXPECT_EQ(S_OK, m_page->Show(SW_SHOWNORMAL));
    EXPECT_TRUE(m_gui.visible);
    EXPECT_EQ(S_OK, m_page->Show(SW_HIDE));
    EXPECT_FALSE(m_gui.visible);
}

TEST_F(PropPageTest, EditorEditsMarkThePageDirtyAtItsSite) {
    Attach();
    // An edit made without a site is not remembered; only the one after SetPageSite makes the page
    // dirty.
    m_gui.changed.Notify();
    EXPECT_EQ(S_FALSE, m_page->IsPageDirty()) << "no site yet";
    ASSERT_EQ(S_OK, m_page->SetPageSite(&m_site));
    m_gui.changed.Notify();
    EXPECT_EQ(S_OK, m_page->IsPageDirty());
    m_gui.status.Notify();
    EXPECT_EQ((std::vector<DWORD>{PROPPAGESTATUS_DIRTY, 0x10000000}), m_site.statuses);

    m_site.statuses.clear();
    ASSERT_EQ(S_OK, m_page->Show(SW_SHOW));
    EXPECT_EQ(S_OK, m_page->Apply());
    EXPECT_TRUE(m_site.statuses.empty()) << "the first Apply after Show does nothing";
    // The second Apply does the work: it tells the site that the page is clean and resets the
    // dirty state.
    EXPECT_EQ(S_OK, m_page->Apply());
    EXPECT_EQ((std::vector<DWORD>{PROPPAGESTATUS_CLEAN}), m_site.statuses);
    EXPECT_EQ(S_FALSE, m_page->IsPageDirty());
    m_page->SetPageSite(nullptr);
}

TEST_F(PropPageTest, NewObjectsReplaceTheEditorAndItsSubscriptions) {
    Attach();
    // The fake counts every successful query and AddRef, so this is the number of references the
    // page keeps while attached.
    EXPECT_EQ(3, m_filter.references);
    ASSERT_EQ(S_OK, m_page->SetObjects(0, nullptr));
    EXPECT_EQ(0, m_filter.references);
    // The events belong to the editor, which may outlive the page's interest in it; a listener
    // left behind would still be called.
    EXPECT_FALSE(m_gui.changed.HasListeners());
    EXPECT_FALSE(m_gui.status.HasListeners());
    Attach();
    EXPECT_TRUE(m_gui.changed.HasListeners());
}

} // namespace

} // namespace DXPlugPropPageTest
