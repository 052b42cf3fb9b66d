#pragma once

#include <windows.h>

#include <ocidl.h>
#include <strmif.h>

#include <string>

namespace QuarvexHost {

class CPendingFile;

// A plug-in's property page in a window of the host, as a DirectX host shows an effect's editor:
// the page is created from the filter's ISpecifyPropertyPages, given a page site and the filter,
// asked its size, activated in the window's client area and shown. The window's thread (the
// caller's, with COM initialised) runs the page; Pump runs its messages.
class CPropertyPageFrame {
public:
    CPropertyPageFrame() = default;
    CPropertyPageFrame(const CPropertyPageFrame &) = delete;
    CPropertyPageFrame &operator=(const CPropertyPageFrame &) = delete;
    ~CPropertyPageFrame();

    // False, with the reason in error, when the filter has no page or the page does not open.
    bool Open(IUnknown *filter, const std::string &title, std::string *error);
    // True when the window's client area holds the whole page; else false with the reason: the
    // window keeps within the screen, which may be smaller than the page.
    bool ShowsWholePage(std::string *reason) const;
    // Deactivates the page (the editor closes); the window stays.
    void Deactivate();
    // Activates the page again in the same window, shows it and paints it at once.
    bool Reopen(std::string *error);
    // Runs the thread's messages for the time given (negative: until the window is closed); false
    // once the window is closed.
    bool Pump(double seconds);
    // The whole page as a PNG, written into the file, which the caller commits; false with the
    // reason in error (a window that shows only part of the page among them).
    bool Capture(CPendingFile &file, std::string *error) const;
    // Times the page's host site was told the page is dirty (an edit in the editor).
    int DirtyCount() const;
    HWND Window() const { return m_window; }

private:
    class CSite;
    bool Activate(std::string *error);
    void Release();

    HWND m_window = nullptr;
    IPropertyPage *m_page = nullptr;
    CSite *m_site = nullptr;
    IUnknown *m_object = nullptr;
    SIZE m_size{};
};

} // namespace QuarvexHost
