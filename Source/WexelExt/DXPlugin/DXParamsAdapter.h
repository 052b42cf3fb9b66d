#pragma once

#include "WexelExt/DXPlugin/DXParamAdapter.h"

#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/Vector.h"

namespace WexelExt {
namespace DXPlugin {

// The host-side parameters of one plug-in instance, numbered by media-parameter index from a first
// index. Sized once, at construction.
template <class I>
class TDXParamsAdapter : public Wexel::CoreUtilities::TDynamicCollection<
                             CDXParamAdapter, I, Wexel::Containers::IVector<I>,
                             Wexel::Core::TNCDynamicVector<CDXParamAdapter, Wexel::Core::CStepGrowthStrategy>> {
public:
    using CParamInfos = Wexel::Containers::IConstVector<Wexel::DataModel::Objects::IConstParamInfo>;
    using CSettings = Wexel::Containers::IConstVector<Wexel::Audio::Plugin::IMIDICCSetting>;

    // Element i: a copy of infos[i] at its default, settings[i] (when there is one) and index
    // firstIndex + i.
    TDXParamsAdapter(const CParamInfos &infos, const CSettings *settings, int firstIndex) {
        const int count = infos.GetCount();
        this->SetSize(count, false);
        for (int i = 0; i < count; ++i) {
            CDXParamAdapter &element = (*this)[i];
            element.SetParamInfo(infos.GetAt(i));
            element.SetAutomationSetting(settings && i < settings->GetCount() ? &settings->GetAt(i) : nullptr);
            element.SetIndex(firstIndex + i);
        }
    }
    TDXParamsAdapter(const TDXParamsAdapter &) = delete;
    TDXParamsAdapter &operator=(const TDXParamsAdapter &) = delete;

    void SetMediaParams(CMediaParams *mediaParams) {
        for (int i = 0; i < this->GetCount(); ++i)
            (*this)[i].SetMediaParams(mediaParams);
    }
};

// The input parameters: the bypass switch, then the DSP's inputs; the editor and MIDI control edit
// them.
using CDXParamsAdapter = TDXParamsAdapter<Wexel::DataModel::Objects::ICaptureParam>;
// The DSP's output values, read-only to the plug-in side.
using CConstDXParamsAdapter = TDXParamsAdapter<Wexel::DataModel::Objects::IConstCaptureParam>;

} // namespace DXPlugin
} // namespace WexelExt
