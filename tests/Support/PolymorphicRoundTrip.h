#pragma once
// Stores an object as a polymorphic member of an XML document and reads it back as the registry
// recreates it.

#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"

#include "Support/XmlRoundTrip.h"

#include <memory>

namespace XmlTest {

// Writes object as the member "object", reloads the document and reads the member into a null
// holder: the result is a new object made by the class's factory, or null when the read failed.
template <class I> std::unique_ptr<I> StoreAndCreate(const I &object) {
    CXmlDataObject xml("Root", 0);
    if (!xml.WriteObject("object", Wexel::Serialization::CTypeSerializer(&object)))
        return nullptr;
    I *created = nullptr;
    Wexel::Serialization::TRuntimeDeSerializer<I> reader(&created);
    if (!Reload(xml)->ReadObject("object", reader))
        return nullptr;
    return std::unique_ptr<I>(created);
}

} // namespace XmlTest
