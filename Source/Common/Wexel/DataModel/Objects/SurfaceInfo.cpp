/*
 * Describes a surface by three axis records and a default function, and passes changes of the axes
 * on as its own. One command listens to all three axes from construction to destruction. The
 * default is either an owned clone or a flat surface built on demand from the z axis, and that
 * flat surface is dropped whenever an axis changes.
 */
#include "Wexel/DataModel/Objects/SurfaceInfo.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <initializer_list>

namespace Wexel::DataModel::Objects {

namespace {

Math::IBinaryFunction *CloneOf(const Math::IBinaryFunction *function) {
    return function ? function->Clone() : nullptr;
}

} // namespace

CSurfaceInfo::CSurfaceInfo(const char *name, const char *comment)
    : CObjectInfo(name, comment), m_x(ParamType::Real, 0, 0, 0, "", "", ""), m_y(ParamType::Real, 0, 0, 0, "", "", ""),
      m_z(ParamType::Real, 0, 0, 0, "", "", ""), m_axisChanged(this, &CSurfaceInfo::OnAxisChanged) {
    ListenToAxes(true);
}

CSurfaceInfo::CSurfaceInfo(const char *name, const char *comment, const IConstParamInfo &xInfo,
                           const IConstParamInfo &yInfo, const IConstParamInfo &zInfo)
    : CObjectInfo(name, comment), m_x(xInfo), m_y(yInfo), m_z(zInfo),
      m_axisChanged(this, &CSurfaceInfo::OnAxisChanged) {
    ListenToAxes(true);
}

// Only a default of the other's own is cloned. Without one the copy stays without too, and builds
// its flat surface from its own z axis. The command is bound to this object, so it is made anew
// instead of copied.
CSurfaceInfo::CSurfaceInfo(const CSurfaceInfo &other)
    : CObjectInfo(other), m_x(other.m_x), m_y(other.m_y), m_z(other.m_z),
      m_axisChanged(this, &CSurfaceInfo::OnAxisChanged), m_default(CloneOf(other.m_default.Get()), 1) {
    ListenToAxes(true);
}

CSurfaceInfo::CSurfaceInfo(const IConstSurfaceInfo &other)
    : CObjectInfo(static_cast<const IConstObjectInfo &>(other)), m_x(other.GetXInfo()), m_y(other.GetYInfo()),
      m_z(other.GetZInfo()), m_axisChanged(this, &CSurfaceInfo::OnAxisChanged),
      m_default(other.GetDefaultValue().Clone(), 1) {
    ListenToAxes(true);
}

CSurfaceInfo &CSurfaceInfo::operator=(const CSurfaceInfo &other) {
    CopyFrom(static_cast<const IConstSurfaceInfo &>(other));
    return *this;
}

CSurfaceInfo::~CSurfaceInfo() {
    // The command is declared after the axes and so is destroyed before them; it has to leave
    // their events first.
    ListenToAxes(false);
}

void CSurfaceInfo::ListenToAxes(bool listen) {
    for (CParamInfo *axis : {&m_x, &m_y, &m_z}) {
        if (listen)
            axis->GetInfoChangedEvent().AddListener(m_axisChanged);
        else
            axis->GetInfoChangedEvent().RemoveListener(m_axisChanged);
    }
}

void CSurfaceInfo::OnAxisChanged() {
    // This ends the life of a flat surface handed out earlier by GetDefaultValue, so callers must
    // not keep that reference across an axis change.
    m_fallback.Set(nullptr, 1);
    NotifyInfoChanged();
}

const Math::IBinaryFunction &CSurfaceInfo::GetDefaultValue() const {
    if (m_default)
        return *m_default;
    // Built at the first request and then reused: with a z default of 0.5 the surface gives 0.5
    // everywhere.
    if (!m_fallback)
        m_fallback.Set(new Math::CConstantBinaryFunction(m_z.GetDefault()), 1);
    return *m_fallback;
}

void CSurfaceInfo::SetDefaultValue(const Math::IBinaryFunction &function) {
    // Cloned before anything is released, since the argument may be the very surface
    // GetDefaultValue returned from this object.
    Math::IBinaryFunction *clone = function.Clone();
    m_fallback.Set(nullptr, 1);
    m_default.Set(clone, 1);
    NotifyInfoChanged();
}

void CSurfaceInfo::CopyFrom(const IConstSurfaceInfo &source) {
    // With the listeners off, the three axis copies do not each announce a change of the surface.
    // OnAxisChanged does not run either, so the flat surface is dropped by hand below.
    ListenToAxes(false);
    CopyObjectInfo(source);
    m_x.CopyFrom(source.GetXInfo());
    m_y.CopyFrom(source.GetYInfo());
    m_z.CopyFrom(source.GetZInfo());
    Math::IBinaryFunction *clone = source.GetDefaultValue().Clone();
    m_fallback.Set(nullptr, 1);
    m_default.Set(clone, 1);
    ListenToAxes(true);
    NotifyInfoChanged();
}

} // namespace Wexel::DataModel::Objects
