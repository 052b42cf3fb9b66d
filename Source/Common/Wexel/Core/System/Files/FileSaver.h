#pragma once

namespace Wexel::System {

// Something a user can save to a file picked in a dialog (a hosted plug-in's presets...).
class IFileSaver {
public:
    // The dialog's filter text, or null for any file.
    virtual const char *GetFileFilter() const = 0;
    virtual const char *GetDefaultFolder() const = 0;
    virtual bool Save(const char *path) = 0;
    virtual ~IFileSaver() = default;
};

} // namespace Wexel::System
