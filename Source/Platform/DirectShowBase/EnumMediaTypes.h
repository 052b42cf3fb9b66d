#pragma once

#include "Platform/DirectShowBase/Enumerator.h"

#include <windows.h>
#include <strmif.h>

namespace DirectShowBase {

class CBasePin;
class CEnumMediaTypes;

using TEnumMediaTypesBase =
    TEnumerator<CEnumMediaTypes, IEnumMediaTypes, IID_IEnumMediaTypes, AM_MEDIA_TYPE *, CBasePin, ULONG>;

// Enumerates a pin's preferred media types (its GetMediaType by position) as task-memory copies.
// Holds a reference on the pin, and so on its filter.
class CEnumMediaTypes : public TEnumMediaTypesBase {
public:
    explicit CEnumMediaTypes(CBasePin *pin, ULONG position = 0);

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;

private:
    friend TEnumMediaTypesBase;
    ULONG Fetch(ULONG count, AM_MEDIA_TYPE **types);
};

} // namespace DirectShowBase
