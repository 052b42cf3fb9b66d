#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/LightWidgets/LightWidgetInput.h"
#include "Wexel/GUI/Widgets/Widget.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"

#include <utility>

namespace Wexel::GUI {

// A native widget (TBase, a CWidget) that hosts a tree of light widgets: it takes the root's size
// and enabling and passes its own on to the root, routes its input to the tree (LightWidgetInput.h),
// shows the cursor of the light widget under the pointer and lets the mouse through where no light
// widget takes it. How the tree is painted is the concrete host's.
template <class TBase> class TLightWidgetHost : public TBase, public CWidgetEventsTarget {
public:
    template <class... TBaseArguments>
    TLightWidgetHost(ILightWidget *root, bool owned, TBaseArguments &&...baseArguments)
        : TBase(std::forward<TBaseArguments>(baseArguments)...), CWidgetEventsTarget(&this->CWidget::GetEventsTarget()),
          m_root(root, owned ? 1 : 0), m_inputManager(*this), m_mouseRouter(*this, *root, m_inputManager),
          m_keyboardRouter(m_inputManager), m_resizeCommand(this, &TLightWidgetHost::OnRootResized),
          m_enableCommand(this, &TLightWidgetHost::OnRootEnabled) {
        m_inputManager.SetMouseRouter(&m_mouseRouter);
        root->SetHost(this, &m_inputManager);
        root->GetEnableChangedEvent().AddListener(m_enableCommand);
        root->GetGraphics().GetSizeChangedEvent().AddListener(m_resizeCommand);
        OnRootResized();
        OnRootEnabled();
    }
    ~TLightWidgetHost() override {
        m_root->GetEnableChangedEvent().RemoveListener(m_enableCommand);
        m_root->GetGraphics().GetSizeChangedEvent().RemoveListener(m_resizeCommand);
        m_root->SetParent(nullptr, true);
    }

    virtual ILightWidget *GetRootWidget() { return m_root.Get(); }
    IInputManager &GetInputManager() { return m_inputManager; }
    // The light widget under the pointer now.
    ILightWidget *GetHoveredWidget() { return m_mouseRouter.GetHovered(); }
    // Drops the focus and the hovered widget and removes the root's children. The focused widget's
    // handlers may delete the host (IObject), which ends the call.
    void ClearWidgets() {
        const Core::CDeletionWatch::CScope alive(this->GetDeletionWatch());
        m_mouseRouter.SetHovered(nullptr);
        m_inputManager.SetFocusWidget(nullptr);
        if (!alive.IsDeleted())
            m_root->RemoveAllChildren();
    }

    IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    IMouseTarget &GetMouseTarget() override { return m_mouseRouter; }
    IKeyboardTarget &GetKeyboardTarget() override { return m_keyboardRouter; }
    bool HitTestClient(const Core::C2DPoint &point) override {
        return this->IsFocusOnClick() && FindLightWidgetAt(m_root.Get(), point) != nullptr;
    }
    void SetFocusOnClick(bool focusOnClick) override {
        m_root->SetFocusOnClick(focusOnClick);
        TBase::SetFocusOnClick(focusOnClick);
    }
    void SetCursor(ICursor *cursor) override {
        if (m_root)
            m_root->SetCursor(cursor);
    }
    ICursor *GetCursor() override {
        ILightWidget *hovered = m_mouseRouter.GetHovered();
        return hovered ? hovered->GetCursor() : nullptr;
    }
    void OnSize(const ISizeEvent &event) override {
        m_root->GetGraphics().SetSize(event.GetSize());
        CWidgetEventsTarget::OnSize(event);
    }
    void OnEnable(const IEnableEvent &event) override {
        m_root->Enable(event.IsEnabled());
        CWidgetEventsTarget::OnEnable(event);
    }
    void OnDestroy(const IEvent &event) override {
        const Core::CDeletionWatch::CScope alive(this->GetDeletionWatch());
        m_mouseRouter.SetHovered(nullptr);
        m_inputManager.SetFocusWidget(nullptr);
        if (!alive.IsDeleted())
            CWidgetEventsTarget::OnDestroy(event);
    }

protected:
    ILightWidget &GetRoot() { return *m_root; }

private:
    void OnRootResized() {
        Core::C2DSize size;
        m_root->GetSize(size);
        this->SetSize(size);
    }
    void OnRootEnabled() { this->Enable(m_root->IsEnabled()); }

    Core::TOwnership<ILightWidget> m_root;
    CLightInputManager m_inputManager;
    CLightMouseRouter m_mouseRouter;
    CLightKeyboardRouter m_keyboardRouter;
    Core::TCommand<TLightWidgetHost> m_resizeCommand;
    Core::TCommand<TLightWidgetHost> m_enableCommand;
};

} // namespace Wexel::GUI
