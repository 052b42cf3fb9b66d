#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinEngine/Parser/DefineParser.h"
#include "Wexel/SkinEngine/Parser/ParserElementHandler.h"
#include "Wexel/SkinEngine/Parser/TemplateParser.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::Serialization {
class ISerializable;
}

namespace Wexel::AppEngine {

// Reads one WEXML document (a skin, rooted at "SKIN"; a model file, rooted at "MODEL"; or text in
// memory) with the xerces-c SAX2 reader and hands every element, with its attributes, to the start
// and end handlers its owners registered by element name. On the way it runs the preprocessor:
// $NAME$ variables, INCLUDE and INCLUDE_ONCE, VARIABLE and LOCAL_VARIABLE, DEFINE and UNDEFINE,
// REPEAT and TEMPLATE with its inner content, and the recording of element content for later
// replay. Problems go to the message log with line and file; a parse succeeds only when every
// handler succeeded and the reader reported no error.
//
// A skin is a file users download, so the reader refuses external DTDs and entities, and limits
// entity expansions, the elements a document may expand to, their nesting, the size of a
// substituted value, the depth of included files, and in all the bytes of the files a parse reads
// and of the values it stores in variables: a hostile document ends in a clear message, each
// limit's once per parse.
// The XML library is initialised once per process and never terminated; numbers are read in the
// classic locale without touching the process's locale. One thread uses a parser at a time.
//
// Use: construct, Reset, SetRootElementName, register handlers, optionally restore a public state
// (CreatePublicState), then ParseFile or ParseString.
class CSkinParser : public IParserElementHandler {
public:
    using StartHandler = Core::TIArgReturnCommand<bool, const Containers::IConstNamedAttributes &>;
    using EndHandler = Core::TIReturnCommand<bool>;

    // Parts of the state that a public state carries.
    enum EPublicStateMask { kPublicFilePaths = 1, kPublicVariables = 2, kPublicTemplates = 4, kPublicDefinitions = 8 };

    // Templates that use themselves stop at this many live instances.
    static const int kMaxTemplateInstances = 128;
    // Elements open at once, counting those played from templates and repeats.
    static const int kMaxOpenElements = 512;
    // Files read inside one another through INCLUDE.
    static const int kMaxIncludeDepth = 32;
    // Base types followed for one defined element.
    static const int kMaxDefinitionChain = 64;
    // Elements dispatched in one parse, those expanded from templates and repeats included.
    static const int64_t kDefaultElementLimit = 1000000;
    // Entity references the reader expands in one document.
    static const int kEntityExpansionLimit = 1000;
    // Bytes of the files one parse reads, the document's own and every included one's: an INCLUDE
    // repeated reads its file again each time.
    static constexpr int64_t kDefaultReadLimit = int64_t{128} << 20;
    // Bytes one parse stores in variables (names and values), every VARIABLE and LOCAL_VARIABLE
    // counted, also those that replace a value.
    static constexpr int64_t kDefaultVariableLimit = int64_t{16} << 20;

    explicit CSkinParser(Core::IMessageLog &log);
    CSkinParser(const CSkinParser &) = delete;
    CSkinParser &operator=(const CSkinParser &) = delete;
    ~CSkinParser() override;

    // Removes every handler, then registers the built-in preprocessor handlers again.
    void Reset();
    // The name the first element must have; empty accepts any. Kept across parses.
    void SetRootElementName(const char *name);
    // The parser takes the command in every case; a null name deletes it and gives false.
    // Registration replaces a handler of the same name, built-in ones included.
    bool RegisterElementStartHandler(const char *name, StartHandler *handler);
    bool RegisterElementEndHandler(const char *name, EndHandler *handler);
    template <class T>
    bool AddStartHandler(const char *name, T *target, bool (T::*function)(const Containers::IConstNamedAttributes &)) {
        return RegisterElementStartHandler(
            name, new Core::TArgReturnCommand<T, bool, const Containers::IConstNamedAttributes &>(target, function));
    }
    template <class T> bool AddEndHandler(const char *name, T *target, bool (T::*function)()) {
        return RegisterElementEndHandler(name, new Core::TReturnCommand<T, bool>(target, function));
    }
    void UnregisterElementStartHandler(const char *name);
    void UnregisterElementEndHandler(const char *name);

    // A document path (see Core/Containers/DocumentPath.h); a relative one is taken against the
    // root folder of a restored public state, if any. Without such a state the document is the one
    // the user chose, and its folder the one whose network files the parse may read; with one
    // (a sub-skin's file) the document is a file the skin names, refused as PermitsRead says.
    bool ParseFile(const char *path);
    bool ParseString(const char *text);

    // Visible to the next parse; every parse ends by clearing the variables.
    void SetVariable(const char *name, const char *value);
    const Containers::IConstNamedAttributes &GetVariables() const { return m_variables; }
    // A new text (the caller frees it with delete[]): the innermost template use's parameters (and
    // the repeat indexes played inside it), then the variables, substituted.
    void ReplaceVariables(const char *text, char **result) const;

    // For handlers while they run: the element the reader reported last, the file being read, the
    // document's folder (ending with a backslash) and the reader's position (0 outside a read).
    const char *GetCurrentElementName() const { return m_currentElementName.GetCString(); }
    const char *GetCurrentFileName() const { return m_currentFile.GetCString(); }
    const char *GetCurrentFolder() const { return m_rootFolder.GetCString(); }
    int GetCurrentLineNumber() const;
    int GetCurrentColumnNumber() const;

    // Records the elements inside the running element, for collections to replay; the attribute
    // set is handed back by the stop, which also hands over the recorded template (null when no
    // recording runs).
    void StartContentRecording(Containers::CNamedAttributes *attributes);
    IParsedTemplate *StopContentRecording(Containers::CNamedAttributes *&attributes);
    // Plays recorded content through the handlers with the parameters given, which the files it
    // includes see as variables too. Inside a running parse it is part of that parse; otherwise it
    // runs as a parse of its own: built-in variables, the reader ready for its INCLUDEs, the same
    // limits, numbers read as in any parse. True when every handler succeeded.
    bool PlayRecordedContent(IParsedTemplate &content, const Containers::IConstNamedAttributes &parameters);

    // An integer or, failing that, a constant formula; an absent attribute gives 0.
    bool ReadIntegerOrFormula(const Containers::IConstNamedAttributes &attributes, const char *name, int &value);

    // Image paths named by attributes, resolved against the root folder; new texts that the
    // caller frees with delete[], null when nothing is found or the skin may not read the file
    // (PermitsRead). Name parts are joined in order, null parts skipped.
    char *GetStateImagePath(const Containers::IConstNamedAttributes &attributes, const char *name,
                            const char *attributeSuffix, const char *fileSuffix) const;
    char *GetJoinedPartsFilePath(const Containers::IConstNamedAttributes &attributes,
                                 const std::vector<const char *> &parts) const;
    char *FindExistingFileFromParts(const Containers::IConstNamedAttributes &attributes,
                                    const std::vector<const char *> &parts) const;
    char *FindFirstAttribute(const Containers::IConstNamedAttributes &attributes,
                             const std::vector<const char *> &parts) const;
    char *GetPartsFilePath(const Containers::IConstNamedAttributes &attributes,
                           const std::vector<const char *> &prefixParts,
                           const std::vector<const char *> &suffixParts) const;
    // The file system's answer for the path, asked once per path text until the answers are
    // forgotten; false without asking for a path the skin may not read.
    bool CachedFileExists(const char *path) const;
    // Whether the skin may have the file read: any local path, and a network path only below the
    // folder of the document the user chose (a skin opened from a share reads its own files). A
    // refusal comes before any file-system call and is one warning per path (a load's pre-parse
    // and parse together) until the file answers are forgotten; the skin goes on without the file.
    bool PermitsRead(const char *path) const;
    // Forgets the answers of CachedFileExists: the next ones ask the file system again (an owner
    // that loads its document again sees the files as they are now), and refusals are told again.
    void ForgetFileExistence() {
        m_fileExistence.clear();
        m_refusedReads.clear();
    }

    // A view of the parser's paths, variables, templates and definitions (mask of
    // EPublicStateMask) as one serializable object, for another parser to continue in the same
    // context; the caller deletes it, before the parser.
    Serialization::ISerializable *CreatePublicState(int mask);

    // The most elements one parse may dispatch (kDefaultElementLimit unless set).
    void SetElementLimit(int64_t limit) { m_elementLimit = limit; }
    int64_t GetElementLimit() const { return m_elementLimit; }
    // The most bytes of files one parse may read (kDefaultReadLimit unless set).
    void SetReadLimit(int64_t limit) { m_readLimit = limit; }
    int64_t GetReadLimit() const { return m_readLimit; }
    // The most bytes one parse may store in variables (kDefaultVariableLimit unless set).
    void SetVariableLimit(int64_t limit) { m_variableLimit = limit; }
    int64_t GetVariableLimit() const { return m_variableLimit; }
    // What a parse takes against the limits.
    struct SCounts {
        int64_t elements = 0;
        int64_t bytesRead = 0;
        int64_t variableBytes = 0;
    };
    // The counts every parse starts from (none unless set): the parses of one document's
    // collection items share its limits, each starting where those before it ended.
    void SetStartCounts(const SCounts &counts) { m_startCounts = counts; }
    // The running or the last parse's counts, its start counts included.
    SCounts GetCounts() const { return {m_elementCount, m_bytesRead, m_variableBytes}; }

    // A limit in bytes as a skin's author reads it: "16 MB", or "1000 bytes" when not whole
    // megabytes.
    static std::string SizeText(int64_t bytes);

    bool OnElementStart(const char *name, Containers::INamedAttributes &attributes) override;
    bool OnElementEnd(const char *name) override;

    class CPublicState;

private:
    class CReaderEvents;
    class CReading;
    friend class CReaderEvents;
    friend class CPublicState;

    using StartHandlers = std::unordered_map<std::string, std::unique_ptr<StartHandler>>;
    using EndHandlers = std::unordered_map<std::string, std::unique_ptr<EndHandler>>;
    struct CLocalVariable {
        int depth;
        std::string name;
    };

    // The file path an attribute names, resolved against the root folder; null when absent or
    // refused by PermitsRead.
    char *GetReadableFilePath(const Containers::IConstNamedAttributes &attributes, const char *name) const;
    void RegisterBuiltInHandlers();
    void RemoveAllHandlers();
    void BeginParse();
    bool EndParse();
    bool ParseFileContent(const char *path);
    void SetFileVariables();

    bool DispatchStart(const char *name, Containers::INamedAttributes &attributes);
    bool DispatchEnd(const char *name);
    bool StartTemplateUse(const char *name, IParsedTemplate &usedTemplate, Containers::INamedAttributes &attributes);
    void EndTemplateUse();
    void PopLocalVariables();
    void SubstituteVariables(Containers::INamedAttributes &attributes);
    void RemoveFromSubstitutionStack(IParsedTemplateInstance *instance, bool withMarker);
    void PlayRepetition(IParsedTemplate &body, const char *indexName, const char *index);
    void PlayContent(IParsedTemplate &content, const Containers::IConstNamedAttributes &parameters);
    // Counts one more element (or repetition) of the parse; false, reported once, beyond the limit.
    bool CountElement(const char *name);
    bool ExpansionStopped() const { return m_elementCount > m_elementLimit; }
    // Counts the bytes of one more VARIABLE; false, reported once, beyond the limit.
    bool CountVariableBytes(const char *id, const char *value);
    // Counts one more refused use of a template that uses itself; LogRecursions gives one warning
    // per template at the end of the parse, with the number of uses refused.
    void CountRecursion(const char *name);
    void LogRecursions();

    void Log(int type, const char *text);
    // The reader's warnings, errors and fatal errors (type kFatalReaderError), with the line and
    // the file being read; errors make the parse fail.
    static const int kFatalReaderError = -1;
    void LogReaderMessage(int type, int line, const char *message);

    // Built-in handlers of the preprocessor elements.
    bool OnIncludeStart(const Containers::IConstNamedAttributes &attributes);
    bool OnIncludeOnceStart(const Containers::IConstNamedAttributes &attributes);
    bool OnDefineStart(const Containers::IConstNamedAttributes &attributes);
    bool OnDefineEnd();
    bool OnUndefineStart(const Containers::IConstNamedAttributes &attributes);
    bool OnUndefineEnd();
    bool OnTemplateStart(const Containers::IConstNamedAttributes &attributes);
    bool OnTemplateEnd();
    bool OnVariableStart(const Containers::IConstNamedAttributes &attributes);
    bool OnLocalVariableStart(const Containers::IConstNamedAttributes &attributes);
    bool OnRepeatStart(const Containers::IConstNamedAttributes &attributes);
    bool OnRepeatEnd();

    mutable std::unordered_map<std::string, bool> m_fileExistence;
    mutable std::set<std::string> m_refusedReads;
    StartHandlers m_startHandlers;
    EndHandlers m_endHandlers;
    Core::IMessageLog &m_log;
    bool m_success = true;
    Core::CString m_currentElementName;
    bool m_rootSeen = false;
    CDefineParser m_definitions;
    CTemplateParser m_templateRecorder;
    CTemplateParser m_repeatRecorder;
    int m_repeatCount = 0;
    int m_repeatStart = 0;
    Core::CString m_repeatIndexList;
    Core::CString m_repeatIndexName;
    bool m_repeatRecording = false;
    std::unique_ptr<CTemplateParser> m_contentRecorder;
    Containers::CNamedAttributes *m_recordedAttributes = nullptr;
    int m_recordingDepth = 0;
    bool m_definitionMode = false;
    bool m_undefinitionMode = false;
    bool m_templateRecording = false;
    std::unique_ptr<CReading> m_reading;
    Containers::CNamedAttributes m_variables;
    Core::CString m_rootElementName;
    Core::CString m_currentFile;
    Core::CString m_rootFolder;
    // The folder of the document the user chose, known once a parse of it began or a public state
    // brought it.
    Core::CString m_chosenFolder;
    bool m_chosenFolderKnown = false;
    std::set<std::string> m_includedOnce;
    std::deque<std::unique_ptr<IParsedTemplateInstance>> m_suspendedTemplateUses;
    std::vector<IParsedTemplateInstance *> m_substitutionStack;
    std::deque<CLocalVariable> m_localVariables;
    int m_elementDepth = 0;

    // The limits that keep a hostile document from hanging or exhausting the process.
    bool m_parsing = false;
    std::vector<std::string> m_filesBeingRead;
    int m_openElements = 0;
    int m_skippedElements = 0;
    // Open elements inside an element refused for its name (a second root), itself included: none
    // of them is dispatched, its end neither, so no end handler runs without its start.
    int m_refusedElements = 0;
    int m_definitionChain = 0;
    SCounts m_startCounts;
    int64_t m_elementCount = 0;
    int64_t m_elementLimit = kDefaultElementLimit;
    int64_t m_bytesRead = 0;
    int64_t m_readLimit = kDefaultReadLimit;
    int64_t m_variableBytes = 0;
    int64_t m_variableLimit = kDefaultVariableLimit;
    bool m_limitReported = false;
    bool m_depthReported = false;
    bool m_substitutionLimitReported = false;
    bool m_readLimitReported = false;
    bool m_variableLimitReported = false;
    std::vector<std::pair<std::string, int64_t>> m_recursions;
};

// A view of a parser's state as one serializable object (see CSkinParser::CreatePublicState): it
// copies nothing when made; serializing reads the parser at that moment, reading writes into it.
// Keys, in order and only for the parts of its mask: "rootFilePath", "currentFile" and
// "chosenFolder" (strings; a state without the last one lets no network file be read), "defines",
// "templates" and "variables" (objects).
class CSkinParser::CPublicState : public Serialization::ISerializable {
public:
    CPublicState(CSkinParser &parser, int mask) : m_parser(parser), m_mask(mask) {}
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    CSkinParser &m_parser;
    int m_mask;
};

} // namespace Wexel::AppEngine
