/*
 * Declares the path a change takes: addParameterData yields a parameter's queue and addPoint
 * stores a value in it at a sample offset, while a reader walks both levels by count and index.
 */
#pragma once

#include "Platform/VST3/FUnknown.h"

// The parameter changes of one block: a queue of timed points per parameter.
namespace Steinberg {
namespace Vst {

class IParamValueQueue : public FUnknown {
public:
    // The order of the virtual methods fixes their table slots, so moving or inserting one breaks
    // binary compatibility.
    virtual ParamID PLUGIN_API getParameterId() = 0;
    virtual int32 PLUGIN_API getPointCount() = 0;
    virtual tresult PLUGIN_API getPoint(int32 index, int32 &sampleOffset, ParamValue &value) = 0;
    virtual tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32 &index) = 0;

    static constexpr InterfaceID iid{0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA};
};

class IParameterChanges : public FUnknown {
public:
    virtual int32 PLUGIN_API getParameterCount() = 0;
    virtual IParamValueQueue *PLUGIN_API getParameterData(int32 index) = 0;
    virtual IParamValueQueue *PLUGIN_API addParameterData(const ParamID &id, int32 &index) = 0;

    static constexpr InterfaceID iid{0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D};
};

} // namespace Vst
} // namespace Steinberg
