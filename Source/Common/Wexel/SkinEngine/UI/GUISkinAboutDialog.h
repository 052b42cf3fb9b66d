#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Objects/ProductInfo.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"
#include "Wexel/GUI/Windows/Window.h"
#include "Wexel/SkinEngine/UI/GUISkinWidget.h"

namespace Wexel::AppEngine {

// The plug-in's about box, itself a skin: a modal tool window hosting a skin widget over the about
// skin file. The skin sees the product's texts as the variables SOFTWARE_NAME, SOFTWARE_VERSION,
// SOFTWARE_COPYRIGHT and SOFTWARE_COMMENT, and an action "CloseWindow" that closes the window once
// the skin's own handler has returned. The window's client area follows the skin's size.
class CGUISkinAboutDialog : public GUI::CWindow, public GUI::CWidgetEventsTarget {
public:
    explicit CGUISkinAboutDialog(const char *aboutSkinPath);
    ~CGUISkinAboutDialog() override;

    void SetProductInfo(const DataModel::Objects::IConstProductInfo &info);
    // Seen by the about skin when it is parsed.
    void SetVariable(const char *name, const char *value) { m_skinWidget.SetVariable(name, value); }
    // Runs the window's modal loop with its owner disabled; returns once the window is gone.
    void RunModal() { CWindow::RunModal(true); }
    CGUISkinWidget &GetSkinWidget() { return m_skinWidget; }

    bool Create(HWND__ *owner) override { return CreateToolWindow(owner); }
    GUI::IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    bool OnCreate(const GUI::IWindowCreateEvent &event) override;

private:
    void FollowSkinSize();

    Core::CString m_aboutSkinPath;
    DataModel::Objects::CProductInfo m_productInfo{"", "", "", "", ""};
    Core::TCommand<CGUISkinAboutDialog> m_followSize{this, &CGUISkinAboutDialog::FollowSkinSize};
    CGUISkinWidget m_skinWidget;
};

} // namespace Wexel::AppEngine
