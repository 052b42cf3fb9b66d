#pragma once

namespace Wexel::System {

// Something a user can load from a file picked in a dialog (a hosted plug-in's presets...).
class IFileLoader {
public:
    // The dialog's filter text, or null for any file.
    virtual const char *GetFileFilter() const = 0;
    virtual const char *GetDefaultFolder() const = 0;
    virtual bool Load(const char *path) = 0;
    virtual ~IFileLoader() = default;
};

} // namespace Wexel::System
