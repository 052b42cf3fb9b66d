/*
 * Turns a sample and a segment's byte offset into an address, silencing the whole buffer first
 * when the flag asks for it.
 */
#include "WexelExt/DXPlugin/DXBuffer.h"

#include "Platform/DXiHost/SampleFlag.h"

namespace WexelExt {
namespace DXPlugin {

BYTE *CDXBuffer::GetPointer() {
    if (!sample)
        return nullptr;
    BYTE *start = nullptr;
    if (FAILED(sample->GetPointer(&start)) || !start)
        return nullptr;
    // Reached only once a pointer was obtained, so a failed call leaves the flag set for the next
    // one.
    if (flag) {
        IUnknown *sampleFlag = nullptr;
        if (SUCCEEDED(sample->QueryInterface(IID_IHostSampleFlag, reinterpret_cast<void **>(&sampleFlag))) &&
            sampleFlag)
            sampleFlag->Release();
        else
            ZeroMemory(start, static_cast<SIZE_T>(sample->GetSize()));
        flag = 0;
    }
    return start + byteOffset;
}

} // namespace DXPlugin
} // namespace WexelExt
