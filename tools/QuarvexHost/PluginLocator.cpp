#include "QuarvexHost/PluginLocator.h"

#include <oleauto.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <cstdio>
#include <cwctype>

namespace QuarvexHost {

namespace {

bool SameName(const std::wstring &a, const std::wstring &b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t k = 0; k < a.size(); ++k) {
        if (std::towlower(a[k]) != std::towlower(b[k])) {
            return false;
        }
    }
    return true;
}

std::wstring ReadProperty(IPropertyBag *bag, const wchar_t *name) {
    VARIANT value;
    VariantInit(&value);
    std::wstring text;
    if (SUCCEEDED(bag->Read(name, &value, nullptr)) && value.vt == VT_BSTR && value.bstrVal) {
        text = value.bstrVal;
    }
    VariantClear(&value);
    return text;
}

// The filters of the mapper with audio pins, by the names and identifiers they were registered with.
bool FindInMapper(const std::wstring &name, CLSID *clsid, std::string *error) {
    IFilterMapper2 *mapper = nullptr;
    HRESULT result = CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                      reinterpret_cast<void **>(&mapper));
    if (FAILED(result)) {
        *error = "the filter mapper is not available: " + DescribeResult(result);
        return false;
    }
    IEnumMoniker *found = nullptr;
    result = mapper->EnumMatchingFilters(&found, 0, FALSE, 0, FALSE, 0, nullptr, nullptr, nullptr, FALSE, FALSE, 0,
                                         nullptr, nullptr, nullptr);
    mapper->Release();
    if (result != S_OK || !found) {
        *error = "the filter mapper lists no filters: " + DescribeResult(result);
        return false;
    }
    bool matched = false;
    IMoniker *moniker = nullptr;
    while (!matched && found->Next(1, &moniker, nullptr) == S_OK) {
        IPropertyBag *bag = nullptr;
        if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void **>(&bag)))) {
            if (SameName(ReadProperty(bag, L"FriendlyName"), name)) {
                matched = SUCCEEDED(CLSIDFromString(ReadProperty(bag, L"CLSID").c_str(), clsid));
            }
            bag->Release();
        }
        moniker->Release();
    }
    found->Release();
    if (!matched) {
        *error = "no filter is registered under the name \"" + ToUtf8(name.c_str()) + "\"";
    }
    return matched;
}

} // namespace

std::string ToUtf8(const wchar_t *text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string result(static_cast<size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring FromUtf8(const std::string &text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (size <= 1) {
        return {};
    }
    std::wstring result(static_cast<size_t>(size - 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, result.data(), size);
    return result;
}

// Results a host meets often, which the system may have no text for.
const struct {
    HRESULT result;
    const char *text;
} kKnownResults[] = {
    {REGDB_E_CLASSNOTREG, "class not registered: register the plug-in's DLL with regsvr32"},
    {VFW_E_TYPE_NOT_ACCEPTED, "media type not accepted"},
    {VFW_E_NO_ACCEPTABLE_TYPES, "no acceptable media types"},
    {VFW_E_NOT_CONNECTED, "pin not connected"},
    {E_NOINTERFACE, "interface not supported"},
    {E_FAIL, "unspecified failure"},
};

std::string DescribeResult(HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    wchar_t *message = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    std::string text = code;
    for (const auto &known : kKnownResults) {
        if (known.result == result) {
            text += std::string(" (") + known.text + ")";
            if (message) {
                LocalFree(message);
            }
            return text;
        }
    }
    if (length && message) {
        std::string described = ToUtf8(message);
        while (!described.empty() && (described.back() == '\n' || described.back() == '\r' || described.back() == ' ' ||
                                      described.back() == '.')) {
            described.pop_back();
        }
        if (!described.empty()) {
            text += " (" + described + ")";
        }
    }
    if (message) {
        LocalFree(message);
    }
    return text;
}

bool CPluginLocator::Find(const std::string &nameOrClsid, CLSID *clsid, std::string *error) {
    if (nameOrClsid.empty()) {
        *error = "no plug-in named";
        return false;
    }
    const std::wstring name = FromUtf8(nameOrClsid);
    if (name.front() == L'{') {
        if (FAILED(CLSIDFromString(name.c_str(), clsid))) {
            *error =
                "\"" + nameOrClsid + "\" is not a class identifier of the form {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
            return false;
        }
        return true;
    }
    return FindInMapper(name, clsid, error);
}

IBaseFilter *CPluginLocator::Create(const std::string &nameOrClsid, std::string *error) {
    CLSID clsid;
    if (!Find(nameOrClsid, &clsid, error)) {
        return nullptr;
    }
    IBaseFilter *filter = nullptr;
    const HRESULT result =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void **>(&filter));
    if (FAILED(result) || !filter) {
        *error = "cannot create the plug-in " + nameOrClsid + ": " + DescribeResult(result);
        return nullptr;
    }
    return filter;
}

} // namespace QuarvexHost
