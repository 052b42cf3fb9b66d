/*
 * Computes a parameter's value from a curve and an x parameter on each read, storing no result.
 * Connecting replaces the followed source and the pointer that GetValue reads through.
 */
#include "Wexel/DataModel/Objects/CaptureCurveValueParam.h"

#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::DataModel::Objects {

namespace {
enum { CurveSlot, XSlot };
}

CCaptureCurveValueParam::CCaptureCurveValueParam(const IConstCaptureCurve *curve, const IConstCaptureParam *xParam) {
    ConnectCurve(curve);
    ConnectXParam(xParam);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam() {
    Disconnect();
}

void CCaptureCurveValueParam::ConnectCurve(const IConstCaptureCurve *curve) {
    // The old curve's info is let go first; the new one is followed only once m_curve is set,
    // because CopyInfo reads through m_curve.
    FollowInfo(nullptr);
    Follow(CurveSlot, curve);
    m_curve = curve;
    if (curve)
        FollowInfo(&curve->GetInfo());
}

void CCaptureCurveValueParam::ConnectXParam(const IConstCaptureParam *xParam) {
    Follow(XSlot, xParam);
    m_xParam = xParam;
}

double CCaptureCurveValueParam::GetValue() const {
    if (!m_curve)
        return GetInfo().GetDefault();
    // Without an x parameter the curve is read at 0.
    return m_curve->GetValue().Compute(m_xParam ? m_xParam->GetValue() : 0.0);
}

void CCaptureCurveValueParam::Disconnect() {
    ConnectCurve(nullptr);
    ConnectXParam(nullptr);
}

void CCaptureCurveValueParam::CopyInfo() {
    // With no curve the record stays as it was, and GetValue takes its default from there.
    if (m_curve)
        GetInfoRecord().CopyFrom(m_curve->GetInfo().GetYInfo());
}

} // namespace Wexel::DataModel::Objects
