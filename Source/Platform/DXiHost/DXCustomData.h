#pragma once

// The filter's private interface through which its property page reaches the editor. Both
// pointers are bare: no reference is added, and they stay valid while the filter lives.
#include <windows.h>
#include <unknwn.h>

namespace Wexel {
namespace Audio {
namespace Plugin {
class IPluginGUIConnections;
class IPluginGUI;
} // namespace Plugin
} // namespace Audio
} // namespace Wexel

MIDL_INTERFACE("211042ce-9592-4b18-a3ca-1d7e1c723620")
IDXCustomData : public IUnknown {
    virtual Wexel::Audio::Plugin::IPluginGUIConnections *STDMETHODCALLTYPE GetGUIConnections() = 0;
    virtual Wexel::Audio::Plugin::IPluginGUI *STDMETHODCALLTYPE GetPluginGUI() = 0;
};
__CRT_UUID_DECL(IDXCustomData, 0x211042ce, 0x9592, 0x4b18, 0xa3, 0xca, 0x1d, 0x7e, 0x1c, 0x72, 0x36, 0x20)

inline constexpr IID IID_IDXCustomData = {0x211042ce, 0x9592, 0x4b18, {0xa3, 0xca, 0x1d, 0x7e, 0x1c, 0x72, 0x36, 0x20}};
