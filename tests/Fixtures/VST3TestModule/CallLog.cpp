/*
 * Keeps one call log and one flag list for the module; a single mutex guards both, and GetCallLog
 * hands out a copy.
 */
#include "Fixtures/VST3TestModule/CallLog.h"

#include <mutex>

namespace VST3TestModule {

namespace {

std::mutex &LogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string &Lines() {
    static std::string lines;
    return lines;
}

std::string &Flags() {
    static std::string flags;
    return flags;
}

} // namespace

void LogCall(const std::string &line) {
    std::lock_guard<std::mutex> lock(LogMutex());
    Lines() += line;
    Lines() += '\n';
}

std::string GetCallLog() {
    std::lock_guard<std::mutex> lock(LogMutex());
    return Lines();
}

void ClearCallLog() {
    std::lock_guard<std::mutex> lock(LogMutex());
    Lines().clear();
}

bool HasFlag(const char *flag) {
    std::lock_guard<std::mutex> lock(LogMutex());
    // The added spaces make this a whole-word match: with "no-factory2" set, asking for
    // "no-factory" finds nothing.
    return (" " + Flags() + " ").find(" " + std::string(flag) + " ") != std::string::npos;
}

void SetFlags(const char *flags) {
    std::lock_guard<std::mutex> lock(LogMutex());
    // Null switches all behaviours off.
    Flags() = flags ? flags : "";
}

} // namespace VST3TestModule
