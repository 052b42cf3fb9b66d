#pragma once

#include "Platform/DirectShowBase/Enumerator.h"

#include <windows.h>
#include <strmif.h>

namespace DirectShowBase {

class CBaseFilter;
class CEnumPins;

using TEnumPinsBase = TEnumerator<CEnumPins, IEnumPins, IID_IEnumPins, IPin *, CBaseFilter, int>;

// Enumerates a filter's pins in their order. Holds a reference on the filter.
class CEnumPins : public TEnumPinsBase {
public:
    explicit CEnumPins(CBaseFilter *filter, int position = 0);

    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;

private:
    friend TEnumPinsBase;
    ULONG Fetch(ULONG count, IPin **pins);
};

} // namespace DirectShowBase
