/*
 * Narrows a hosted parameter list to what the user may pick. The indices that pass are collected
 * once, at construction, and later lookups go through them to the original list.
 */
#include "Wexel/Audio/PluginHost/Mapping/HiddenParams.h"

namespace Wexel::Audio::PluginHost {

bool IsOfferedToUser(const CHostedParams &params, int index) {
    const auto *hidden = dynamic_cast<const IHiddenParams *>(&params);
    return index >= 0 && index < params.GetCount() && !(hidden && hidden->IsHidden(index));
}

COfferedParams::COfferedParams(CHostedParams &params) : m_params(params) {
    for (int i = 0; i < params.GetCount(); ++i)
        if (IsOfferedToUser(params, i))
            m_indices.push_back(i);
}

// index counts offered parameters and must lie in 0..GetCount() - 1. With hosted parameter 1 of
// 0..2 hidden, index 1 reaches hosted parameter 2.
const DataModel::Objects::ICaptureParam &COfferedParams::GetAt(int index) const {
    return m_params.GetAt(m_indices[static_cast<std::size_t>(index)]);
}

DataModel::Objects::ICaptureParam &COfferedParams::GetAt(int index) {
    return m_params.GetAt(m_indices[static_cast<std::size_t>(index)]);
}

} // namespace Wexel::Audio::PluginHost
