/*
 * Checks a window that hosts a plug-in's property page, for pages that fit the screen and pages
 * that don't. The fake plug-in names one class id, COM resolves that id to a factory registered in
 * this process, and the page it makes writes its activation rectangle back into the factory, where
 * the test compares it with the window's client area. The picture is judged by the size in the PNG
 * file's header. COM must be initialised before the factory is built and until it is gone, which
 * the fixture's set-up and tear-down ensure.
 */
#include "QuarvexHost/PropertyPageFrame.h"
#include "QuarvexHost/RefCountedObject.h"
#include "QuarvexHost/UserFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <ocidl.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace PropertyPageFrameTest {

namespace {

// {6F1C3E52-0B7A-4C1D-9E55-3A2B8C4D7E10}
const CLSID CLSID_SizedPage = {0x6f1c3e52, 0x0b7a, 0x4c1d, {0x9e, 0x55, 0x3a, 0x2b, 0x8c, 0x4d, 0x7e, 0x10}};

// A property page of a given size with no content, which notes the rectangle it is activated in.
class CSizedPage final : public QuarvexHost::TRefCountedObject<IPropertyPage> {
public:
    // The rectangle is borrowed, not owned: it must outlive the page.
    CSizedPage(SIZE size, RECT *activated) : m_size(size), m_activated(activated) {}
    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Activate(HWND, LPCRECT rect, BOOL) override {
        *m_activated = *rect;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Deactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO *info) override {
        // The caller frees the title with the COM task allocator, so it can't be a literal. One
        // zero character makes it an empty string.
        info->pszTitle = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(WCHAR)));
        info->pszTitle[0] = L'\0';
        info->size = m_size;
        info->pszDocString = nullptr;
        info->pszHelpFile = nullptr;
        info->dwHelpContext = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG, IUnknown **) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Show(UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Move(LPCRECT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsPageDirty() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE Apply() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG *) override { return S_FALSE; }

private:
    SIZE m_size;
    RECT *m_activated;
};

// Makes the sized pages; registered with COM for this process while it lives.
class CSizedPageFactory final : public IClassFactory {
public:
    explicit CSizedPageFactory(SIZE size) : m_size(size) {
        // COM is given a pointer to this very object; the cookie is what takes the registration
        // back.
        CoRegisterClassObject(CLSID_SizedPage, this, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie);
    }
    ~CSizedPageFactory() { CoRevokeClassObject(m_cookie); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IClassFactory)) {
            *result = static_cast<IClassFactory *>(this);
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a local of the test, so counting references would decide nothing. The fixed
    // non-zero values never tell a caller that it is gone.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID id, void **result) override {
        *result = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The reference held here is dropped after the query, so the page lives on only by the one
        // the query gave the caller, and a refused interface leaks nothing.
        auto *page = new CSizedPage(m_size, &activated);
        const HRESULT status = page->QueryInterface(id, result);
        page->Release();
        return status;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // Stays all zero until a page is activated; each later activation overwrites it.
    RECT activated{};

private:
    SIZE m_size;
    DWORD m_cookie = 0;
};

// A plug-in whose one property page is the sized page.
class CPlugin final : public ISpecifyPropertyPages {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ISpecifyPropertyPages)) {
            *result = static_cast<ISpecifyPropertyPages *>(this);
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID *pages) override {
        pages->cElems = 1;
        // The caller frees this array, so it comes from the COM task allocator.
        pages->pElems = static_cast<GUID *>(CoTaskMemAlloc(sizeof(GUID)));
        pages->pElems[0] = CLSID_SizedPage;
        return S_OK;
    }
};

// The width and height a PNG file's header gives; (0, 0) when there is no such file.
SIZE PictureSize(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The signature and the first chunk's length and type take 16 bytes; width and height follow,
    // four bytes each, so 24 bytes are enough. A missing file reads as no bytes and ends here too.
    if (bytes.size() < 24)
        return SIZE{0, 0};
    // PNG numbers have their high byte first: 00 00 05 DC gives 5 * 256 + 220 = 1500.
    auto word = [&](size_t at) {
        return static_cast<LONG>(bytes[at] << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]);
    };
    return SIZE{word(16), word(20)};
}

struct SPageCase {
    // Becomes part of the test's name and of the picture's file name, so it keeps to letters.
    const char *name;
    // The page's size beyond the screen's (negative: within it).
    LONG overWidth;
    LONG overHeight;
};

// Found by GoogleTest through the namespace of its argument; without it a failure would show the
// case as raw bytes.
void PrintTo(const SPageCase &page, std::ostream *out) {
    *out << page.name;
}

class PropertyPageFrame : public testing::TestWithParam<SPageCase> {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

} // namespace

// The window holds the page and its picture is the page's size; a page larger than the screen opens
// in a window that keeps within the screen, as far as it goes, is said to be cut, and no cropped
// picture is taken of it.
TEST_P(PropertyPageFrame, TheWindowHoldsThePageOrSaysItDoesNot) {
    const SPageCase &page = GetParam();
    // On a 1920 x 1080 screen "within" gives 1220 x 580, "wider" 2220 x 580 and "taller" 1220 x
    // 1380.
    const SIZE size = {GetSystemMetrics(SM_CXVIRTUALSCREEN) + page.overWidth,
                       GetSystemMetrics(SM_CYVIRTUALSCREEN) + page.overHeight};
    const bool fits = page.overWidth < 0 && page.overHeight < 0;
    // Declared before the frame and so destroyed after it: pages the frame still holds point into
    // the factory.
    CSizedPageFactory factory(size);
    CPlugin plugin;
    const std::string picture = std::string("PropertyPageFrame-") + page.name + ".png";
    // A picture left by an earlier run would otherwise be taken for one written now.
    std::remove(picture.c_str());
    QuarvexHost::CPropertyPageFrame frame;
    std::string error;
    ASSERT_TRUE(frame.Open(&plugin, "sized page", &error)) << error;
    // The whole window, its frame and title bar too, lies on the screen.
    RECT window{};
    GetWindowRect(frame.Window(), &window);
    RECT screen{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &screen, 0));
    EXPECT_TRUE(window.left >= screen.left && window.top >= screen.top && window.right <= screen.right &&
                window.bottom <= screen.bottom)
        << "the window (" << window.left << ", " << window.top << ") to (" << window.right << ", " << window.bottom
        << ") leaves the screen's area (" << screen.left << ", " << screen.top << ") to (" << screen.right << ", "
        << screen.bottom << ")";
    RECT client{};
    GetClientRect(frame.Window(), &client);
    // A client rectangle starts at (0, 0), so its right and bottom are its width and height. This
    // holds for a cut page too, which is activated in the area there is.
    EXPECT_EQ(client.right, factory.activated.right);
    EXPECT_EQ(client.bottom, factory.activated.bottom);
    std::string reason;
    EXPECT_EQ(fits, frame.ShowsWholePage(&reason)) << reason;
    QuarvexHost::CPendingFile file;
    ASSERT_TRUE(file.Open(picture, &error)) << error;
    // A refused capture skips the commit, so no file appears under the picture's name and the
    // error keeps the capture's reason, compared below.
    EXPECT_EQ(fits, frame.Capture(file, &error) && file.Commit(&error)) << error;
    if (fits) {
        EXPECT_EQ(size.cx, client.right);
        EXPECT_EQ(size.cy, client.bottom);
        const SIZE taken = PictureSize(picture);
        EXPECT_EQ(size.cx, taken.cx);
        EXPECT_EQ(size.cy, taken.cy);
    } else {
        char expected[80];
        // Only the page's full size is checked, as " of its 2220 x 580 page"; the part before it
        // in the reason is left open.
        std::snprintf(expected, sizeof expected, " of its %ld x %ld page", size.cx, size.cy);
        EXPECT_NE(std::string::npos, reason.find(expected)) << reason;
        EXPECT_EQ("no picture of the editor: " + reason, error);
        EXPECT_EQ(0, PictureSize(picture).cx) << "a cropped picture was written";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PropertyPageFrame,
                         testing::Values(SPageCase{"within", -700, -500}, SPageCase{"wider", 300, -500},
                                         SPageCase{"taller", -700, 300}),
                         [](const testing::TestParamInfo<SPageCase> &info) { return std::string(info.param.name); });

} // namespace PropertyPageFrameTest
