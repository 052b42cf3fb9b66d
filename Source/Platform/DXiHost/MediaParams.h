#pragma once

// The media-object parameter interfaces as hosts call them. mingw-w64's <medparam.h> lists the
// operations of IMediaParams in another order than the one hosts use (GetParam, SetParam,
// AddEnvelope, FlushEnvelope, SetTimeFormat), and lacks the user-interface callbacks and the
// reference-time format: this header takes that file's records and IMediaParamInfo and declares
// IMediaParams itself. Include it instead of <medparam.h>.
#ifdef __medparam_h__
#error "Platform/DXiHost/MediaParams.h must be included instead of <medparam.h>, not after it"
#endif

#include <windows.h>
#include <unknwn.h>
#include <strmif.h>

#define IMediaParams MingwMediaParamsInOtherOrder
#include <medparam.h>
#undef IMediaParams

// Host automation of one media object: values and envelopes by parameter index.
MIDL_INTERFACE("6d6cbb61-a223-44aa-842f-a2f06750be6e")
IMediaParams : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetParam(DWORD paramIndex, MP_DATA * value) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetParam(DWORD paramIndex, MP_DATA value) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddEnvelope(DWORD paramIndex, DWORD segmentCount,
                                                  MP_ENVELOPE_SEGMENT * segments) = 0;
    virtual HRESULT STDMETHODCALLTYPE FlushEnvelope(DWORD paramIndex, REFERENCE_TIME start, REFERENCE_TIME end) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTimeFormat(GUID timeFormat, MP_TIMEDATA timeData) = 0;
};
__CRT_UUID_DECL(IMediaParams, 0x6d6cbb61, 0xa223, 0x44aa, 0x84, 0x2f, 0xa2, 0xf0, 0x67, 0x50, 0xbe, 0x6e)

// Edits of parameters made on the object's side, reported as gestures: begin, values, end.
MIDL_INTERFACE("b8e0480a-e08d-4a5d-9228-248017032368")
IMediaParamsUICallback : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD * paramIndices, DWORD count, MP_DATA * values) = 0;
    virtual HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD * paramIndices, DWORD count, MP_DATA * values) = 0;
    virtual HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD * paramIndices, DWORD count, MP_DATA * values) = 0;
};
__CRT_UUID_DECL(IMediaParamsUICallback, 0xb8e0480a, 0xe08d, 0x4a5d, 0x92, 0x28, 0x24, 0x80, 0x17, 0x03, 0x23, 0x68)

// Where the host hands the object its own user-interface callback.
MIDL_INTERFACE("f5011136-c416-48b9-8c35-e7c5f9aa6fdf")
IMediaParamsSetUICallback : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetUICallback(IMediaParamsUICallback * callback) = 0;
};
__CRT_UUID_DECL(IMediaParamsSetUICallback, 0xf5011136, 0xc416, 0x48b9, 0x8c, 0x35, 0xe7, 0xc5, 0xf9, 0xaa, 0x6f, 0xdf)

inline constexpr IID IID_IMediaParamsUICallback = {
    0xb8e0480a, 0xe08d, 0x4a5d, {0x92, 0x28, 0x24, 0x80, 0x17, 0x03, 0x23, 0x68}};
inline constexpr IID IID_IMediaParamsSetUICallback = {
    0xf5011136, 0xc416, 0x48b9, {0x8c, 0x35, 0xe7, 0xc5, 0xf9, 0xaa, 0x6f, 0xdf}};

// The reference-time format of envelopes and parameter times: 100-nanosecond units.
inline constexpr GUID GUID_TIME_REFERENCE = {
    0x93ad712b, 0xdaa0, 0x4ffe, {0xbc, 0x81, 0xb0, 0xce, 0x50, 0x0f, 0xcd, 0xd9}};
