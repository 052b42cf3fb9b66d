#pragma once

#include <string>

namespace Wexel {
namespace Core {

// Converts the framework's narrow strings to and from UTF-8, as documents store text. The system
// library installs the process's own code page; without it (native builds) narrow strings are
// taken as UTF-8 already.
class ICodePage {
public:
    // False when the text cannot be converted at all; converted is then left as it was.
    virtual bool ToUtf8(const char *text, std::string &converted) const = 0;
    virtual bool FromUtf8(const char *text, std::string &converted) const = 0;
    virtual ~ICodePage() = default;
};

// The code page of narrow strings: the installed one, or UTF-8.
const ICodePage &GetNarrowCodePage();
// Installs the code page of narrow strings (null: UTF-8 again); it must outlive its use.
void SetNarrowCodePage(const ICodePage *codePage);

} // namespace Core
} // namespace Wexel
