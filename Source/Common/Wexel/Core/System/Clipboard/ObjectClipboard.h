#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel {
namespace System {
class IClipboard;
}

namespace Serialization {

class IDeSerialize;
class ISerialize;
class ITypeSerializable;

// Copies serializable objects to the clipboard as small XML documents, and pastes them back.
// Each object goes under a format named after a data type and a name (see GetFormatName); any
// text argument may be null.
class IObjectClipboard {
public:
    virtual bool Clear() = 0;
    virtual bool Copy(const ISerialize &object, const char *name, const char *dataType) = 0;
    // Also stores the object's class identifier, which then names the format when name is null.
    virtual bool CopyTyped(const ITypeSerializable &object, const char *name, const char *dataType) = 0;
    // Whether an object of that name (any name when null) and data type is on the clipboard; a
    // name also matches a stored class registered under it as interface identifier.
    virtual bool CanPaste(const char *name, const char *dataType) = 0;
    // Whether the clipboard holds a typed object that can be created as the interface.
    virtual bool CanPasteAs(const char *interfaceId, const char *dataType) = 0;
    // Reads the first matching object into the given one.
    virtual bool Paste(IDeSerialize &object, const char *name, const char *dataType) = 0;
    // Creates, through the object-factory registry, an object of the stored class as the
    // interface, without reading its content (Paste does). Null when there is none.
    virtual void *PasteNew(const char *interfaceId, const char *dataType) = 0;
    virtual ~IObjectClipboard() = default;
};

// The object clipboard over a system clipboard (borrowed).
class CObjectClipboard : public virtual IObjectClipboard {
public:
    explicit CObjectClipboard(System::IClipboard *clipboard);

    bool Clear() override;
    bool Copy(const ISerialize &object, const char *name, const char *dataType) override;
    bool CopyTyped(const ITypeSerializable &object, const char *name, const char *dataType) override;
    bool CanPaste(const char *name, const char *dataType) override;
    bool CanPasteAs(const char *interfaceId, const char *dataType) override;
    bool Paste(IDeSerialize &object, const char *name, const char *dataType) override;
    void *PasteNew(const char *interfaceId, const char *dataType) override;

private:
    bool Store(const ISerialize &object, const char *typeId, const char *name, const char *dataType);

    System::IClipboard *m_clipboard;
};

// The clipboard format of an object: "_VorlinsAudio_-[" + data type + "]-" + name.
void GetFormatName(const char *name, const char *dataType, Core::CString &formatName);

} // namespace Serialization
} // namespace Wexel
