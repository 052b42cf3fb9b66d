/*
 * Keeps a plug-in's media parameters as a list and sets, reads and automates them through its
 * IMediaParams. Open fills the list first; the lookups and range checks read it, and a position in
 * it equals the plug-in's own parameter index. Find turns a user's text into such an index, and
 * Set and AddEnvelope compare values with the stored range before the plug-in sees them.
 * SetUnchecked passes by those checks.
 */
#include "QuarvexHost/PluginParameters.h"

#include "QuarvexHost/PluginLocator.h"
#include "Support/CommandLineValues.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace QuarvexHost {

namespace {

const char *TypeName(MP_TYPE type) {
    switch (type) {
    case MPT_INT:
        return "int";
    case MPT_FLOAT:
        return "float";
    case MPT_BOOL:
        return "bool";
    case MPT_ENUM:
        return "enum";
    default:
        return "unknown";
    }
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// UTF-8 bytes above 127 become where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A label may fill its whole array with no terminating zero, so the search stops at capacity and
// the copy supplies a terminator.
std::string FixedText(const WCHAR *text, size_t capacity) {
    std::wstring copy(text, std::find(text, text + capacity, L'\0'));
    return ToUtf8(copy.c_str());
}

const struct {
    DWORD code;
    const char *name;
} kCurves[] = {{MP_CURVE_JUMP, "jump"},
               {MP_CURVE_LINEAR, "linear"},
               {MP_CURVE_SQUARE, "square"},
               {MP_CURVE_INVSQUARE, "invsquare"},
               {MP_CURVE_SINE, "sine"}};

} // namespace

// Compares whole codes, so a mask of several curves matches no entry: jump and linear together (1
// | 2) give "3".
std::string CurveName(DWORD curve) {
    for (const auto &entry : kCurves) {
        if (entry.code == curve) {
            return entry.name;
        }
    }
    return std::to_string(curve);
}

bool ParseCurve(const std::string &text, DWORD *curve) {
    for (const auto &entry : kCurves) {
        if (Lower(text) == entry.name) {
            *curve = entry.code;
            return true;
        }
    }
    char *end = nullptr;
    const unsigned long code = std::strtoul(text.c_str(), &end, 10);
    // strtoul alone would accept leading spaces, a sign and trailing text, so the first character
    // must be a digit and the whole text must be used up. "8" gives 8, while "-1", " 8", "8x" and
    // "0" are refused and leave *curve unwritten.
    if (text.empty() || *end != '\0' || !std::isdigit(static_cast<unsigned char>(text[0])) || code == 0 ||
        code > 0xFFFFFFFFul) {
        return false;
    }
    *curve = static_cast<DWORD>(code);
    return true;
}

CPluginParameters::~CPluginParameters() {
    if (m_params) {
        m_params->Release();
    }
    if (m_info) {
        m_info->Release();
    }
}

// A filter without IMediaParamInfo still succeeds, with an empty list. A failure part of the way
// through leaves the entries read so far in the list.
bool CPluginParameters::Open(IBaseFilter *filter, std::string *error) {
    m_infos.clear();
    if (FAILED(filter->QueryInterface(__uuidof(IMediaParamInfo), reinterpret_cast<void **>(&m_info))) || !m_info) {
        m_info = nullptr;
        return true;
    }
    // Descriptions are read even when this interface is missing; m_params then stays null, and
    // setting, reading values and range checks all fail.
    if (FAILED(filter->QueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&m_params)))) {
        m_params = nullptr;
    }
    DWORD count = 0;
    HRESULT result = m_info->GetParamCount(&count);
    if (FAILED(result)) {
        *error = "IMediaParamInfo::GetParamCount failed: " + DescribeResult(result);
        return false;
    }
    for (DWORD index = 0; index < count; ++index) {
        MP_PARAMINFO record{};
        result = m_info->GetParamInfo(index, &record);
        if (FAILED(result)) {
            *error = "IMediaParamInfo::GetParamInfo(" + std::to_string(index) + ") failed: " + DescribeResult(result);
            return false;
        }
        SParameterInfo info;
        info.index = index;
        info.name = FixedText(record.szLabel, sizeof record.szLabel / sizeof record.szLabel[0]);
        info.unit = FixedText(record.szUnitText, sizeof record.szUnitText / sizeof record.szUnitText[0]);
        info.type = TypeName(record.mpType);
        info.minimum = record.mpdMinValue;
        info.maximum = record.mpdMaxValue;
        info.neutral = record.mpdNeutralValue;
        info.curves = record.mopCaps;
        // compare shortens the length for names under four characters, so "OUT" or an empty label
        // is no output. The match is case-sensitive, unlike Find.
        info.output = info.name.compare(0, 4, "OUT:") == 0;
        m_infos.push_back(info);
    }
    return true;
}

// Text made of digits alone is taken as an index and never tried as a name. Other text, the empty
// string included, is compared with the labels, and the first of two equal names wins.
bool CPluginParameters::Find(const std::string &nameOrIndex, DWORD *index, std::string *error) const {
    if (!nameOrIndex.empty() &&
        std::all_of(nameOrIndex.begin(), nameOrIndex.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        // A number too large for unsigned long comes back as ULONG_MAX, which the range test
        // rejects.
        const unsigned long value = std::strtoul(nameOrIndex.c_str(), nullptr, 10);
        if (value >= m_infos.size()) {
            *error = "parameter index " + nameOrIndex + " is out of range (the plug-in has " +
                     std::to_string(m_infos.size()) + " parameters)";
            return false;
        }
        *index = static_cast<DWORD>(value);
        return true;
    }
    for (const SParameterInfo &info : m_infos) {
        if (Lower(info.name) == Lower(nameOrIndex)) {
            *index = info.index;
            return true;
        }
    }
    *error = "the plug-in has no parameter \"" + nameOrIndex + "\": the list command shows its parameters";
    return false;
}

// An index past the end skips the output test and is reported by CheckInRange.
bool CPluginParameters::CheckSettable(DWORD index, double value, std::string *error) const {
    if (index < m_infos.size() && m_infos[index].output) {
        *error = "\"" + m_infos[index].name +
                 "\" is one of the values the plug-in publishes, not a setting: only its inputs can be set (the "
                 "list command shows which are which)";
        return false;
    }
    return CheckInRange(index, value, error);
}

bool CPluginParameters::CheckInRange(DWORD index, double value, std::string *error) const {
    if (!m_params || index >= m_infos.size()) {
        *error = "the plug-in has no media parameter " + std::to_string(index);
        return false;
    }
    const SParameterInfo &info = m_infos[index];
    if (!ToolSupport::CheckValueInRange(info.name, value, info.minimum, info.maximum, error)) {
        *error += " (values are positions in the parameter's range: the list command shows what they mean)";
        return false;
    }
    return true;
}

bool CPluginParameters::Set(DWORD index, double value, std::string *error) {
    if (!m_params || index >= m_infos.size()) {
        *error = "the plug-in has no media parameter " + std::to_string(index);
        return false;
    }
    if (!CheckInRange(index, value, error)) {
        return false;
    }
    const HRESULT result = m_params->SetParam(index, static_cast<MP_DATA>(value));
    if (FAILED(result)) {
        *error = "IMediaParams::SetParam(" + std::to_string(index) + ") failed: " + DescribeResult(result);
        return false;
    }
    return true;
}

// Here E_NOINTERFACE stands for a missing IMediaParams; the index is not compared with the list.
HRESULT CPluginParameters::SetUnchecked(DWORD index, MP_DATA value) {
    return m_params ? m_params->SetParam(index, value) : E_NOINTERFACE;
}

// The plug-in itself judges the index, and *value is written on success alone.
bool CPluginParameters::Get(DWORD index, double *value, std::string *error) const {
    MP_DATA data = 0;
    const HRESULT result = m_params ? m_params->GetParam(index, &data) : E_NOINTERFACE;
    if (FAILED(result)) {
        *error = "IMediaParams::GetParam(" + std::to_string(index) + ") failed: " + DescribeResult(result);
        return false;
    }
    *value = data;
    return true;
}

bool CPluginParameters::AddEnvelope(DWORD index, const MP_ENVELOPE_SEGMENT &segment, std::string *error) {
    if (!m_params || index >= m_infos.size()) {
        *error = "the plug-in has no media parameter " + std::to_string(index);
        return false;
    }
    // Both end values must lie in range; the segment's times and curve go to the plug-in as given.
    for (const double value : {static_cast<double>(segment.valStart), static_cast<double>(segment.valEnd)}) {
        if (!CheckInRange(index, value, error)) {
            return false;
        }
    }
    MP_ENVELOPE_SEGMENT copy = segment;
    const HRESULT result = m_params->AddEnvelope(index, 1, &copy);
    if (FAILED(result)) {
        *error = "IMediaParams::AddEnvelope(" + std::to_string(index) + ") failed: " + DescribeResult(result);
        return false;
    }
    return true;
}

} // namespace QuarvexHost
