#pragma once

#include <windows.h>
#include <strmif.h>

namespace DirectShowBase {

// A media type that owns its format block (task memory) and its reference on the optional
// IUnknown, and copies both deeply.
class CMediaType : public AM_MEDIA_TYPE {
public:
    CMediaType();
    explicit CMediaType(const GUID &majorType);
    CMediaType(const AM_MEDIA_TYPE &type);
    CMediaType(const CMediaType &type);
    CMediaType &operator=(const AM_MEDIA_TYPE &type);
    CMediaType &operator=(const CMediaType &type);
    ~CMediaType();

    // A deep copy of the type; E_OUTOFMEMORY leaves this type empty.
    HRESULT Set(const AM_MEDIA_TYPE &type);
    bool operator==(const CMediaType &other) const;
    bool operator!=(const CMediaType &other) const { return !(*this == other); }

    bool IsValid() const { return !IsEqualGUID(majortype, GUID_NULL); }
    const GUID *Type() const { return &majortype; }
    const GUID *Subtype() const { return &subtype; }
    const GUID *FormatType() const { return &formattype; }
    void SetType(const GUID &type) { majortype = type; }
    void SetSubtype(const GUID &type) { subtype = type; }
    void SetFormatType(const GUID &type) { formattype = type; }
    void SetTemporalCompression(bool compressed) { bTemporalCompression = compressed; }
    void SetSampleSize(ULONG size);
    void SetVariableSize() { bFixedSizeSamples = FALSE; }

    BYTE *Format() const { return pbFormat; }
    ULONG FormatLength() const { return cbFormat; }
    // A zeroed format block of the given length in place of the present one; null without memory.
    BYTE *AllocFormatBuffer(ULONG length);
    bool SetFormat(const BYTE *format, ULONG length);
    void ResetFormatBuffer();

    // True when every part that the partial type specifies (not GUID_NULL) is the same here.
    bool MatchesPartial(const CMediaType &partial) const;
    bool IsPartiallySpecified() const;

private:
    void Clear();
};

// The helpers of media types held as plain AM_MEDIA_TYPE records.
void FreeMediaType(AM_MEDIA_TYPE &type);
void DeleteMediaType(AM_MEDIA_TYPE *type);
HRESULT CopyMediaType(AM_MEDIA_TYPE *target, const AM_MEDIA_TYPE *source);
// A copy in task memory, for enumerators: freed with DeleteMediaType; null without memory.
AM_MEDIA_TYPE *CreateMediaType(const AM_MEDIA_TYPE *source);

} // namespace DirectShowBase
