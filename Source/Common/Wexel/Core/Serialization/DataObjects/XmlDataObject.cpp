/*
 * Builds, loads and saves a whole XML document while the stream base works on its first element. A
 * load discards the old tree and passes the new root, or null on failure, to SetElement, so a
 * non-null element is what marks a usable document. Both saves print through CPrinter, one
 * indented into a file and one compact into memory.
 */
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include "Wexel/Core/System/Files/AtomicFile.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>

namespace Wexel::Serialization {

namespace {

// Prints a document so that it reads back as it is: a parser turns every carriage return it
// meets in a text or an attribute into a line feed, so each one is written as a character
// reference. The printer itself only ever writes line feeds.
class CPrinter : public tinyxml2::XMLPrinter {
public:
    using XMLPrinter::XMLPrinter;

protected:
    using XMLPrinter::Write;

    // Writes the runs between carriage returns unchanged: "a\r\nb" goes out as "a", the reference,
    // then "\nb".
    void Write(const char *data, size_t size) override {
        static const char kCarriageReturn[] = "&#13;";
        const char *end = data + size;
        while (data < end) {
            const void *found = std::memchr(data, '\r', static_cast<std::size_t>(end - data));
            const char *stop = found ? static_cast<const char *>(found) : end;
            if (stop > data)
                XMLPrinter::Write(data, static_cast<std::size_t>(stop - data));
            if (!found)
                return;
            XMLPrinter::Write(kCarriageReturn, sizeof kCarriageReturn - 1);
            data = stop + 1;
        }
    }

    void Putc(char c) override {
        if (c == '\r')
            Write(&c, 1);
        else
            XMLPrinter::Putc(c);
    }
};

} // namespace

CXmlDocHolder::CXmlDocHolder(const char *rootName)
    : m_document(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)) {
    m_document->InsertEndChild(m_document->NewDeclaration());
    m_document->InsertEndChild(m_document->NewElement(rootName ? rootName : ""));
}

// Defined here because destroying the document needs the complete XMLDocument type, which the
// header only declares.
CXmlDocHolder::~CXmlDocHolder() = default;

tinyxml2::XMLElement *CXmlDocHolder::GetRootElement() const {
    return m_document->FirstChildElement();
}

CXmlDataObject::CXmlDataObject(const char *rootName, int mode)
    : CXmlDocHolder(rootName), CXmlBaseDataObject(GetRootElement(), mode, nullptr, false) {}

// Parsing can succeed without yielding a root, as with a declaration alone, so the result depends
// on the element and not on parsed.
bool CXmlDataObject::TakeLoadedRoot(bool parsed) {
    SetElement(parsed ? GetRootElement() : nullptr);
    return GetElement() != nullptr;
}

bool CXmlDataObject::LoadFromFile(const char *path) {
    // Clearing comes before the path test, so a null path discards the old content too.
    GetDocument().Clear();
    return TakeLoadedRoot(path && GetDocument().LoadFile(path) == tinyxml2::XML_SUCCESS);
}

bool CXmlDataObject::LoadFromText(const char *text, std::size_t length) {
    GetDocument().Clear();
    return TakeLoadedRoot(text && GetDocument().Parse(text, length) == tinyxml2::XML_SUCCESS);
}

const char *CXmlDataObject::GetLoadError() const {
    if (GetElement())
        return nullptr;
    const char *error = GetDocument().ErrorStr();
    // ErrorStr is empty when the parse succeeded without finding an element, or when null input
    // meant nothing was parsed.
    return error && *error ? error : "the document has no element";
}

bool CXmlDataObject::SaveToFile(const char *path) const {
    m_saveError.clear();
    return System::WriteFileAtomically(
        path,
        [this](std::FILE *file) {
            CPrinter printer(file, false);
            GetDocument().Print(&printer);
            // XMLPrinter does not report failed writes, so they are picked up from the file's
            // error flag, which stays set once raised.
            return std::ferror(file) == 0;
        },
        true, &m_saveError);
}

const char *CXmlDataObject::GetSaveError() const {
    return m_saveError.empty() ? nullptr : m_saveError.c_str();
}

bool CXmlDataObject::SaveToText(char **text) const {
    if (!text)
        return false;
    CPrinter printer(nullptr, true);
    GetDocument().Print(&printer);
    const std::size_t length = std::strlen(printer.CStr());
    *text = new char[length + 1];
    std::memcpy(*text, printer.CStr(), length + 1);
    return true;
}

} // namespace Wexel::Serialization
