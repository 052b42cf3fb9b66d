#pragma once

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/PluginParameters.h"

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
// its own; the size of the run; and what its float output may reach.
//
// An effect whose settings raise the level may name the switch of its output limiter: the output
// must then stay within full scale while the limiter is on, and is only to be finite and normal while
// it is off (or within the headroom, when one is given). Checks that automate every parameter hold
// the limiter on in every other run, so that both kinds of run come round.
class CValidationTarget {
public:
    CValidationTarget(std::string plugin, const CLSID &clsid, bool quick, double headroomDecibels = 0,
                      std::string limiter = {})
        : m_plugin(std::move(plugin)), m_clsid(clsid), m_quick(quick), m_headroomDecibels(headroomDecibels),
          m_limiter(std::move(limiter)) {}

    const std::string &Plugin() const { return m_plugin; }
    const CLSID &Clsid() const { return m_clsid; }
    bool Quick() const { return m_quick; }
    // The highest float sample allowed: full scale while the limiter is on; otherwise full scale
    // raised by the headroom, or no bound at all when a limiter is named and no headroom given.
    double Ceiling(bool limiterOn = false) const;

    // The name of the limiter's switch, empty when none is named.
    const std::string &Limiter() const { return m_limiter; }
    bool IsLimiter(const SParameterInfo &info) const;
    // Whether a run of an automating check holds the limiter on: every other run, from the first.
    bool HoldsLimiter(int run) const { return !m_limiter.empty() && run % 2 == 0; }
    // Whether values, one per parameter in the order of infos, switch the limiter on.
    bool LimiterOn(const std::vector<SParameterInfo> &infos, const std::vector<double> &values) const;
    // Switches the limiter on; false with the reason when the plug-in has no such switch.
    bool SetLimiterOn(CPluginParameters &parameters, std::string *error) const;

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
    std::string m_limiter;
};

// The text of a class identifier, "{...}".
std::string ClsidText(const CLSID &clsid);

} // namespace QuarvexHost
