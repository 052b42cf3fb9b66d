#pragma once

#include <cstdint>

#include "Wexel/Graphics/Surface/RGBColor.h"

struct HWND__;

namespace Wexel::GUI {
class CWidget;
class INativeEvent;
} // namespace Wexel::GUI

namespace Wexel::GUI::Widgets {

// What the native controls (edit box, buttons, drop-down list, tooltip, tab control) share: the
// notifications their parent widget reflects to them, their colours and the stock font.

// The parent widget sends a control its own WM_COMMAND, WM_NOTIFY and colour requests again as the
// message number plus this offset, with the same parameters; the control's result is the parent's.
constexpr std::uint32_t ReflectionOffset = 48128;
constexpr std::uint32_t ReflectedCommand = 0x0111 + ReflectionOffset;
constexpr std::uint32_t ReflectedNotify = 0x004E + ReflectionOffset;
constexpr std::uint32_t ReflectedCtlColorEdit = 0x0133 + ReflectionOffset;
constexpr std::uint32_t ReflectedCtlColorStatic = 0x0138 + ReflectionOffset;

// The notification code of a reflected WM_COMMAND (the high word of wParam).
unsigned int GetCommandCode(const INativeEvent &event);
// The code of a reflected WM_NOTIFY's NMHDR; 0 without one.
unsigned int GetNotifyCode(const INativeEvent &event);

// R | G << 8 | B << 16, as controls and GDI take colours.
unsigned long ToColorRef(const Graphics::CRGBColor &color);

// WM_SETFONT with the stock DEFAULT_GUI_FONT, without redraw.
void SetStockGUIFont(HWND__ *control);

// The control's paint, run while its parent widget draws its content on erasing the background, so
// that a themed control showing its parent through its corners shows the parent's drawing.
void PaintOverParentContent(CWidget &control, const INativeEvent &event);

} // namespace Wexel::GUI::Widgets
