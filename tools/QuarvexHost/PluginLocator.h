#pragma once

#include <strmif.h>

#include <string>

namespace QuarvexHost {

// Finds a registered DirectShow filter by its class identifier ("{...}") or by the name it was
// registered with in the filter mapper (case-insensitive), and creates it through COM.
class CPluginLocator {
public:
    // False, with the reason in error, when nothing registered answers to the name.
    static bool Find(const std::string &nameOrClsid, CLSID *clsid, std::string *error);
    // A new instance of the filter, or null with the reason in error.
    static IBaseFilter *Create(const std::string &nameOrClsid, std::string *error);
};

// The text of a COM result: "0x80040154 (class not registered)" when the system knows it.
std::string DescribeResult(HRESULT result);
std::string ToUtf8(const wchar_t *text);
std::wstring FromUtf8(const std::string &text);

} // namespace QuarvexHost
