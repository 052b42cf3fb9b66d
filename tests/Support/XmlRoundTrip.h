#pragma once
// Stores objects in XML documents and reads them back, through the document's text so that
// nothing survives but what was written.

#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include "Support/LambdaSerializable.h"

#include <functional>
#include <memory>
#include <string>

namespace XmlTest {

using Wexel::Serialization::CXmlDataObject;
using Wexel::Serialization::IDeSerialize;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;

using TestSupport::CWriter;

inline std::string ToText(const CXmlDataObject &xml) {
    char *text = nullptr;
    xml.SaveToText(&text);
    std::unique_ptr<char[]> owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

// A document loaded from the text of another, so that its values are read as stored.
inline std::unique_ptr<CXmlDataObject> Reload(const CXmlDataObject &xml, bool differential = false) {
    const std::string text = ToText(xml);
    std::unique_ptr<CXmlDataObject> loaded(new CXmlDataObject("Root", 0));
    loaded->LoadFromText(text.c_str(), text.size());
    loaded->SetDifferential(differential);
    return loaded;
}

// A document whose "object" child holds what the lambda writes.
inline std::unique_ptr<CXmlDataObject> Document(std::function<bool(IWriteDataStream &)> write,
                                                bool differential = false) {
    CXmlDataObject xml("Root", 0);
    xml.WriteObject("object", CWriter(std::move(write)));
    return Reload(xml, differential);
}

// Writes source as "object", reloads the document and reads "object" into target.
inline bool RoundTrip(const ISerialize &source, IDeSerialize &target, bool differential = false) {
    CXmlDataObject xml("Root", 0);
    if (!xml.WriteObject("object", source))
        return false;
    return Reload(xml, differential)->ReadObject("object", target);
}

} // namespace XmlTest
