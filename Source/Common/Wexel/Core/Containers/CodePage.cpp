/*
 * Holds the process-wide choice of narrow code page in one atomic pointer, with a UTF-8
 * pass-through standing in while none is installed.
 */
#include "Wexel/Core/Containers/CodePage.h"

#include <atomic>

namespace Wexel {
namespace Core {

namespace {

class CUtf8CodePage : public ICodePage {
public:
    // Both directions copy the bytes unchecked and always succeed; the text must not be null.
    bool ToUtf8(const char *text, std::string &converted) const override {
        converted = text;
        return true;
    }
    bool FromUtf8(const char *text, std::string &converted) const override {
        converted = text;
        return true;
    }
};

const CUtf8CodePage kUtf8;
std::atomic<const ICodePage *> installed{nullptr};

} // namespace

const ICodePage &GetNarrowCodePage() {
    // Loaded once, so the null test and the returned reference concern the same code page even if
    // another thread installs one in between.
    const ICodePage *codePage = installed.load();
    return codePage ? *codePage : kUtf8;
}

void SetNarrowCodePage(const ICodePage *codePage) {
    installed.store(codePage);
}

} // namespace Core
} // namespace Wexel
