#pragma once

#include "Platform/DirectShowBase/Unknown.h"

#include <ocidl.h>

struct IDXCustomData;
struct IMediaParams;
struct IMediaParamsUICallback;

namespace Wexel::Core {
class ICommand;
}
namespace Wexel::Audio::Plugin {
class IPluginGUI;
}

namespace WexelExt {
namespace DXPlugin {

// The property page through which a host shows the plug-in's editor. It has no controls of its
// own: it reaches the editor that the filter owns through the filter's custom data, opens it in
// the host's window and forwards position, size and visibility to it. Editor edits mark the page
// dirty at the host's page site.
class CDXPlugPropPage : public DirectShowBase::CUnknown, public IPropertyPage {
public:
    // The status is that of the class-factory convention; construction cannot fail.
    CDXPlugPropPage(IUnknown *outer, HRESULT *status);
    // The page's creation routine for the module's factory templates.
    static DirectShowBase::CUnknown *CreateInstance(IUnknown *outer, HRESULT *status);

    DIRECTSHOWBASE_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;

    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite *site) override;
    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rect, BOOL modal) override;
    HRESULT STDMETHODCALLTYPE Deactivate() override;
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO *info) override;
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown **objects) override;
    HRESULT STDMETHODCALLTYPE Show(UINT command) override;
    HRESULT STDMETHODCALLTYPE Move(LPCRECT rect) override;
    HRESULT STDMETHODCALLTYPE IsPageDirty() override;
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR directory) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG *message) override;

    // The timer window's 50 ms tick on the GUI thread, while the page is active.
    virtual void OnTimer() {}

    // The window that drives the page's timer: null while the page is not active.
    HWND GetTimerWindow() const { return m_timerWindow; }

protected:
    ~CDXPlugPropPage() override;

private:
    static LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void ForgetObjects();
    void DestroyTimerWindow();
    void OnEditorChanged();
    void OnEditorStatus();

    IPropertyPageSite *m_site = nullptr;
    IMediaParams *m_mediaParams = nullptr;
    IMediaParamsUICallback *m_mediaParamsCallback = nullptr;
    IDXCustomData *m_customData = nullptr;
    Wexel::Audio::Plugin::IPluginGUI *m_editor = nullptr;
    HWND m_timerWindow = nullptr;
    bool m_dirty = false;
    Wexel::Core::ICommand *m_changeSubscription = nullptr;
    Wexel::Core::ICommand *m_statusSubscription = nullptr;
    bool m_skipApply = false;
    bool m_visible = false;
    HWND m_dummyWindow = nullptr;
};

} // namespace DXPlugin
} // namespace WexelExt
