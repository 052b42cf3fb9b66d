#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/Reverse.h"

namespace Wexel::Math {
class IFunction;
}
namespace Wexel::DataModel::Objects {
class IConstParamInfo;
}

namespace Wexel::DataModel::Controls {

// Where a parameter's value shows on a widget, as a position from 0 (the start of the widget's
// travel) to 1 (its end), and which value a position stands for: the parameter's range and type
// with the display settings of one axis.
class IParamViewerConfig {
public:
    virtual const Objects::IConstParamInfo &GetParamInfo() const = 0;
    // A response law applied to fractions of the range, as a pair of functions (not owned).
    virtual void SetResponseFunctions(const Math::IFunction *forward, const Math::IFunction *inverse) = 0;
    // The pair of a link law number (Math::GetMappingFunctions); notifies also when unchanged.
    virtual void SetResponseLaw(int law) = 0;
    virtual void SetLogScale(bool logScale) = 0;
    virtual void SetUseParamCurve(bool useParamCurve) = 0;
    // Never below 1.
    virtual void SetZoom(double zoom) = 0;
    virtual double GetZoom() const = 0;
    // The position that stays in place when the zoom changes.
    virtual void SetOffset(double offset) = 0;
    virtual double GetOffset() const = 0;
    // Whether the zoom also multiplies the number of positions, in powers of the base factor.
    virtual void EnablePositionsZoom(bool enable) = 0;
    virtual bool IsPositionsZoomEnabled() const = 0;
    virtual void SetPositionsZoomBaseFactor(int factor) = 0;
    // -1: no cap.
    virtual void SetMaxPositionsZoom(int maximum) = 0;
    // -1: continuous; never 0. A parameter that is not real keeps at most its natural count.
    virtual void SetPositionsCount(int count) = 0;
    virtual int GetPositionsCount() const = 0;
    // The positions with the positions zoom applied; the stored count when it is below 1.
    virtual int GetZoomedPositionsCount() const = 0;
    // The positions inside the zoomed window; the stored count when it is below 1.
    virtual double GetVisiblePositionsCount() const = 0;
    // The natural count of the parameter's type.
    virtual void ResetPositionsCount() = 0;
    virtual double GetDefaultPosition(bool clamp) const = 0;
    // The positions of the two ends of the range (swapped when reversed).
    virtual double GetStartPosition(bool clamp) const = 0;
    virtual double GetEndPosition(bool clamp) const = 0;
    // With clamp the position is kept within 0..1.
    virtual double ValueToPosition(double value, bool clamp) const = 0;
    virtual double PositionToValue(double position) const = 0;
    // After every change of a setting and every refresh from the information record.
    virtual Core::IEventProvider &GetChangedEvent() = 0;
    virtual Core::IEventProvider &GetZoomChangedEvent() = 0;
    virtual Core::IEventProvider &GetOffsetChangedEvent() = 0;
    // When another information record is bound.
    virtual Core::IEventProvider &GetParamInfoChangedEvent() = 0;
    virtual ~IParamViewerConfig() = default;
};

// The configuration of one axis over a parameter information record (not owned), following the
// record's changes: positions count, reverse direction, logarithmic scale, the parameter's own
// position mapper, a response law, and a zoom around an offset that can also multiply the number of
// positions. GUI thread only.
class CParamViewerConfig : public virtual IParamViewerConfig, public virtual IReverse {
public:
    explicit CParamViewerConfig(const Objects::IConstParamInfo &info);
    CParamViewerConfig(const CParamViewerConfig &) = delete;
    CParamViewerConfig &operator=(const CParamViewerConfig &) = delete;
    ~CParamViewerConfig() override;

    // Binds another record and refreshes from it.
    void SetParamInfo(const Objects::IConstParamInfo &info);

    // IReverse
    void SetReverse(bool reverse) override;
    bool IsReverse() const override { return m_reverse; }
    Core::IEventProvider &GetReverseChangedEvent() override { return m_reverseChanged; }

    // IParamViewerConfig
    const Objects::IConstParamInfo &GetParamInfo() const override { return *m_info; }
    void SetResponseFunctions(const Math::IFunction *forward, const Math::IFunction *inverse) override;
    void SetResponseLaw(int law) override;
    void SetLogScale(bool logScale) override;
    void SetUseParamCurve(bool useParamCurve) override;
    void SetZoom(double zoom) override;
    double GetZoom() const override { return m_zoom; }
    void SetOffset(double offset) override;
    double GetOffset() const override { return m_offset; }
    void EnablePositionsZoom(bool enable) override;
    bool IsPositionsZoomEnabled() const override { return m_positionsZoom; }
    void SetPositionsZoomBaseFactor(int factor) override;
    void SetMaxPositionsZoom(int maximum) override;
    void SetPositionsCount(int count) override;
    int GetPositionsCount() const override { return m_positionsCount; }
    int GetZoomedPositionsCount() const override;
    double GetVisiblePositionsCount() const override;
    void ResetPositionsCount() override;
    double GetDefaultPosition(bool clamp) const override;
    double GetStartPosition(bool clamp) const override;
    double GetEndPosition(bool clamp) const override;
    double ValueToPosition(double value, bool clamp) const override;
    double PositionToValue(double position) const override;
    Core::IEventProvider &GetChangedEvent() override { return m_changed; }
    Core::IEventProvider &GetZoomChangedEvent() override { return m_zoomChanged; }
    Core::IEventProvider &GetOffsetChangedEvent() override { return m_offsetChanged; }
    Core::IEventProvider &GetParamInfoChangedEvent() override { return m_infoChanged; }

protected:
    // Stores the count as the type allows; no event.
    virtual void ApplyPositionsCount(int count);

private:
    void Refresh();
    int GetNaturalPositionsCount() const;
    double GetPositionsZoomFactor() const;
    double ValueToFraction(double value) const;
    double FractionToValue(double fraction) const;

    const Objects::IConstParamInfo *m_info;
    int m_positionsCount = -1;
    bool m_reverse = false;
    bool m_logScale = false;
    bool m_useParamCurve = true;
    const Math::IFunction *m_forward = nullptr;
    const Math::IFunction *m_inverse = nullptr;
    double m_zoom = 1.0;
    double m_offset = 0.0;
    bool m_positionsZoom = false;
    double m_positionsZoomBase = 1.0;
    double m_maxPositionsZoom = -1.0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_inverseRange = 0.0;
    double m_rangeRatio = 1.0;
    double m_inverseLogRange = 0.0;
    double m_zoomShift = 0.0;
    double m_inverseZoom = 1.0;
    Core::TCommand<CParamViewerConfig> m_refresh;
    Core::CEventProvider m_reverseChanged;
    Core::CEventProvider m_zoomChanged;
    Core::CEventProvider m_offsetChanged;
    Core::CEventProvider m_changed;
    Core::CEventProvider m_infoChanged;
};

} // namespace Wexel::DataModel::Controls
