#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

namespace Wexel::Audio::VST3Host {

class CVST3HostParamAdapter;

// Positions of a hosted VST3 parameter are the plug-in's normalized values, converted by its
// controller (0 without one).
class CVST3PositionMapper : public DataModel::Objects::IParamPositionMapper {
public:
    explicit CVST3PositionMapper(const CVST3HostParamAdapter &param) : m_param(param) {}

    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    IParamPositionMapper *Clone() const override { return new CVST3PositionMapper(m_param); }

private:
    const CVST3HostParamAdapter &m_param;
};

// The description of a hosted VST3 parameter, read from the plug-in: its title, units, type from
// its step count, range and default through its controller, and its texts from the controller's
// own conversions.
class CVST3ParamInfoAdapter : public virtual DataModel::Objects::IConstParamInfo,
                              public virtual DataModel::Objects::IParamValueToText {
public:
    explicit CVST3ParamInfoAdapter(const CVST3HostParamAdapter &param);
    CVST3ParamInfoAdapter(const CVST3ParamInfoAdapter &) = delete;
    CVST3ParamInfoAdapter &operator=(const CVST3ParamInfoAdapter &) = delete;

    const char *GetName() const override { return m_name.GetCString(); }
    const char *GetComment() const override { return ""; }
    const Runtime::IClonableNamedObjectsFactory *GetNamedObjectsFactory() const override { return nullptr; }
    Core::IEventProvider &GetInfoChangedEvent() const override { return m_infoChanged; }

    // Boolean for one step, integer for more, real for none.
    int GetType() const override;
    const char *GetUnit() const override { return m_unit.GetCString(); }
    const DataModel::Objects::IParamValueToText &GetValueToText() const override { return *this; }
    const DataModel::Objects::IParamPositionMapper &GetPositionMapper() const override { return m_mapper; }
    double GetMin() const override;
    double GetDefault() const override;
    double GetMax() const override;

    // The plug-in's text of the value; the framework's number text for the type when the
    // plug-in has none.
    void ToText(double value, char **text) const override;
    // The plug-in's reading of the text; false when it refuses it or has no controller.
    bool FromText(const char *text, double *value) const override;
    DataModel::Objects::IParamValueToText *Clone() const override { return new CVST3ParamInfoAdapter(m_param); }

private:
    const CVST3HostParamAdapter &m_param;
    Core::CString m_name;
    Core::CString m_unit;
    mutable Core::CEventProvider m_infoChanged;
    CVST3PositionMapper m_mapper;
};

} // namespace Wexel::Audio::VST3Host
