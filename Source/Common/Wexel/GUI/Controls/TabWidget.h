#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/GUI/Widgets/Widget.h"

#include <vector>

struct _IMAGELIST;

namespace Wexel::Graphics {
class ISharedImage;
}

namespace Wexel::GUI::Widgets {

// A native tab control whose tabs each own a page: a widget that the tab widget creates as its own
// child the first time its tab is selected, shows while the tab is selected and hides otherwise.
// Tabs may carry a small image. The pages are laid out by their owner, not by the tab widget. Tabs
// added before the control's window exists appear when it is made. The settings dialog builds its
// pages in one.
class CTabWidget : public CWidget {
public:
    CTabWidget();
    ~CTabWidget() override;

    bool CreateInParent(IWidget &parent) override;
    void DispatchNativeEvent(const INativeEvent &event) override;

    // Appends a tab; an owned page is deleted with the tabs. The image, 16 x 16 pixels, is copied
    // into the tabs' image list: the caller keeps it.
    void AddTab(CWidget &page, const char *title, bool owned, Graphics::ISharedImage *image = nullptr);
    // Removes every tab and deletes the owned pages; the others are left as they are.
    void RemoveAllTabs();
    int GetTabCount() const { return static_cast<int>(m_pages.size()); }
    // -1 when no tab is selected.
    int GetCurSel();
    // Hides the page of the tab selected until now and shows the new one.
    void SetCurSel(int index);
    void SetMultiLine(bool multiLine);
    bool IsMultiLine();

private:
    struct STab {
        CWidget *page;
        bool owned;
        Core::CString title;
        int image;
    };

    void InsertNativeTab(int index);
    // Creates the selected tab's page when needed, and shows it.
    void ShowCurrentPage();
    void HidePage(int index);
    void AttachImageList();

    _IMAGELIST *m_images = nullptr;
    std::vector<STab> m_pages;
    int m_selected = -1;
};

} // namespace Wexel::GUI::Widgets
