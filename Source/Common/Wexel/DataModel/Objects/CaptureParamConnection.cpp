#include "Wexel/DataModel/Objects/CaptureParamConnection.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"
#include "Wexel/Math/Functions/MappingFunctions.h"

namespace Wexel::DataModel::Objects {

namespace {

// A NaN on either side is no difference.
bool Differs(double a, double b) {
    return a < b || a > b;
}

} // namespace

CCaptureParamConnection::CCaptureParamConnection(ICaptureParam *second, ICaptureParam *first)
    : m_first(first), m_second(second), m_firstValueChanged(this, &CCaptureParamConnection::OnFirstValueChanged),
      m_firstCaptured(this, &CCaptureParamConnection::OnFirstCaptured),
      m_firstReleased(this, &CCaptureParamConnection::OnFirstReleased),
      m_secondValueChanged(this, &CCaptureParamConnection::OnSecondValueChanged),
      m_secondCaptured(this, &CCaptureParamConnection::OnSecondCaptured),
      m_secondReleased(this, &CCaptureParamConnection::OnSecondReleased) {
    Math::GetMappingFunctions(Math::DefaultMappingLaw, m_forward, m_inverse);
}

CCaptureParamConnection::~CCaptureParamConnection() {
    Enable(false);
}

void CCaptureParamConnection::SetFirstParam(ICaptureParam *param) {
    const bool wasEnabled = m_enabled;
    Enable(false);
    m_first = param;
    Enable(wasEnabled);
}

void CCaptureParamConnection::SetSecondParam(ICaptureParam *param) {
    const bool wasEnabled = m_enabled;
    Enable(false);
    m_second = param;
    Enable(wasEnabled);
}

void CCaptureParamConnection::SetLaw(int law) {
    Math::GetMappingFunctions(law, m_forward, m_inverse);
    if (m_enabled)
        PropagateFirst();
}

void CCaptureParamConnection::SetNormalized(bool normalized) {
    if (normalized == m_normalized)
        return;
    m_normalized = normalized;
    if (m_enabled)
        PropagateFirst();
}

void CCaptureParamConnection::SetReverse(bool reverse) {
    if (reverse == m_reverse)
        return;
    m_reverse = reverse;
    if (m_enabled)
        PropagateFirst();
    m_reverseChanged.Notify();
}

void CCaptureParamConnection::SetDiff(bool diff) {
    if (diff == m_diff)
        return;
    m_diff = diff;
    if (!diff && m_enabled)
        PropagateFirst();
}

// From the second parameter the mapping runs backwards: the reverse is undone within the second's
// range, then the inverse law gives the first's value, so that a value taken over and back again
// comes home unchanged.
double CCaptureParamConnection::Map(const ICaptureParam &param, double x) const {
    const bool fromFirst = &param == m_first;
    const IConstParamInfo &from = param.GetInfo();
    const ICaptureParam *other = fromFirst ? m_second : m_first;
    const IConstParamInfo &to = other->GetInfo();
    if (m_normalized) {
        double n = Math::NormalizeInRange(x, from.GetMin(), from.GetMax());
        double y;
        if (fromFirst) {
            y = m_forward->Compute(n);
            if (m_reverse)
                y = 1.0 - y;
        } else {
            if (m_reverse)
                n = 1.0 - n;
            y = m_inverse->Compute(n);
        }
        return to.GetMin() + y * (to.GetMax() - to.GetMin());
    }
    if (fromFirst) {
        const double y = m_forward->Compute(x);
        return m_reverse ? (to.GetMax() - y) + to.GetMin() : y;
    }
    return m_inverse->Compute(m_reverse ? (from.GetMax() - x) + from.GetMin() : x);
}

void CCaptureParamConnection::Propagate(ICaptureParam *from, ICaptureParam *to, double lastValue) {
    if (m_paused)
        return;
    ++m_depth;
    if (((m_constraint && !m_diff) || m_depth < 2) && from && to) {
        if (m_diff) {
            const double value = from->GetValue();
            to->SetValue(to->GetValue() + Map(*from, value) - Map(*from, lastValue));
        } else {
            const double mapped = Map(*from, from->GetValue());
            to->SetValue(mapped);
            if (Differs(to->GetValue(), mapped) && m_constraint && m_depth < 2)
                Propagate(to, from, 0.0);
        }
        if (m_first && m_second) {
            m_lastFirst = m_first->GetValue();
            m_lastSecond = m_second->GetValue();
        }
    }
    --m_depth;
}

void CCaptureParamConnection::PropagateFirst() {
    Propagate(m_first, m_second, m_lastFirst);
}

void CCaptureParamConnection::OnFirstCaptured() {
    if (m_second->IsCaptured())
        return;
    m_secondCapturedByConnection = true;
    m_second->Capture();
}

void CCaptureParamConnection::OnFirstValueChanged() {
    if (m_enabled)
        PropagateFirst();
}

void CCaptureParamConnection::OnFirstReleased() {
    if (!m_secondCapturedByConnection)
        return;
    m_secondCapturedByConnection = false;
    m_second->Release();
}

void CCaptureParamConnection::OnSecondCaptured() {
    if (m_first->IsCaptured())
        return;
    m_firstCapturedByConnection = true;
    m_first->Capture();
}

void CCaptureParamConnection::OnSecondValueChanged() {
    if (m_enabled)
        Propagate(m_second, m_first, m_lastSecond);
}

void CCaptureParamConnection::OnSecondReleased() {
    if (!m_firstCapturedByConnection)
        return;
    m_firstCapturedByConnection = false;
    m_first->Release();
}

void CCaptureParamConnection::AddListeners(ICaptureParam &param, Core::ICommand &captured, Core::ICommand &valueChanged,
                                           Core::ICommand &released) {
    param.GetValueChangedEventProvider().AddListener(valueChanged);
    param.GetCaptureEvent().AddListener(captured);
    param.GetReleaseEvent().AddListener(released);
}

void CCaptureParamConnection::RemoveListeners(ICaptureParam &param, Core::ICommand &captured,
                                              Core::ICommand &valueChanged, Core::ICommand &released) {
    param.GetValueChangedEventProvider().RemoveListener(valueChanged);
    param.GetCaptureEvent().RemoveListener(captured);
    param.GetReleaseEvent().RemoveListener(released);
}

void CCaptureParamConnection::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    if (m_first && m_second) {
        if (enable) {
            const bool firstCaptured = m_first->IsCaptured();
            if (firstCaptured)
                OnFirstCaptured();
            AddListeners(*m_first, m_firstCaptured, m_firstValueChanged, m_firstReleased);
            if (!firstCaptured && m_second->IsCaptured())
                OnSecondCaptured();
            AddListeners(*m_second, m_secondCaptured, m_secondValueChanged, m_secondReleased);
            m_enabled = true;
            m_lastFirst = m_first->GetValue();
            m_lastSecond = m_second->GetValue();
            PropagateFirst();
        } else {
            RemoveListeners(*m_first, m_firstCaptured, m_firstValueChanged, m_firstReleased);
            RemoveListeners(*m_second, m_secondCaptured, m_secondValueChanged, m_secondReleased);
            m_enabled = false;
            if (m_secondCapturedByConnection) {
                m_secondCapturedByConnection = false;
                m_second->Release();
            }
            if (m_firstCapturedByConnection) {
                m_firstCapturedByConnection = false;
                m_first->Release();
            }
        }
    } else {
        m_enabled = enable;
    }
    m_enableChanged.Notify();
}

void CCaptureParamConnection::Disconnect() {
    SetFirstParam(nullptr);
    SetSecondParam(nullptr);
}

void CCaptureParamConnection::Pause(bool pause) {
    if (pause == m_paused)
        return;
    m_paused = pause;
    if (!pause && m_enabled) {
        Enable(false);
        Enable(true);
    }
}

} // namespace Wexel::DataModel::Objects
