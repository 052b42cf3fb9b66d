// The process's ANSI code page as the code page of narrow strings, installed while the system
// library is loaded.
#include "Wexel/Core/Containers/CodePage.h"

#include <windows.h>

namespace Wexel {
namespace System {

namespace {

// Converts a NUL-terminated text between two code pages through UTF-16; false when the text
// cannot be converted at all.
bool ConvertCodePage(const char *text, UINT from, UINT to, std::string &converted) {
    if (*text == '\0') {
        converted.clear();
        return true;
    }
    const int wideLength = MultiByteToWideChar(from, 0, text, -1, nullptr, 0);
    if (wideLength <= 0)
        return false;
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    if (MultiByteToWideChar(from, 0, text, -1, &wide[0], wideLength) <= 0)
        return false;
    const int length = WideCharToMultiByte(to, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return false;
    std::string out(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(to, 0, wide.c_str(), -1, &out[0], length, nullptr, nullptr) <= 0)
        return false;
    out.resize(static_cast<std::size_t>(length) - 1);
    converted.swap(out);
    return true;
}

class CAnsiCodePage : public Core::ICodePage {
public:
    bool ToUtf8(const char *text, std::string &converted) const override {
        return ConvertCodePage(text, CP_ACP, CP_UTF8, converted);
    }
    bool FromUtf8(const char *text, std::string &converted) const override {
        return ConvertCodePage(text, CP_UTF8, CP_ACP, converted);
    }
};

const CAnsiCodePage kAnsi;

} // namespace

} // namespace System
} // namespace Wexel

// Installs the code page; the system library's users keep this object by its name.
extern "C" const bool WexelSystemCodePage = (Wexel::Core::SetNarrowCodePage(&Wexel::System::kAnsi), true);
