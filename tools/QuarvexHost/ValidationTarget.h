#pragma once

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/GraphRunner.h"

#include <strmif.h>

#include <memory>
#include <string>
#include <vector>

namespace QuarvexHost {

struct SReleaser {
    void operator()(IUnknown *object) const { object->Release(); }
};
// A reference held for a scope.
template <typename T> using TReference = std::unique_ptr<T, SReleaser>;
using TFilter = TReference<IBaseFilter>;

// The sample rates, block sizes and encodings the validator drives a plug-in with.
extern const int kValidationRates[7];
extern const int kValidationBlocks[6];
extern const SAudioFormat kValidationEncodings[6];
// The frames of an effect's tail kept after a stream's end, and at most this many of its blocks;
// the renderer asks for no more. The tail comes in the stream's blocks, so that in blocks of one
// frame each of its frames costs the graph a sample of its own.
constexpr int64_t kValidationTailFrames = 4096;
constexpr int64_t kValidationTailBlocks = 1024;

// The plug-in under validation: its class, found once, from which every check makes instances of
// its own; and the size of the run.
class CValidationTarget {
public:
    CValidationTarget(std::string plugin, const CLSID &clsid, bool quick, double headroomDecibels = 0)
        : m_plugin(std::move(plugin)), m_clsid(clsid), m_quick(quick), m_headroomDecibels(headroomDecibels) {}

    const std::string &Plugin() const { return m_plugin; }
    const CLSID &Clsid() const { return m_clsid; }
    bool Quick() const { return m_quick; }
    // The highest float sample allowed at random settings: full scale raised by the headroom.
    double Ceiling() const;

    // A new instance, or null with the reason in error.
    IBaseFilter *Create(std::string *error) const;
    // The formats among the validator's rates and encodings that the input pin of an unconnected
    // instance accepts.
    std::vector<SAudioFormat> AcceptedFormats(IBaseFilter *filter) const;
    // A graph runner in blocks of the frames that keeps kValidationTailFrames of a tail, or
    // kValidationTailBlocks blocks of it when they are fewer frames.
    static CGraphRunner Runner(int framesPerBlock, double timeoutSeconds = 120);

private:
    std::string m_plugin;
    CLSID m_clsid;
    bool m_quick;
    double m_headroomDecibels;
};

// The text of a class identifier, "{...}".
std::string ClsidText(const CLSID &clsid);

} // namespace QuarvexHost
