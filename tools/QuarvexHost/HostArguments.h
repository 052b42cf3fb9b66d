#pragma once

#include <string>
#include <vector>

namespace QuarvexHost {

// One --param: a parameter by name or index, and a normalised position.
struct SParamSetting {
    std::string parameter;
    double value = 0;
};

// One --envelope: a segment of a parameter's envelope, times in seconds from the file's start.
struct SEnvelopeSetting {
    std::string parameter;
    double startSeconds = 0;
    double endSeconds = 0;
    double startValue = 0;
    double endValue = 0;
    std::string curve;
};

// The host's command line.
struct SHostArguments {
    enum class TCommand { kHelp, kList, kPresets, kProcess, kCreate, kValidate, kEditor };

    TCommand command = TCommand::kHelp;
    // Empty for list without a plug-in: the registered plug-ins are listed.
    std::string plugin;
    std::string input;
    std::string output;
    std::vector<SParamSetting> params;
    std::vector<SEnvelopeSetting> envelopes;
    int framesPerBlock = 1024;
    double timeoutSeconds = 60;
    // process: the preset applied after the loaded state and before the parameters (empty: none).
    std::string preset;
    std::string loadState;
    std::string saveState;
    // Instances that create makes one after the other.
    int instances = 20;
    // validate: the first random seed (from the clock when not given), the CI size, and the soak's
    // length in minutes (0: one pass).
    bool seedGiven = false;
    unsigned long long seed = 0;
    bool quick = false;
    double soakMinutes = 0;
    // validate: how far float output may go beyond full scale at random settings, the switch of the
    // plug-in's output limiter (empty: none), and the checks left out.
    double headroomDecibels = 0;
    std::string limiter;
    std::vector<std::string> skippedChecks;
    // editor: the picture written at the end (empty: none), how long the editor stays open (negative:
    // until its window is closed, or 2 s with a picture to take), and how often it is opened (the
    // median time is printed). The input, when given, streams through the plug-in meanwhile.
    std::string capture;
    double editorSeconds = -1;
    int opens = 1;
    // editor: ends once everything is checked, before the window opens.
    bool checkOnly = false;

    // False, with the reason in error, for a command line that does not fit the usage.
    bool Parse(const std::vector<std::string> &arguments, std::string *error);
};

// The usage text printed by "help" and after a command-line error.
const char *HostUsage();

} // namespace QuarvexHost
