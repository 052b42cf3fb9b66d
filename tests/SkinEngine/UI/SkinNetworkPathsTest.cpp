// The files a skin names for reading, watched where the program calls the file system: the
// program's imports that open, probe or load a file by its path are replaced by a recorder that
// notes every network path ("\\host\share", "//host/share") and fails it without a connection. A
// skin in a local folder loads without its network files, each refused in one line of its report.
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include "SkinEngine/UI/SkinUITestSupport.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <io.h>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace SkinNetworkPathsTest {

using namespace SkinUITest;

namespace {

// Entries in the running program's import table are overwritten with functions that either record
// a network path in g_networkPaths and fail, or pass the call to the saved original. The patching
// happens once per process and is not undone, so the replacements also serve tests that run later
// in the same program. A CWatchedFileSystem has to be made before the skin opens, since it
// installs the replacements and empties the list. The test then expects refusals in the report and
// an empty list. g_mutex guards the list, whichever thread makes the call.
std::mutex g_mutex;
std::vector<std::string> g_networkPaths;

// The second character is read only if the first is a separator, so an empty string is not read
// past its end. Mixed separators count, and so do device forms such as "\\?\C:\x".
template <class Char> bool IsNetworkPath(const Char *path) {
    const auto separator = [](Char c) { return c == Char('\\') || c == Char('/'); };
    return path && separator(path[0]) && separator(path[1]);
}

// Wide characters are cut to their low byte, which keeps ASCII paths readable.
template <class Char> void Note(const Char *path) {
    std::string text;
    for (; *path; ++path)
        text += static_cast<char>(*path);
    const std::lock_guard<std::mutex> lock(g_mutex);
    g_networkPaths.push_back(text);
}

// An integer needs reinterpret_cast to become a pointer, and a number needs static_cast, so only
// the fitting branch is compiled. For example, -1 becomes INVALID_HANDLE_VALUE for a HANDLE, and 0
// a null FILE pointer for fopen.
template <class Result> Result Failure(long long value) {
    if constexpr (std::is_pointer_v<Result>)
        return reinterpret_cast<Result>(static_cast<intptr_t>(value));
    else
        return static_cast<Result>(value);
}

// One watched import: a network path is noted and fails as the function fails; any other goes on.
template <int Tag, long long FailureValue, class Result, class Path, class... Rest> struct TWatched {
    // Static per instantiation, so two functions that shared one would also share the original.
    // Tag keeps them apart: AddFontResourceExA and RemoveFontResourceExA have the same signature
    // and the same failure value.
    static inline Result (*original)(Path, Rest...) = nullptr;
    static Result Call(Path path, Rest... rest) {
        if (!IsNetworkPath(path))
            return original(path, rest...);
        Note(path);
        // Both error channels are set because the same template stands in for Win32 functions and
        // for C runtime ones.
        SetLastError(ERROR_BAD_NETPATH);
        errno = ENOENT;
        return Failure<Result>(FailureValue);
    }
};

// Points every import of the name, from whichever library, at the replacement; the first one's
// address is kept as the original.
void PatchImports(const char *name, void *replacement, void **original) {
    // A null name gives the executable itself. Other modules have import tables of their own,
    // which stay as they are.
    auto *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *headers = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!imports.VirtualAddress)
        return;
    for (auto *module = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress); module->Name;
         ++module) {
        // The loader overwrites FirstThunk with addresses, so names can be matched only through
        // this second table, which runs parallel to it.
        if (!module->OriginalFirstThunk)
            continue;
        auto *names = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->OriginalFirstThunk);
        auto *addresses = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            // An import by ordinal carries no name, and its value must not be followed as an
            // offset to one.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto *byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME *>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), name) != 0)
                continue;
            ULONG_PTR *entry = reinterpret_cast<ULONG_PTR *>(&addresses->u1.Function);
            if (*entry == reinterpret_cast<ULONG_PTR>(replacement))
                continue;
            // Saved before the entry changes, because a call may arrive through the replacement
            // right afterwards and needs the original.
            if (!*original)
                *original = reinterpret_cast<void *>(*entry);
            DWORD protection = 0;
            // The page holding the table may be read-only, so it is made writable for the one
            // store and then gets its former protection back.
            VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection);
            *entry = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(entry, sizeof *entry, protection, &protection);
        }
    }
}

// The function pointer serves only to deduce the signature. The address called later comes from
// the import table.
template <int Tag, long long FailureValue, class Result, class Path, class... Rest>
void Watch(const char *name, Result (*)(Path, Rest...)) {
    using Watched = TWatched<Tag, FailureValue, Result, Path, Rest...>;
    PatchImports(name, reinterpret_cast<void *>(&Watched::Call), reinterpret_cast<void **>(&Watched::original));
}

// LoadImage takes the path second, and only with LR_LOADFROMFILE.
template <class Char> struct TWatchedLoadImage {
    using Function = HANDLE(WINAPI *)(HINSTANCE, const Char *, UINT, int, int, UINT);
    static inline Function original = nullptr;
    static HANDLE WINAPI Call(HINSTANCE module, const Char *name, UINT type, int width, int height, UINT flags) {
        // The flag is tested first because without it the name may be a resource number in pointer
        // form, which must not be read as text.
        if (!(flags & LR_LOADFROMFILE) || !IsNetworkPath(name))
            return original(module, name, type, width, height, flags);
        Note(name);
        SetLastError(ERROR_BAD_NETPATH);
        return nullptr;
    }
};

template <class Char> void WatchLoadImage(const char *name) {
    using Watched = TWatchedLoadImage<Char>;
    PatchImports(name, reinterpret_cast<void *>(&Watched::Call), reinterpret_cast<void **>(&Watched::original));
}

// INVALID_HANDLE_VALUE is a cast to a pointer and cannot be a template argument, so its number is
// passed and Failure turns it back into a handle.
constexpr long long kInvalidHandle = -1;

void WatchFileSystem() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The first number is the Tag and must differ wherever signature and failure value agree.
        // A name the program does not import matches no entry, and its Watch changes nothing.
        Watch<0, kInvalidHandle>("CreateFileA", &CreateFileA);
        Watch<1, kInvalidHandle>("CreateFileW", &CreateFileW);
        Watch<2, INVALID_FILE_ATTRIBUTES>("GetFileAttributesA", &GetFileAttributesA);
        Watch<3, INVALID_FILE_ATTRIBUTES>("GetFileAttributesW", &GetFileAttributesW);
        Watch<4, FALSE>("GetFileAttributesExA", &GetFileAttributesExA);
        Watch<5, FALSE>("GetFileAttributesExW", &GetFileAttributesExW);
        Watch<6, kInvalidHandle>("FindFirstFileA", &FindFirstFileA);
        Watch<7, kInvalidHandle>("FindFirstFileW", &FindFirstFileW);
        Watch<8, kInvalidHandle>("FindFirstFileExA", &FindFirstFileExA);
        Watch<9, kInvalidHandle>("FindFirstFileExW", &FindFirstFileExW);
        WatchLoadImage<char>("LoadImageA");
        WatchLoadImage<wchar_t>("LoadImageW");
        Watch<12, 0>("AddFontResourceExA", &AddFontResourceExA);
        Watch<13, 0>("AddFontResourceExW", &AddFontResourceExW);
        Watch<14, 0>("RemoveFontResourceExA", &RemoveFontResourceExA);
        Watch<15, 0>("RemoveFontResourceExW", &RemoveFontResourceExW);
        Watch<16, -1>("_access", &_access);
        Watch<17, -1>("_waccess", &_waccess);
        Watch<18, 0>("fopen", &fopen);
        Watch<19, 0>("_wfopen", &_wfopen);
    });
}

// The network paths that reached the file system since it was made.
class CWatchedFileSystem {
public:
    // The list is shared by the whole process, so making a second object also empties what the
    // first would report.
    CWatchedFileSystem() {
        WatchFileSystem();
        const std::lock_guard<std::mutex> lock(g_mutex);
        g_networkPaths.clear();
    }
    std::vector<std::string> NetworkPaths() const {
        const std::lock_guard<std::mutex> lock(g_mutex);
        return g_networkPaths;
    }
};

// Starts with the quote that closes the path, so a match ties the refusal to that very path.
const char *const kRefusal =
    "': not read: a skin reads no network or device path outside the folder of the skin opened";

class SkinNetworkPaths : public ::testing::Test, public CSkinFixture {
protected:
    Wexel::AppEngine::IAppObjectsDictionary &Objects() {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }
    // The parameter is dereferenced unchecked, so the skin must have an object of this id: "file"
    // reads "file.loaded".
    double Loaded(const char *panel) {
        return Objects().GetConstParam((std::string(panel) + ".loaded").c_str(), false)->GetValue();
    }
};

std::string Joined(const std::vector<std::string> &texts) {
    std::string joined;
    for (const std::string &text : texts)
        joined += text + "\n";
    return joined;
}

} // namespace

TEST_F(SkinNetworkPaths, ASkinReadsNoNetworkFileByAnyRouteAndLoadsWithoutThem) {
    // This picture exists, so in the IMAGE that uses it only the mask names a network file.
    WritePicture("local.png", C2DSize(20, 20), CRGBColor(32, 64, 192));
    const CWatchedFileSystem watched;
    std::vector<std::string> boxes;
    OpenReportedInBoxes(
        "skin",
        "<SKIN background_image='\\\\wexel-host\\share\\back.png' width='200' height='100'"
        " cursor='\\\\wexel-host\\share\\arrow.cur'>"
        "<INCLUDE file='\\\\wexel-host\\share\\part.xml'/><INCLUDE_ONCE file='//wexel-host/share/once.xml'/>"
        "<LOAD_FONT file='\\\\wexel-host\\share\\font.ttf'/>"
        "<EXPOSED_OBJECTS object_ids='file.loaded;markup.loaded;markup.innerWEXML'/><ROW>"
        "<IMAGE image='\\\\wexel-host\\share\\knob.png'/><IMAGE image='local.png' "
        "image_mask='//wexel-host/share/m.png'/>"
        "<WEXML_WIDGET id='file' src='\\\\wexel-host\\share\\sub.xml'/>"
        "<WEXML_WIDGET id='markup' innerWEXML=\"&lt;SKIN width='20' height='20'&gt;&lt;IMAGE "
        "image='\\\\wexel-host\\share\\inner.png'/&gt;&lt;/SKIN&gt;\"/></ROW></SKIN>",
        boxes);
    EXPECT_TRUE(Widget().IsLoaded());
    // A panel whose own source is refused stays unloaded, while one whose markup merely names a
    // refused picture still loads.
    EXPECT_EQ(0, Loaded("file"));
    EXPECT_EQ(1, Loaded("markup"));
    const std::string reports = Joined(boxes);
    // The report writes paths with backslashes, so "//wexel-host/share/once.xml" is also looked
    // for as "\\wexel-host\share\once.xml".
    for (const char *path :
         {"back.png", "arrow.cur", "part.xml", "once.xml", "font.ttf", "knob.png", "m.png", "sub.xml"})
        EXPECT_NE(std::string::npos, reports.find("'\\\\wexel-host\\share\\" + std::string(path) + kRefusal))
            << path << " in\n"
            << reports;

    // Markup written later, as a script writes it, is read the same way.
    Objects()
        .GetString("markup.innerWEXML", false)
        ->SetValue("<SKIN width='20' height='20'>"
                   "<IMAGE image='\\\\wexel-host\\share\\late.png'/>"
                   "<INCLUDE file='\\\\wexel-host\\share\\late.xml'/></SKIN>");
    // Lets work that the new markup left in the message queue run before the checks.
    GUITest::PumpMessages();
    EXPECT_EQ(1, Loaded("markup"));
    // The list was emptied only before the first load, so this covers the late markup too. It must
    // be empty, not just hold failed calls: the refusal has to come before any watched function is
    // called.
    EXPECT_EQ(std::vector<std::string>{}, watched.NetworkPaths());
}

} // namespace SkinNetworkPathsTest
