#include "Wexel/Audio/Plugin/XMLPresetFile.h"

#include "Wexel/Audio/Plugin/PresetTarget.h"

namespace Wexel::Audio::Plugin {

namespace {

// The last path component up to its last dot.
Core::CString FileNameWithoutExtension(const char *path) {
    Core::CString name(path);
    const int32_t separator = name.ReverseFindChar('\\');
    if (separator >= 0)
        name.AssignSubString(Core::CString(name), separator + 1, -1);
    const int32_t dot = name.ReverseFindChar('.');
    if (dot >= 0)
        name.Truncate(dot);
    return name;
}

} // namespace

CXMLPresetFile::CXMLPresetFile(int programIndex, const char *path, IPresetTarget *target) : m_target(target) {
    SetFile(programIndex, path);
}

void CXMLPresetFile::SetFile(int programIndex, const char *path) {
    m_programIndex = programIndex;
    m_path = path;
    m_name = FileNameWithoutExtension(path);
}

bool CXMLPresetFile::Apply() {
    if (!m_target)
        return false;
    m_target->SelectProgram(m_programIndex);
    return m_target->LoadPresetFile(m_path.GetCString());
}

} // namespace Wexel::Audio::Plugin
