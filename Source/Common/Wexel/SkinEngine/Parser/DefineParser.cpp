/*
 * Keeps the named element definitions of a document and resolves a use of such a name one step at
 * a time towards its base type. Define replaces an older entry and passes the new one to
 * AddDefinition, which stores it only if its base type is present and does not lead back to the
 * name. Loading from a stream applies the same conditions, so the stored chains end whichever way
 * they came in. The caller follows a chain by calling ResolveStart again with the base type it
 * got.
 */
#include "Wexel/SkinEngine/Parser/DefineParser.h"

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/Core/Serialization/NamedAttributesSerializer.h"
#include "Wexel/Core/System/MessageLog.h"

#include <cstring>

namespace Wexel::AppEngine {

namespace {

const char kBaseType[] = "base_type";

// A definition stored under its name: the string "name" and the attributes as "value".
class CNamedDefinition : public Serialization::ISerializable {
public:
    // Holds references only: reading fills the caller's name and attributes in place, so both must
    // outlive this object.
    CNamedDefinition(Core::CString &name, Containers::CNamedAttributes &attributes)
        : m_name(name), m_attributes(attributes) {}
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        const bool nameWritten = stream.WriteString("name", m_name.GetCString());
        // The value is written even when the name failed; the result tells whether both succeeded.
        return stream.WriteObject("value", Serialization::CNamedAttributesSerializer(m_attributes)) && nameWritten;
    }
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        char *name = nullptr;
        const bool nameRead = stream.ReadString("name", &name);
        // ReadString hands over a new text, which Attach makes the name's own.
        if (nameRead)
            m_name.Attach(name);
        Serialization::CNamedAttributesDeSerializer attributes(m_attributes);
        const bool valueRead = stream.ReadObject("value", attributes);
        // A differential stream may leave out the name or the value, so a missing part is no
        // failure there.
        return (nameRead && valueRead) || stream.IsDifferential();
    }

private:
    Core::CString &m_name;
    Containers::CNamedAttributes &m_attributes;
};

} // namespace

void CDefineParser::Log(int type, const char *name, const char *text) const {
    if (!m_log)
        return;
    Core::CString message(name);
    message.Append(text);
    m_log->AddMessage(type, message.GetCString(), 0);
}

void CDefineParser::Define(const char *name, const Containers::IConstNamedAttributes &attributes) {
    if (!name)
        return;
    const auto found = m_definitions.find(name);
    if (found == m_definitions.end()) {
        AddDefinition(name, attributes);
        return;
    }
    // The old definition goes before the new one is checked, so a new one that is refused leaves
    // the name undefined.
    m_definitions.erase(found);
    AddDefinition(name, attributes);
    Log(Core::IMessageLog::kWarning, name,
        ": this element has already been defined. The new definition overrides the previous one.");
}

void CDefineParser::AddDefinition(const char *name, const Containers::IConstNamedAttributes &attributes) {
    if (!name)
        return;
    const char *base = attributes.GetValue(kBaseType);
    if (!base) {
        Log(Core::IMessageLog::kError, name,
            ": invalid definition, the mandatory 'base_type' attribute is not defined");
        return;
    }
    if (std::strcmp(base, name) == 0) {
        Log(Core::IMessageLog::kError, name, ": base_type cannot be the same as the defined element name.");
        return;
    }
    // Example: with A based on B and B based on C, defining C with base A walks A, B, C, meets its
    // own name and is refused.
    if (LeadsBackTo(base, name)) {
        Core::CString text(": base_type '");
        text.Append(base);
        text.Append("' leads back to this element: definitions cannot form a loop.");
        Log(Core::IMessageLog::kError, name, text.GetCString());
        return;
    }
    // The attributes are copied, so the caller's set may change or go afterwards.
    m_definitions[name] = std::make_unique<Containers::CNamedAttributes>(&attributes);
}

bool CDefineParser::LeadsBackTo(const char *base, const char *name) const {
    // Stored chains never loop, so the walk ends; the bound only guards against that ever failing.
    for (std::size_t step = 0; base && step <= m_definitions.size(); ++step) {
        if (std::strcmp(base, name) == 0)
            return true;
        base = GetBaseType(base);
    }
    return false;
}

void CDefineParser::Undefine(const char *name) {
    if (name)
        m_definitions.erase(name);
}

// Only attributes still missing are filled in, so the definition nearest to the use wins. Example:
// B has base A and x=1, C has base B and x=2. A use of C gets x=2 and base_type=B; the next call,
// for B, changes neither and gives A.
const char *CDefineParser::ResolveStart(const char *name, Containers::INamedAttributes &attributes) const {
    if (!name)
        return nullptr;
    const auto found = m_definitions.find(name);
    if (found == m_definitions.end())
        return nullptr;
    const Containers::CNamedAttributes &definition = *found->second;
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(definition.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(definition.CreateValuesIterator());
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        if (!attributes.GetValue(names->GetValue()))
            attributes.SetValue(names->GetValue(), values->GetValue());
    // Taken from the definition, not from the element, whose base_type may come from the use
    // itself or from an earlier step of the chain.
    return definition.GetValue(kBaseType);
}

const char *CDefineParser::GetBaseType(const char *name) const {
    if (!name)
        return nullptr;
    const auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : found->second->GetValue(kBaseType);
}

bool CDefineParser::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteInt("itemsCount", static_cast<int32_t>(m_definitions.size()));
    int index = 0;
    for (const auto &entry : m_definitions) {
        Core::CString name(entry.first.c_str());
        // The write stands before "&& ok", so the remaining items are still written after one has
        // failed. The order of the items is that of the hash map and carries no meaning.
        ok = stream.WriteObject(Serialization::ItemName("item", index++).c_str(),
                                CNamedDefinition(name, *entry.second)) &&
             ok;
    }
    return ok;
}

// Adds to the definitions already present, and a name that is already defined keeps its
// definition. An item that cannot be read ends the load with false, while the items before it
// stay.
bool CDefineParser::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    int32_t count = 0;
    if (!stream.ReadInt("itemsCount", &count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        auto attributes = std::make_unique<Containers::CNamedAttributes>();
        Core::CString name;
        CNamedDefinition item(name, *attributes);
        if (!stream.ReadObject(Serialization::ItemName("item", i).c_str(), item))
            return false;
        // Stored definitions pass the same checks as written ones, so that no chain loops.
        const char *base = attributes->GetValue(kBaseType);
        // An unfit item is passed over without a message and the load goes on. The items may come
        // in any order: a loop is caught at the item that would close it.
        if (name.IsEmpty() || !base || m_definitions.count(name.GetCString()) ||
            std::strcmp(base, name.GetCString()) == 0 || LeadsBackTo(base, name.GetCString()))
            continue;
        m_definitions[name.GetCString()] = std::move(attributes);
    }
    return true;
}

} // namespace Wexel::AppEngine
