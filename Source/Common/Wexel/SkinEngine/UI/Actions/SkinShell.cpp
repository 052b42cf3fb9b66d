#include "Wexel/SkinEngine/UI/Actions/SkinShell.h"

#include <windows.h>

#include <shellapi.h>

namespace Wexel::AppEngine {

namespace {

class CSystemShell : public ISkinShell {
public:
    void Execute(const char *verb, const char *file, const char *parameters) override {
        ShellExecuteA(nullptr, verb, file, parameters, nullptr, SW_SHOWNORMAL);
    }
};

} // namespace

ISkinShell &GetSystemShell() {
    static CSystemShell shell;
    return shell;
}

} // namespace Wexel::AppEngine
