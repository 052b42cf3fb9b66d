#pragma once

#include "Platform/DXiHost/MediaParams.h"

#include <string>
#include <vector>

namespace QuarvexHost {

// One parameter as the plug-in describes it through IMediaParamInfo.
struct SParameterInfo {
    DWORD index = 0;
    std::string name;
    std::string unit;
    std::string type;
    double minimum = 0;
    double maximum = 0;
    double neutral = 0;
    DWORD curves = 0;
    // One of the effect's outputs ("OUT:" before its name): a value the effect publishes, which no
    // saved state or preset holds.
    bool output = false;
};

// The plug-in's media parameters: their descriptions, values set by index or name, envelopes.
// Every operation returns false with the reason in error on failure.
class CPluginParameters {
public:
    CPluginParameters() = default;
    CPluginParameters(const CPluginParameters &) = delete;
    CPluginParameters &operator=(const CPluginParameters &) = delete;
    ~CPluginParameters();

    // Reads the descriptions; a plug-in without the media-parameter interfaces has none.
    bool Open(IBaseFilter *filter, std::string *error);
    bool HasMediaParams() const { return m_params != nullptr; }
    const std::vector<SParameterInfo> &Infos() const { return m_infos; }

    // A decimal index, or a name compared without regard to case.
    bool Find(const std::string &nameOrIndex, DWORD *index, std::string *error) const;
    // Whether a user may give the parameter this value: one of the plug-in's inputs (not an output
    // it publishes) and CheckInRange.
    bool CheckSettable(DWORD index, double value, std::string *error) const;
    // Whether the value is finite and within the parameter's range.
    bool CheckInRange(DWORD index, double value, std::string *error) const;
    // A position within the parameter's range (an output too, as the validator tries), through
    // IMediaParams::SetParam.
    bool Set(DWORD index, double value, std::string *error);
    bool Get(DWORD index, double *value, std::string *error) const;
    bool AddEnvelope(DWORD index, const MP_ENVELOPE_SEGMENT &segment, std::string *error);
    // The value passed to IMediaParams::SetParam as it stands, even out of range or NaN; the
    // plug-in's result.
    HRESULT SetUnchecked(DWORD index, MP_DATA value);
    IMediaParams *MediaParams() const { return m_params; }
    IMediaParamInfo *MediaParamInfo() const { return m_info; }

private:
    IMediaParams *m_params = nullptr;
    IMediaParamInfo *m_info = nullptr;
    std::vector<SParameterInfo> m_infos;
};

// The name of a curve code (MP_CURVE_JUMP...), or its number when unknown.
std::string CurveName(DWORD curve);
// "jump", "linear", "square", "invsquare", "sine" or the code's number; false when neither.
bool ParseCurve(const std::string &text, DWORD *curve);

} // namespace QuarvexHost
