#pragma once

#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/DataModel/Objects/MTCaptureParam.h"

namespace Wexel::Audio::Plugin {

// The DSP's secondary output values (levels, gain reduction) as the editor reads them: one
// thread-safe parameter per information record, with a copy of the record, starting at its
// default. Sized once from empty: the parameters are never copied.
class CSecondaryOutputParams
    : public CoreUtilities::TDynamicCollection<DataModel::Objects::CMTCaptureParam,
                                               DataModel::Objects::IConstCaptureParam,
                                               Containers::IVector<DataModel::Objects::IConstCaptureParam>,
                                               Core::TNCDynamicVector<DataModel::Objects::CMTCaptureParam>> {
public:
    explicit CSecondaryOutputParams(const Containers::IConstVector<DataModel::Objects::IConstParamInfo> &infos);
    CSecondaryOutputParams(const CSecondaryOutputParams &) = delete;
    CSecondaryOutputParams &operator=(const CSecondaryOutputParams &) = delete;
};

} // namespace Wexel::Audio::Plugin
