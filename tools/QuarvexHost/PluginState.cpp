#include "QuarvexHost/PluginState.h"

#include "QuarvexHost/PluginLocator.h"

#include <objidl.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace QuarvexHost {

namespace {

IPersistStream *PersistenceOf(IBaseFilter *filter, std::string *error) {
    IPersistStream *persist = nullptr;
    if (FAILED(filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void **>(&persist))) || !persist) {
        *error = "the plug-in keeps no state (it has no IPersistStream)";
        return nullptr;
    }
    return persist;
}

} // namespace

bool CPluginState::Save(IBaseFilter *filter, const std::string &path, std::string *error) {
    IPersistStream *persist = PersistenceOf(filter, error);
    if (!persist) {
        return false;
    }
    IStream *stream = nullptr;
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (SUCCEEDED(result)) {
        result = persist->Save(stream, TRUE);
    }
    persist->Release();
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(result)) {
        result = GetHGlobalFromStream(stream, &memory);
    }
    STATSTG status{};
    if (SUCCEEDED(result)) {
        result = stream->Stat(&status, STATFLAG_NONAME);
    }
    std::vector<char> bytes;
    if (SUCCEEDED(result)) {
        const auto *data = static_cast<const char *>(GlobalLock(memory));
        bytes.assign(data, data + status.cbSize.QuadPart);
        GlobalUnlock(memory);
    }
    if (stream) {
        stream->Release();
    }
    if (FAILED(result)) {
        *error = "the plug-in could not save its state: " + DescribeResult(result);
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !file.flush()) {
        *error = "cannot write the state file " + path;
        return false;
    }
    return true;
}

bool CPluginState::Load(IBaseFilter *filter, const std::string &path, std::string *error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot open the state file " + path;
        return false;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        *error = "cannot read the state file " + path;
        return false;
    }
    IPersistStream *persist = PersistenceOf(filter, error);
    if (!persist) {
        return false;
    }
    IStream *stream = nullptr;
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    ULONG written = 0;
    if (SUCCEEDED(result) && !bytes.empty()) {
        result = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    }
    if (SUCCEEDED(result)) {
        LARGE_INTEGER zero{};
        result = stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    }
    if (SUCCEEDED(result)) {
        result = persist->Load(stream);
    }
    if (stream) {
        stream->Release();
    }
    persist->Release();
    if (FAILED(result)) {
        *error = "the plug-in refused the state in " + path + ": " + DescribeResult(result);
        return false;
    }
    return true;
}

} // namespace QuarvexHost
