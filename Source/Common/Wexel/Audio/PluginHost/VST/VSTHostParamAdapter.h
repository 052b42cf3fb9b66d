#pragma once

#include "Platform/VST2/Effect.h"
#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/LinearPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Wexel::Audio::VSTHost {

class CVSTHostParamAdapter;

// A hosted VST 2 parameter's description: its name and unit as the plug-in gave them when the
// parameters were made, a real value from 0 to 1, and its texts from the plug-in's display while
// the value shown is the current one.
class CVSTParamInfoAdapter : public virtual DataModel::Objects::IConstParamInfo,
                             public virtual DataModel::Objects::IParamValueToText {
public:
    // Bound to the parameter; name and unit empty.
    explicit CVSTParamInfoAdapter(const CVSTHostParamAdapter &param);
    CVSTParamInfoAdapter(const CVSTParamInfoAdapter &) = delete;
    CVSTParamInfoAdapter &operator=(const CVSTParamInfoAdapter &) = delete;

    const char *GetName() const override { return m_name.data(); }
    const char *GetComment() const override { return ""; }
    const Runtime::IClonableNamedObjectsFactory *GetNamedObjectsFactory() const override { return nullptr; }
    Core::IEventProvider &GetInfoChangedEvent() const override { return m_infoChanged; }
    int GetType() const override { return DataModel::Objects::ParamType::Real; }
    const char *GetUnit() const override { return m_unit.data(); }
    const DataModel::Objects::IParamValueToText &GetValueToText() const override { return *this; }
    const DataModel::Objects::IParamPositionMapper &GetPositionMapper() const override { return m_mapper; }
    double GetMin() const override { return 0.0; }
    double GetDefault() const override { return 0.0; }
    double GetMax() const override { return 1.0; }

    // The plug-in's display text while value is the parameter's current value (at single
    // precision) and the text is not empty, else "%.2f" of the value; no text when unbound.
    void ToText(double value, char **text) const override;
    bool FromText(const char *text, double *value) const override;
    // Converts like this one; its name and unit are empty.
    DataModel::Objects::IParamValueToText *Clone() const override;

    void SetNameAndUnit(const char *name, const char *unit);

private:
    const CVSTHostParamAdapter &m_param;
    std::vector<char> m_name{0};
    std::vector<char> m_unit{0};
    mutable Core::CEventProvider m_infoChanged;
    DataModel::Objects::CLinearPositionMapper m_mapper{DataModel::Objects::ParamType::Real, 0.0, 1.0};
};

// One parameter of a hosted VST 2 plug-in as a framework parameter. Values are the plug-in's own,
// read and written at every call; the events fire from the host callback, on whatever thread
// the plug-in calls it, as the plug-in automates the parameter and begins and ends its edits.
class CVSTHostParamAdapter : public virtual DataModel::Objects::ICaptureParam {
public:
    CVSTHostParamAdapter(VST2::Effect *effect, int32_t index, VST2::HostCallbackFunction host);
    CVSTHostParamAdapter(const CVSTHostParamAdapter &) = delete;
    CVSTHostParamAdapter &operator=(const CVSTHostParamAdapter &) = delete;

    double GetValue() const override;
    // Sets the plug-in's value when it differs at single precision, then tells the host callback
    // as the plug-in's own automation would, which fires the value-changed event.
    void SetValue(double value) override;
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }
    void Capture() override;
    void Release() override;
    bool IsCaptured() const override { return m_captured.load(); }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    const DataModel::Objects::IConstParamInfo &GetInfo() const override { return m_info; }

    // From the host callback.
    void OnAutomate() { m_valueChanged.Notify(); }
    void OnBeginEdit();
    void OnEndEdit();

    VST2::Effect *GetEffect() const { return m_effect; }
    int32_t GetIndex() const { return m_index; }

private:
    VST2::Effect *m_effect;
    int32_t m_index;
    VST2::HostCallbackFunction m_host;
    mutable System::CMTEventProvider m_valueChanged;
    mutable System::CMTEventProvider m_captureEvent;
    mutable System::CMTEventProvider m_releaseEvent;
    std::atomic<bool> m_captured{false};
    CVSTParamInfoAdapter m_info;
};

// The parameters of one hosted plug-in, made once with the plug-in's count at that moment.
class CVSTHostParamsAdapter : public virtual Containers::IVector<DataModel::Objects::ICaptureParam> {
public:
    // Reads every parameter's name and unit.
    CVSTHostParamsAdapter(VST2::Effect *effect, int32_t count, VST2::HostCallbackFunction host);

    int GetCount() const override { return static_cast<int>(m_params.size()); }
    const DataModel::Objects::ICaptureParam &GetAt(int index) const override { return *m_params[index]; }
    DataModel::Objects::ICaptureParam &GetAt(int index) override { return *m_params[index]; }
    CVSTHostParamAdapter &GetParam(int index) { return *m_params[index]; }

private:
    std::vector<std::unique_ptr<CVSTHostParamAdapter>> m_params;
};

} // namespace Wexel::Audio::VSTHost
