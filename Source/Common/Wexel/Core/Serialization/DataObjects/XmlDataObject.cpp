#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include <tinyxml2.h>

#include <cstring>

namespace Wexel::Serialization {

CXmlDocHolder::CXmlDocHolder(const char *rootName)
    : m_document(std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE)) {
    m_document->InsertEndChild(m_document->NewDeclaration());
    m_document->InsertEndChild(m_document->NewElement(rootName ? rootName : ""));
}

CXmlDocHolder::~CXmlDocHolder() = default;

tinyxml2::XMLElement *CXmlDocHolder::GetRootElement() const {
    return m_document->FirstChildElement();
}

CXmlDataObject::CXmlDataObject(const char *rootName, int mode)
    : CXmlDocHolder(rootName), CXmlBaseDataObject(GetRootElement(), mode, nullptr, false) {}

bool CXmlDataObject::TakeLoadedRoot(bool parsed) {
    SetElement(parsed ? GetRootElement() : nullptr);
    return GetElement() != nullptr;
}

bool CXmlDataObject::LoadFromFile(const char *path) {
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
    return error && *error ? error : "the document has no element";
}

bool CXmlDataObject::SaveToFile(const char *path) const {
    return path && GetDocument().SaveFile(path, false) == tinyxml2::XML_SUCCESS;
}

bool CXmlDataObject::SaveToText(char **text) const {
    if (!text)
        return false;
    tinyxml2::XMLPrinter printer(nullptr, true);
    GetDocument().Print(&printer);
    const std::size_t length = std::strlen(printer.CStr());
    *text = new char[length + 1];
    std::memcpy(*text, printer.CStr(), length + 1);
    return true;
}

} // namespace Wexel::Serialization
