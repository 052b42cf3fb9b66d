#pragma once

#include <strmif.h>

#include <string>

namespace QuarvexHost {

// Finds a registered DirectShow filter by its class identifier ("{...}") or by the name it was
// registered with in the filter mapper (case-insensitive), and creates it through COM.
class CPluginLocator {
public:
    // False, with the reason in error, when nothing registered answers to the name. unknown (when
    // given) tells a name or identifier that leads to no registered filter from a failure to look.
    static bool Find(const std::string &nameOrClsid, CLSID *clsid, std::string *error, bool *unknown = nullptr);
    // A new instance of the filter, or null with the reason in error; unknown as for Find, a class
    // that COM does not know included.
    static IBaseFilter *Create(const std::string &nameOrClsid, std::string *error, bool *unknown = nullptr);
};

// A COM result in words: its name and meaning when the host knows it ("REGDB_E_CLASSNOTREG, class
// not registered: ..."), else the system's message text, else what kind of result it is; the
// number follows in parentheses.
std::string DescribeResult(HRESULT result);
std::string ToUtf8(const wchar_t *text);
std::wstring FromUtf8(const std::string &text);

} // namespace QuarvexHost
