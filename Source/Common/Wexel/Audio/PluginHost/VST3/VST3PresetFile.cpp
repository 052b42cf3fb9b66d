#include "Wexel/Audio/PluginHost/VST3/VST3PresetFile.h"

#include "Platform/VST3/FileStream.h"
#include "Platform/VST3/MemoryStream.h"
#include "Platform/VST3/PresetFile.h"
#include "Wexel/Audio/PluginHost/PluginCallGuard.h"
#include "Wexel/Core/System/Files/AtomicFile.h"
#include "Wexel/Core/System/Files/FileSystem.h"

namespace Wexel::Audio::VST3Host {

using Steinberg::Vst::PresetFile;

CVST3PresetFile::CVST3PresetFile(const Steinberg::FUID &classId, Steinberg::Vst::IComponent *component,
                                 Steinberg::Vst::IEditController *controller)
    : m_classId(classId), m_component(component), m_controller(controller) {
    char *documents = System::GetUserDocumentsFolder();
    m_defaultFolder = documents ? documents : "";
    delete[] documents;
    Core::CString presets(m_defaultFolder);
    if (!presets.IsEmpty() && presets.GetCString()[presets.GetLength() - 1] != '\\')
        presets.Append("\\");
    presets.Append("VST3 Presets");
    if (System::IsFolder(presets.GetCString()))
        m_defaultFolder = presets;
}

bool CVST3PresetFile::Load(const char *path) {
    if (!m_component)
        return false;
    Steinberg::IPtr<Steinberg::FileStream> stream(Steinberg::FileStream::Open(path, "rb"));
    std::vector<char> componentState;
    std::vector<char> controllerState;
    if (!stream || !PresetFile::ReadPreset(stream.Get(), m_classId, componentState, controllerState))
        return false;
    // A plug-in can refuse the preset after its component took it (its controller throws, say):
    // then both go back to the states they had, so that the controller shows what the component plays.
    std::vector<char> earlierComponentState;
    std::vector<char> earlierControllerState;
    bool earlier = false;
    PluginHost::GuardPluginCall([&] {
        earlier = PresetFile::GetStates(m_component, m_controller, earlierComponentState, earlierControllerState);
    });
    if (SetStates(componentState, controllerState))
        return true;
    if (earlier)
        SetStates(earlierComponentState, earlierControllerState);
    return false;
}

bool CVST3PresetFile::Save(const char *path) {
    if (!m_component || !path)
        return false;
    // The preset is made in memory (its writer seeks back to complete its header), then written.
    Steinberg::IPtr<Steinberg::MemoryStream> stream(new Steinberg::MemoryStream);
    bool made = false;
    const auto save = [&] { made = PresetFile::SavePreset(stream.Get(), m_classId, m_component, m_controller); };
    if (!PluginHost::GuardPluginCall(save) || !made)
        return false;
    return System::WriteFileAtomically(path, [&stream](std::FILE *file) {
        const std::size_t size = static_cast<std::size_t>(stream->GetSize());
        return std::fwrite(stream->GetData(), 1, size, file) == size;
    });
}

bool CVST3PresetFile::SetStates(const std::vector<char> &componentState, const std::vector<char> &controllerState) {
    bool taken = false;
    const auto set = [&] { taken = PresetFile::SetStates(m_component, m_controller, componentState, controllerState); };
    // A plug-in that throws while it takes a state has not taken it.
    return PluginHost::GuardPluginCall(set) && taken;
}

void CVST3PresetFile::Unbind() {
    m_component = nullptr;
    m_controller = nullptr;
}

} // namespace Wexel::Audio::VST3Host
