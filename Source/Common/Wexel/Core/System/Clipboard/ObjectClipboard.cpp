/*
 * Stores an object as XML text under a clipboard format whose name carries a data type and a name,
 * and finds it again by taking that format name apart. Copy and CopyTyped both end in Store; the
 * paste side walks the formats through ForEachObjectFormat, whose visitor returns true to stop.
 * Visitors call LoadFormat during the walk, so the clipboard must allow a read while the format
 * iterator holds it open. Only CopyTyped stores a class identifier, without which PasteNew has
 * nothing to create.
 */
#include "Wexel/Core/System/Clipboard/ObjectClipboard.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/System/Clipboard/Clipboard.h"

#include <cstring>
#include <memory>

namespace Wexel {
namespace Serialization {

namespace {

const char kFormatPrefix[] = "_VorlinsAudio_-[";
// Leaves out the closing zero, so that the comparison covers the prefix alone and other text may
// follow it.
const size_t kFormatPrefixLength = sizeof(kFormatPrefix) - 1;
const char kTypeEnd[] = "]-";
const char kRootName[] = "ClipboardData";
const char kDataName[] = "Data";
const char kDataTypeName[] = "DataType";

bool TextEqual(const char *a, const char *b) {
    return std::strcmp(a, b) == 0;
}

// Splits an object format's name into its data type and name parts; false for any other format.
bool SplitFormatName(const char *format, Core::CString &dataType, const char *&name) {
    if (std::strncmp(format, kFormatPrefix, kFormatPrefixLength) != 0)
        return false;
    const char *type = format + kFormatPrefixLength;
    // The first "]-" ends the data type, so a data type must not contain it:
    // "_VorlinsAudio_-[Preset]-Filter" gives "Preset" and "Filter". The name points into format
    // and lasts only as long as that text.
    const char *typeEnd = std::strstr(type, kTypeEnd);
    if (typeEnd == nullptr)
        return false;
    dataType.Clear();
    dataType.Append(type, static_cast<int32_t>(typeEnd - type));
    name = typeEnd + sizeof(kTypeEnd) - 1;
    return true;
}

// The name part names the requested class or interface, or a class registered under it.
bool NameMatches(const char *namePart, const char *requested) {
    return TextEqual(namePart, requested) || Runtime::IsFactoryRegistered(namePart, requested);
}

// Walks the object formats on the clipboard, of the data type when one is given, until visit
// returns true; keeps the clipboard open meanwhile.
template <class Visit> void ForEachObjectFormat(System::IClipboard &clipboard, const char *dataType, Visit visit) {
    std::unique_ptr<Containers::IConstValueIterator<const char *>> formats(clipboard.GetFormats());
    if (formats == nullptr)
        return;
    Core::CString type;
    // A new iterator counts as done until Reset fetches the first format, so without Reset the
    // walk would end at once.
    for (formats->Reset(); !formats->IsDone(); formats->Next()) {
        const char *format = formats->GetValue();
        const char *name = nullptr;
        // The system's own formats come with an empty name and drop out here.
        if (!SplitFormatName(format, type, name))
            continue;
        if (dataType != nullptr && type != dataType)
            continue;
        if (visit(format, name))
            return;
    }
}

// Loads the stored document of a format; false when its data cannot be read or parsed.
bool LoadFormat(System::IClipboard &clipboard, const char *format, CXmlDataObject &document) {
    std::unique_ptr<Core::IConstBuffer> data(clipboard.GetData(format));
    if (data == nullptr || data->GetData() == nullptr)
        return false;
    // The stored text ends with its zero, but the block may be larger or come from elsewhere.
    const char *text = static_cast<const char *>(data->GetData());
    // The search stays within the block: 16 bytes that begin with "<a/>" and a zero give length 4,
    // and a block without a zero is taken whole.
    const void *end = std::memchr(text, 0, data->GetSize());
    const size_t length = end != nullptr ? static_cast<const char *>(end) - text : data->GetSize();
    return document.LoadFromText(text, length);
}

Core::CString ReadDataType(const CXmlDataObject &document) {
    char *text = nullptr;
    Core::CString dataType;
    // The result stays empty for a document stored by Copy, which has no such entry.
    if (document.ReadString(kDataTypeName, &text))
        dataType.Attach(text);
    return dataType;
}

} // namespace

void GetFormatName(const char *name, const char *dataType, Core::CString &formatName) {
    // The parts and their order must match what SplitFormatName takes apart.
    formatName = kFormatPrefix;
    formatName.Append(dataType);
    formatName.Append(kTypeEnd);
    formatName.Append(name);
}

CObjectClipboard::CObjectClipboard(System::IClipboard *clipboard) : m_clipboard(clipboard) {}

bool CObjectClipboard::Clear() {
    return m_clipboard != nullptr && m_clipboard->Clear();
}

bool CObjectClipboard::Copy(const ISerialize &object, const char *name, const char *dataType) {
    return Store(object, nullptr, name, dataType);
}

bool CObjectClipboard::CopyTyped(const ITypeSerializable &object, const char *name, const char *dataType) {
    const char *typeId = object.GetTypeID();
    // A format named after the class can still be found by interface, since NameMatches also asks
    // the registry.
    return Store(object, typeId, name != nullptr ? name : typeId, dataType);
}

bool CObjectClipboard::Store(const ISerialize &object, const char *typeId, const char *name, const char *dataType) {
    if (m_clipboard == nullptr)
        return false;
    // The document is complete before SetData is called, so an object that fails to serialize
    // leaves the clipboard as it was.
    CXmlDataObject document(kRootName, 0);
    if (typeId != nullptr && !document.WriteString(kDataTypeName, typeId))
        return false;
    if (!document.WriteObject(kDataName, object))
        return false;
    char *text = nullptr;
    if (!document.SaveToText(&text) || text == nullptr)
        return false;
    const std::unique_ptr<char[]> owned(text);
    // The count includes the closing zero, by which LoadFormat finds the end of the text.
    const size_t size = std::strlen(text) + 1;
    // SetData takes the size as an int, which a larger value would not fit.
    if (size > static_cast<size_t>(INT32_MAX))
        return false;
    Core::CString format;
    GetFormatName(name, dataType, format);
    return m_clipboard->SetData(text, static_cast<int>(size), format.GetCString());
}

bool CObjectClipboard::CanPaste(const char *name, const char *dataType) {
    if (m_clipboard == nullptr)
        return false;
    bool found = false;
    ForEachObjectFormat(*m_clipboard, dataType, [&](const char *, const char *namePart) {
        found = name == nullptr || NameMatches(namePart, name);
        return found;
    });
    return found;
}

bool CObjectClipboard::CanPasteAs(const char *interfaceId, const char *dataType) {
    if (m_clipboard == nullptr || interfaceId == nullptr)
        return false;
    bool result = false;
    // A name part that is a class registered under the interface answers without loading any data.
    // A name part equal to the interface says nothing about the class, so the document is loaded
    // for its stored type, and that format settles the answer either way.
    ForEachObjectFormat(*m_clipboard, dataType, [&](const char *format, const char *namePart) {
        if (Runtime::IsFactoryRegistered(namePart, interfaceId)) {
            result = true;
            return true;
        }
        if (!TextEqual(namePart, interfaceId))
            return false;
        CXmlDataObject document(kRootName, 0);
        result = LoadFormat(*m_clipboard, format, document) &&
                 Runtime::IsFactoryRegistered(ReadDataType(document).GetCString(), interfaceId);
        return true;
    });
    return result;
}

bool CObjectClipboard::Paste(IDeSerialize &object, const char *name, const char *dataType) {
    if (m_clipboard == nullptr)
        return false;
    bool result = false;
    ForEachObjectFormat(*m_clipboard, dataType, [&](const char *format, const char *namePart) {
        if (name != nullptr && !NameMatches(namePart, name))
            return false;
        CXmlDataObject document(kRootName, 0);
        // When the load fails, ReadObject is not reached and the object keeps its state.
        result = LoadFormat(*m_clipboard, format, document) && document.ReadObject(kDataName, object);
        return true;
    });
    return result;
}

void *CObjectClipboard::PasteNew(const char *interfaceId, const char *dataType) {
    if (m_clipboard == nullptr || interfaceId == nullptr)
        return nullptr;
    void *object = nullptr;
    ForEachObjectFormat(*m_clipboard, dataType, [&](const char *format, const char *namePart) {
        if (!NameMatches(namePart, interfaceId))
            return false;
        CXmlDataObject document(kRootName, 0);
        if (LoadFormat(*m_clipboard, format, document)) {
            // The class comes from the document, because the format's name may be the interface or
            // another text given to CopyTyped.
            const Core::CString classId = ReadDataType(document);
            if (!classId.IsEmpty())
                object = Runtime::CreateObjectByTypeName(classId.GetCString(), interfaceId);
        }
        return true;
    });
    return object;
}

} // namespace Serialization
} // namespace Wexel
