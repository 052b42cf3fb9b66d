#pragma once
// Stored forms of the hosting tables as the XML documents users' files hold.

#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <memory>
#include <string>

namespace MappingTest {

using Wexel::Serialization::CXmlDataObject;

// A document from its text; the differential flag as given.
inline std::unique_ptr<CXmlDataObject> Document(const std::string &text, bool differential = false) {
    auto xml = std::make_unique<CXmlDataObject>("Root", 0);
    if (!xml->LoadFromText(text.c_str(), text.size()))
        return nullptr;
    xml->SetDifferential(differential);
    return xml;
}

// The text of what the object writes.
inline std::string Written(const Wexel::Serialization::ISerialize &object) {
    CXmlDataObject xml("Root", 0);
    object.SerializeTo(xml);
    char *text = nullptr;
    xml.SaveToText(&text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

} // namespace MappingTest
