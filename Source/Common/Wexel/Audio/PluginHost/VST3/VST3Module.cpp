/*
 * Turns a path into a running VST3 module and takes it down again. Load resolves the path to a
 * library file, loads it, runs "InitDll" when exported and then asks "GetPluginFactory" for the
 * factory. A failure after the library is loaded goes through Unload, so a failed Load leaves both
 * members null. The module's own functions run inside GuardPluginCall, whose false result stands
 * for a thrown exception. The factory is released before "ExitDll" and the library is freed last,
 * because the factory's code lives in it.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3Module.h"

#include "Wexel/Audio/PluginHost/PluginCallGuard.h"
#include "Wexel/Audio/PluginHost/PluginModule.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/System/MessageLog.h"

#include <windows.h>

#include <string>

namespace Wexel::Audio::VST3Host {

namespace {

void ReportModuleFailure(Core::IMessageLog *log, const char *format, const char *path) {
    if (!log)
        return;
    Core::CString text;
    text.Format(format, path);
    log->AddMessage(Core::IMessageLog::kError, text.GetCString(), 0);
}

void ReportModuleException(Core::IMessageLog *log, const char *path, const char *call, const std::string &caught) {
    if (!log)
        return;
    const std::string text =
        "The VST3 module \"" + std::string(path) + "\" threw an exception from " + call + ": " + caught;
    log->AddMessage(Core::IMessageLog::kError, text.c_str(), 0);
}

} // namespace

Core::CString GetVST3LibraryPath(const char *path) {
    Core::CString library(path);
    const DWORD attributes = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    // A path that names nothing on disk comes back as given, like a file's, so the failure
    // surfaces when Load tries to load it.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return library;
    // The bundle's name is the folder's, trailing separators aside.
    while (library.GetLength() > 0 && (library.GetCString()[library.GetLength() - 1] == '\\' ||
                                       library.GetCString()[library.GetLength() - 1] == '/'))
        library.Truncate(library.GetLength() - 1);
    const char *text = library.GetCString();
    const char *name = text;
    // Leaves name just past the last separator: "C:\VST3\Name.vst3" gives "Name.vst3", and a text
    // without separators is taken whole.
    for (const char *c = text; *c; ++c)
        if (*c == '\\' || *c == '/')
            name = c + 1;
    // Copied before the appends, because name points into the buffer of library, which they may
    // reallocate. "C:\VST3\Name.vst3\" ends as "C:\VST3\Name.vst3\Contents\x86_64-win\Name.vst3".
    Core::CString bundleName(name);
    library.Append("\\Contents\\x86_64-win\\");
    library.Append(bundleName);
    return library;
}

CVST3Module::~CVST3Module() {
    Unload();
}

bool CVST3Module::Load(const char *path, Core::IMessageLog *log) {
    Unload();
    const Core::CString library = GetVST3LibraryPath(path);
    m_module = PluginHost::LoadPluginModule(library.GetCString());
    if (!m_module) {
        ReportModuleFailure(log, "The VST3 module \"%s\" could not be loaded", library.GetCString());
        return false;
    }
    if (auto init =
            reinterpret_cast<Steinberg::InitModuleProc>(PluginHost::GetPluginModuleExport(m_module, "InitDll"))) {
        bool started = false;
        std::string caught;
        if (!PluginHost::GuardPluginCall([&] { started = init(); }, &caught)) {
            ReportModuleException(log, library.GetCString(), "InitDll", caught);
            Unload();
            return false;
        }
        if (!started) {
            ReportModuleFailure(log, "The VST3 module \"%s\" refused to start (InitDll)", library.GetCString());
            Unload();
            return false;
        }
    }
    auto getFactory =
        reinterpret_cast<Steinberg::GetFactoryProc>(PluginHost::GetPluginModuleExport(m_module, "GetPluginFactory"));
    std::string caught;
    if (getFactory && !PluginHost::GuardPluginCall([&] { m_factory = getFactory(); }, &caught)) {
        ReportModuleException(log, library.GetCString(), "GetPluginFactory", caught);
        Unload();
        return false;
    }
    if (!m_factory) {
        // A null factory has two causes, told apart by getFactory: the export is missing, or it
        // was called and returned null.
        ReportModuleFailure(log,
                            getFactory ? "The VST3 module \"%s\" gave no plug-in factory"
                                       : "\"%s\" is not a VST3 module: it exports no GetPluginFactory",
                            library.GetCString());
        Unload();
        return false;
    }
    return true;
}

// The pointer is cleared even when the release throws, so a second call does nothing.
void CVST3Module::ReleaseFactory() {
    if (m_factory)
        PluginHost::GuardPluginCall([this] { m_factory->release(); });
    m_factory = nullptr;
}

// Load, its failure paths and the destructor all come here, so it has to accept a module that is
// not loaded or has no factory.
void CVST3Module::Unload() {
    ReleaseFactory();
    if (!m_module)
        return;
    if (auto exit = reinterpret_cast<Steinberg::ExitModuleProc>(PluginHost::GetPluginModuleExport(m_module, "ExitDll")))
        PluginHost::GuardPluginCall([exit] { exit(); });
    PluginHost::FreePluginModule(m_module);
    m_module = nullptr;
}

} // namespace Wexel::Audio::VST3Host
