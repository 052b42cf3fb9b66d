/*
 * Joins a one-entry "Bypass" list and the borrowed DSP list; m_bypass is declared first, so it
 * exists before m_list takes it and is filled afterwards.
 */
#include "Wexel/Audio/Plugin/PluginParamInfos.h"

#include "Wexel/DataModel/Objects/EnumToText.h"

namespace Wexel::Audio::Plugin {

using DataModel::Objects::CEnumToText;
using DataModel::Objects::CParamInfo;

CPluginParamInfos::CPluginParamInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo> &dspInfos)
    : m_list(m_bypass, dspInfos) {
    m_bypass.Add(new CParamInfo(0, 0.0, 1.0, 0.0, "Bypass", "", "", new CEnumToText("Off;On", 0)));
}

} // namespace Wexel::Audio::Plugin
