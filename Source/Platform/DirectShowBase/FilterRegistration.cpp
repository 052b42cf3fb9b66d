/*
 * Translates the module's own registration records into the filter mapper's structures and
 * registers or removes the filter. Both paths begin by unregistering; only registration goes on to
 * build the arrays. COM must be initialised on the calling thread.
 */
#include "Platform/DirectShowBase/FilterRegistration.h"

#include <strmif.h>
#include <uuids.h>

#include <vector>

namespace DirectShowBase {

HRESULT RegisterFilterWithMapper(const CFilterRegistration &filter, bool registering) {
    IFilterMapper2 *mapper = nullptr;
    HRESULT result = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                      reinterpret_cast<void **>(&mapper));
    if (FAILED(result)) {
        return result;
    }
    // Any earlier registration goes first; its absence is no failure.
    result = mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *filter.clsid);
    if (!registering) {
        mapper->Release();
        return SUCCEEDED(result) || result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) ? S_OK : result;
    }
    // All types are gathered before any pin points into the vector, since growing it could move
    // its elements and leave those pointers dangling.
    std::vector<REGPINTYPES> types;
    for (UINT i = 0; i < filter.pinCount; ++i) {
        for (UINT k = 0; k < filter.pins[i].mediaTypeCount; ++k) {
            types.push_back({filter.pins[i].mediaTypes[k].majorType, filter.pins[i].mediaTypes[k].minorType});
        }
    }
    std::vector<REGFILTERPINS> pins(filter.pinCount);
    // Index of the current pin's first type in the shared array. Pins with 2 and 1 types start at
    // 0 and 2; a pin without types gets a null pointer.
    size_t firstType = 0;
    for (UINT i = 0; i < filter.pinCount; ++i) {
        const CPinRegistration &pin = filter.pins[i];
        pins[i].strName = const_cast<LPWSTR>(pin.name);
        pins[i].bRendered = pin.rendered;
        pins[i].bOutput = pin.output;
        pins[i].bZero = pin.zeroAllowed;
        pins[i].bMany = pin.manyAllowed;
        pins[i].clsConnectsToFilter = pin.connectsToFilter;
        pins[i].strConnectsToPin = pin.connectsToPin;
        pins[i].nMediaTypes = pin.mediaTypeCount;
        pins[i].lpMediaType = pin.mediaTypeCount ? &types[firstType] : nullptr;
        firstType += pin.mediaTypeCount;
    }
    // The record only points at the pin and type arrays, so both must live until RegisterFilter
    // returns.
    REGFILTER2 record{};
    record.dwVersion = 1;
    record.dwMerit = filter.merit;
    record.cPins = filter.pinCount;
    record.rgPins = pins.data();
    result =
        mapper->RegisterFilter(*filter.clsid, filter.name, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &record);
    mapper->Release();
    return result;
}

} // namespace DirectShowBase
