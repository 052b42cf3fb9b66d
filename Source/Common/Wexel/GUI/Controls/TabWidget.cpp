/*
 * Shows one of several page widgets under a native tab control. m_pages is the lasting list, and a
 * page's index there equals its native tab's index; tabs can be added before the window exists and
 * are inserted when it is created. A user's switch arrives as two reflected notifications, the
 * first hiding the old page and the second showing the new one. SetCurSel does both steps itself,
 * since the control sends neither notification for TCM_SETCURSEL.
 */
#include "Wexel/GUI/Controls/TabWidget.h"

#include <windows.h>

#include <commctrl.h>

#include "Wexel/Graphics/Images/Image.h"
#include "Wexel/GUI/Controls/NativeControl.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Native/CommonControls.h"
#include "Wexel/GUI/Native/NativeWindow.h"

namespace Wexel::GUI::Widgets {

CTabWidget::CTabWidget() {
    SetSize(Core::C2DSize(200, 200));
}

CTabWidget::~CTabWidget() {
    // Deletes the owned pages and the image list, which the tab control does not free by itself.
    RemoveAllTabs();
}

bool CTabWidget::CreateInParent(IWidget &parent) {
    IsolationAwareInitCommonControls();
    if (!CreateControl(0, WC_TABCONTROLA, nullptr, WS_CHILD | WS_TABSTOP, &parent))
        return false;
    SetStockGUIFont(GetHandle());
    AttachImageList();
    for (int index = 0; index < GetTabCount(); ++index)
        InsertNativeTab(index);
    // The control selects the first inserted tab on its own. m_selected still holds the choice
    // made before creation, because nothing above calls GetCurSel, which would overwrite it.
    if (m_selected >= 0)
        SetCurSel(m_selected);
    else
        ShowCurrentPage();
    return IsCreated();
}

// Called both on window creation and on image list creation, since either may come first.
void CTabWidget::AttachImageList() {
    if (m_images && GetHandle())
        SendMessageA(GetHandle(), TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_images));
}

void CTabWidget::InsertNativeTab(int index) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<char *>(m_pages[index].title.GetCString());
    item.iImage = m_pages[index].image;
    SendMessageA(GetHandle(), TCM_INSERTITEMA, index, reinterpret_cast<LPARAM>(&item));
}

void CTabWidget::AddTab(CWidget &page, const char *title, bool owned, Graphics::ISharedImage *image) {
    // Stays -1, which means no image, when none is given or the list cannot be created.
    int imageIndex = -1;
    if (image) {
        if (!m_images) {
            // Made with the first image: 16 by 16 pixels, room for 5 images, growing by 4 at a
            // time.
            m_images = IsolationAwareImageListCreate(16, 16, ILC_COLORDDB, 5, 4);
            AttachImageList();
        }
        if (m_images)
            imageIndex = IsolationAwareImageListAdd(m_images, image->GetHandle(), nullptr);
    }
    const int index = GetTabCount();
    // Stored before InsertNativeTab, which reads the title and image from m_pages.
    m_pages.push_back(STab{&page, owned, Core::CString(title ? title : ""), imageIndex});
    if (!GetHandle()) {
        page.Show(false);
        return;
    }
    InsertNativeTab(index);
    // The control selects the first tab inserted.
    if (GetCurSel() == index)
        ShowCurrentPage();
    else
        page.Show(false);
}

void CTabWidget::RemoveAllTabs() {
    if (HWND window = GetHandle()) {
        SendMessageA(window, TCM_DELETEALLITEMS, 0, 0);
        // The control must let go of the list before it is destroyed below.
        SendMessageA(window, TCM_SETIMAGELIST, 0, 0);
    }
    if (m_images)
        IsolationAwareImageListDestroy(m_images);
    m_images = nullptr;
    std::vector<STab> pages;
    // The pages are moved out before any is deleted, so a call back into this widget from a page's
    // destructor finds no tabs instead of a half-deleted list.
    pages.swap(m_pages);
    for (const STab &tab : pages) {
        if (tab.owned)
            delete tab.page;
    }
    m_selected = -1;
}

int CTabWidget::GetCurSel() {
    // While a window exists the control decides, and m_selected is just the last value read from
    // it.
    if (GetHandle())
        m_selected = static_cast<int>(SendMessageA(GetHandle(), TCM_GETCURSEL, 0, 0));
    return m_selected;
}

void CTabWidget::SetCurSel(int index) {
    m_selected = index;
    if (!GetHandle())
        return;
    // Answers the tab selected before, or -1 for none. If that is the same tab, its page is hidden
    // and then shown again.
    const int previous = static_cast<int>(SendMessageA(GetHandle(), TCM_SETCURSEL, index, 0));
    if (previous != -1)
        HidePage(previous);
    ShowCurrentPage();
}

void CTabWidget::SetMultiLine(bool multiLine) {
    SetWindowStyleBits(GetHandle(), TCS_MULTILINE, multiLine);
}

bool CTabWidget::IsMultiLine() {
    return HasWindowStyleBits(GetHandle(), TCS_MULTILINE);
}

void CTabWidget::ShowCurrentPage() {
    if (!GetHandle())
        return;
    const int index = GetCurSel();
    if (index < 0 || index >= GetTabCount())
        return;
    CWidget &page = *m_pages[index].page;
    // A page's window is created the first time its tab is shown; pages never visited get none
    // from here.
    if (!page.IsCreated())
        page.CreateChildObject(*this);
    page.Show(true);
}

void CTabWidget::HidePage(int index) {
    if (index >= 0 && index < GetTabCount())
        m_pages[index].page->Show(false);
}

void CTabWidget::DispatchNativeEvent(const INativeEvent &event) {
    if (event.GetMessageId() == ReflectedNotify) {
        switch (GetNotifyCode(event)) {
        case static_cast<unsigned int>(TCN_SELCHANGING):
            // The control still reports the old tab during TCN_SELCHANGING, so this hides the page
            // being left. The result 0 lets the change go ahead.
            HidePage(GetCurSel());
            event.SetResult(0);
            return;
        case static_cast<unsigned int>(TCN_SELCHANGE):
            // By now the control reports the new tab, so its page is the one created and shown.
            ShowCurrentPage();
            event.SetResult(0);
            return;
        default:
            break;
        }
    }
    CWidget::DispatchNativeEvent(event);
}

} // namespace Wexel::GUI::Widgets
