// The two plug-in DLLs as hosts meet them: registered by regsvr32, loaded by COM, their class
// objects, their filters' interfaces and state changes.
#include "Platform/DXiHost/DXCustomData.h"
#include "Platform/DXiHost/MediaParams.h"
#include "Platform/DXiHost/MfxSoftSynth.h"
#include "Platform/DXiHost/StaticFilterPreset.h"

#include "QuarvexHost/HostCommands.h"

#include "Wave/WavReader.h"
#include "Wave/WavWriter.h"

#include "Support/ProcessStart.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <ocidl.h>
#include <strmif.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace QuarvexDXModuleTest {

namespace {

// One deliverable: its file, name and class identifiers.
struct SBuild {
    // A Unix-style path from the build; it goes through WindowsPath before Windows sees it.
    const char *dll;
    const char *name;
    // Kept as text with its braces because it serves two ways: joined into registry keys as it
    // stands, and turned into a CLSID by ClassID.
    const char *filter;
    const char *page;
    // Sets the width of the test signals, selects the expectations that differ between the builds
    // and gives each test instance its suffix.
    int channels;
};

// GoogleTest finds this by argument-dependent lookup and prints the name with a failing parameter;
// otherwise it would dump the structure's bytes.
void PrintTo(const SBuild &build, std::ostream *out) {
    *out << build.name;
}

const SBuild kBuilds[] = {
    {QUARVEX_DX_STEREO, "Vorlin's Quarvex", "{BB462EB7-4D89-4866-A4F8-A0340435C754}",
     "{742F9057-545E-4FA6-B685-9B5F797D73B1}", 2},
    {QUARVEX_DX_MONO, "Vorlin's Quarvex (Mono)", "{D5529495-C8C9-45E8-9712-41D583138775}",
     "{2AE80BE6-6228-48D4-BDF2-CEAE64AD882E}", 1},
};

// The category of the filter mapper's ordinary filters.
const char *kMapperInstances = "CLSID\\{083863F1-70DE-11D0-BD40-00A0C911CE86}\\Instance\\";

// Wine maps the Unix root to drive Z, so "/build/a.dll" becomes "Z:\build\a.dll". The path must be
// absolute, as the drive is simply put in front.
std::string WindowsPath(const char *path) {
    std::string windows = std::string("Z:") + path;
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// Widens the text one character at a time, which is right for the ASCII braces, digits and hyphens
// of an identifier but not for general text.
CLSID ClassID(const char *text) {
    CLSID clsid = GUID_NULL;
    const std::wstring wide(text, text + std::char_traits<char>::length(text));
    CLSIDFromString(wide.c_str(), &clsid);
    return clsid;
}

// A program's exit code, or -1 when it could not be run; its standard output goes to the file when
// one is named.
int RunProgram(std::string line, const char *outputFile = nullptr) {
    // The third field makes the file handle inheritable. The child can write to it only because of
    // this together with the inherit flag passed to CreateProcessA; either one alone would leave
    // it without a usable handle.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE output = INVALID_HANDLE_VALUE;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (outputFile) {
        output = CreateFileA(outputFile, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
        if (output == INVALID_HANDLE_VALUE)
            return -1;
        // This flag makes the child take all three standard handles from the structure, so error
        // output and input must be filled in as well, here with this process's own.
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION process{};
    // CreateProcessA takes a writable command line, so each call of the lambda works on a fresh
    // copy and the caller's text stays intact.
    const bool started = WexelTest::StartProcess([&] {
        std::string command = line;
        return CreateProcessA(nullptr, command.data(), nullptr, nullptr, outputFile ? TRUE : FALSE, 0, nullptr, nullptr,
                              &startup, &process) != FALSE;
    });
    // The child has its own inherited handle by now. This one is closed whether or not the start
    // succeeded, so that it neither leaks nor holds the file open when the report is read.
    if (output != INVALID_HANDLE_VALUE)
        CloseHandle(output);
    if (!started)
        return -1;
    // The preset value becomes the -1 result if the wait of 120 seconds runs out. The exit code is
    // fetched only after the process has ended, because a running one would report STILL_ACTIVE,
    // which looks like an ordinary code.
    DWORD exit = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &exit);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exit);
}

// Returns regsvr32's exit code, 0 for success. The path is quoted because it may contain spaces,
// and callers pass /s so that no message box waits for a click.
int Regsvr32(const std::string &options, const char *dll) {
    return RunProgram("regsvr32.exe " + options + " \"" + WindowsPath(dll) + "\"");
}

// Binary mode keeps line ends and byte positions as they are. A file that cannot be opened gives
// an empty text, so a caller's search for a phrase fails visibly.
std::string ReadText(const char *path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The samples are interleaved: 8820 stereo frames give 17640 values. If the file cannot be opened
// the result is empty and the channel count is left alone, so the caller sets it to 0 beforehand
// to notice.
std::vector<float> ReadSamples(const char *path, int *channels) {
    Wave::CWavReader reader;
    if (!reader.Open(path))
        return {};
    *channels = reader.GetChannels();
    std::vector<float> samples(static_cast<size_t>(reader.GetFramesCount() * reader.GetChannels()));
    reader.Read(samples.data(), reader.GetFramesCount());
    return samples;
}

// A key that exists but cannot be opened for reading also counts as absent.
bool KeyExists(const std::string &key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

// A string value's text, "<missing>" when there is none.
std::string Value(const std::string &key, const char *name) {
    // One byte is held back from the size, so the zeroed array always ends the text. A null name
    // reads the key's default value, where a class keeps its display name.
    char value[MAX_PATH] = {};
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    // Any type is fetched without expansion and then compared with REG_SZ, so a REG_EXPAND_SZ
    // value counts as missing instead of passing as a plain string.
    if (RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, value, &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return "<missing>";
    return std::string(value);
}

// Missing parent keys are created along the way. The ASSERT leaves only this helper; the calling
// test carries on with a recorded failure.
void CreateKey(const std::string &key) {
    HKEY handle = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                             &handle, nullptr));
    RegCloseKey(handle);
}

// The element "inputParams" of a state document's text: every parameter's value.
std::string InputParamsOf(const std::string &text) {
    // The space in the pattern keeps a longer element name from matching. When the start is not
    // found, the second search begins at npos and also finds nothing, so the result is empty. The
    // returned text stops before "/>", leaving the attributes to be compared as one string.
    const size_t start = text.find("<inputParams ");
    const size_t end = text.find("/>", start);
    return start == std::string::npos || end == std::string::npos ? std::string() : text.substr(start, end - start);
}

// The state text an instance gives the host: after the version (24 bytes) and the length (4).
std::string SavedStateText(IPersistStream *persist) {
    // TRUE ties the memory block to the stream, so the Release at the end frees both.
    IStream *stream = nullptr;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    std::string text;
    if (SUCCEEDED(persist->Save(stream, TRUE))) {
        // Stat tells how much Save wrote. STATFLAG_NONAME spares a name string that would
        // otherwise have to be freed here.
        STATSTG stat{};
        stream->Stat(&stat, STATFLAG_NONAME);
        std::vector<char> bytes(static_cast<size_t>(stat.cbSize.QuadPart));
        LARGE_INTEGER zero{};
        // Save leaves the position after the last byte written; without going back to the start
        // the read would return nothing.
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        ULONG read = 0;
        stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
        // A state of 28 bytes or fewer has no text after its header, and the result stays empty.
        if (read > 28)
            text.assign(bytes.data() + 28);
    }
    stream->Release();
    return text;
}

// Gives null for a name the module does not export. T must match the exported function's calling
// convention, which nothing here can check.
template <class T> T Export(HMODULE module, const char *name) {
    return reinterpret_cast<T>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

// T must be the interface that id names, since the pointer comes back as void and is cast without
// adjustment. A non-null answer carries a reference the caller has to release; a failed query
// gives null, with the code stored when a result pointer was passed.
template <class T> T *QueryAs(IUnknown *unknown, REFIID id, HRESULT *result = nullptr) {
    void *answer = nullptr;
    const HRESULT code = unknown->QueryInterface(id, &answer);
    if (result)
        *result = code;
    return static_cast<T *>(answer);
}

// A host's user-interface callback, counting the references it is given and the calls it gets.
class CHostCallback : public IMediaParamsUICallback {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Counts but never deletes: the object lives on a test's stack, so reaching 0 has no effect
    // and the test must outlast any holder of the pointer.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refCount; }
    ULONG STDMETHODCALLTYPE Release() override { return --refCount; }
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD *, DWORD, MP_DATA *) override { return Count(); }
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD *, DWORD, MP_DATA *) override { return Count(); }
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD *, DWORD, MP_DATA *) override { return Count(); }

    // The starting 1 stands for the test's own reference, so a reading of 2 means that exactly one
    // reference is held elsewhere.
    ULONG refCount = 1;
    int calls = 0;

private:
    HRESULT Count() {
        ++calls;
        return S_OK;
    }
};

// Both builds registered for the whole suite as regsvr32 does it (a test that removes some of it
// registers again), with COM running in each test.
class QuarvexDXModule : public ::testing::TestWithParam<SBuild> {
protected:
    // Both builds are registered for every instance of the suite, because one test expects the
    // host to list the two together. Exit codes are not looked at here; a failed registration
    // shows up in SetUp as a missing key.
    static void SetUpTestSuite() {
        for (const SBuild &build : kBuilds)
            Regsvr32("/s", build.dll);
    }
    static void TearDownTestSuite() {
        for (const SBuild &build : kBuilds)
            Regsvr32("/s /u", build.dll);
    }
    // A fatal failure here keeps the test body from running, so an unregistered DLL is reported as
    // such and not as a series of COM errors.
    void SetUp() override {
        ASSERT_TRUE(KeyExists("CLSID\\" + std::string(GetParam().filter) + "\\InprocServer32"));
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    }
    // Unused DLLs are released while COM is still initialized, so that one test's module does not
    // linger into the next.
    void TearDown() override {
        CoFreeUnusedLibraries();
        CoUninitialize();
    }

    // The caller owns the returned reference. A value-returning function cannot use ASSERT, so
    // failure is recorded here and null returned, which callers check before going on.
    IBaseFilter *NewFilter() {
        IBaseFilter *filter = nullptr;
        EXPECT_EQ(S_OK, CoCreateInstance(ClassID(GetParam().filter), nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                         reinterpret_cast<void **>(&filter)));
        return filter;
    }
};

// The project's host run in this process: its exit code, what it printed and its errors.
int RunHostInProcess(const std::vector<std::string> &arguments, std::string *out, std::string *errors) {
    std::ostringstream outStream, errorStream;
    // Runs the host's command function directly, so output and errors can be told apart without
    // files or a child process. Plug-ins load into the test process itself and use the COM that
    // SetUp started.
    const int exit = QuarvexHost::RunHost(arguments, outStream, errorStream);
    *out = outStream.str();
    *errors = errorStream.str();
    return exit;
}

} // namespace

// Walks through one registration cycle: the entries left by the suite's set-up are checked, the
// DLL is unregistered, every key is checked to be gone, and the DLL is registered again.
TEST_P(QuarvexDXModule, RegistersWhereHostsLookAndUnregistersEverything) {
    const SBuild &build = GetParam();
    const std::string filter = build.filter;
    EXPECT_EQ(build.name, Value("CLSID\\" + filter, nullptr));
    EXPECT_EQ("Both", Value("CLSID\\" + filter + "\\InprocServer32", "ThreadingModel"));
    EXPECT_TRUE(KeyExists("CLSID\\" + std::string(build.page) + "\\InprocServer32"));
    EXPECT_TRUE(KeyExists(kMapperInstances + filter));
    for (const char *root : {"DXPlugins\\", "MfxSoftSynths\\"}) {
        SCOPED_TRACE(root);
        EXPECT_EQ(build.name, Value(root + filter, "Description"));
        EXPECT_EQ("", Value(root + filter, "HelpFilePath"));
        EXPECT_EQ("", Value(root + filter, "HelpFileTopic"));
        // The property page is a COM class but not an effect, so it must not appear in the lists
        // hosts read their plug-ins from.
        EXPECT_FALSE(KeyExists(root + std::string(build.page)));
        // Stands in for settings a host stores under the plug-in's key. A registry key with
        // subkeys cannot be removed by a plain RegDeleteKey, so unregistering has to delete the
        // whole tree to pass the checks below.
        CreateKey(root + filter + "\\Host\\Settings");
    }

    ASSERT_EQ(0, Regsvr32("/s /u", build.dll));
    for (const std::string &key : {"CLSID\\" + filter, "CLSID\\" + std::string(build.page), kMapperInstances + filter,
                                   "DXPlugins\\" + filter, "MfxSoftSynths\\" + filter})
        EXPECT_FALSE(KeyExists(key)) << key;
    // The remaining tests need the registration back.
    EXPECT_EQ(0, Regsvr32("/s", build.dll));
}

// The editor's controls are version 6 whatever the host's manifest asks: the DLL carries the
// manifest that its windows are made in the context of.
TEST_P(QuarvexDXModule, CarriesTheCommonControlsManifest) {
    HMODULE module = LoadLibraryA(WindowsPath(GetParam().dll).c_str());
    ASSERT_NE(nullptr, module);
    // 24 is the Windows resource type RT_MANIFEST. The identifier 2 must agree with the one given
    // to the activation context below.
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(2), MAKEINTRESOURCEA(24));
    ASSERT_NE(nullptr, resource);
    const char *text = static_cast<const char *>(LockResource(LoadResource(module, resource)));
    ASSERT_NE(nullptr, text);
    // Resource data carries no terminating zero, so its length comes from SizeofResource.
    const std::string manifest(text, SizeofResource(module, resource));
    EXPECT_NE(std::string::npos, manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""));

    ACTCTXA description = {};
    description.cbSize = sizeof description;
    // The flags tell CreateActCtxA which fields are filled in. Creating the context goes further
    // than the text search above: Windows has to parse the manifest and resolve what it names.
    description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
    description.hModule = module;
    description.lpResourceName = MAKEINTRESOURCEA(2);
    HANDLE context = CreateActCtxA(&description);
    EXPECT_NE(INVALID_HANDLE_VALUE, context);
    // Failure is reported as INVALID_HANDLE_VALUE, not null, and such a handle must not be
    // released.
    if (context != INVALID_HANDLE_VALUE)
        ReleaseActCtx(context);
    FreeLibrary(module);
}

// The libraries a skin's scripts and drawing run on are the DLL's own API too, by name.
TEST_P(QuarvexDXModule, ExportsTheScriptAndDrawingLibrariesByName) {
    HMODULE module = LoadLibraryA(WindowsPath(GetParam().dll).c_str());
    ASSERT_NE(nullptr, module);
    auto scriptVersion = Export<const char *(*)()>(module, "asGetLibraryVersion");
    auto drawingVersion = Export<const char *(*)()>(module, "cairo_version_string");
    ASSERT_NE(nullptr, scriptVersion);
    ASSERT_NE(nullptr, drawingVersion);
    // Exact versions are expected, so updating either library means changing these strings too.
    EXPECT_STREQ("2.35.1", scriptVersion());
    EXPECT_STREQ("1.16.0", drawingVersion());
    for (const char *name : {"asCreateScriptEngine", "asGetActiveContext", "cairo_create", "cairo_destroy"})
        EXPECT_NE(nullptr, Export<void *>(module, name)) << name;
    FreeLibrary(module);
}

// Calls the DLL's entry points directly, without COM's class lookup, and follows DllCanUnloadNow
// as objects come and go.
TEST_P(QuarvexDXModule, ServesClassObjectsForItsTwoClassesOnly) {
    HMODULE module = LoadLibraryA(WindowsPath(GetParam().dll).c_str());
    ASSERT_NE(nullptr, module);
    auto getClassObject = Export<HRESULT(__stdcall *)(REFCLSID, REFIID, void **)>(module, "DllGetClassObject");
    auto canUnloadNow = Export<HRESULT(__stdcall *)()>(module, "DllCanUnloadNow");
    ASSERT_NE(nullptr, getClassObject);
    ASSERT_NE(nullptr, canUnloadNow);
    for (const char *clsid : {GetParam().filter, GetParam().page}) {
        IClassFactory *factory = nullptr;
        ASSERT_EQ(S_OK, getClassObject(ClassID(clsid), IID_IClassFactory, reinterpret_cast<void **>(&factory)));
        // An outstanding class factory alone must keep the module loaded, or a host could unload
        // the code while still holding a pointer into it.
        EXPECT_EQ(S_FALSE, canUnloadNow());
        factory->Release();
    }
    void *answer = nullptr;
    // IID_IUnknown serves merely as an identifier that is not one of the DLL's classes. The next
    // line reverses the case: a known class, but an interface its factory lacks.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, getClassObject(IID_IUnknown, IID_IClassFactory, &answer));
    EXPECT_EQ(E_NOINTERFACE, getClassObject(ClassID(GetParam().filter), IID_IBaseFilter, &answer));

    IClassFactory *factory = nullptr;
    ASSERT_EQ(S_OK, getClassObject(ClassID(GetParam().filter), IID_IClassFactory, reinterpret_cast<void **>(&factory)));
    IBaseFilter *filter = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void **>(&filter)));
    // With the factory gone, the filter is the one object left, so the S_FALSE that follows is due
    // to it alone.
    factory->Release();
    EXPECT_EQ(S_FALSE, canUnloadNow());
    filter->Release();
    // Unloading is allowed only if nothing was left counted, including by the two refused requests
    // above.
    EXPECT_EQ(S_OK, canUnloadNow());
    FreeLibrary(module);
}

TEST_P(QuarvexDXModule, FilterAnswersTheHostsInterfaces) {
    IBaseFilter *filter = NewFilter();
    ASSERT_NE(nullptr, filter);
    for (const IID *id : {&IID_IMediaFilter, &IID_IPersistStream, &IID_ISpecifyPropertyPages, &IID_IDXCustomData,
                          &__uuidof(IMediaParams), &IID_IMediaParamInfo, &IID_IMfxSoftSynth, &IID_IMfxInputPort}) {
        HRESULT result = E_FAIL;
        IUnknown *answer = QueryAs<IUnknown>(filter, *id, &result);
        EXPECT_EQ(S_OK, result);
        // A successful query added a reference; without this Release the filter would outlive the
        // test.
        if (answer)
            answer->Release();
    }
    HRESULT result = S_OK;
    // The result starts as S_OK so that the expected E_NOINTERFACE must come from the filter.
    EXPECT_EQ(nullptr, QueryAs<IUnknown>(filter, IID_IDispatch, &result));
    EXPECT_EQ(E_NOINTERFACE, result);

    CLSID clsid = GUID_NULL;
    EXPECT_EQ(S_OK, filter->GetClassID(&clsid));
    EXPECT_EQ(ClassID(GetParam().filter), clsid);
    ISpecifyPropertyPages *pages = QueryAs<ISpecifyPropertyPages>(filter, IID_ISpecifyPropertyPages);
    CAUUID list{};
    ASSERT_EQ(S_OK, pages->GetPages(&list));
    ASSERT_EQ(1u, list.cElems);
    EXPECT_EQ(ClassID(GetParam().page), list.pElems[0]);
    // The page array was allocated by the filter with COM's allocator, and by COM's rules the
    // caller frees it.
    CoTaskMemFree(list.pElems);
    pages->Release();

    IMediaParamInfo *info = QueryAs<IMediaParamInfo>(filter, IID_IMediaParamInfo);
    DWORD count = 0;
    EXPECT_EQ(S_OK, info->GetParamCount(&count));
    EXPECT_GT(count, 80u);
    MP_PARAMINFO first{};
    // Index 0 is pinned to Bypass because hosts address parameters by number; inserting one before
    // it would shift them all.
    EXPECT_EQ(S_OK, info->GetParamInfo(0, &first));
    EXPECT_STREQ(L"Bypass", first.szLabel);
    info->Release();
    filter->Release();
}

// A host may keep only the media-parameter interfaces: they hold the filter (and so the module)
// and answer as the filter does, until the last of them is released.
TEST_P(QuarvexDXModule, MediaParamsHeldAloneKeepTheFilterAndTheModule) {
    // Creates the filter through the DLL's own entry points, so that DllCanUnloadNow can be asked
    // of this same module at each stage.
    HMODULE module = LoadLibraryA(WindowsPath(GetParam().dll).c_str());
    ASSERT_NE(nullptr, module);
    auto getClassObject = Export<HRESULT(__stdcall *)(REFCLSID, REFIID, void **)>(module, "DllGetClassObject");
    auto canUnloadNow = Export<HRESULT(__stdcall *)()>(module, "DllCanUnloadNow");
    IClassFactory *factory = nullptr;
    ASSERT_EQ(S_OK, getClassObject(ClassID(GetParam().filter), IID_IClassFactory, reinterpret_cast<void **>(&factory)));
    IBaseFilter *filter = nullptr;
    ASSERT_EQ(S_OK, factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void **>(&filter)));
    factory->Release();
    IMediaParams *params = QueryAs<IMediaParams>(filter, __uuidof(IMediaParams));
    IMediaParamsSetUICallback *setCallback = QueryAs<IMediaParamsSetUICallback>(filter, IID_IMediaParamsSetUICallback);
    ASSERT_TRUE(params && setCallback);
    CHostCallback host;
    // The filter takes a reference to the callback here, raising its count from 1 to 2.
    ASSERT_EQ(S_OK, setCallback->SetUICallback(&host));
    setCallback->Release();
    IUnknown *identity = QueryAs<IUnknown>(filter, IID_IUnknown);
    // Only the address is kept, for the comparison below, and it is not called through again.
    // Holding the reference would keep the filter alive and defeat the test.
    identity->Release();

    // From here on the parameter interface is the sole holder, since the callback setter and the
    // identity pointer are already released.
    filter->Release();
    EXPECT_EQ(S_FALSE, canUnloadNow());
    IUnknown *unknown = QueryAs<IUnknown>(params, IID_IUnknown);
    ASSERT_NE(nullptr, unknown);
    // COM requires every interface of an object to answer a query for IUnknown with the same
    // pointer, whichever interface is asked.
    EXPECT_EQ(identity, unknown);
    unknown->Release();
    EXPECT_EQ(S_OK, params->SetParam(1, 0.5f));
    MP_DATA value = 0.0f;
    EXPECT_EQ(S_OK, params->GetParam(1, &value));
    EXPECT_EQ(2u, host.refCount) << "the filter still holds the host's callback";

    // A count of 0 shows that this was the last reference. The filter must then drop the callback,
    // returning its count to 1, before the module may be unloaded.
    EXPECT_EQ(0u, params->Release());
    EXPECT_EQ(1u, host.refCount) << "the host's callback goes with the filter";
    EXPECT_EQ(S_OK, canUnloadNow());
    FreeLibrary(module);
}

TEST_P(QuarvexDXModule, FilterHidesMIDIInputWithoutItsSoftSynthKey) {
    const std::string key = "MfxSoftSynths\\" + std::string(GetParam().filter);
    // Removed before the filter is created, so the new instance never meets the key. The plug-in's
    // other registrations stay, and creation through COM still works.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str()));
    IBaseFilter *filter = NewFilter();
    ASSERT_NE(nullptr, filter);
    for (const IID *id : {&IID_IMfxSoftSynth, &IID_IMfxInputPort}) {
        HRESULT result = S_OK;
        EXPECT_EQ(nullptr, QueryAs<IUnknown>(filter, *id, &result));
        EXPECT_EQ(E_NOINTERFACE, result);
    }
    filter->Release();
    // Puts the deleted key back for the tests that follow.
    EXPECT_EQ(0, Regsvr32("/s", GetParam().dll));
}

TEST_P(QuarvexDXModule, FilterPausesRunsAndStops) {
    IBaseFilter *filter = NewFilter();
    ASSERT_NE(nullptr, filter);
    // Starts with the opposite of the expected answer, so a GetState that wrote nothing would fail
    // the check.
    FILTER_STATE state = State_Running;
    EXPECT_EQ(S_OK, filter->GetState(0, &state));
    EXPECT_EQ(State_Stopped, state);
    EXPECT_EQ(S_OK, filter->Pause());
    EXPECT_EQ(S_OK, filter->Run(0));
    EXPECT_EQ(S_OK, filter->GetState(0, &state));
    EXPECT_EQ(State_Running, state);
    EXPECT_EQ(S_OK, filter->Pause());
    EXPECT_EQ(S_OK, filter->Stop());
    // Stopping a filter that is already stopped must succeed as well.
    EXPECT_EQ(S_OK, filter->Stop());
    EXPECT_EQ(S_OK, filter->GetState(0, &state));
    EXPECT_EQ(State_Stopped, state);
    filter->Release();
}

// The demo's road: a sine through the DLL in the project's host, with the drive up on a curve off
// the diagonal, comes out distorted, followed by the effect's tail.
TEST_P(QuarvexDXModule, DistortsASignalInTheProjectsHost) {
    const SBuild &build = GetParam();
    // 0.2 s at 44100 Hz. A sine of 441 Hz has 100 frames per period, so the signal holds 88.2
    // periods, and each channel receives the same values.
    const int frames = 8820;
    std::vector<float> sine(static_cast<size_t>(frames * build.channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < build.channels; ++c)
            sine[static_cast<size_t>(i * build.channels + c)] =
                0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 441.0 * i / 44100.0));
    Wave::CWavWriter writer;
    ASSERT_TRUE(writer.Open("dx-in.wav", build.channels, 44100, Wave::CWavWriter::TFormat::kFloat32));
    ASSERT_TRUE(writer.Write(sine.data(), frames));
    ASSERT_TRUE(writer.Close());

    // The names of the curve parameters contain spaces, so those arguments are quoted. The file
    // names are relative because the child starts in this process's working directory, where the
    // input was just written.
    const std::string line = "\"" + WindowsPath(QUARVEX_HOST_PROGRAM) + "\" process " + build.filter +
                             " dx-in.wav dx-out.wav --block 441 --param Drive=0.8 --param \"X+ Down=0.2\" --param "
                             "\"Y+ Down=0.5\" --param \"X- Down=0.8\" --param \"Y- Down=0.5\"";
    ASSERT_EQ(0, RunProgram(line, "dx-report.txt")) << line;
    const std::string report = ReadText("dx-report.txt");
    // The number in brackets is the parameter's index, so moving Drive within the parameter list
    // also breaks this line.
    EXPECT_NE(std::string::npos, report.find("set Drive (60) to 0.8")) << report;
    EXPECT_NE(std::string::npos, report.find("out over the input's 8820 frames: peak ")) << report;

    int channels = 0;
    const std::vector<float> out = ReadSamples("dx-out.wav", &channels);
    ASSERT_EQ(build.channels, channels);
    // More samples than went in means the host kept processing after the input ended, which is the
    // tail.
    ASSERT_GT(out.size(), sine.size());
    // Over the input's length: loud, and bent away from the sine (the least-squares fit of the sine
    // leaves a large residual).
    double sineOut = 0, sineSine = 0, outOut = 0;
    // Only the second half of the input's span is measured, leaving out the start-up of the
    // effect: for mono, samples 4410 to 8819.
    for (size_t k = sine.size() / 2; k < sine.size(); ++k) {
        sineOut += static_cast<double>(sine[k]) * out[k];
        sineSine += static_cast<double>(sine[k]) * sine[k];
        outOut += static_cast<double>(out[k]) * out[k];
    }
    EXPECT_GT(outOut, 0.01 * sineSine);
    // The best-fitting gain is sineOut / sineSine, and this is the energy left once that much sine
    // is taken out. An undistorted output of twice the sine, with sineSine 1, has sineOut 2 and
    // outOut 4, leaving 4 - 4 = 0. At least a twentieth of the energy must remain for the signal
    // to count as bent.
    const double residual = outOut - sineOut * sineOut / sineSine;
    EXPECT_GT(residual, 0.05 * outOut);
}

// The factory presets shipped in the source tree are those the DLL finds beside itself: a host
// lists them by name and switching to each gives the instance that preset's every value.
TEST_P(QuarvexDXModule, HostSwitchesBetweenTheShippedFactoryPresets) {
    // Maps a preset's file name without extension to the attribute text of its parameters, the
    // form in which saved states are compared below.
    std::map<std::wstring, std::string> shipped;
    for (const auto &entry : std::filesystem::directory_iterator(WindowsPath(QUARVEX_PRESETS_FOLDER)))
        if (entry.path().extension() == ".preset")
            shipped[entry.path().stem().wstring()] = InputParamsOf(ReadText(entry.path().string().c_str()));
    ASSERT_GE(shipped.size(), 5u);

    IBaseFilter *filter = NewFilter();
    ASSERT_NE(nullptr, filter);
    IStaticFilterPreset *presets = QueryAs<IStaticFilterPreset>(filter, IID_IStaticFilterPreset);
    IPersistStream *persist = QueryAs<IPersistStream>(filter, IID_IPersistStream);
    ASSERT_TRUE(presets && persist);
    int count = 0;
    ASSERT_EQ(S_OK, presets->GetPresetCount(&count));
    ASSERT_EQ(shipped.size(), static_cast<size_t>(count));
    std::map<std::wstring, int> switched;
    // The second pass returns from the last preset to the first, so each preset is also reached
    // after others have been active, and values left behind by one would show.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < count; ++i) {
            WCHAR name[256] = {};
            ASSERT_EQ(S_OK, presets->GetPresetName(i, name, 256));
            const auto found = shipped.find(name);
            ASSERT_NE(shipped.end(), found) << i;
            ASSERT_EQ(S_OK, presets->SetPreset(i)) << i;
            const std::string state = SavedStateText(persist);
            // Compares the attributes as text, so a value that differs in its last written digit
            // fails as well.
            EXPECT_EQ(found->second, InputParamsOf(state)) << i;
            const std::string stem = std::filesystem::path(name).string();
            EXPECT_NE(std::string::npos, state.find("progName=\"" + stem + "\"")) << stem;
            ++switched[name];
        }
    }
    // Each name was found among the shipped ones, so equal sizes mean that no preset was left out
    // and no two indexes share a name.
    EXPECT_EQ(shipped.size(), switched.size());
    persist->Release();
    presets->Release();
    filter->Release();
}

// The project's host names both registered plug-ins with their identifiers, lists a plug-in's presets
// by the names the DLL gives them and applies one by name before processing; the figure of real time
// counts the audio that came out, tail included.
TEST_P(QuarvexDXModule, TheProjectsHostListsAndAppliesPresetsByName) {
    const SBuild &build = GetParam();
    const auto host = RunHostInProcess;
    std::string out, errors;
    ASSERT_EQ(0, host({"list"}, &out, &errors)) << errors;
    for (const SBuild &each : kBuilds)
        EXPECT_NE(std::string::npos,
                  out.find("\"" + std::string(each.name) + "\"  " + each.filter + "  " + WindowsPath(each.dll)))
            << out;

    // The plug-in is named by its display name here and by its class identifier in the process
    // call below, so both ways of addressing it are covered.
    ASSERT_EQ(0, host({"presets", build.name}, &out, &errors)) << errors;
    // The number of presets is fixed in this text; adding or removing a preset file means updating
    // it.
    EXPECT_NE(std::string::npos, out.find("presets of " + std::string(build.name) + ": 7\n")) << out;
    EXPECT_NE(std::string::npos, out.find("    2  Heavy Fuzz\n")) << out;

    // 2205 frames are 0.05 s at 44100 Hz. The formula gives an irregular but repeatable signal,
    // with no random generator to seed.
    std::vector<float> noise(static_cast<size_t>(2205 * build.channels));
    for (size_t k = 0; k < noise.size(); ++k)
        noise[k] = 0.25f * static_cast<float>(std::sin(0.05 * static_cast<double>(k * k % 1013)));
    Wave::CWavWriter writer;
    ASSERT_TRUE(writer.Open("dx-preset-in.wav", build.channels, 44100, Wave::CWavWriter::TFormat::kFloat32));
    ASSERT_TRUE(writer.Write(noise.data(), 2205));
    ASSERT_TRUE(writer.Close());
    // The preset is asked for in lower case although it is called Heavy Fuzz. The host echoes what
    // was typed, while the saved state must carry the preset's real name.
    ASSERT_EQ(0, host({"process", build.filter, "dx-preset-in.wav", "dx-preset-out.wav", "--preset", "heavy fuzz",
                       "--save-state", "dx-preset.state"},
                      &out, &errors))
        << errors;
    EXPECT_NE(std::string::npos, out.find("preset \"heavy fuzz\" applied\n")) << out;
    EXPECT_NE(std::string::npos, ReadText("dx-preset.state").find("progName=\"Heavy Fuzz\""));

    // 0.050 s of input and 2 s of tail: the multiple is the 2.05 s that came out over the run's time.
    double total = 0, input = 0, tail = 0, milliseconds = 0, multiple = 0;
    const size_t figures = out.find("processed ");
    ASSERT_NE(std::string::npos, figures) << out;
    // sscanf stops at the first difference in the fixed text, so a result of 5 confirms the
    // wording up to the last number as well, including the default block size of 1024.
    ASSERT_EQ(5, std::sscanf(out.c_str() + figures,
                             "processed %lf s of audio (the input's %lf s and %lf s of the effect's tail) in %lf ms "
                             "with blocks of 1024 frames: %lf times real time",
                             &total, &input, &tail, &milliseconds, &multiple))
        << out;
    EXPECT_DOUBLE_EQ(0.050, input);
    // Three figures rounded to thousandths can each be off by 0.0005, which together makes 0.0015.
    EXPECT_NEAR(total, input + tail, 0.0015);
    EXPECT_GT(tail, 1.9);
    // The tolerance covers the rounding of the printed figures: 2.05 s in 20 ms is 102.5 times
    // real time, and the host may then print a value up to 1.075 away.
    EXPECT_NEAR(multiple, total / (milliseconds / 1000), 0.05 + multiple * 0.01) << out;

    EXPECT_EQ(2, host({"process", build.name, "dx-preset-in.wav", "dx-preset-out.wav", "--preset", "No Such Preset"},
                      &out, &errors));
    EXPECT_NE(std::string::npos, errors.find("has no preset \"No Such Preset\": the presets command lists them"))
        << errors;
}

// The host's list says what a position stands for in each of the effect's parameters and which rates
// and formats the plug-in takes; a mistake with the real plug-in says what is wrong and what to do.
TEST_P(QuarvexDXModule, TheProjectsHostSaysWhatPositionsMeanAndWhatIsWrong) {
    const SBuild &build = GetParam();
    const auto host = RunHostInProcess;
    std::string out, errors;
    ASSERT_EQ(0, host({"list", build.name}, &out, &errors)) << errors;
    // Finds a parameter's line in the latest output, which the lambda reads by reference. Two
    // spaces before the name are required, so "Gain" does not match inside "Out Gain", where only
    // one precedes it. An unknown name gives an empty text, and the checks on it fail.
    const auto row = [&out](const std::string &name) {
        const size_t at = out.find("  " + name + " ");
        return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
    };
    // The three figures are the values at positions 0, 0.5 and 1.
    EXPECT_NE(std::string::npos, row("Drive").find("  0.0 .. 5.5 .. 11.0")) << out;
    EXPECT_NE(std::string::npos, row("Oversample").find("None (0), 2x (0.5), 4x (1)")) << out;
    EXPECT_NE(std::string::npos, row("Out Gain").find("-40.0 dB .. +0.0 dB .. +40.0 dB")) << out;
    EXPECT_NE(std::string::npos, row("OUT:Dyn Level").find("published: ")) << out;
    EXPECT_NE(std::string::npos, row("Bypass").find("  Off (0), On (1)")) << out;

    // Named by its class identifier, the list heads with the plug-in's name; beside each name, the
    // label of its control in the factory skin, where the editor shows it.
    ASSERT_EQ(0, host({"list", build.filter}, &out, &errors)) << errors;
    EXPECT_EQ(0u, out.find("plug-in " + std::string(build.name) + "\n")) << out;
    const struct {
        const char *name;
        const char *label;
    } labels[] = {{"Gain", "DISTORTION: TRIM"},           {"Bit Depth", "DISTORTION: BITS"},
                  {"Decimation", "DISTORTION: DECIMATE"}, {"Pre LC Frequency", "PRE EQ: LOW CUT"},
                  {"Pre Gain", "PRE EQ: OUTPUT"},         {"G Threshold", "GATE: THRESH"},
                  {"Bypass", "ON (top right)"},           {"OUT:Dyn Level", "-"}};
    for (const auto &c : labels) {
        const std::string line = row(c.name);
        const size_t name = line.find(c.name);
        ASSERT_NE(std::string::npos, name) << c.name << "\n" << out;
        // Both sides are positions in the line: the first character after the name that is not a
        // space, and the start of the label. Equality means the label comes directly after the
        // name with nothing between. In "  Gain    DISTORTION: TRIM  " the name is at 2 and both
        // sides give 10.
        EXPECT_EQ(line.find_first_not_of(' ', name + std::strlen(c.name)), line.find(std::string(c.label) + "  "))
            << line;
    }
    const std::string rates = " at 8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 176400, 192000, "
                              "352800, 384000 Hz\n";
    EXPECT_NE(std::string::npos, out.find("    accepts 32-bit float, mono" + rates)) << out;
    EXPECT_NE(std::string::npos,
              out.find(build.channels == 2 ? "    accepts 16-bit PCM, stereo" + rates
                                           : "    refuses 16-bit PCM, stereo at every rate probed\n"))
        << out;

    // Holds 441 stereo frames. The mono files below use the same buffer, and 441 mono frames need
    // only its first half.
    std::vector<float> stereo(2 * 441, 0.25f);
    Wave::CWavWriter writer;
    ASSERT_TRUE(writer.Open("dx-stereo-in.wav", 2, 44100, Wave::CWavWriter::TFormat::kFloat32));
    ASSERT_TRUE(writer.Write(stereo.data(), 441));
    ASSERT_TRUE(writer.Close());
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // host reads it.
    std::ofstream("dx-damaged.state", std::ios::binary) << "not a state at all";
    // An input this build accepts, so that each refusal below is caused by the mistake under test
    // and not by the channel count.
    const std::string input = build.channels == 2 ? "dx-stereo-in.wav" : "dx-mono-in.wav";
    if (build.channels == 1) {
        ASSERT_TRUE(writer.Open(input, 1, 44100, Wave::CWavWriter::TFormat::kFloat32));
        ASSERT_TRUE(writer.Write(stereo.data(), 441));
        ASSERT_TRUE(writer.Close());
    }
    // 4000 Hz lies below the lowest rate in the list above, while format and channel count are
    // acceptable to both builds.
    ASSERT_TRUE(writer.Open("dx-4000-hz.wav", 1, 4000, Wave::CWavWriter::TFormat::kFloat32));
    ASSERT_TRUE(writer.Write(stereo.data(), 441));
    ASSERT_TRUE(writer.Close());
    struct SCase {
        std::vector<std::string> arguments;
        // 2 is expected where the request or its input does not suit the plug-in, 1 where a named
        // state file turns out to be unusable.
        int exit;
        const char *message;
    };
    std::vector<SCase> cases = {
        {{"process", build.name, input, "dx-out.wav", "--param", "OUT:Dyn Level=0.5"},
         2,
         "\"OUT:Dyn Level\" is one of the values the plug-in publishes, not a setting: only its inputs can be set"},
        {{"process", build.name, input, "dx-out.wav", "--envelope", "OUT:Dyn Level:0,1,0,1,linear"},
         2,
         "\"OUT:Dyn Level\" is one of the values the plug-in publishes"},
        {{"process", build.name, input, "dx-out.wav", "--load-state", "dx-damaged.state"},
         1,
         "the file is damaged or is not a state this plug-in saved; --save-state saves one"},
        // A file the plug-in does not take: why, and what to do.
        {{"process", build.name, "dx-4000-hz.wav", "dx-out.wav"},
         2,
         "the plug-in does not accept dx-4000-hz.wav (32-bit float, mono, 4000 Hz): it takes 8000 to 384000 Hz (sox "
         "IN.wav -r 44100 OUT.wav resamples a file); bash scripts/host.sh list"},
    };
    // The editor asks the plug-in about its input before it opens, and takes no picture of a run that
    // cannot be.
    const char *refusedStereo = "the plug-in does not accept dx-stereo-in.wav (32-bit float, stereo, 44100 Hz): it "
                                "takes mono only (sox IN.wav OUT.wav remix - mixes a file down to one channel); bash "
                                "scripts/host.sh list";
    // The stereo build accepts this file, so the refusal can be tested only with the mono one.
    if (build.channels == 1) {
        cases.push_back({{"process", build.name, "dx-stereo-in.wav", "dx-out.wav"}, 2, refusedStereo});
        cases.push_back(
            {{"editor", build.name, "--input", "dx-stereo-in.wav", "--capture", "dx-editor.png"}, 2, refusedStereo});
    }
    // Removes a picture left by an earlier run, which would otherwise fail the last check.
    std::remove("dx-editor.png");
    for (const SCase &c : cases) {
        // Prints one argument to identify the case. The remainder keeps the index in range: with
        // six arguments it is 5, the last; with four it is 5 % 4 = 1, the plug-in's name.
        EXPECT_EQ(c.exit, host(c.arguments, &out, &errors)) << c.arguments[5 % c.arguments.size()];
        EXPECT_NE(std::string::npos, errors.find(c.message)) << errors;
    }
    EXPECT_FALSE(std::ifstream("dx-editor.png")) << "a picture of a refused run";
}

// Runs every TEST_P above once for each entry of kBuilds.
INSTANTIATE_TEST_SUITE_P(Builds, QuarvexDXModule, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<SBuild> &info) {
                             // GoogleTest wants distinct suffixes of letters, digits and
                             // underscores, which the display names with their spaces and
                             // apostrophe are not; the channel count gives a fitting word.
                             return std::string(info.param.channels == 2 ? "Stereo" : "Mono");
                         });

} // namespace QuarvexDXModuleTest
