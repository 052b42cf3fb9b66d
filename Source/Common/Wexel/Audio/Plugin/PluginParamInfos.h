#pragma once

#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Containers/VectorMux.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::Audio::Plugin {

// The plug-in's input parameters as hosts and the editor number them: "Bypass" at index 0, then
// the DSP's input parameters, DSP parameter k at index k + 1. The DSP's list is borrowed and must
// outlive this one.
class CPluginParamInfos : public virtual Containers::IConstVector<DataModel::Objects::IConstParamInfo> {
public:
    explicit CPluginParamInfos(const Containers::IConstVector<DataModel::Objects::IConstParamInfo> &dspInfos);
    CPluginParamInfos(const CPluginParamInfos &) = delete;
    CPluginParamInfos &operator=(const CPluginParamInfos &) = delete;

    int GetCount() const override { return m_list.GetCount(); }
    const DataModel::Objects::IConstParamInfo &GetAt(int index) const override { return m_list.GetAt(index); }

    // A boolean, 0 to 1, default 0 (processing on), shown as "Off" or "On".
    const DataModel::Objects::IConstParamInfo &GetBypassInfo() const { return m_bypass.GetAt(0); }

private:
    CoreUtilities::TOwnedCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_bypass;
    Containers::TConstVectorMux<DataModel::Objects::IConstParamInfo> m_list;
};

} // namespace Wexel::Audio::Plugin
