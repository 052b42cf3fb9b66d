#pragma once

#include "Wexel/Core/Serialization/DataObjects/XmlBaseDataObject.h"

#include <cstddef>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
}

namespace Wexel::Serialization {

// Owns the XML document of a CXmlDataObject, so that the document exists before the stream over
// its root is built and is destroyed after it.
class CXmlDocHolder {
public:
    explicit CXmlDocHolder(const char *rootName);
    CXmlDocHolder(const CXmlDocHolder &) = delete;
    CXmlDocHolder &operator=(const CXmlDocHolder &) = delete;
    virtual ~CXmlDocHolder();

protected:
    tinyxml2::XMLDocument &GetDocument() const { return *m_document; }
    tinyxml2::XMLElement *GetRootElement() const;

private:
    std::unique_ptr<tinyxml2::XMLDocument> m_document;
};

// A whole XML document as a data stream over its root element: presets, settings, the plug-in
// state given to the host and the object clipboard are written and read through it.
class CXmlDataObject : public CXmlDocHolder, public CXmlBaseDataObject {
public:
    // A new document holding the default declaration and an empty root element.
    CXmlDataObject(const char *rootName, int mode);

    // Both loads replace the whole document; the stream then works on its first element,
    // whatever its name. After a failed load every read and write fails until a load succeeds.
    bool LoadFromFile(const char *path);
    bool LoadFromText(const char *text, std::size_t length);
    // What made the last load fail, with the line where the parser stopped, for the caller's
    // message log; null after a successful load or before any load.
    const char *GetLoadError() const;
    // The indented form, one element a line, written whole or not at all (the file as it was when
    // the save fails), through a link to the file it names, keeping the file's attributes; a
    // read-only file is not replaced.
    bool SaveToFile(const char *path) const;
    // What made the last save fail, naming the file, for the caller's message; null after a
    // successful save or before any save.
    const char *GetSaveError() const;
    // The compact form on one line, declaration included, in a new[] text the caller frees.
    bool SaveToText(char **text) const;

private:
    bool TakeLoadedRoot(bool parsed);

    mutable std::string m_saveError;
};

} // namespace Wexel::Serialization
