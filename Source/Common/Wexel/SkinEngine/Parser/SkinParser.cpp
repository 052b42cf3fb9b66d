/*
 * Reads skin documents with the Xerces SAX2 reader and turns their elements into calls of
 * registered handlers. ParseFile, ParseString and a PlayRecordedContent outside a parse run
 * between BeginParse and EndParse, which set up and drop the state of one parse. Reader events
 * enter at OnElementStart and OnElementEnd, which hold the document to its limits, and go on to
 * DispatchStart and DispatchEnd, which record, define, expand a template or run a handler.
 * Template playback feeds its elements back in the same way, so expanded elements count too.
 * Failures gather in m_success, which goes into the result.
 */
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/DocumentPath.h"
#include "Wexel/Core/Runtime/SystemFolders.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Parser/DocumentFile.h"
#include "Wexel/SkinEngine/Parser/VariableReferences.h"
#include "Wexel/SkinEngine/Parser/XMLNamedAttributes.h"

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

namespace Wexel::AppEngine {

namespace {

// The XML library for the whole process: initialised at the first parse (thread-safe), never
// terminated, so that parsers on several threads of a host never race on its global state.
bool InitializeXMLLibrary() {
    // The lambda catches the exception and gives false, so a failed initialisation is remembered
    // too: later parses fail at once instead of trying again.
    static const bool initialized = [] {
        try {
            xercesc::XMLPlatformUtils::Initialize();
            return true;
        } catch (...) {
            return false;
        }
    }();
    return initialized;
}

std::string Quoted(const char *text) {
    return std::string("'") + text + "'";
}

} // namespace

// Thrown through the reader to end a read whose rest would be skipped.
struct CStopReading {};

// The reader's events, forwarded to the parser; external entities and DTDs are refused here.
class CSkinParser::CReaderEvents : public xercesc::DefaultHandler {
public:
    explicit CReaderEvents(CSkinParser &parser) : m_parser(parser) {}

    void startElement(const XMLCh *const, const XMLCh *const, const XMLCh *const qname,
                      const xercesc::Attributes &attributes) override {
        // The qualified name is used, so a namespace prefix stays part of the element's name.
        const std::string name = TranscodeXMLText(qname);
        m_parser.m_currentElementName = name.c_str();
        // The reader's attributes are read-only, while the dispatch substitutes variables and adds
        // defaults in place, so it gets a set of its own. The result of OnElementStart is not
        // needed here, because failures are kept in m_success.
        CXMLNamedAttributes set;
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
            set.AddXMLAttribute(attributes.getQName(i), attributes.getValue(i));
        m_parser.OnElementStart(name.c_str(), set);
        // An element of the file that opens a skip (nested too deep, or past the element limit)
        // ends the read: what follows it would be skipped, and the reader takes time growing with
        // the nesting for each element it reads.
        if (m_parser.m_skippedElements > 0)
            throw CStopReading();
    }
    void endElement(const XMLCh *const, const XMLCh *const, const XMLCh *const qname) override {
        const std::string name = TranscodeXMLText(qname);
        m_parser.m_currentElementName = name.c_str();
        m_parser.OnElementEnd(name.c_str());
    }
    void setDocumentLocator(const xercesc::Locator *const locator) override;

    void warning(const xercesc::SAXParseException &exception) override {
        m_parser.LogReaderMessage(Core::IMessageLog::kWarning, static_cast<int>(exception.getLineNumber()),
                                  TranscodeXMLText(exception.getMessage()).c_str());
    }
    void error(const xercesc::SAXParseException &exception) override {
        m_parser.LogReaderMessage(Core::IMessageLog::kError, static_cast<int>(exception.getLineNumber()),
                                  TranscodeXMLText(exception.getMessage()).c_str());
    }
    void fatalError(const xercesc::SAXParseException &exception) override {
        // kFatalReaderError only selects the wording in LogReaderMessage; the message is logged as
        // a plain error.
        m_parser.LogReaderMessage(kFatalReaderError, static_cast<int>(exception.getLineNumber()),
                                  TranscodeXMLText(exception.getMessage()).c_str());
    }

    // A skin may not make the reader open anything else: an external entity gives an error and
    // reads as empty; the external DTD is not loaded at all, and naming one is an error too.
    xercesc::InputSource *resolveEntity(const XMLCh *const, const XMLCh *const systemId) override {
        Refuse("external entity", systemId);
        static const XMLByte nothing = 0;
        // The reader takes over the returned source and deletes it. The static byte is not adopted
        // by the source, so it is not freed with it.
        return new xercesc::MemBufInputSource(&nothing, 0, systemId ? systemId : u"");
    }
    void startDTD(const XMLCh *const, const XMLCh *const, const XMLCh *const systemId) override {
        // A DTD written inside the document has no system id and passes; its entities are held to
        // the expansion limit set in CReading.
        if (systemId && *systemId)
            Refuse("external DTD", systemId);
    }

private:
    void Refuse(const char *what, const XMLCh *systemId) {
        const std::string text = "Line " + std::to_string(m_parser.GetCurrentLineNumber()) + ": " + what + " " +
                                 Quoted(TranscodeXMLText(systemId).c_str()) +
                                 " refused: documents may not read external DTDs or entities";
        m_parser.Log(Core::IMessageLog::kError, text.c_str());
        m_parser.m_success = false;
    }

public:
private:
    CSkinParser &m_parser;
};

// What the running read has: the reader's events, its position, and the limits it is held to.
class CSkinParser::CReading {
public:
    explicit CReading(CSkinParser &parser) : events(parser) {
        security.setEntityExpansionLimit(CSkinParser::kEntityExpansionLimit);
    }

    // Reads a document in memory with a reader of its own; the outer reader's position comes back
    // afterwards. False with "Out of memory" or "Internal error" when the reader throws. A read
    // ended early leaves the elements it opened open, and the count of open elements as it was.
    bool Read(CSkinParser &parser, const char *bytes, std::size_t size, const char *systemId) {
        // Reads nest when an element makes the parser read another file, so what belongs to the
        // outer read is kept on the stack here.
        const xercesc::Locator *outerLocator = locator;
        const int openElements = parser.m_openElements;
        const int skippedElements = parser.m_skippedElements;
        const int refusedElements = parser.m_refusedElements;
        bool read = true;
        try {
            std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
            reader->setContentHandler(&events);
            reader->setErrorHandler(&events);
            reader->setEntityResolver(&events);
            // startDTD is an event of the lexical handler: without this registration an external
            // DTD would go unreported.
            reader->setLexicalHandler(&events);
            reader->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
            // With the default resolution off, an entity that the resolver above did not answer
            // would not be opened from disk or network either.
            reader->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
            reader->setFeature(xercesc::XMLUni::fgXercesLoadSchema, false);
            reader->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &security);
            xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte *>(bytes), size, systemId);
            reader->parse(source);
        } catch (const CStopReading &) {
            // The ends of the elements that were open never arrive after an early stop, so both
            // counts go back to their values before this read. Otherwise the outer document would
            // go on skipping.
            parser.m_openElements = openElements;
            parser.m_skippedElements = skippedElements;
        } catch (const xercesc::OutOfMemoryException &) {
            // The reader is already destroyed here and the locator still points into it, so
            // nothing in these handlers may ask for the current line number.
            parser.Log(Core::IMessageLog::kError, "Out of memory");
            read = false;
        } catch (const std::bad_alloc &) {
            parser.Log(Core::IMessageLog::kError, "Out of memory");
            read = false;
        } catch (...) {
            parser.Log(Core::IMessageLog::kError, "Internal error");
            read = false;
        }
        // An element refused inside the document ends inside it, unless the read broke off.
        parser.m_refusedElements = refusedElements;
        locator = outerLocator;
        return read;
    }

    CReaderEvents events;
    const xercesc::Locator *locator = nullptr;
    xercesc::SecurityManager security;
};

// Defined down here because it needs the complete CReading. The reader calls it when a document
// begins, which points the position at the innermost read.
void CSkinParser::CReaderEvents::setDocumentLocator(const xercesc::Locator *const locator) {
    m_parser.m_reading->locator = locator;
}

// The CReading made here only keeps a reference to the parser, which is still under construction.
// Reading starts with a parse.
CSkinParser::CSkinParser(Core::IMessageLog &log)
    : m_log(log), m_definitions(&log), m_templateRecorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log),
      m_repeatRecorder("REPEAT", "", &log), m_reading(std::make_unique<CReading>(*this)) {
    RegisterBuiltInHandlers();
}

CSkinParser::~CSkinParser() {
    // Instances refer to the recorded templates: they go first.
    m_suspendedTemplateUses.clear();
}

// Brings back the handlers of a new parser: handlers registered from outside are destroyed, and a
// built-in one that was replaced returns.
void CSkinParser::Reset() {
    RemoveAllHandlers();
    RegisterBuiltInHandlers();
}

void CSkinParser::RemoveAllHandlers() {
    m_startHandlers.clear();
    m_endHandlers.clear();
}

// These names are reserved by being in m_startHandlers: DispatchStart refuses a DEFINE of a name
// found there. INCLUDE, INCLUDE_ONCE, VARIABLE and LOCAL_VARIABLE have no end handler, so their
// end only lowers the element depth.
void CSkinParser::RegisterBuiltInHandlers() {
    AddStartHandler("INCLUDE", this, &CSkinParser::OnIncludeStart);
    AddStartHandler("INCLUDE_ONCE", this, &CSkinParser::OnIncludeOnceStart);
    AddStartHandler("DEFINE", this, &CSkinParser::OnDefineStart);
    AddEndHandler("DEFINE", this, &CSkinParser::OnDefineEnd);
    AddStartHandler("UNDEFINE", this, &CSkinParser::OnUndefineStart);
    AddEndHandler("UNDEFINE", this, &CSkinParser::OnUndefineEnd);
    AddStartHandler("TEMPLATE", this, &CSkinParser::OnTemplateStart);
    AddEndHandler("TEMPLATE", this, &CSkinParser::OnTemplateEnd);
    AddStartHandler("VARIABLE", this, &CSkinParser::OnVariableStart);
    AddStartHandler("LOCAL_VARIABLE", this, &CSkinParser::OnLocalVariableStart);
    AddStartHandler("REPEAT", this, &CSkinParser::OnRepeatStart);
    AddEndHandler("REPEAT", this, &CSkinParser::OnRepeatEnd);
}

// With an empty name DispatchStart makes no check of the root element.
void CSkinParser::SetRootElementName(const char *name) {
    m_rootElementName = name;
}

bool CSkinParser::RegisterElementStartHandler(const char *name, StartHandler *handler) {
    // The parser owns the handler from here on, also when the name is null: the handler is then
    // deleted and the call gives false. A second registration replaces and deletes the first.
    std::unique_ptr<StartHandler> owned(handler);
    if (!name)
        return false;
    m_startHandlers[name] = std::move(owned);
    return true;
}

bool CSkinParser::RegisterElementEndHandler(const char *name, EndHandler *handler) {
    std::unique_ptr<EndHandler> owned(handler);
    if (!name)
        return false;
    m_endHandlers[name] = std::move(owned);
    return true;
}

void CSkinParser::UnregisterElementStartHandler(const char *name) {
    if (name)
        m_startHandlers.erase(name);
}

void CSkinParser::UnregisterElementEndHandler(const char *name) {
    if (name)
        m_endHandlers.erase(name);
}

// BeginParse does not clear the variables, so values set before a parse are seen by it, except for
// the names it sets itself. EndParse clears them, so they last for one parse and must be set again
// for the next.
void CSkinParser::SetVariable(const char *name, const char *value) {
    m_variables.SetValue(name, value);
}

// Applies the parameters of the innermost template use first and the document's variables after
// them, so a parameter's value may itself contain variable references. The caller gets a copy of
// its own.
void CSkinParser::ReplaceVariables(const char *text, char **result) const {
    Core::CString substituted(text);
    std::size_t first = 0;
    for (std::size_t i = m_substitutionStack.size(); i > 0; --i)
        if (!m_substitutionStack[i - 1]) {
            // A null entry marks where a template use begins, and the parameters of the uses
            // outside it must not apply. Example: in the stack null, A, null, B the last null is
            // at index 2, so first becomes 3 and only B substitutes.
            first = i;
            break;
        }
    for (std::size_t i = first; i < m_substitutionStack.size(); ++i) {
        char *parameters = nullptr;
        m_substitutionStack[i]->Substitute(substituted.GetCString(), &parameters);
        substituted.Attach(parameters);
    }
    ReplaceVariableReferences(m_variables, substituted, '$');
    *result = substituted.Duplicate();
}

int CSkinParser::GetCurrentLineNumber() const {
    // There is no position outside a read, for example when recorded content is played without a
    // running parse; the line is then 0.
    return m_reading->locator ? static_cast<int>(m_reading->locator->getLineNumber()) : 0;
}

int CSkinParser::GetCurrentColumnNumber() const {
    return m_reading->locator ? static_cast<int>(m_reading->locator->getColumnNumber()) : 0;
}

void CSkinParser::Log(int type, const char *text) {
    m_log.AddMessage(type, text, 0);
}

void CSkinParser::LogReaderMessage(int type, int line, const char *message) {
    char prefix[48];
    if (type == Core::IMessageLog::kWarning)
        std::snprintf(prefix, sizeof prefix, "%d: ", line);
    else if (type == Core::IMessageLog::kError)
        std::snprintf(prefix, sizeof prefix, "line %d: ", line);
    else
        std::snprintf(prefix, sizeof prefix, "Fatal error line %d: ", line);
    // Works on a copy, because the path is made relative in place and m_currentFile must stay
    // whole.
    Core::CString file(m_currentFile);
    CoreUtilities::MakeRelativeDocumentPath(file, m_rootFolder.GetCString());
    const std::string text = std::string(prefix) + message + " (" + file.GetCString() + ")";
    if (type == Core::IMessageLog::kWarning) {
        Log(Core::IMessageLog::kWarning, text.c_str());
        return;
    }
    Log(Core::IMessageLog::kError, text.c_str());
    m_success = false;
}

// Sets up one parse. The root folder, the variables and the definitions are left as they are,
// because they may have been set beforehand; EndParse is what clears them.
void CSkinParser::BeginParse() {
    m_parsing = true;
    m_repeatRecorder.Clear();
    m_repeatCount = 0;
    m_repeatStart = 0;
    m_repeatIndexList.Clear();
    m_repeatIndexName.Clear();
    m_repeatRecording = false;
    m_includedOnce.clear();
    m_rootSeen = false;
    m_definitionMode = false;
    m_undefinitionMode = false;
    m_templateRecording = false;
    m_elementDepth = 0;
    m_success = true;
    m_filesBeingRead.clear();
    m_openElements = 0;
    m_skippedElements = 0;
    m_refusedElements = 0;
    m_definitionChain = 0;
    // The counts go on from m_startCounts rather than from zero, so that earlier work can be
    // charged against the same limits.
    m_elementCount = m_startCounts.elements;
    m_bytesRead = m_startCounts.bytesRead;
    m_variableBytes = m_startCounts.variableBytes;
    // Each of these flags lets its limit be reported once in a parse, however often the limit is
    // hit.
    m_limitReported = false;
    m_depthReported = false;
    m_substitutionLimitReported = false;
    m_readLimitReported = false;
    m_variableLimitReported = false;
    m_recursions.clear();

    const Core::ISystemFolders &folders = Core::GetSystemFolders();
    SetVariable("_SYSTEM_TYPE_", "Windows");
    SetVariable("_PROGRAM_FILES_PATH_", folders.GetProgramFilesFolder().GetCString());
    SetVariable("_PROGRAM_FILES_PATH_X86_", folders.GetProgramFiles32Folder().GetCString());
    SetVariable("_PROGRAM_FILES_PATH_X64_", folders.GetProgramFiles64Folder().GetCString());
    SetVariable("_USER_DOCUMENTS_PATH_", folders.GetUserDocumentsFolder().GetCString());
    SetVariable("_PROCESSOR_ARCHITECTURE_", "x64");
}

// Drops the state of the parse, also after a failed one, so the next begins without leftovers. It
// clears m_parsing last but not m_success, which the callers have already taken into their result.
bool CSkinParser::EndParse() {
    LogRecursions();
    // Instances refer to the recorded templates and the substitution stack to the instances.
    m_substitutionStack.clear();
    m_suspendedTemplateUses.clear();
    m_localVariables.clear();
    m_contentRecorder.reset();
    m_recordedAttributes = nullptr;
    m_recordingDepth = 0;
    m_definitions.Clear();
    m_templateRecorder.Clear();
    m_repeatRecorder.Clear();
    m_repeatCount = 0;
    m_repeatStart = 0;
    m_repeatIndexList.Clear();
    m_repeatIndexName.Clear();
    m_repeatRecording = false;
    m_variables.Clear();
    m_includedOnce.clear();
    m_rootSeen = false;
    m_definitionMode = false;
    m_undefinitionMode = false;
    m_templateRecording = false;
    m_rootFolder.Clear();
    m_chosenFolder.Clear();
    m_chosenFolderKnown = false;
    m_elementDepth = 0;
    m_filesBeingRead.clear();
    m_parsing = false;
    return true;
}

// A parser runs one parse at a time. A handler that calls this during a parse gets false, and the
// running parse keeps its state.
bool CSkinParser::ParseFile(const char *path) {
    if (m_parsing) {
        Log(Core::IMessageLog::kError, "Internal error: a parse is already running on this parser");
        return false;
    }
    BeginParse();
    bool result = false;
    if (!InitializeXMLLibrary()) {
        Log(Core::IMessageLog::kError, "Internal error");
    } else {
        // A relative path is taken from the root folder set before the parse, if there is one;
        // after that the document's own folder becomes the root.
        const Core::CString document = CoreUtilities::ResolveDocumentPath(path ? path : "", m_rootFolder.GetCString());
        m_rootFolder = CoreUtilities::GetDocumentFolder(document.GetCString());
        // When nobody set the chosen folder before, this document is the one opened: its folder
        // becomes the chosen one, and the document is read without asking PermitsRead. Otherwise
        // it must pass that check like another file.
        const bool chosen = !std::exchange(m_chosenFolderKnown, true);
        if (chosen)
            m_chosenFolder = m_rootFolder;
        result = (chosen || PermitsRead(document.GetCString())) && ParseFileContent(document.GetCString());
    }
    EndParse();
    return result;
}

bool CSkinParser::ParseString(const char *text) {
    if (m_parsing) {
        Log(Core::IMessageLog::kError, "Internal error: a parse is already running on this parser");
        return false;
    }
    BeginParse();
    bool result = false;
    // A null text gives false without a message.
    if (!text) {
        result = false;
    } else if (!InitializeXMLLibrary()) {
        Log(Core::IMessageLog::kError, "Internal error");
    } else {
        // Read tells only whether the reader broke off; errors found in the content are in
        // m_success, so both are needed.
        result = m_reading->Read(*this, text, std::strlen(text), "") && m_success;
    }
    EndParse();
    return result;
}

// Sets _FILE_ and _DIR_ to the current file and its folder with forward slashes. It must be called
// after each change of m_currentFile, or an including file would see the variables of the file it
// included.
void CSkinParser::SetFileVariables() {
    Core::CString file(m_currentFile);
    CoreUtilities::ToForwardSlashes(file);
    Core::CString folder = CoreUtilities::GetDocumentFolder(m_currentFile.GetCString());
    CoreUtilities::ToForwardSlashes(folder);
    SetVariable("_FILE_", file.GetCString());
    SetVariable("_DIR_", folder.GetCString());
}

bool CSkinParser::ParseFileContent(const char *path) {
    Core::CString file(path);
    CoreUtilities::NormalizeDocumentPath(file);
    // The identity is compared instead of the path text, so that two spellings of one file count
    // as the same.
    const std::string identity = CoreUtilities::GetDocumentPathIdentity(file.GetCString());
    // Only files still open are in the list. The same file may therefore be included twice in a
    // row, but not from inside itself, directly or through others.
    for (const std::string &reading : m_filesBeingRead)
        if (reading == identity) {
            Log(Core::IMessageLog::kError,
                (Quoted(file.GetCString()) + ": this file is already being read and cannot include itself").c_str());
            m_success = false;
            return false;
        }
    // The list also holds the outermost document, so that one counts as a level here.
    if (m_filesBeingRead.size() >= static_cast<std::size_t>(kMaxIncludeDepth)) {
        Log(Core::IMessageLog::kError, (Quoted(file.GetCString()) + ": files included more than " +
                                        std::to_string(kMaxIncludeDepth) + " levels deep are not read")
                                           .c_str());
        m_success = false;
        return false;
    }

    // Kept for the way back: both exits below restore the file and its variables.
    const Core::CString outerFile(m_currentFile);
    m_currentFile = file;
    SetFileVariables();
    bool result = false;
    if (!CachedFileExists(file.GetCString())) {
        Log(Core::IMessageLog::kError, (std::string(file.GetCString()) + ": file does not exist").c_str());
    } else {
        std::string bytes;
        // The start counts may already lie above the limit, so the rest is held at zero; a
        // negative value would turn into a huge size in the cast below.
        const int64_t budget = std::max<int64_t>(m_readLimit - m_bytesRead, 0);
        const std::size_t maxSize = static_cast<std::size_t>(std::min<int64_t>(budget, kMaxDocumentFileSize));
        // Once the budget is spent, a file is not even opened.
        const EDocumentFileRead outcome =
            budget > 0 ? ReadDocumentFile(file.GetCString(), bytes, maxSize) : EDocumentFileRead::kTooLarge;
        // Tells the document's shared budget from the limit of a single file. Example: with 10 MB
        // left, maxSize is 10 MB and a file of 12 MB is reported against the budget. With 100 MB
        // left, maxSize is 64 MB and a file of 70 MB gets the message about its own size further
        // down.
        if (outcome == EDocumentFileRead::kTooLarge && maxSize < kMaxDocumentFileSize) {
            if (!std::exchange(m_readLimitReported, true))
                Log(Core::IMessageLog::kError,
                    (Quoted(file.GetCString()) + ": not read: the files of the document would take more than " +
                     SizeText(m_readLimit) + " together")
                        .c_str());
            m_success = false;
            m_currentFile = outerFile;
            SetFileVariables();
            return false;
        }
        // Charged before the content is read, so that files included from it see the smaller
        // budget. A file that could not be read left bytes empty and adds nothing.
        m_bytesRead += static_cast<int64_t>(bytes.size());
        switch (outcome) {
        case EDocumentFileRead::kRead: {
            // The identity is listed exactly while the reader runs, which is what the check for a
            // file including itself relies on.
            m_filesBeingRead.push_back(identity);
            const std::string systemId = CoreUtilities::ToNativePath(file.GetCString());
            // The system id is the native path of the file; the reader takes the content from
            // memory and does not open it again.
            const bool read = m_reading->Read(*this, bytes.data(), bytes.size(), systemId.c_str());
            m_filesBeingRead.pop_back();
            result = read && m_success;
            break;
        }
        case EDocumentFileRead::kTooLarge:
            Log(Core::IMessageLog::kError, (std::string(file.GetCString()) + ": file is larger than " +
                                            std::to_string(kMaxDocumentFileSize >> 20) + " MB")
                                               .c_str());
            break;
        case EDocumentFileRead::kMissing:
            Log(Core::IMessageLog::kError, (std::string(file.GetCString()) + ": file does not exist").c_str());
            break;
        case EDocumentFileRead::kUnreadable:
            Log(Core::IMessageLog::kError, (std::string(file.GetCString()) + ": file cannot be read").c_str());
            break;
        }
    }
    m_currentFile = outerFile;
    SetFileVariables();
    return result;
}

// Refuses network and device paths outside the chosen folder, and passes local ones. Null passes
// too, since it names nothing to read.
bool CSkinParser::PermitsRead(const char *path) const {
    if (!path || CoreUtilities::IsLocalOrInsideNetworkFolder(path, m_chosenFolder.GetCString()))
        return true;
    // insert tells whether the path is new, so a path that is asked for repeatedly gives one
    // warning.
    if (m_refusedReads.insert(path).second)
        m_log.AddMessage(Core::IMessageLog::kWarning,
                         (Quoted(path) + ": not read: a skin reads no network or device path outside the folder of "
                                         "the skin opened")
                             .c_str(),
                         0);
    return false;
}

bool CSkinParser::CachedFileExists(const char *path) const {
    // This check comes before the cache and its answer is not stored, because it depends on the
    // chosen folder, which can differ from parse to parse. The disk is not asked about such a
    // path.
    if (!path || !*path || !CoreUtilities::IsLocalOrInsideNetworkFolder(path, m_chosenFolder.GetCString()))
        return false;
    const auto found = m_fileExistence.find(path);
    // Neither BeginParse nor EndParse empties the cache, so an answer can outlast the parse, and a
    // file created later may still count as missing.
    if (found != m_fileExistence.end())
        return found->second;
    const bool exists = DocumentFileExists(path);
    m_fileExistence.emplace(path, exists);
    return exists;
}

// Entry for the elements of the reader and of template playback. Inside a skipped or refused
// element it only counts the nesting, so that OnElementEnd can find the matching end; such
// elements count towards no limit.
bool CSkinParser::OnElementStart(const char *name, Containers::INamedAttributes &attributes) {
    if (!name)
        return false;
    if (m_skippedElements > 0) {
        ++m_skippedElements;
        return false;
    }
    if (m_refusedElements > 0) {
        ++m_refusedElements;
        return false;
    }
    // The element is counted first, so one that is refused for its depth still uses up the element
    // limit.
    if (!CountElement(name) || m_openElements >= kMaxOpenElements) {
        if (m_openElements >= kMaxOpenElements && !m_depthReported) {
            m_depthReported = true;
            Log(Core::IMessageLog::kError, (Quoted(name) + ": elements nested more than " +
                                            std::to_string(kMaxOpenElements) + " levels deep are skipped")
                                               .c_str());
        }
        m_success = false;
        // This element is the first level of the skip. A child raises the count to 2, its end
        // lowers it to 1, and this element's own end brings it to 0, after which elements are
        // dispatched again.
        m_skippedElements = 1;
        return false;
    }
    // Counted before the dispatch, because the dispatch may play a template or read a file whose
    // elements nest inside this one.
    ++m_openElements;
    return DispatchStart(name, attributes);
}

std::string CSkinParser::SizeText(int64_t bytes) {
    // Whole megabytes are shown as such and other sizes exactly: 3145728 gives "3 MB", 1500000
    // gives "1500000 bytes" and 0 gives "0 bytes".
    if (bytes > 0 && bytes % (1 << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    return std::to_string(bytes) + " bytes";
}

// The refusals are only counted here; EndParse has them logged, one line for each template.
void CSkinParser::CountRecursion(const char *name) {
    for (auto &[templateName, count] : m_recursions)
        if (templateName == name) {
            ++count;
            return;
        }
    m_recursions.emplace_back(name, 1);
}

void CSkinParser::LogRecursions() {
    // The refusals of a template that uses itself more than once can number millions.
    for (const auto &[name, count] : m_recursions) {
        std::string text = "Recursion detected: '" + name + " has been recursively instantiated more than " +
                           std::to_string(kMaxTemplateInstances) + " times.";
        if (count > 1)
            text += " " + std::to_string(count) + " uses were refused.";
        Log(Core::IMessageLog::kWarning, text.c_str());
    }
    m_recursions.clear();
}

bool CSkinParser::CountElement(const char *name) {
    // The element that reaches the limit exactly still passes; the one after it is refused.
    if (++m_elementCount <= m_elementLimit)
        return true;
    if (!m_limitReported) {
        m_limitReported = true;
        Log(Core::IMessageLog::kError, (Quoted(name) + ": the document expands to more than " +
                                        std::to_string(m_elementLimit) + " elements; the rest of it is skipped")
                                           .c_str());
    }
    m_success = false;
    return false;
}

bool CSkinParser::OnElementEnd(const char *name) {
    if (!name)
        return false;
    // The tests stand in the same order as in OnElementStart, so that an end is taken off the
    // count its start was added to.
    if (m_skippedElements > 0) {
        --m_skippedElements;
        return true;
    }
    if (m_refusedElements > 0) {
        // The refused element itself was counted open; what it holds was not.
        if (--m_refusedElements == 0 && m_openElements > 0)
            --m_openElements;
        return true;
    }
    if (m_openElements > 0)
        --m_openElements;
    return DispatchEnd(name);
}

void CSkinParser::SubstituteVariables(Containers::INamedAttributes &attributes) {
    // False from the replacement means that a value would have grown too long. Only the first such
    // value in a parse is logged and makes it fail; later ones return here.
    if (ReplaceAttributeVariables(m_variables, attributes, '$') || m_substitutionLimitReported)
        return;
    m_substitutionLimitReported = true;
    m_success = false;
    Log(Core::IMessageLog::kError,
        ("Line " + std::to_string(GetCurrentLineNumber()) + ": a value would grow beyond " +
         std::to_string(kMaxSubstitutedLength) + " characters through its variables; it is left as written")
            .c_str());
}

// Decides what an element does in the current mode. The order matters: recording and the
// definition modes come first, so that elements inside them take no effect of their own. Recorded
// elements return before SubstituteVariables and keep their references, which are resolved when
// the elements are played.
bool CSkinParser::DispatchStart(const char *name, Containers::INamedAttributes &attributes) {
    if (m_repeatRecording) {
        m_repeatRecorder.StartElement(name, attributes);
        return true;
    }
    bool result = true;
    if (m_definitionMode) {
        ++m_elementDepth;
        // A name with a handler is reserved, whether the handler is built in or registered from
        // outside.
        if (m_startHandlers.count(name)) {
            Log(Core::IMessageLog::kError,
                (std::string(name) +
                 ": you cannot redefine reserved elements. Please choose another name for your definition")
                    .c_str());
            result = false;
        } else {
            // Variables in a definition take their value now, not when the defined name is used.
            SubstituteVariables(attributes);
            m_definitions.Define(name, attributes);
        }
        m_success = m_success && result;
        return result;
    }
    if (m_templateRecording) {
        m_templateRecorder.StartElement(name, attributes);
        return true;
    }
    if (m_undefinitionMode) {
        ++m_elementDepth;
        // An undefined name is no error: Undefine then changes nothing.
        m_definitions.Undefine(name);
        return true;
    }
    if (!m_rootElementName.IsEmpty()) {
        std::string rootError;
        // The first element that gets this far is taken as the root. Played and included elements
        // pass here too, so the root's name is refused anywhere below it.
        if (!m_rootSeen) {
            m_rootSeen = true;
            if (m_rootElementName != name)
                rootError = "Invalid file: root element must be '" + std::string(m_rootElementName.GetCString()) + "'";
        } else if (m_rootElementName == name) {
            rootError =
                "Invalid file: '" + std::string(m_rootElementName.GetCString()) + "' is reserved for root element";
        }
        if (!rootError.empty()) {
            Log(Core::IMessageLog::kError, rootError.c_str());
            m_success = false;
            // OnElementStart has already counted this element as open. Its content is ignored up
            // to its end, where OnElementEnd takes it off again.
            m_refusedElements = 1;
            return false;
        }
    }
    // Definitions are looked up before templates and handlers, and before the substitution, so
    // that defaults taken from a definition have their variables replaced as well.
    if (const char *base = m_definitions.ResolveStart(name, attributes)) {
        // The base type is copied: the elements it sets off may change the definitions.
        const std::string baseType(base);
        if (m_definitionChain >= kMaxDefinitionChain) {
            Log(Core::IMessageLog::kError, (Quoted(name) + ": defined elements are chained more than " +
                                            std::to_string(kMaxDefinitionChain) + " base types deep")
                                               .c_str());
            m_success = false;
            return false;
        }
        ++m_definitionChain;
        // Goes through the whole dispatch again, since the base type may be a defined name, a
        // template or an element with a handler. Its result is not passed on; a failure is already
        // in m_success.
        DispatchStart(baseType.c_str(), attributes);
        --m_definitionChain;
        return true;
    }
    SubstituteVariables(attributes);
    // Looked up before the content recorder, so a template used inside recorded content is
    // expanded first and the elements it plays are what gets recorded.
    if (IParsedTemplate *used = m_templateRecorder.GetTemplates().Find(name)) {
        result = StartTemplateUse(name, *used, attributes);
    } else if (m_contentRecorder && m_recordingDepth >= 0) {
        // Counts the nesting inside the recorded content. DispatchEnd uses it to tell the end of a
        // recorded element from the end of the element that holds them.
        ++m_recordingDepth;
        m_contentRecorder->StartElement(name, attributes);
    } else {
        // Raised before the handler runs and lowered in DispatchEnd, also for a name without a
        // handler.
        ++m_elementDepth;
        const auto found = m_startHandlers.find(name);
        if (found != m_startHandlers.end()) {
            result = found->second->Execute(attributes);
        } else {
            Log(Core::IMessageLog::kInfo, ("Skipping " + Quoted(name) + ": unknown tag").c_str());
        }
    }
    m_success = m_success && result;
    return result;
}

bool CSkinParser::StartTemplateUse(const char *name, IParsedTemplate &usedTemplate,
                                   Containers::INamedAttributes &attributes) {
    // A template that uses itself would otherwise expand without end. The refusal gives false,
    // which makes the parse fail in DispatchStart.
    if (usedTemplate.GetInstanceCount() >= kMaxTemplateInstances) {
        CountRecursion(name);
        // An empty entry stands for the refused use, so that its end takes this one away and not
        // the entry of an enclosing use.
        m_suspendedTemplateUses.emplace_back();
        return false;
    }
    ++m_elementDepth;
    std::unique_ptr<IParsedTemplateInstance> instance(usedTemplate.CreateInstance(attributes, *this));
    // The null marker hides the parameters of enclosing uses from ReplaceVariables while this
    // template plays.
    m_substitutionStack.push_back(nullptr);
    m_substitutionStack.push_back(instance.get());
    // True means that the play has finished: the instance is dropped and a null is pushed below.
    // Otherwise the instance is kept, and EndTemplateUse plays the rest of it at the end of the
    // use.
    if (instance->Play()) {
        RemoveFromSubstitutionStack(instance.get(), true);
        instance.reset();
    }
    // Pushed after the play in either case. Entries left by elements played meanwhile lie below
    // it, so the ends come off in the reverse order of the starts.
    m_suspendedTemplateUses.push_back(std::move(instance));
    --m_elementDepth;
    // Local variables set deeper than this use are removed, so they do not leak into what follows
    // it.
    PopLocalVariables();
    return true;
}

// Takes the entry that StartTemplateUse pushed for this use. A null entry means that the use was
// refused or had finished at its start, so nothing is left to play.
void CSkinParser::EndTemplateUse() {
    if (m_suspendedTemplateUses.empty())
        return;
    std::unique_ptr<IParsedTemplateInstance> instance = std::move(m_suspendedTemplateUses.back());
    // Removed from the list before playing on, because the rest of the template can contain the
    // ends of other uses, which take their own entries from the back.
    m_suspendedTemplateUses.pop_back();
    if (!instance)
        return;
    instance->Play();
    RemoveFromSubstitutionStack(instance.get(), true);
}

// Searches from the top, so the innermost entry of the instance goes. Example: removing B with its
// marker from null, A, null, B erases indexes 2 and 3 and leaves null, A. An instance that is not
// on the stack changes nothing.
void CSkinParser::RemoveFromSubstitutionStack(IParsedTemplateInstance *instance, bool withMarker) {
    for (std::size_t i = m_substitutionStack.size(); i > 0; --i) {
        if (m_substitutionStack[i - 1] != instance)
            continue;
        std::size_t first = i - 1;
        if (withMarker && first > 0 && !m_substitutionStack[first - 1])
            --first;
        m_substitutionStack.erase(m_substitutionStack.begin() + static_cast<std::ptrdiff_t>(first),
                                  m_substitutionStack.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// Mirrors DispatchStart. The end that closes a running REPEAT or TEMPLATE must get past the two
// recorders to reach its handler; the nested count tells it from the end of an inner element of
// the same name.
bool CSkinParser::DispatchEnd(const char *name) {
    if (m_repeatRecording && m_repeatRecorder.GetOpenNodeCount() != 1 &&
        (std::strcmp(name, "REPEAT") != 0 || m_repeatRecorder.GetNestedCount() > 0)) {
        m_repeatRecorder.EndElement(name);
        return true;
    }
    if (m_templateRecording && m_templateRecorder.GetOpenNodeCount() != 1 &&
        (std::strcmp(name, "TEMPLATE") != 0 || m_templateRecorder.GetNestedCount() > 0)) {
        m_templateRecorder.EndElement(name);
        return true;
    }
    const char *base = m_definitions.GetBaseType(name);
    // The definitions are not followed inside DEFINE and UNDEFINE, where DispatchStart took the
    // names as they stand.
    if (base && !m_definitionMode && !m_undefinitionMode) {
        // Copied for the same reason as at the start: an end handler may change the definitions
        // while the text is in use.
        const std::string baseType(base);
        if (m_definitionChain >= kMaxDefinitionChain) {
            m_success = false;
            return false;
        }
        ++m_definitionChain;
        DispatchEnd(baseType.c_str());
        --m_definitionChain;
        return true;
    }
    if (m_templateRecorder.GetTemplates().Find(name)) {
        EndTemplateUse();
        return true;
    }
    // At depth 0 this is the end of the element around the recorded content. It goes on to its end
    // handler, which can then stop the recording.
    if (m_contentRecorder && m_recordingDepth > 0) {
        --m_recordingDepth;
        m_contentRecorder->EndElement(name);
        return true;
    }
    bool result = true;
    // Inside DEFINE and UNDEFINE the children's ends have no effect: only the element's own end runs.
    const bool ownEnd = (!m_definitionMode || std::strcmp(name, "DEFINE") == 0) &&
                        (!m_undefinitionMode || std::strcmp(name, "UNDEFINE") == 0);
    const auto found = m_endHandlers.find(name);
    if (ownEnd && found != m_endHandlers.end())
        result = found->second->Execute();
    // Lowered after the handler, so the handler still sees the depth of its element; the local
    // variables deeper than the new depth go next.
    --m_elementDepth;
    PopLocalVariables();
    m_success = m_success && result;
    return result;
}

void CSkinParser::PopLocalVariables() {
    // Takes variables off the back while they are deeper than the current element. Example: with
    // depths 1, 2, 3 in the list and an element depth of 2, only the last one goes.
    while (!m_localVariables.empty() && m_localVariables.back().depth > m_elementDepth) {
        m_variables.Remove(m_localVariables.back().name.c_str());
        m_localVariables.pop_back();
    }
}

// Records the elements that follow instead of running them. A second start during a recording is
// ignored, and the first one keeps its attributes. The pointer is only stored, so the attributes
// must live until the recording stops.
void CSkinParser::StartContentRecording(Containers::CNamedAttributes *attributes) {
    if (m_contentRecorder)
        return;
    m_contentRecorder = std::make_unique<CTemplateParser>("", "", nullptr);
    Containers::CNamedAttributes id;
    // StopContentRecording finds the recorded template under this id, so the two texts must stay
    // the same.
    id.SetValue("id", "RecordedContent");
    m_contentRecorder->BeginTemplate(id);
    m_recordedAttributes = attributes;
    m_recordingDepth = 0;
}

// Ends the recording and gives its template together with the attributes passed at the start.
// Without a running recording both are null.
IParsedTemplate *CSkinParser::StopContentRecording(Containers::CNamedAttributes *&attributes) {
    attributes = nullptr;
    if (!m_contentRecorder)
        return nullptr;
    m_contentRecorder->EndTemplate();
    // Taken out of the recorder's collection before the recorder is destroyed, so that the
    // template outlives it.
    IParsedTemplate *recorded = m_contentRecorder->GetTemplates().Remove("RecordedContent");
    m_contentRecorder.reset();
    attributes = m_recordedAttributes;
    m_recordedAttributes = nullptr;
    m_recordingDepth = 0;
    return recorded;
}

// Works inside a running parse, for a handler that plays content it recorded, and on its own,
// where it sets up and ends a parse itself.
bool CSkinParser::PlayRecordedContent(IParsedTemplate &content, const Containers::IConstNamedAttributes &parameters) {
    if (m_parsing) {
        const bool before = m_success;
        // Set to true for the play, so that the result tells of this content alone. Afterwards the
        // earlier state is joined in again, so an older failure is not lost.
        m_success = true;
        PlayContent(content, parameters);
        const bool played = m_success;
        m_success = before && played;
        return played;
    }
    BeginParse();
    bool result = false;
    if (!InitializeXMLLibrary()) {
        Log(Core::IMessageLog::kError, "Internal error");
    } else {
        PlayContent(content, parameters);
        result = m_success;
    }
    EndParse();
    return result;
}

// Plays content with its parameters available in two ways: as variables for '$' references and as
// the instance's own parameters on the substitution stack. Both are taken back before it returns.
void CSkinParser::PlayContent(IParsedTemplate &content, const Containers::IConstNamedAttributes &parameters) {
    // The parameters shadow variables of their names while the content plays.
    std::vector<std::pair<std::string, std::optional<std::string>>> shadowed;
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(parameters.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(parameters.CreateValuesIterator());
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next()) {
        const char *old = m_variables.GetValue(names->GetValue());
        // The old value is copied before SetValue replaces it; nullopt records that there was no
        // such variable.
        shadowed.emplace_back(names->GetValue(), old ? std::optional<std::string>(old) : std::nullopt);
        m_variables.SetValue(names->GetValue(), values->GetValue());
    }
    std::unique_ptr<IParsedTemplateInstance> instance(content.CreateInstance(parameters, *this));
    // The marker keeps the parameters of template uses around this call out of the played content.
    m_substitutionStack.push_back(nullptr);
    m_substitutionStack.push_back(instance.get());
    instance->Play();
    // The stack holds a plain pointer to the instance, so the entry goes before the instance does.
    RemoveFromSubstitutionStack(instance.get(), true);
    instance.reset();
    // Restored in reverse, which matters when a name occurs twice. Example: x is "a" and the
    // parameters set it to 1 and then 2. The saved values are "a" and "1"; going backwards sets
    // "1" first and ends with "a".
    for (auto entry = shadowed.rbegin(); entry != shadowed.rend(); ++entry) {
        if (entry->second)
            m_variables.SetValue(entry->first.c_str(), entry->second->c_str());
        else
            m_variables.Remove(entry->first.c_str());
    }
}

} // namespace Wexel::AppEngine
