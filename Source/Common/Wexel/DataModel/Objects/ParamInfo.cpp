/*
 * Holds the description of a parameter: type, range, default, unit, text converter and position
 * mapper. The record contains a linear mapper of its own, which the quiet setters keep in step
 * with the type and range; m_positionMapper points either to it or to a separate mapper. The
 * public setters change the record and notify listeners, while CopyFrom uses the quiet setters and
 * notifies once at its end. Copies clone the converter and any separate mapper, so records do not
 * share them.
 */
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

namespace Wexel::DataModel::Objects {

namespace {

IParamValueToText *NewDefaultValueToText(int type) {
    // Types 0, 1 and 3 show no decimals: 3 appears as "3", and as "3.00" for other types.
    const bool whole = type == 0 || type == 1 || type == 3;
    return new CParamValueToText(whole ? "%.0f" : "%.2f", false, "{value}");
}

// A NaN is never a change.
bool SettingDiffers(double a, double b) {
    return a < b || a > b;
}

} // namespace

// A converter or mapper passed in becomes owned by the record. The built-in mapper is a member, so
// it is held with flag 0 and never deleted through the pointer.
CParamInfo::CParamInfo(int type, double min, double max, double defaultValue, const char *name, const char *unit,
                       const char *comment, IParamValueToText *valueToText, IParamPositionMapper *positionMapper)
    : CObjectInfo(name, comment), m_type(type), m_unit(unit), m_min(min), m_max(max), m_default(defaultValue),
      m_linearMapper(type, min, max), m_valueToText(valueToText ? valueToText : NewDefaultValueToText(type), 1),
      m_positionMapper(positionMapper ? positionMapper : &m_linearMapper, positionMapper ? 1 : 0) {}

CParamInfo::CParamInfo(const CParamInfo &other)
    : CObjectInfo(other), m_type(other.m_type), m_unit(other.m_unit), m_min(other.m_min), m_max(other.m_max),
      m_default(other.m_default), m_linearMapper(other.m_linearMapper), m_valueToText(other.m_valueToText->Clone(), 1) {
    CopyPositionMapper(other);
}

// The interface does not expose a built-in mapper, so the linear one is built anew from the type
// and range.
CParamInfo::CParamInfo(const IConstParamInfo &other)
    : CObjectInfo(static_cast<const IConstObjectInfo &>(other)), m_type(other.GetType()), m_unit(other.GetUnit()),
      m_min(other.GetMin()), m_max(other.GetMax()), m_default(other.GetDefault()),
      m_linearMapper(other.GetType(), other.GetMin(), other.GetMax()),
      m_valueToText(other.GetValueToText().Clone(), 1) {
    CopyPositionMapper(other);
}

// Goes through CopyFrom because a memberwise copy could leave m_positionMapper pointing into the
// other record.
CParamInfo &CParamInfo::operator=(const CParamInfo &other) {
    CopyFrom(static_cast<const IConstParamInfo &>(other));
    return *this;
}

CParamInfo::~CParamInfo() = default;

void CParamInfo::CopyPositionMapper(const IConstParamInfo &source) {
    const auto *record = dynamic_cast<const CParamInfo *>(&source);
    // A source on its built-in mapper makes this record use its own one, which follows later
    // SetMin, SetMax and SetType calls here. A clone would stay at the range it was copied with.
    if (record && record->UsesLinearPositionMapper())
        m_positionMapper.Set(&m_linearMapper, 0);
    else
        m_positionMapper.Set(source.GetPositionMapper().Clone(), 1);
}

void CParamInfo::SetTypeQuietly(int type) {
    m_type = type;
    m_linearMapper.SetType(type);
}

// The range is stored twice, here and in the linear mapper, so both must change together even
// while another mapper is in use.
void CParamInfo::SetMinQuietly(double value) {
    m_min = value;
    m_linearMapper.SetMin(value);
}

void CParamInfo::SetDefaultQuietly(double value) {
    m_default = value;
}

void CParamInfo::SetMaxQuietly(double value) {
    m_max = value;
    m_linearMapper.SetMax(value);
}

void CParamInfo::SetType(int type) {
    if (type == m_type)
        return;
    SetTypeQuietly(type);
    NotifyInfoChanged();
}

// Notifies even when the text is the same, unlike the numeric setters.
void CParamInfo::SetUnit(const char *unit) {
    m_unit.Set(unit);
    NotifyInfoChanged();
}

void CParamInfo::SetMin(double value) {
    if (!SettingDiffers(value, m_min))
        return;
    SetMinQuietly(value);
    NotifyInfoChanged();
}

void CParamInfo::SetDefault(double value) {
    if (!SettingDiffers(value, m_default))
        return;
    SetDefaultQuietly(value);
    NotifyInfoChanged();
}

void CParamInfo::SetMax(double value) {
    if (!SettingDiffers(value, m_max))
        return;
    SetMaxQuietly(value);
    NotifyInfoChanged();
}

// Without ownership the converter must outlive its use here. It must not be null, since copying
// the record clones it.
void CParamInfo::SetValueToText(IParamValueToText *valueToText, bool owned) {
    m_valueToText.Set(valueToText, owned ? 1 : 0);
    NotifyInfoChanged();
}

void CParamInfo::SetPositionMapper(IParamPositionMapper *positionMapper, bool owned) {
    m_positionMapper.Set(positionMapper, owned ? 1 : 0);
    NotifyInfoChanged();
}

void CParamInfo::UseLinearPositionMapper() {
    m_positionMapper.Set(&m_linearMapper, 0);
    NotifyInfoChanged();
}

void CParamInfo::CopyFrom(const IConstParamInfo &source) {
    CopyObjectInfo(source);
    SetDefaultQuietly(source.GetDefault());
    SetMaxQuietly(source.GetMax());
    SetMinQuietly(source.GetMin());
    SetTypeQuietly(source.GetType());
    // When copying from itself the unit, converter and mapper are left alone, as replacing them
    // would destroy what is being read. The notification is still sent.
    if (&source != this) {
        m_unit.Set(source.GetUnit());
        m_valueToText.Set(source.GetValueToText().Clone(), 1);
        CopyPositionMapper(source);
    }
    NotifyInfoChanged();
}

} // namespace Wexel::DataModel::Objects
