#pragma once

#include "Platform/VST3/Component.h"
#include "Platform/VST3/EditController.h"
#include "Platform/VST3/FUID.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/System/Files/FileLoader.h"
#include "Wexel/Core/System/Files/FileSaver.h"

#include <vector>

namespace Wexel::Audio::VST3Host {

// A hosted plug-in's ".vstpreset" files, for its class only: the component's state and, with a
// controller, the controller's. The dialogs start in the documents' "VST3 Presets" folder when it
// exists, else in the documents folder.
class CVST3PresetFile : public System::IFileLoader, public System::IFileSaver {
public:
    // Neither object is owned; Unbind before they go.
    CVST3PresetFile(const Steinberg::FUID &classId, Steinberg::Vst::IComponent *component,
                    Steinberg::Vst::IEditController *controller);
    CVST3PresetFile(const CVST3PresetFile &) = delete;
    CVST3PresetFile &operator=(const CVST3PresetFile &) = delete;

    const char *GetFileFilter() const override { return "*.vstpreset"; }
    const char *GetDefaultFolder() const override { return m_defaultFolder.GetCString(); }
    // True when the plug-in took the preset; a file of another class is refused.
    bool Load(const char *path) override;
    // True when the preset was written in full.
    bool Save(const char *path) override;

    void Unbind();

private:
    // Hands the states to the plug-in; false when it refuses or throws.
    bool SetStates(const std::vector<char> &componentState, const std::vector<char> &controllerState);

    Steinberg::FUID m_classId;
    Steinberg::Vst::IComponent *m_component;
    Steinberg::Vst::IEditController *m_controller;
    Core::CString m_defaultFolder;
};

} // namespace Wexel::Audio::VST3Host
