#pragma once

#include "Platform/VST3/FUnknown.h"

namespace Steinberg {

// A byte stream that states are written to and read from.
class IBStream : public FUnknown {
public:
    enum IStreamSeekMode : int32 {
        kIBSeekSet = 0,
        kIBSeekCur = 1,
        kIBSeekEnd = 2,
    };

    virtual tresult PLUGIN_API read(void *buffer, int32 numBytes, int32 *numBytesRead) = 0;
    virtual tresult PLUGIN_API write(void *buffer, int32 numBytes, int32 *numBytesWritten) = 0;
    virtual tresult PLUGIN_API seek(int64 pos, int32 mode, int64 *result) = 0;
    virtual tresult PLUGIN_API tell(int64 *pos) = 0;

    static constexpr InterfaceID iid{0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B};
};

} // namespace Steinberg
