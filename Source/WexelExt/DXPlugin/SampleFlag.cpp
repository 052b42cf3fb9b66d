/*
 * Reads and writes a 32-bit flag kept behind an optional COM interface of a media sample. The
 * interface is queried anew in each call and released before returning, so no reference to the
 * sample outlives the call.
 */
#include "WexelExt/DXPlugin/SampleFlag.h"

#include "Platform/DXiHost/SampleFlag.h"

namespace WexelExt {
namespace DXPlugin {

namespace {

IHostSampleFlag *QuerySampleFlag(IMediaSample *sample) {
    IHostSampleFlag *flag = nullptr;
    if (!sample || FAILED(sample->QueryInterface(IID_IHostSampleFlag, reinterpret_cast<void **>(&flag))))
        return nullptr;
    return flag;
}

} // namespace

DWORD ReadSampleFlag(IMediaSample *sample) {
    IHostSampleFlag *flag = QuerySampleFlag(sample);
    if (!flag)
        return 0;
    DWORD value = 0;
    // Whatever a failed call left in value is dropped, so failure reads like a sample without the
    // interface.
    if (FAILED(flag->GetFlag(&value)))
        value = 0;
    flag->Release();
    return value;
}

void WriteSampleFlag(IMediaSample *sample, DWORD value) {
    if (IHostSampleFlag *flag = QuerySampleFlag(sample)) {
        flag->SetFlag(value);
        flag->Release();
    }
}

} // namespace DXPlugin
} // namespace WexelExt
