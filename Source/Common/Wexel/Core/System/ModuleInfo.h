#pragma once

struct HINSTANCE__;

namespace Wexel::System {

// Information about the module (executable or DLL) that contains a given address; a null address
// stands for the module that contains the framework's own code.
class CModuleInfo {
public:
    explicit CModuleInfo(const void *address = nullptr);
    virtual ~CModuleInfo() = default;

    HINSTANCE__ *GetInstance() const { return m_instance; }

private:
    HINSTANCE__ *m_instance = nullptr;
};

} // namespace Wexel::System
