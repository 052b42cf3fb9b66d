#pragma once
// Shared pieces of the skin parser's tests: a log that keeps every message, a recorder of the
// elements a parse dispatches, and a folder of document files that is removed afterwards.

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace SkinTest {

using Wexel::AppEngine::CSkinParser;
using Wexel::Containers::IConstNamedAttributes;
using Wexel::Core::IMessageLog;

// Every message, as "E: text", "W: text", "I: text".
class CLog : public IMessageLog {
public:
    void AddMessage(int type, const char *text, uint32_t) override {
        static const char *const kinds[] = {"E: ", "W: ", "I: "};
        m_entries.push_back(std::string(type >= 0 && type <= 2 ? kinds[type] : "M: ") + text);
    }
    const std::vector<std::string> &Entries() const { return m_entries; }
    std::vector<std::string> Of(char kind) const {
        std::vector<std::string> found;
        for (const std::string &entry : m_entries)
            if (entry[0] == kind)
                found.push_back(entry.substr(3));
        return found;
    }
    std::vector<std::string> Errors() const { return Of('E'); }
    std::vector<std::string> Warnings() const { return Of('W'); }
    bool Contains(const std::string &part) const {
        for (const std::string &entry : m_entries)
            if (entry.find(part) != std::string::npos)
                return true;
        return false;
    }
    void Clear() { m_entries.clear(); }

private:
    std::vector<std::string> m_entries;
};

// The attributes of an element as "a=1,b=2", sorted by name.
inline std::string Describe(const IConstNamedAttributes &attributes) {
    std::map<std::string, std::string> sorted;
    std::unique_ptr<Wexel::Containers::IConstValueIterator<const char *>> names(attributes.CreateNamesIterator());
    std::unique_ptr<Wexel::Containers::IConstValueIterator<const char *>> values(attributes.CreateValuesIterator());
    for (names->Reset(), values->Reset(); !names->IsDone(); names->Next(), values->Next())
        sorted[names->GetValue()] = values->GetValue();
    std::string text;
    for (const auto &pair : sorted)
        text += (text.empty() ? "" : ",") + pair.first + "=" + pair.second;
    return text;
}

// Handlers for a list of element names that note each start as "+NAME(attributes)" (the
// attributes only when asked) and each end as "-NAME", in the order dispatched.
class CElementRecorder {
public:
    CElementRecorder(CSkinParser &parser, const std::vector<std::string> &names, bool withAttributes = true)
        : m_withAttributes(withAttributes) {
        for (const std::string &name : names) {
            m_handlers.push_back(std::make_unique<CHandler>(*this, name));
            parser.RegisterElementStartHandler(name.c_str(), new CStart(*m_handlers.back()));
            parser.RegisterElementEndHandler(name.c_str(), new CEnd(*m_handlers.back()));
        }
    }
    const std::vector<std::string> &Events() const { return m_events; }
    std::string Joined() const {
        std::string text;
        for (const std::string &event : m_events)
            text += (text.empty() ? "" : " ") + event;
        return text;
    }
    // Whether a start handler fails.
    void FailStart(const std::string &name) { m_failing = name; }

private:
    struct CHandler {
        CHandler(CElementRecorder &owner, std::string name) : owner(owner), name(std::move(name)) {}
        CElementRecorder &owner;
        std::string name;
    };
    class CStart : public CSkinParser::StartHandler {
    public:
        explicit CStart(CHandler &handler) : m_handler(handler) {}
        bool Execute(const IConstNamedAttributes &attributes) override {
            CElementRecorder &owner = m_handler.owner;
            owner.m_events.push_back("+" + m_handler.name +
                                     (owner.m_withAttributes ? "(" + Describe(attributes) + ")" : std::string()));
            return owner.m_failing != m_handler.name;
        }

    private:
        CHandler &m_handler;
    };
    class CEnd : public CSkinParser::EndHandler {
    public:
        explicit CEnd(CHandler &handler) : m_handler(handler) {}
        bool Execute() override {
            m_handler.owner.m_events.push_back("-" + m_handler.name);
            return true;
        }

    private:
        CHandler &m_handler;
    };

    bool m_withAttributes;
    std::string m_failing;
    std::vector<std::unique_ptr<CHandler>> m_handlers;
    std::vector<std::string> m_events;
};

// A folder of its own in the temporary folder, removed with the object. Paths are given and
// returned as documents write them (backslashes).
class CSkinFolder {
public:
    explicit CSkinFolder(const std::string &name) {
#ifdef _WIN32
        const int process = _getpid();
#else
        const int process = static_cast<int>(getpid());
#endif
        m_root = std::filesystem::temp_directory_path() / ("WexelSkin-" + std::to_string(process) + "-" + name);
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
    }
    ~CSkinFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }

    // Writes the file (making its folders) and gives its document path.
    std::string Write(const std::string &relative, const std::string &content) const {
        const std::filesystem::path file = m_root / std::filesystem::path(ToSlashes(relative));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
        return Path(relative);
    }
    // The document path of a file in the folder (which need not exist).
    std::string Path(const std::string &relative) const {
        return Folder() + ToBackslashes(relative);
    }
    // The folder's document path, ending with a backslash.
    std::string Folder() const {
        return ToBackslashes(m_root.string()) + "\\";
    }

private:
    static std::string ToSlashes(std::string text) {
        for (char &c : text)
            if (c == '\\')
                c = '/';
        return text;
    }
    static std::string ToBackslashes(std::string text) {
        for (char &c : text)
            if (c == '/')
                c = '\\';
        return text;
    }

    std::filesystem::path m_root;
};

} // namespace SkinTest
