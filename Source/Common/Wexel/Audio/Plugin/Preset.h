#pragma once

namespace Wexel::Audio::Plugin {

// One entry of a plug-in's preset lists, as hosts, menus and MIDI program change see it.
class IPreset {
public:
    // Never null.
    virtual const char *GetName() const = 0;
    // Makes the entry the plug-in's current program and loads it; true when it was loaded.
    virtual bool Apply() = 0;
    virtual ~IPreset() = default;
};

} // namespace Wexel::Audio::Plugin
