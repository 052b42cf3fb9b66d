#pragma once

#include <strmif.h>

#include <string>

namespace QuarvexHost {

// A plug-in's state kept in a file: the bytes its IPersistStream writes into a memory stream, and
// read back through the same interface. False, with the reason in error, on any failure.
class CPluginState {
public:
    static bool Save(IBaseFilter *filter, const std::string &path, std::string *error);
    static bool Load(IBaseFilter *filter, const std::string &path, std::string *error);
};

} // namespace QuarvexHost
