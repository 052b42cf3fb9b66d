#pragma once

#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/StringInfo.h"

namespace Wexel::DataModel {

template <> struct TCaptureKind<Objects::IConstStringInfo> {
    using Value = const char *;
    // Byte for byte; no text (null) equals only no text.
    struct Equals {
        bool operator()(const char *a, const char *b) const { return CoreUtilities::StrEqual(a, b); }
    };
    static Objects::CStringInfo MakeInfo() { return Objects::CStringInfo(nullptr, nullptr, nullptr); }
    static const char *GetDefault(const Objects::IConstStringInfo &info) { return info.GetDefaultValue(); }
};

namespace Objects {

using StringEquals = TCaptureKind<IConstStringInfo>::Equals;

// The text capture object: keeps a private copy of the text. No text (null) is a value of its
// own, distinct from the empty text.
class CCaptureString : public virtual TCaptureObject<IConstStringInfo, CStringInfo> {
public:
    // Null gives the empty text.
    explicit CCaptureString(const char *text = nullptr);
    CCaptureString(const CCaptureString &other);

protected:
    // Reached only by a text that differs from the held one.
    void StoreValue(const char *text) override;
    // Stores the text; derived objects that react to a new text call this first.
    virtual void ApplyText(const char *text);
};

} // namespace Objects
} // namespace Wexel::DataModel
