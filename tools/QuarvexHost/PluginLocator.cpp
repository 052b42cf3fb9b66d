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

// Subkeys added to or removed from the classes' registrations (the filter mapper's categories and
// their filters among them) since the watch began.
class CRegistrationsWatch {
public:
    CRegistrationsWatch() {
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"CLSID", 0, KEY_NOTIFY, &m_key) == ERROR_SUCCESS) {
            m_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            m_watching =
                m_event && RegNotifyChangeKeyValue(m_key, TRUE, REG_NOTIFY_CHANGE_NAME, m_event, TRUE) == ERROR_SUCCESS;
        }
    }
    CRegistrationsWatch(const CRegistrationsWatch &) = delete;
    CRegistrationsWatch &operator=(const CRegistrationsWatch &) = delete;
    ~CRegistrationsWatch() {
        if (m_key) {
            RegCloseKey(m_key);
        }
        if (m_event) {
            CloseHandle(m_event);
        }
    }

    // True as well when nothing could be watched.
    bool Changed() const { return !m_watching || WaitForSingleObject(m_event, 0) == WAIT_OBJECT_0; }

private:
    HKEY m_key = nullptr;
    HANDLE m_event = nullptr;
    bool m_watching = false;
};

// Whether one pass over the mapper's filters finds the name; false with the reason in error when
// the mapper cannot list them.
bool MatchInMapper(const std::wstring &name, CLSID *clsid, bool *matched, std::string *error) {
    *matched = false;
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
    IMoniker *moniker = nullptr;
    while (!*matched && found->Next(1, &moniker, nullptr) == S_OK) {
        IPropertyBag *bag = nullptr;
        if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void **>(&bag)))) {
            if (SameName(ReadProperty(bag, L"FriendlyName"), name)) {
                *matched = SUCCEEDED(CLSIDFromString(ReadProperty(bag, L"CLSID").c_str(), clsid));
            }
            bag->Release();
        }
        moniker->Release();
    }
    found->Release();
    return true;
}

// The filters of the mapper, by the names and identifiers they were registered with. The mapper
// walks its registry keys one by one, by position: a filter that sorts before the one asked for,
// registered or removed by another program meanwhile, moves it to a position the walk has passed.
// A name missed by a walk during which registrations came or went is looked for again; a walk
// with none is the whole list.
bool FindInMapper(const std::wstring &name, CLSID *clsid, std::string *error, bool *unknown) {
    // A walk misses a filter only when a registration shifts it at the moment the walk passes it:
    // even beside a program that registers and removes a filter before it without pause (three
    // walks in four missed it), forty walks all miss it once in hundreds of thousands of lookups.
    // A name that is not there costs one walk, forty only under such registrations.
    constexpr int kWalks = 40;
    for (int walk = 1;; ++walk) {
        const CRegistrationsWatch watch;
        bool matched = false;
        if (!MatchInMapper(name, clsid, &matched, error)) {
            return false;
        }
        if (matched) {
            return true;
        }
        if (!watch.Changed() || walk == kWalks) {
            break;
        }
    }
    *error = "no filter is registered under the name \"" + ToUtf8(name.c_str()) +
             "\": bash scripts/host.sh list shows the registered names";
    *unknown = true;
    return false;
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

// The results a host meets, by the names the COM and DirectShow headers give them, with their
// meaning where the system may have no text for them (Wine's message table lacks DirectShow's).
const struct {
    HRESULT result;
    const char *name;
    const char *text;
} kKnownResults[] = {
    {S_FALSE, "S_FALSE", "success, with nothing done or a condition false"},
    {E_FAIL, "E_FAIL", "unspecified failure"},
    {E_INVALIDARG, "E_INVALIDARG", "an argument is invalid"},
    {E_POINTER, "E_POINTER", "a pointer is invalid"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "out of memory"},
    {E_NOTIMPL, "E_NOTIMPL", "not implemented"},
    {E_NOINTERFACE, "E_NOINTERFACE", "interface not supported"},
    {E_UNEXPECTED, "E_UNEXPECTED", "unexpected failure"},
    {E_ACCESSDENIED, "E_ACCESSDENIED", "access denied"},
    {E_ABORT, "E_ABORT", "operation aborted"},
    {E_HANDLE, "E_HANDLE", "invalid handle"},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG",
     "class not registered: register the plug-in's DLL with regsvr32 (scripts/run.sh does)"},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE", "the DLL does not serve this class"},
    {CO_E_NOTINITIALIZED, "CO_E_NOTINITIALIZED", "COM is not initialised"},
    {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND", "the registered DLL cannot be found: register it again"},
    {CO_E_ERRORINDLL, "CO_E_ERRORINDLL", "the registered DLL cannot be loaded"},
    {STG_E_INVALIDFUNCTION, "STG_E_INVALIDFUNCTION", "the stream cannot do that"},
    {STG_E_READFAULT, "STG_E_READFAULT", "the stream cannot be read"},
    {STG_E_MEDIUMFULL, "STG_E_MEDIUMFULL", "no room left"},
    {VFW_E_INVALIDMEDIATYPE, "VFW_E_INVALIDMEDIATYPE", "the media type is invalid"},
    {VFW_E_INVALIDSUBTYPE, "VFW_E_INVALIDSUBTYPE", "the media subtype is invalid"},
    {VFW_E_NEED_OWNER, "VFW_E_NEED_OWNER", "the object needs an owner"},
    {VFW_E_ALREADY_CONNECTED, "VFW_E_ALREADY_CONNECTED", "the pin is already connected"},
    {VFW_E_NO_ACCEPTABLE_TYPES, "VFW_E_NO_ACCEPTABLE_TYPES", "no acceptable media types between the pins"},
    {VFW_E_INVALID_DIRECTION, "VFW_E_INVALID_DIRECTION", "the pins have the wrong directions"},
    {VFW_E_NOT_CONNECTED, "VFW_E_NOT_CONNECTED", "the pin is not connected"},
    {VFW_E_NO_ALLOCATOR, "VFW_E_NO_ALLOCATOR", "no sample buffer allocator"},
    {VFW_E_RUNTIME_ERROR, "VFW_E_RUNTIME_ERROR", "a run-time error occurred"},
    {VFW_E_BUFFER_NOTSET, "VFW_E_BUFFER_NOTSET", "no buffer space has been set"},
    {VFW_E_BUFFER_OVERFLOW, "VFW_E_BUFFER_OVERFLOW", "the buffer is not big enough"},
    {VFW_E_BADALIGN, "VFW_E_BADALIGN", "invalid alignment"},
    {VFW_E_ALREADY_COMMITTED, "VFW_E_ALREADY_COMMITTED", "the allocator is already committed"},
    {VFW_E_BUFFERS_OUTSTANDING, "VFW_E_BUFFERS_OUTSTANDING", "buffers are still held"},
    {VFW_E_NOT_COMMITTED, "VFW_E_NOT_COMMITTED", "the allocator is not committed"},
    {VFW_E_SIZENOTSET, "VFW_E_SIZENOTSET", "the allocator's size is not set"},
    {VFW_E_NOT_FOUND, "VFW_E_NOT_FOUND", "not found"},
    {VFW_E_CANNOT_CONNECT, "VFW_E_CANNOT_CONNECT", "no combination of intermediate filters connects the pins"},
    {VFW_E_CANNOT_RENDER, "VFW_E_CANNOT_RENDER", "no combination of filters renders the stream"},
    {VFW_E_TYPE_NOT_ACCEPTED, "VFW_E_TYPE_NOT_ACCEPTED", "the media type is not accepted"},
    {VFW_E_WRONG_STATE, "VFW_E_WRONG_STATE", "not possible in the filter's current state"},
    {VFW_E_NOT_STOPPED, "VFW_E_NOT_STOPPED", "the filter is not stopped"},
    {VFW_E_NOT_PAUSED, "VFW_E_NOT_PAUSED", "the filter is not paused"},
    {VFW_E_NOT_RUNNING, "VFW_E_NOT_RUNNING", "the filter is not running"},
    {VFW_E_STATE_CHANGED, "VFW_E_STATE_CHANGED", "the filter's state changed"},
    {VFW_E_SAMPLE_REJECTED, "VFW_E_SAMPLE_REJECTED", "the sample was rejected"},
    {VFW_E_SAMPLE_TIME_NOT_SET, "VFW_E_SAMPLE_TIME_NOT_SET", "the sample carries no time"},
    {VFW_E_TIMEOUT, "VFW_E_TIMEOUT", "timed out"},
    {VFW_E_INVALID_FILE_FORMAT, "VFW_E_INVALID_FILE_FORMAT", "the data's format is invalid"},
    {VFW_E_UNSUPPORTED_AUDIO, "VFW_E_UNSUPPORTED_AUDIO", "the audio format is not supported"},
};

std::string DescribeResult(HRESULT result) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    for (const auto &known : kKnownResults) {
        if (known.result == result) {
            return std::string(known.name) + ", " + known.text + " (" + code + ")";
        }
    }
    wchar_t *message = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<LPWSTR>(&message), 0, nullptr);
    std::string described = length && message ? ToUtf8(message) : std::string();
    if (message) {
        LocalFree(message);
    }
    while (!described.empty() && (described.back() == '\n' || described.back() == '\r' || described.back() == ' ' ||
                                  described.back() == '.')) {
        described.pop_back();
    }
    if (described.empty()) {
        char unknown[96];
        std::snprintf(unknown, sizeof unknown, "%s result %u of facility %u, which the host has no name for",
                      FAILED(result) ? "a failure" : "a success", static_cast<unsigned>(HRESULT_CODE(result)),
                      static_cast<unsigned>(HRESULT_FACILITY(result)));
        described = unknown;
    }
    return described + " (" + code + ")";
}

bool CPluginLocator::Find(const std::string &nameOrClsid, CLSID *clsid, std::string *error, bool *unknown) {
    bool unknownName = false;
    if (!unknown) {
        unknown = &unknownName;
    }
    *unknown = false;
    if (nameOrClsid.empty()) {
        *error = "no plug-in named: give its name or class identifier (bash scripts/host.sh list shows them)";
        *unknown = true;
        return false;
    }
    const std::wstring name = FromUtf8(nameOrClsid);
    if (name.front() == L'{') {
        if (FAILED(CLSIDFromString(name.c_str(), clsid))) {
            *error =
                "\"" + nameOrClsid + "\" is not a class identifier of the form {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
            *unknown = true;
            return false;
        }
        return true;
    }
    return FindInMapper(name, clsid, error, unknown);
}

IBaseFilter *CPluginLocator::Create(const std::string &nameOrClsid, std::string *error, bool *unknown) {
    CLSID clsid;
    if (!Find(nameOrClsid, &clsid, error, unknown)) {
        return nullptr;
    }
    IBaseFilter *filter = nullptr;
    const HRESULT result =
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void **>(&filter));
    if (FAILED(result) || !filter) {
        *error = "cannot create the plug-in " + nameOrClsid + ": " + DescribeResult(result);
        if (unknown) {
            *unknown = result == REGDB_E_CLASSNOTREG;
        }
        return nullptr;
    }
    return filter;
}

} // namespace QuarvexHost
