/*
 * Sizes the collection to the record count, then fills it in one pass, giving each parameter its
 * own record before setting its value to the default.
 */
#include "Wexel/Audio/Plugin/SecondaryOutputParams.h"

namespace Wexel::Audio::Plugin {

CSecondaryOutputParams::CSecondaryOutputParams(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo> &infos) {
    const int count = infos.GetCount();
    SetSize(count, false);
    for (int i = 0; i < count; ++i) {
        DataModel::Objects::CMTCaptureParam &param = (*this)[i];
        param.GetInfoRecord().CopyFrom(infos.GetAt(i));
        param.SetValue(infos.GetAt(i).GetDefault());
    }
}

} // namespace Wexel::Audio::Plugin
