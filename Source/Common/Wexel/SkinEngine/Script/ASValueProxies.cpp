/*
 * Carries script reads, writes and calls over to the skin objects behind the proxies. Each
 * operation first passes its pointer through IsAlive; once the object is gone, that raises the
 * script exception and the method falls back to a neutral result. A writable proxy extends the
 * read-only one and keeps a second pointer to the same object, typed for writing. Both pointers
 * must be cleared together at Disconnect.
 */
#include "Wexel/SkinEngine/Script/ASValueProxies.h"

#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/SkinEngine/Script/ScriptMemoryBudget.h"

namespace Wexel::AppEngineAngelScript {

using namespace DataModel::Objects;

CASConstCaptureParamProxy::CASConstCaptureParamProxy(CASProxyBlock &block, const IConstCaptureParam *param)
    : CASProxyBase(block), m_constParam(param) {
    m_kind = kConstParamProxy;
}

double CASConstCaptureParamProxy::GetValue() const {
    // The exception only stops the script after this method has returned, so a value is needed
    // even for a dead object.
    return IsAlive(m_constParam) ? m_constParam->GetValue() : 0.0;
}

CASCaptureParamProxy::CASCaptureParamProxy(CASProxyBlock &block, ICaptureParam *param)
    : CASConstCaptureParamProxy(block, param), m_param(param) {
    // Constructors run from base to derived and the last assignment stays: m_kind goes from
    // kObjectProxy through kConstParamProxy to kParamProxy.
    m_kind = kParamProxy;
}

void CASCaptureParamProxy::Disconnect() {
    // The read-only part has its own pointer to the same object, so it has to be disconnected as
    // well; clearing m_param alone would stop only the writes.
    CASConstCaptureParamProxy::Disconnect();
    m_param = nullptr;
}

CASCaptureParamProxy &CASCaptureParamProxy::Set(double value) {
    if (IsAlive(m_param))
        m_param->SetValue(value);
    // Returned after a failed write too, because the script operators are declared to give back a
    // reference.
    return *this;
}

CASConstCaptureStringProxy::CASConstCaptureStringProxy(CASProxyBlock &block, const IConstCaptureString *text)
    : CASProxyBase(block), m_constString(text) {
    m_kind = kConstStringProxy;
}

std::string CASConstCaptureStringProxy::GetText() const {
    if (!IsAlive(m_constString))
        return std::string();
    const char *text = m_constString->GetValue();
    // A null text reads as an empty one, since a std::string must not be constructed from a null
    // pointer.
    return text ? text : "";
}

CASCaptureStringProxy::CASCaptureStringProxy(CASProxyBlock &block, ICaptureString *text)
    : CASConstCaptureStringProxy(block, text), m_string(text) {
    m_kind = kStringProxy;
}

void CASCaptureStringProxy::Disconnect() {
    // Reads and writes use separate pointers here as well, so both parts have to forget the
    // object.
    CASConstCaptureStringProxy::Disconnect();
    m_string = nullptr;
}

CASCaptureStringProxy &CASCaptureStringProxy::Set(const std::string &text) {
    if (IsAlive(m_string))
        m_string->SetValue(text.c_str());
    return *this;
}

CASConstCaptureCurveProxy::CASConstCaptureCurveProxy(CASProxyBlock &block, const IConstCaptureCurve *curve)
    : CASProxyBase(block), m_constCurve(curve) {
    m_kind = kConstCurveProxy;
}

double CASConstCaptureCurveProxy::Compute(double x) const {
    // The curve is fetched from the object at each call, so a script sees the one that is set at
    // that moment.
    return IsAlive(m_constCurve) ? m_constCurve->GetValue().Compute(x) : 0.0;
}

CASCaptureCurveProxy::CASCaptureCurveProxy(CASProxyBlock &block, ICaptureCurve *curve)
    : CASConstCaptureCurveProxy(block, curve), m_curve(curve) {
    m_kind = kCurveProxy;
}

void CASCaptureCurveProxy::Disconnect() {
    CASConstCaptureCurveProxy::Disconnect();
    m_curve = nullptr;
}

// Copies the other proxy's current curve into this object. The proxies stay independent: a later
// change of the source is not followed.
CASCaptureCurveProxy &CASCaptureCurveProxy::Assign(const CASConstCaptureCurveProxy &other) {
    // One report when either side is gone.
    if (IsAlive(m_curve && other.GetConstCurve() ? m_curve : nullptr))
        m_curve->SetValue(other.GetConstCurve()->GetValue());
    return *this;
}

CASConstCaptureSurfaceProxy::CASConstCaptureSurfaceProxy(CASProxyBlock &block, const IConstCaptureSurface *surface)
    : CASProxyBase(block), m_constSurface(surface) {
    m_kind = kConstSurfaceProxy;
}

double CASConstCaptureSurfaceProxy::Compute(double x, double y) const {
    return IsAlive(m_constSurface) ? m_constSurface->GetValue().Compute(x, y) : 0.0;
}

CASCaptureSurfaceProxy::CASCaptureSurfaceProxy(CASProxyBlock &block, ICaptureSurface *surface)
    : CASConstCaptureSurfaceProxy(block, surface), m_surface(surface) {
    m_kind = kSurfaceProxy;
}

void CASCaptureSurfaceProxy::Disconnect() {
    CASConstCaptureSurfaceProxy::Disconnect();
    m_surface = nullptr;
}

CASCaptureSurfaceProxy &CASCaptureSurfaceProxy::Assign(const CASConstCaptureSurfaceProxy &other) {
    // The argument is null when either surface is gone. A live target with a dead source therefore
    // still raises the exception, once, and keeps its old value.
    if (IsAlive(m_surface && other.GetConstSurface() ? m_surface : nullptr))
        m_surface->SetValue(other.GetConstSurface()->GetValue());
    return *this;
}

CASConstActionProxy::CASConstActionProxy(CASProxyBlock &block, IConstAction *action)
    : CASProxyBase(block), m_action(action) {
    m_kind = kActionProxy;
}

void CASConstActionProxy::Call() {
    // An action is the host's work (a dialog, a menu with its own message loop), not the script's
    // memory; a script it runs is budgeted again.
    AngelScriptEngine::CScriptMemoryBudget::CScope unbudgeted(nullptr);
    // A dead action raises the exception and runs nothing.
    if (IsAlive(m_action))
        m_action->Execute();
}

} // namespace Wexel::AppEngineAngelScript
