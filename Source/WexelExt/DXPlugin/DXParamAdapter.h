#pragma once

#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::Audio::Plugin {
class IMIDICCSetting;
}

namespace WexelExt {
namespace DXPlugin {

class CMediaParams;

// One plug-in parameter as the host sees it: the value in the parameter's units, translated to and
// from the host's position 0..1 through the parameter's position mapper and its MIDI and automation
// setting (law, minimum, maximum). Edits from the plug-in side (editor, MIDI control, resets) are
// reported to the media parameters, which pass them on to the host; values coming from the host
// arrive through SetNormalizedValue and are never reported back.
//
// Every value that reaches the parameter, from the host, an envelope, a saved state, a preset, MIDI
// or the editor, passes here and is held within the parameter's range: a value beyond an end
// (infinities included) takes that end, and a NaN is refused (the value stays as it was). The DSP
// reads this value, and the host reads its position, so the two always agree.
class CDXParamAdapter : public virtual Wexel::DataModel::Objects::ICaptureParam {
public:
    using IConstParamInfo = Wexel::DataModel::Objects::IConstParamInfo;

    CDXParamAdapter();
    CDXParamAdapter(const CDXParamAdapter &) = delete;
    CDXParamAdapter &operator=(const CDXParamAdapter &) = delete;

    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    void SetMediaParams(CMediaParams *mediaParams) { m_mediaParams = mediaParams; }
    void SetAutomationSetting(const Wexel::Audio::Plugin::IMIDICCSetting *setting) { m_setting = setting; }
    // Copies the record; the value becomes its default, silently.
    void SetParamInfo(const IConstParamInfo &info);

    double GetValue() const override { return m_value; }
    // Reports the position of the value taken to the host on every call; notifies only a real
    // change.
    void SetValue(double value) override;
    Wexel::Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChangedEvent; }
    void Capture() override;
    void Release() override;
    bool IsCaptured() const override { return m_captured; }
    Wexel::Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Wexel::Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    const IConstParamInfo &GetInfo() const override { return m_info; }

    // A value of the DSP's: stored as the host's value of the parameter, without a user-interface
    // callback to the host.
    void PublishValue(double value);
    // The host's position; nothing happens when the value already sits there.
    void SetNormalizedValue(float position);
    float GetNormalizedValue() const { return ValueToNormalized(m_value); }
    float ValueToNormalized(double value) const;
    // The value within the range that a position stands for; a NaN position, or a setting that
    // maps it to none, gives the value of position 0, as the host's own NaN does.
    double NormalizedToValue(float position) const;
    // The value held within the parameter's range; NaN for NaN.
    double LimitValue(double value) const;
    // The position of the value a position gives: for a parameter that takes steps (boolean,
    // trigger, integer) the position of its step, for a real one the position itself.
    float StepPosition(float position) const;

private:
    // The value a value given leaves the parameter at: limited, or the present one for a NaN.
    double TakenValue(double value) const;

    int m_index = 0;
    CMediaParams *m_mediaParams = nullptr;
    Wexel::DataModel::Objects::CParamInfo m_info;
    const Wexel::Audio::Plugin::IMIDICCSetting *m_setting = nullptr;
    mutable Wexel::System::CMTEventProvider m_valueChangedEvent;
    mutable Wexel::System::CMTEventProvider m_captureEvent;
    mutable Wexel::System::CMTEventProvider m_releaseEvent;
    bool m_captured = false;
    double m_value = 0.0;
};

} // namespace DXPlugin
} // namespace WexelExt
