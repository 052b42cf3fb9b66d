#pragma once

#include <strmif.h>

#include <cstdint>
#include <string>
#include <vector>

namespace QuarvexHost {

// A plug-in's state kept in a file: the bytes its IPersistStream writes into a memory stream, and
// read back through the same interface. False, with the reason in error, on any failure.
class CPluginState {
public:
    // The bytes a state file holds (the host writes them through its own pending file).
    static bool Save(IBaseFilter *filter, std::vector<uint8_t> *bytes, std::string *error);
    static bool Load(IBaseFilter *filter, const std::string &path, std::string *error);

    // The state's bytes through a memory stream; the plug-in's or the stream's result.
    static HRESULT SaveBytes(IPersistStream *persist, std::vector<uint8_t> *bytes);
    static HRESULT LoadBytes(IPersistStream *persist, const std::vector<uint8_t> &bytes);
};

} // namespace QuarvexHost
