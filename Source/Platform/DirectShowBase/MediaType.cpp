/*
 * Copies, compares and frees media types, whose format block is COM task memory and whose pUnk is
 * a counted reference. The plain functions do the owning work on bare records, and CMediaType
 * builds its constructors, assignments and destructor on them. Copies into a CMediaType go through
 * Set, which empties the object before it fills it again.
 */
#include "Platform/DirectShowBase/MediaType.h"

#include <cstring>

namespace DirectShowBase {

// Clears the pointers and the length as it frees, so a second call on the same record does
// nothing. The GUIDs and sample fields stay.
void FreeMediaType(AM_MEDIA_TYPE &type) {
    if (type.cbFormat != 0 || type.pbFormat) {
        CoTaskMemFree(type.pbFormat);
        type.cbFormat = 0;
        type.pbFormat = nullptr;
    }
    if (type.pUnk) {
        type.pUnk->Release();
        type.pUnk = nullptr;
    }
}

void DeleteMediaType(AM_MEDIA_TYPE *type) {
    if (type) {
        FreeMediaType(*type);
        CoTaskMemFree(type);
    }
}

// Overwrites the target without freeing it, so the target must own nothing beforehand.
HRESULT CopyMediaType(AM_MEDIA_TYPE *target, const AM_MEDIA_TYPE *source) {
    if (!target || !source) {
        return E_POINTER;
    }
    *target = *source;
    if (source->cbFormat != 0 && source->pbFormat) {
        target->pbFormat = static_cast<BYTE *>(CoTaskMemAlloc(source->cbFormat));
        if (!target->pbFormat) {
            // The record copy above brought over the source's pUnk without a reference. Left in
            // place, a later FreeMediaType would release a reference that belongs to the source.
            target->cbFormat = 0;
            target->pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target->pbFormat, source->pbFormat, source->cbFormat);
    } else {
        // A length without a block, or a block without a length, becomes no format at all:
        // cbFormat 40 with a null pbFormat is copied as 0 and null.
        target->cbFormat = 0;
        target->pbFormat = nullptr;
    }
    if (target->pUnk) {
        target->pUnk->AddRef();
    }
    return S_OK;
}

AM_MEDIA_TYPE *CreateMediaType(const AM_MEDIA_TYPE *source) {
    auto *type = static_cast<AM_MEDIA_TYPE *>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (type && FAILED(CopyMediaType(type, source))) {
        // A failed copy owns neither block nor reference, so only the record itself is freed.
        CoTaskMemFree(type);
        return nullptr;
    }
    return type;
}

CMediaType::CMediaType() : AM_MEDIA_TYPE() {
    bFixedSizeSamples = TRUE;
    lSampleSize = 1;
}

CMediaType::CMediaType(const GUID &majorType) : CMediaType() {
    majortype = majorType;
}

// The base is zeroed first because Set begins by freeing whatever pbFormat and pUnk point to.
CMediaType::CMediaType(const AM_MEDIA_TYPE &type) : AM_MEDIA_TYPE() {
    Set(type);
}

CMediaType::CMediaType(const CMediaType &type) : AM_MEDIA_TYPE() {
    Set(type);
}

CMediaType &CMediaType::operator=(const AM_MEDIA_TYPE &type) {
    if (&type != this) {
        Set(type);
    }
    return *this;
}

CMediaType &CMediaType::operator=(const CMediaType &type) {
    return *this = static_cast<const AM_MEDIA_TYPE &>(type);
}

CMediaType::~CMediaType() {
    FreeMediaType(*this);
}

void CMediaType::Clear() {
    FreeMediaType(*this);
    static_cast<AM_MEDIA_TYPE &>(*this) = AM_MEDIA_TYPE();
}

HRESULT CMediaType::Set(const AM_MEDIA_TYPE &type) {
    // Without this test Clear would wipe the source before it is copied.
    if (&type == this) {
        return S_OK;
    }
    Clear();
    const HRESULT result = CopyMediaType(this, &type);
    if (FAILED(result)) {
        Clear();
    }
    return result;
}

// Compares the three GUIDs and the format bytes only; sample size, compression flag and pUnk don't
// count.
bool CMediaType::operator==(const CMediaType &other) const {
    return IsEqualGUID(majortype, other.majortype) && IsEqualGUID(subtype, other.subtype) &&
           IsEqualGUID(formattype, other.formattype) && cbFormat == other.cbFormat &&
           (cbFormat == 0 || std::memcmp(pbFormat, other.pbFormat, cbFormat) == 0);
}

void CMediaType::SetSampleSize(ULONG size) {
    if (size == 0) {
        SetVariableSize();
    } else {
        bFixedSizeSamples = TRUE;
        lSampleSize = size;
    }
}

// The old block goes before the new one is requested, so a failed allocation leaves the type with
// no format.
BYTE *CMediaType::AllocFormatBuffer(ULONG length) {
    ResetFormatBuffer();
    if (length == 0) {
        return nullptr;
    }
    pbFormat = static_cast<BYTE *>(CoTaskMemAlloc(length));
    if (!pbFormat) {
        return nullptr;
    }
    std::memset(pbFormat, 0, length);
    cbFormat = length;
    return pbFormat;
}

bool CMediaType::SetFormat(const BYTE *format, ULONG length) {
    if (length == 0) {
        ResetFormatBuffer();
        return true;
    }
    // This frees the present block, so format must not point into it.
    BYTE *block = AllocFormatBuffer(length);
    if (!block) {
        return false;
    }
    std::memcpy(block, format, length);
    return true;
}

void CMediaType::ResetFormatBuffer() {
    CoTaskMemFree(pbFormat);
    pbFormat = nullptr;
    cbFormat = 0;
}

bool CMediaType::MatchesPartial(const CMediaType &partial) const {
    if (!IsEqualGUID(partial.majortype, GUID_NULL) && !IsEqualGUID(majortype, partial.majortype)) {
        return false;
    }
    if (!IsEqualGUID(partial.subtype, GUID_NULL) && !IsEqualGUID(subtype, partial.subtype)) {
        return false;
    }
    // A null format type in the partial type skips the format block as well, whatever bytes it
    // holds.
    if (!IsEqualGUID(partial.formattype, GUID_NULL)) {
        if (!IsEqualGUID(formattype, partial.formattype) || cbFormat != partial.cbFormat ||
            (cbFormat != 0 && std::memcmp(pbFormat, partial.pbFormat, cbFormat) != 0)) {
            return false;
        }
    }
    return true;
}

bool CMediaType::IsPartiallySpecified() const {
    return IsEqualGUID(majortype, GUID_NULL) || IsEqualGUID(subtype, GUID_NULL) || IsEqualGUID(formattype, GUID_NULL);
}

} // namespace DirectShowBase
