#pragma once

#include "Platform/VST3/PlugView.h"
#include "Platform/VST3/UnknownImpl.h"

struct HWND__;

namespace VST3TestModule {

// The test plug-ins' editor: a child window of one colour in the host's window, 300 x 200 pixels
// until the plug-in asks its frame for another size.
class CTestView : public Steinberg::TUnknownImpl<Steinberg::IPlugView> {
public:
    CTestView();

    // The view that a test drives through the module's exports: the last one made.
    static CTestView *GetCurrent();
    // Asks the frame for the size, as a plug-in does when its editor grows, and takes it when the
    // frame agrees.
    Steinberg::tresult RequestResize(int width, int height);

    Steinberg::tresult PLUGIN_API isPlatformTypeSupported(Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API attached(void *parent, Steinberg::FIDString type) override;
    Steinberg::tresult PLUGIN_API removed() override;
    Steinberg::tresult PLUGIN_API onWheel(float distance) override;
    Steinberg::tresult PLUGIN_API onKeyDown(Steinberg::char16 key, Steinberg::int16 keyCode,
                                            Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API onKeyUp(Steinberg::char16 key, Steinberg::int16 keyCode,
                                          Steinberg::int16 modifiers) override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect *size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect *newSize) override;
    Steinberg::tresult PLUGIN_API onFocus(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setFrame(Steinberg::IPlugFrame *frame) override;
    Steinberg::tresult PLUGIN_API canResize() override;
    Steinberg::tresult PLUGIN_API checkSizeConstraint(Steinberg::ViewRect *rect) override;

protected:
    ~CTestView() override;

private:
    Steinberg::ViewRect m_rect{0, 0, 300, 200};
    HWND__ *m_window = nullptr;
    Steinberg::IPlugFrame *m_frame = nullptr;
};

} // namespace VST3TestModule
