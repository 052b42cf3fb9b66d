/*
 * Hands out a filter's pins by index, each with a reference the caller must release.
 */
#include "Platform/DirectShowBase/EnumPins.h"

#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/BasePin.h"

namespace DirectShowBase {

CEnumPins::CEnumPins(CBaseFilter *filter, int position) : TEnumPinsBase(filter, position) {}

ULONG CEnumPins::Fetch(ULONG count, IPin **pins) {
    ULONG done = 0;
    while (done < count && m_position < m_owner->GetPinCount()) {
        CBasePin *pin = m_owner->GetPin(m_position++);
        // A null pin uses up its position but isn't counted as fetched.
        if (!pin) {
            continue;
        }
        pins[done] = pin;
        pin->AddRef();
        ++done;
    }
    return done;
}

HRESULT CEnumPins::Skip(ULONG count) {
    const int left = m_owner->GetPinCount() - m_position;
    // Compared in 64 bits so a huge count can't turn negative. With 3 pins at position 1, skipping
    // 5 stops at 3 and returns S_FALSE.
    if (static_cast<LONGLONG>(count) > left) {
        m_position = m_owner->GetPinCount();
        return S_FALSE;
    }
    m_position += static_cast<int>(count);
    return S_OK;
}

} // namespace DirectShowBase
