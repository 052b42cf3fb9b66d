/*
 * Joins two axis records and a default curve into one record, so that a change of either axis
 * counts as a change of the whole. One command sits on both axis events and leads to
 * OnAxisChanged, which drops the cached flat curve and notifies. GetDefaultValue prefers the
 * record's own curve and builds the flat one only when asked.
 */
#include "Wexel/DataModel/Objects/CurveInfo.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <initializer_list>

namespace Wexel::DataModel::Objects {

namespace {

Math::IFunction *CloneOf(const Math::IFunction *function) {
    return function ? function->Clone() : nullptr;
}

} // namespace

CCurveInfo::CCurveInfo(const char *name, const char *comment)
    : CObjectInfo(name, comment), m_x(ParamType::Real, 0, 0, 0, "", "", ""), m_y(ParamType::Real, 0, 0, 0, "", "", ""),
      m_axisChanged(this, &CCurveInfo::OnAxisChanged) {
    ListenToAxes(true);
}

CCurveInfo::CCurveInfo(const char *name, const char *comment, const IConstParamInfo &xInfo,
                       const IConstParamInfo &yInfo, const Math::IFunction *defaultCurve)
    : CObjectInfo(name, comment), m_x(xInfo), m_y(yInfo), m_axisChanged(this, &CCurveInfo::OnAxisChanged),
      m_default(CloneOf(defaultCurve), 1) {
    ListenToAxes(true);
}

// The command is built anew so that it calls this record. A cached flat curve is not copied; this
// record builds its own when needed.
CCurveInfo::CCurveInfo(const CCurveInfo &other)
    : CObjectInfo(other), m_x(other.m_x), m_y(other.m_y), m_axisChanged(this, &CCurveInfo::OnAxisChanged),
      m_default(CloneOf(other.m_default.Get()), 1) {
    ListenToAxes(true);
}

CCurveInfo::CCurveInfo(const IConstCurveInfo &other)
    : CObjectInfo(static_cast<const IConstObjectInfo &>(other)), m_x(other.GetXInfo()), m_y(other.GetYInfo()),
      m_axisChanged(this, &CCurveInfo::OnAxisChanged), m_default(other.GetDefaultValue().Clone(), 1) {
    ListenToAxes(true);
}

// Unlike the copy constructor, this leaves the record with a default curve of its own, because
// CopyFrom clones whatever GetDefaultValue returns, even the flat fallback.
CCurveInfo &CCurveInfo::operator=(const CCurveInfo &other) {
    CopyFrom(static_cast<const IConstCurveInfo &>(other));
    return *this;
}

CCurveInfo::~CCurveInfo() {
    // The command is declared after the axes and so is destroyed before them; it must leave their
    // events first.
    ListenToAxes(false);
}

void CCurveInfo::ListenToAxes(bool listen) {
    for (CParamInfo *axis : {&m_x, &m_y}) {
        if (listen)
            axis->GetInfoChangedEvent().AddListener(m_axisChanged);
        else
            axis->GetInfoChangedEvent().RemoveListener(m_axisChanged);
    }
}

void CCurveInfo::OnAxisChanged() {
    // The cached flat curve holds the old y default, so the next GetDefaultValue has to rebuild
    // it.
    m_fallback.Set(nullptr, 1);
    NotifyInfoChanged();
}

const Math::IFunction &CCurveInfo::GetDefaultValue() const {
    if (m_default)
        return *m_default;
    if (!m_fallback)
        m_fallback.Set(new Math::CConstantFunction(m_y.GetDefault()), 1);
    return *m_fallback;
}

void CCurveInfo::SetDefaultValue(const Math::IFunction &function) {
    // Cloned before either held curve is replaced, since the argument may be the very one
    // GetDefaultValue returned.
    Math::IFunction *clone = function.Clone();
    m_fallback.Set(nullptr, 1);
    m_default.Set(clone, 1);
    NotifyInfoChanged();
}

void CCurveInfo::CopyFrom(const IConstCurveInfo &source) {
    // Detached while the axes are copied, so that listeners hear once, at the end, when the record
    // is complete.
    ListenToAxes(false);
    CopyObjectInfo(source);
    m_x.CopyFrom(source.GetXInfo());
    m_y.CopyFrom(source.GetYInfo());
    Math::IFunction *clone = source.GetDefaultValue().Clone();
    m_fallback.Set(nullptr, 1);
    m_default.Set(clone, 1);
    ListenToAxes(true);
    NotifyInfoChanged();
}

} // namespace Wexel::DataModel::Objects
