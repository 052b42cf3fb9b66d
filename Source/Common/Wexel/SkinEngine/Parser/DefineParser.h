#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::AppEngine {

// The element names that DEFINE gives to existing elements: each definition holds "base_type", the
// element really dispatched, and default attributes that a use of the name does not carry. A base
// type may itself be a defined name; a definition whose chain of base types would lead back to its
// own name is refused, so every chain ends. Stored as "itemsCount" and "item0", "item1"... each
// with the string "name" and the object "value" (the definition's attributes).
class CDefineParser : public Serialization::ISerializable {
public:
    explicit CDefineParser(Core::IMessageLog *log) : m_log(log) {}

    // (Re)defines a name; a second definition replaces the first with a warning.
    virtual void Define(const char *name, const Containers::IConstNamedAttributes &attributes);
    // Checks and stores a definition; errors are logged and nothing is stored.
    virtual void AddDefinition(const char *name, const Containers::IConstNamedAttributes &attributes);
    void Undefine(const char *name);
    // For a defined name: adds the defaults the element lacks (base_type among them) and gives the
    // base type; null otherwise. The text lives as long as the definition.
    const char *ResolveStart(const char *name, Containers::INamedAttributes &attributes) const;
    const char *GetBaseType(const char *name) const;
    void Clear() { m_definitions.clear(); }
    std::size_t GetCount() const { return m_definitions.size(); }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    // Whether the chain of base types from base reaches name.
    bool LeadsBackTo(const char *base, const char *name) const;
    void Log(int type, const char *name, const char *text) const;

    Core::IMessageLog *m_log;
    std::unordered_map<std::string, std::unique_ptr<Containers::CNamedAttributes>> m_definitions;
};

} // namespace Wexel::AppEngine
