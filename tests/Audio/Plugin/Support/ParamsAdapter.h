#pragma once
// The wrapper's parameter adapters: thread-safe parameters over copies of the information records,
// starting at their defaults, as a format wrapper hands them to a plug-in instance.

#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/DataModel/Objects/MTCaptureParam.h"

namespace PluginTest {

template <class I>
class TParamsAdapter : public Wexel::CoreUtilities::TDynamicCollection<
                           Wexel::DataModel::Objects::CMTCaptureParam, I, Wexel::Containers::IVector<I>,
                           Wexel::Core::TNCDynamicVector<Wexel::DataModel::Objects::CMTCaptureParam>> {
public:
    explicit TParamsAdapter(const Wexel::Containers::IConstVector<Wexel::DataModel::Objects::IConstParamInfo> &infos) {
        this->SetSize(infos.GetCount(), false);
        for (int i = 0; i < infos.GetCount(); ++i) {
            (*this)[i].GetInfoRecord().CopyFrom(infos.GetAt(i));
            (*this)[i].SetValue(infos.GetAt(i).GetDefault());
        }
    }
};
using CInputAdapter = TParamsAdapter<Wexel::DataModel::Objects::ICaptureParam>;
using COutputAdapter = TParamsAdapter<Wexel::DataModel::Objects::IConstCaptureParam>;

} // namespace PluginTest
