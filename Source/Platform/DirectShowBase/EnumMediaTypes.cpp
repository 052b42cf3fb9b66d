/*
 * Lists a pin's types by asking GetMediaType for one position after another, until it returns
 * something other than S_OK.
 */
#include "Platform/DirectShowBase/EnumMediaTypes.h"

#include "Platform/DirectShowBase/BasePin.h"

namespace DirectShowBase {

CEnumMediaTypes::CEnumMediaTypes(CBasePin *pin, ULONG position) : TEnumMediaTypesBase(pin, position) {}

ULONG CEnumMediaTypes::Fetch(ULONG count, AM_MEDIA_TYPE **types) {
    ULONG done = 0;
    while (done < count) {
        CMediaType type;
        if (m_owner->GetMediaType(static_cast<int>(m_position), &type) != S_OK) {
            break;
        }
        types[done] = CreateMediaType(&type);
        if (!types[done]) {
            break;
        }
        // Moves on only after a successful copy, so a failed allocation doesn't lose the type.
        ++m_position;
        ++done;
    }
    return done;
}

HRESULT CEnumMediaTypes::Skip(ULONG count) {
    CMediaType type;
    // Probes the last skipped entry: from position 2, skipping 3 asks for index 4.
    if (m_owner->GetMediaType(static_cast<int>(m_position + count) - 1, &type) != S_OK) {
        return S_FALSE;
    }
    m_position += count;
    return S_OK;
}

} // namespace DirectShowBase
