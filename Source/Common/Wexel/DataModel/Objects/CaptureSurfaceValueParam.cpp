/*
 * Computes its value from the sources on each read and stores no result. Each source follows
 * through a slot of its own, so one can be replaced without disturbing the other two, and the
 * surface also supplies the record that CopyInfo copies.
 */
#include "Wexel/DataModel/Objects/CaptureSurfaceValueParam.h"

#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/Math/Functions/BinaryFunction.h"

namespace Wexel::DataModel::Objects {

namespace {
enum { SurfaceSlot, SurfaceXSlot, SurfaceYSlot };
}

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(const IConstCaptureSurface *surface,
                                                     const IConstCaptureParam *xParam,
                                                     const IConstCaptureParam *yParam) {
    ConnectSurface(surface);
    ConnectXParam(xParam);
    ConnectYParam(yParam);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam() {
    Disconnect();
}

void CCaptureSurfaceValueParam::ConnectSurface(const IConstCaptureSurface *surface) {
    // The old surface's record is let go before the surface is replaced, and the new one is
    // followed only after m_surface is set, because CopyInfo finds the record through m_surface.
    FollowInfo(nullptr);
    Follow(SurfaceSlot, surface);
    m_surface = surface;
    if (surface)
        FollowInfo(&surface->GetInfo());
}

void CCaptureSurfaceValueParam::ConnectXParam(const IConstCaptureParam *xParam) {
    Follow(SurfaceXSlot, xParam);
    m_xParam = xParam;
}

void CCaptureSurfaceValueParam::ConnectYParam(const IConstCaptureParam *yParam) {
    Follow(SurfaceYSlot, yParam);
    m_yParam = yParam;
}

double CCaptureSurfaceValueParam::GetValue() const {
    if (!m_surface)
        return GetInfo().GetDefault();
    // A missing x or y parameter counts as 0: with x at 3 and no y, the surface is computed at (3,
    // 0).
    return m_surface->GetValue().Compute(m_xParam ? m_xParam->GetValue() : 0.0, m_yParam ? m_yParam->GetValue() : 0.0);
}

void CCaptureSurfaceValueParam::Disconnect() {
    ConnectSurface(nullptr);
    ConnectXParam(nullptr);
    ConnectYParam(nullptr);
}

void CCaptureSurfaceValueParam::CopyInfo() {
    // Without a surface the record is left as it stands.
    if (m_surface)
        GetInfoRecord().CopyFrom(m_surface->GetInfo().GetZInfo());
}

} // namespace Wexel::DataModel::Objects
