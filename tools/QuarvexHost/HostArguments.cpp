/*
 * Turns the words of a command line into the fields of SHostArguments, and holds the usage text.
 * Parse reads the command first, then walks the other words: plain words are collected, and each
 * option is looked up in kOptions, checked against the command and stored at once. The plain words
 * are counted and given their roles only after the walk, so options may stand before, between or
 * after them. The first mistake ends the parse with its text in the error, and the fields may then
 * be partly filled, so they are to be used only after a true result.
 */
#include "QuarvexHost/HostArguments.h"

#include "Support/CommandLineValues.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace QuarvexHost {

namespace {

using ToolSupport::ParseFiniteNumber;

// "a,b,c" into its fields.
std::vector<std::string> Split(const std::string &text, char separator) {
    // There is always one field more than there are separators: an empty text gives one empty
    // field, and "a,,b" gives three with an empty one in the middle.
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // For "0,1.5" the first round finds the comma at 1 and takes "0"; the second starts at 2,
        // finds none and takes the rest, "1.5".
        fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// Splits at the last equals sign, so the name may hold one itself: "A=B=0.5" sets the parameter
// "A=B" to 0.5. An empty name is refused. The number only has to be finite here; its range is not
// checked.
bool ParseParam(const std::string &text, SParamSetting *setting, std::string *error) {
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos || equals == 0 || !ParseFiniteNumber(text.substr(equals + 1), &setting->value)) {
        *error = "--param needs NAME_OR_INDEX=VALUE with a number, not \"" + text + "\"";
        return false;
    }
    setting->parameter = text.substr(0, equals);
    return true;
}

// Splits at the last colon, so the name may hold colons. "Gain:0,2.5,0,1,linear" gives the
// parameter "Gain", a segment from 0 to 2.5 s, values from 0 to 1 and the curve "linear".
bool ParseEnvelope(const std::string &text, SEnvelopeSetting *setting, std::string *error) {
    const size_t colon = text.rfind(':');
    const std::vector<std::string> fields =
        colon == std::string::npos ? std::vector<std::string>() : Split(text.substr(colon + 1), ',');
    // The order of these tests matters: the count of fields is known to be 5 before fields 0 to 3
    // are read. Without a colon the list is empty and is never indexed.
    if (colon == std::string::npos || colon == 0 || fields.size() != 5 ||
        !ParseFiniteNumber(fields[0], &setting->startSeconds) || !ParseFiniteNumber(fields[1], &setting->endSeconds) ||
        !ParseFiniteNumber(fields[2], &setting->startValue) || !ParseFiniteNumber(fields[3], &setting->endValue)) {
        *error = "--envelope needs NAME_OR_INDEX:START_S,END_S,START_VALUE,END_VALUE,CURVE, not \"" + text + "\"";
        return false;
    }
    // A segment that ends where it starts is accepted, so 2,2 passes and 2,1 does not.
    if (setting->startSeconds < 0 || setting->endSeconds < setting->startSeconds) {
        *error =
            "--envelope \"" + text + "\": the segment must start at 0 s or later and end no earlier than it starts";
        return false;
    }
    setting->parameter = text.substr(0, colon);
    // The curve is kept as text and not compared with the known names here, so a misspelt one
    // still parses.
    setting->curve = fields[4];
    return true;
}

// Each option and the one command it is for.
const struct SOption {
    // Compared with the whole argument. An option needs both a row in this table and a branch in
    // Parse: without the row it is refused as unknown, and with the row alone its value would be
    // read and dropped.
    const char *name;
    // Spelt exactly as the user types the command, since Parse compares it with the first argument
    // and puts it into the error text.
    const char *command;
} kOptions[] = {
    {"--param", "process"},    {"--envelope", "process"},   {"--block", "process"},      {"--timeout", "process"},
    {"--preset", "process"},   {"--load-state", "process"}, {"--save-state", "process"}, {"--count", "create"},
    {"--seed", "validate"},    {"--quick", "validate"},     {"--minutes", "validate"},   {"--headroom", "validate"},
    {"--limiter", "validate"}, {"--skip", "validate"},      {"--capture", "editor"},     {"--seconds", "editor"},
    {"--opens", "editor"},     {"--input", "editor"},       {"--check", "editor"},
};

} // namespace

// Returns one string literal, which lives as long as the program, so nobody frees it. The ranges
// and defaults in it are plain text, not taken from the checks in Parse: whoever changes a limit
// or an option there has to change the words here too.
const char *HostUsage() {
    return "usage: bash scripts/host.sh list [<plugin>]\n"
           "       bash scripts/host.sh presets <plugin>\n"
           "       bash scripts/host.sh process <plugin> <in.wav> <out.wav> [options]\n"
           "       bash scripts/host.sh create <plugin> [--count N]\n"
           "       bash scripts/host.sh validate <plugin> [--seed N] [--quick] [--minutes N] [--headroom DB]\n"
           "                                     [--limiter NAME] [--skip CHECK,...]\n"
           "       bash scripts/host.sh editor <plugin> [--capture FILE.png] [--seconds N] [--input FILE.wav]\n"
           "                                   [--opens N] [--check]\n"
           "       bash scripts/host.sh help\n"
           "       bash scripts/host.sh --tool NAME [arguments]\n"
           "\n"
           "scripts/host.sh runs this host, build/tools/QuarvexHost.exe, under Wine in the checkout's Wine\n"
           "prefix, from the current folder; --tool NAME runs another of the build's Windows programs the\n"
           "same way, and --tool NAME help prints its commands and options (QuarvexBench: generate makes a\n"
           "test signal, process runs a file through the effect in process, params lists the effect's\n"
           "parameters, positions gives the position of a value). Each run has a Wine session of its own\n"
           "(the editor's, without DISPLAY, a virtual display too): runs in one prefix take turns, and a\n"
           "run that must wait says so. Ctrl-C stops a run within 2 s, with exit code 130 and one line\n"
           "that says what is left as it was.\n"
           "\n"
           "Drives a registered DirectX audio effect (a DirectShow transform filter) in a filter graph.\n"
           "<plugin> is the name the filter is registered under (compared without regard to case) or its\n"
           "class identifier, {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}; list without a plug-in shows both.\n"
           "File names may hold any character but \" * : < > ? | (a colon only after the drive letter of a full\n"
           "path, as in Z:/tmp/a.wav): a name that holds one is refused. \\ separates folders, as / does.\n"
           "\n"
           "list     without a plug-in: the DirectX plug-ins registered in this Wine prefix, with their names,\n"
           "         class identifiers and DLLs. With one: its media parameters (index, name, type, neutral\n"
           "         position and, for this project's effect, the parameter's own range, unit and value\n"
           "         texts), the outputs it publishes, and its pins with the sample rates and formats they\n"
           "         accept.\n"
           "presets  lists the plug-in's presets, as a host sees them (IStaticFilterPreset).\n"
           "process  runs in.wav (8-bit or 16-bit PCM or 32-bit float, mono or stereo) through the plug-in\n"
           "         and writes out.wav in the format the plug-in delivers (the input's for an effect),\n"
           "         followed by the effect's tail. Outputs are written under a temporary name and renamed\n"
           "         at the end: a failed run leaves every file as it was, unless its line names a file it\n"
           "         wrote (a state file held open by another program, when out.wav was already renamed).\n"
           "         An output that is the input is refused.\n"
           "create   creates and releases the plug-in N times (default 20, --count N) and prints how long\n"
           "         the first creation took (it loads the DLL) and the median and fastest of the others.\n"
           "editor   opens the plug-in's editor (its property page) in a window, as a DirectX host does, and\n"
           "         keeps it open until the window is closed. --input FILE.wav streams the file through the\n"
           "         plug-in meanwhile, again and again at the pace of real time, so that its meters move;\n"
           "         --capture FILE.png writes the editor's picture and closes it (after 2 s, or --seconds N);\n"
           "         --seconds N closes it after N seconds; --opens N opens it N times. It prints the time\n"
           "         from the page's activation to its first complete paint (of N openings: the median, and\n"
           "         the first apart) and the share of a core the editor's thread used while it was open.\n"
           "         --check checks the command line, the files, the plug-in and the input as the editor\n"
           "         does before its window opens, and ends there.\n"
           "\n"
           "options of process:\n"
           "  --param NAME_OR_INDEX=VALUE   sets a parameter before processing. VALUE is a normalised\n"
           "                                position in the parameter's range (0..1 for this framework's\n"
           "                                plug-ins), passed to IMediaParams::SetParam. Repeatable.\n"
           "  --envelope NAME_OR_INDEX:START_S,END_S,START_VALUE,END_VALUE,CURVE\n"
           "                                adds an envelope segment through IMediaParams::AddEnvelope:\n"
           "                                times in seconds from the start of the file, normalised\n"
           "                                values, CURVE jump, linear, square, invsquare, sine or its\n"
           "                                code. Repeatable.\n"
           "  --block FRAMES                frames in each buffer the source delivers (default 1024)\n"
           "  --load-state FILE             restores the plug-in's state (IPersistStream) before the\n"
           "                                preset and the parameters are set\n"
           "  --preset NAME                 applies the plug-in's preset of that name (or index), as the\n"
           "                                presets command lists them, before the parameters are set\n"
           "  --save-state FILE             saves the plug-in's state (IPersistStream) after processing\n"
           "  --timeout SECONDS             gives up when no audio has come out for SECONDS (default 60)\n"
           "\n"
           "\n"
           "validate runs the plug-in through every check a strict plug-in validator makes: its description,\n"
           "         processing noise at every sample rate from 22050 to 192000 Hz in blocks of 1 to 4096\n"
           "         frames in each format it takes, reconnection, automation and envelopes, parameter\n"
           "         extremes, state round trips and presets, thousands of damaged states, and instances\n"
           "         on several threads at once. It prints one line per check, \"PASS <check> <figure>\",\n"
           "         \"FAIL <check> <first failure>\" or \"SKIP <check> <reason>\", and fails when any check fails.\n"
           "  --seed N      the random seed of the run (default: from the clock); a failure prints it\n"
           "  --quick       the size of the continuous integration's run (about a minute per DLL)\n"
           "  --minutes N   soaks: runs every check again with fresh seeds for N minutes, each round in a\n"
           "                process of its own (a crash or a hang ends the round, not the soak), then prints\n"
           "                a summary\n"
           "  --headroom DB lets float output at random settings go DB decibels beyond full scale (default\n"
           "                0: none), for an effect whose settings may raise the level\n"
           "  --limiter NAME  the switch of the plug-in's output limiter: float output stays within full\n"
           "                scale while it is on, and is only to be finite (or within --headroom) while it\n"
           "                is off; the automation checks hold it on in every other run\n"
           "  --skip CHECK,...  leaves checks out (each prints SKIP)\n"
           "\n"
           "Exit status: 0 on success, 1 on a failure while running (a full disk is said as such, with what\n"
           "to do), 2 on a command-line mistake (an option, name, value, file role or input file the command\n"
           "cannot take), 130 when an interrupt (Ctrl-C) stopped the run.\n";
}

// Expects the arguments without the program's name, the command being the first. A field whose
// option is absent is left as it was, so defaults have to be in place before the call. When an
// option with a single value is repeated, the last one counts, while --param, --envelope and
// --skip add up.
bool SHostArguments::Parse(const std::vector<std::string> &arguments, std::string *error) {
    if (arguments.empty()) {
        *error = "no command given";
        return false;
    }
    const std::string &name = arguments[0];
    // Help returns at once and ignores whatever follows. It is recognised only in first place:
    // "list --help" fails as an unknown option.
    if (name == "help" || name == "--help" || name == "-h" || name == "/?") {
        command = TCommand::kHelp;
        return true;
    }
    // Tested before the options, so that a misspelt command is reported as such and not as an
    // option in the wrong place. A command added here also needs its case in the chain at the end,
    // where a name without one becomes kProcess.
    const bool known = name == "list" || name == "presets" || name == "create" || name == "validate" ||
                       name == "process" || name == "editor";
    if (!known) {
        *error = "unknown command \"" + name + "\"";
        return false;
    }
    std::vector<std::string> positional;
    for (size_t k = 1; k < arguments.size(); ++k) {
        const std::string &argument = arguments[k];
        // Only two leading dashes make an option, so "-a.wav" is a plain word. A file whose name
        // starts with two dashes can be given as "./--a.wav".
        if (argument.size() < 2 || argument.compare(0, 2, "--") != 0) {
            positional.push_back(argument);
            continue;
        }
        // The match is exact: "--count=5" in one word is unknown, as the value has to be the next
        // argument.
        const auto option = std::find_if(std::begin(kOptions), std::end(kOptions),
                                         [&argument](const SOption &each) { return argument == each.name; });
        if (option == std::end(kOptions)) {
            *error = "unknown option " + argument;
            return false;
        }
        // "validate x --opens 3" stops here with "option --opens is only for editor". The branches
        // below can therefore rely on the command being the right one.
        if (name != option->command) {
            *error = "option " + argument + " is only for " + option->command;
            return false;
        }
        // The two switches without a value are dealt with before the next argument is fetched;
        // further down they would swallow the word after them, such as the plug-in's name.
        if (argument == "--quick") {
            quick = true;
            continue;
        }
        if (argument == "--check") {
            checkOnly = true;
            continue;
        }
        if (k + 1 >= arguments.size()) {
            *error = argument + " needs a value";
            return false;
        }
        // Moving the index on keeps the value from being seen again as a plain word or an option.
        // Whatever comes next is taken, even if it starts with dashes, so a negative number needs
        // no special form.
        const std::string &value = arguments[++k];
        if (argument == "--count") {
            double count = 0;
            // The number is read as a double, and comparing it with its floor refuses fractions
            // such as 2.5. The range is tested before the conversion to int below, so that cannot
            // overflow.
            if (!ParseFiniteNumber(value, &count) || count < 1 || count > 10000 || count != std::floor(count)) {
                *error = "--count needs a whole number from 1 to 10000, not \"" + value + "\"";
                return false;
            }
            instances = static_cast<int>(count);
        } else if (argument == "--seed") {
            char *end = nullptr;
            // strtoull sets errno on overflow but never clears it, so an error left by an earlier
            // call would look like a bad seed.
            errno = 0;
            // Read as an integer and not through a double, which is exact only up to 2 to the
            // power of 53 and would change the low digits of a large seed.
            seed = std::strtoull(value.c_str(), &end, 10);
            // The first character must be a digit because strtoull itself takes blanks and a sign,
            // and would turn "-1" into 18446744073709551615. The end pointer refuses "12x", and
            // errno refuses 18446744073709551616, one above the largest value.
            if (value.empty() || !std::isdigit(static_cast<unsigned char>(value[0])) || *end != '\0' || errno != 0) {
                *error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
                return false;
            }
            // Zero is a valid seed, so a flag of its own records that one was given.
            seedGiven = true;
        } else if (argument == "--minutes") {
            // Fractions are allowed, so 0.5 means 30 seconds; zero is refused.
            if (!ParseFiniteNumber(value, &soakMinutes) || soakMinutes <= 0) {
                *error = "--minutes needs a positive number of minutes, not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--headroom") {
            if (!ParseFiniteNumber(value, &headroomDecibels) || headroomDecibels < 0) {
                *error = "--headroom needs a number of decibels from 0 up, not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--limiter") {
            // An empty argument in quotes still counts as a value in the test above, so it has to
            // be refused separately.
            if (value.empty()) {
                *error = "--limiter needs the name of a switch";
                return false;
            }
            limiter = value;
        } else if (argument == "--skip") {
            // The names are stored as typed, without a check that such a check exists. Repeated
            // options extend the same list.
            for (const std::string &check : Split(value, ',')) {
                skippedChecks.push_back(check);
            }
        } else if (argument == "--param") {
            // The entry is added first and filled in place, so the list keeps the order of the
            // command line. After a failure a half-filled entry stays at its end, which the false
            // result covers.
            params.emplace_back();
            if (!ParseParam(value, &params.back(), error)) {
                return false;
            }
        } else if (argument == "--envelope") {
            envelopes.emplace_back();
            if (!ParseEnvelope(value, &envelopes.back(), error)) {
                return false;
            }
        } else if (argument == "--block") {
            double frames = 0;
            // The shift binds tighter than the comparison, so the upper limit is 1048576, which is
            // itself allowed.
            if (!ParseFiniteNumber(value, &frames) || frames < 1 || frames > 1 << 20 || frames != std::floor(frames)) {
                *error = "--block needs a whole number of frames from 1 to 1048576, not \"" + value + "\"";
                return false;
            }
            framesPerBlock = static_cast<int>(frames);
        } else if (argument == "--timeout") {
            // Fractions of a second are accepted, but zero is not.
            if (!ParseFiniteNumber(value, &timeoutSeconds) || timeoutSeconds <= 0) {
                *error = "--timeout needs a positive number of seconds, not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--capture") {
            if (value.empty()) {
                *error = "--capture needs the name of a PNG file";
                return false;
            }
            capture = value;
        } else if (argument == "--seconds") {
            // Here zero is accepted, unlike for --timeout; the upper limit equals 24 hours.
            if (!ParseFiniteNumber(value, &editorSeconds) || editorSeconds < 0 || editorSeconds > 86400) {
                *error = "--seconds needs a number of seconds from 0 to 86400, not \"" + value + "\"";
                return false;
            }
        } else if (argument == "--opens") {
            double count = 0;
            if (!ParseFiniteNumber(value, &count) || count < 1 || count > 1000 || count != std::floor(count)) {
                *error = "--opens needs a whole number from 1 to 1000, not \"" + value + "\"";
                return false;
            }
            opens = static_cast<int>(count);
        } else if (argument == "--input") {
            if (value.empty()) {
                *error = "--input needs the name of a WAVE file";
                return false;
            }
            // The same field takes the second plain word of process. The two cannot collide,
            // because --input is refused for any command but editor.
            input = value;
        } else if (argument == "--preset") {
            // Stored without a check, like the two state files below; a preset given by its index
            // stays text as well.
            preset = value;
        } else if (argument == "--load-state") {
            loadState = value;
        } else if (argument == "--save-state") {
            saveState = value;
        }
    }
    // process takes the plug-in and two files, every other command the plug-in alone.
    const size_t expected = name == "process" ? 3 : 1;
    const bool listAll = name == "list" && positional.empty();
    // Too many words are refused as well as too few. A plug-in name with a space that was not
    // quoted, as in "presets My Effect", counts as two and ends here.
    if (positional.size() != expected && !listAll) {
        *error = name + " needs " + (expected == 1 ? "<plugin>" : "<plugin> <in.wav> <out.wav>");
        return false;
    }
    // Set only once everything has been accepted; apart from help, a failed parse leaves the
    // command untouched.
    command = name == "list"       ? TCommand::kList
              : name == "presets"  ? TCommand::kPresets
              : name == "create"   ? TCommand::kCreate
              : name == "validate" ? TCommand::kValidate
              : name == "editor"   ? TCommand::kEditor
                                   : TCommand::kProcess;
    // There is no plain word in this case, so the function has to return before the first one is
    // read.
    if (listAll) {
        return true;
    }
    plugin = positional[0];
    // The count was checked above, so the second and third words exist.
    if (command == TCommand::kProcess) {
        input = positional[1];
        output = positional[2];
    }
    return true;
}

} // namespace QuarvexHost
