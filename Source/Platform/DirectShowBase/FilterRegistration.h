#pragma once

#include <windows.h>

namespace DirectShowBase {

// What the filter mapper records of a filter: its pins and the media types each one takes.
struct CMediaTypeRegistration {
    const CLSID *majorType;
    const CLSID *minorType;
};

struct CPinRegistration {
    const WCHAR *name;
    BOOL rendered;
    BOOL output;
    BOOL zeroAllowed;
    BOOL manyAllowed;
    const CLSID *connectsToFilter;
    const WCHAR *connectsToPin;
    UINT mediaTypeCount;
    const CMediaTypeRegistration *mediaTypes;
};

struct CFilterRegistration {
    const CLSID *clsid;
    const WCHAR *name;
    DWORD merit;
    UINT pinCount;
    const CPinRegistration *pins;
};

// Registers the filter with the system's filter mapper (in the category of ordinary filters),
// replacing an earlier registration, or removes it (a missing registration is no failure).
HRESULT RegisterFilterWithMapper(const CFilterRegistration &filter, bool registering);

} // namespace DirectShowBase
