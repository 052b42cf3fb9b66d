/*
 * Pairs a preset file's path and display name with a program number, and on Apply passes path and
 * number to the target, whose result it returns; with no target set, Apply returns false and loads
 * nothing.
 */
#include "Wexel/Audio/Plugin/XMLPresetFile.h"

#include "Wexel/Audio/Plugin/PresetTarget.h"
#include "Wexel/Core/Containers/Path.h"

namespace Wexel::Audio::Plugin {

CXMLPresetFile::CXMLPresetFile(int programIndex, const char *path, IPresetTarget *target) : m_target(target) {
    SetFile(programIndex, path);
}

void CXMLPresetFile::SetFile(int programIndex, const char *path) {
    m_programIndex = programIndex;
    m_path = path;
    m_name = CoreUtilities::GetFileNameWithoutExtension(path);
}

bool CXMLPresetFile::Apply() {
    if (!m_target)
        return false;
    return m_target->LoadProgramFile(m_programIndex, m_path.GetCString());
}

} // namespace Wexel::Audio::Plugin
