// The supervisor of a run of one of the build's Windows programs under Wine: scripts/host.sh and
// scripts/run.sh hand it each run in one line.
//
//   WineSupervisor host <checkout> [--tool NAME] [arguments...]
//       the project's host (build/tools/QuarvexHost.exe), or another of the build's Windows programs,
//       with the arguments, from the current folder (scripts/host.sh)
//   WineSupervisor wine <checkout> <name> <command...>
//       a command of Wine's (regsvr32 ...), its lines starting with <name> (scripts/run.sh)
//
// It runs the program in the checkout's Wine prefix (WINEPREFIX, else build/wineprefix-run) in a
// Wine session of the run's own, passes its outputs on, passes an interrupt on, and ends with the
// program's exit code, or 130 and one line when an interrupt stopped it.

#include "Processes.h"
#include "ReadWholeFile.h"
#include "Run.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

using namespace WineSupervisor;

namespace {

std::string Environment(const char *name, const std::string &otherwise = "") {
    const char *value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : otherwise;
}

bool Exists(const std::string &path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0;
}

// Wine takes a prefix by its full path only.
std::string Absolute(const std::string &path) {
    if (path[0] == '/') {
        return path;
    }
    char *here = getcwd(nullptr, 0);
    const std::string absolute = std::string(here != nullptr ? here : ".") + "/" + path;
    std::free(here);
    return absolute;
}

// A closed output takes what is written to it, as /dev/null does: it is no error of the run.
void OpenClosedDescriptors() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            open("/dev/null", O_RDWR);
        }
    }
}

// Wine's programs as Debian installs them (the package's list of files), unless the environment
// names them (a test's stand-ins).
std::string WineProgram(const char *variable, const std::string &installed) {
    std::string program = Environment(variable);
    for (const char *list : {"/var/lib/dpkg/info/wine64.list", "/var/lib/dpkg/info/wine64:amd64.list"}) {
        std::string text;
        ReadWholeFile(list, &text);
        std::istringstream files(text);
        std::string line;
        while (program.empty() && std::getline(files, line)) {
            if (line.size() > installed.size() && line.compare(line.size() - installed.size(), installed.size(), installed) == 0) {
                program = line;
            }
        }
    }
    return program;
}

// The build's Windows programs: each folder of tools/ that holds a program of its name.
std::vector<std::string> WindowsPrograms(const std::string &checkout) {
    std::vector<std::string> programs;
    if (DIR *tools = opendir((checkout + "/tools").c_str())) {
        while (const dirent *entry = readdir(tools)) {
            const std::string name = entry->d_name;
            if (name[0] != '.' && Exists(checkout + "/tools/" + name + "/" + name + ".cpp")) {
                programs.push_back(name);
            }
        }
        closedir(tools);
    }
    std::sort(programs.begin(), programs.end());
    return programs;
}

int Refuse(const std::string &line, int code) {
    Say(2, line + "\n");
    return code;
}

// What every run needs of the environment: the prefix and Wine, in the tests' locale (Wine takes
// file names and arguments from the Unix side in it), with no sound driver (the programs play
// nothing: Wine's complaints about a missing sound card are left out).
bool PrepareWine(const std::string &checkout, const std::string &name, SRunPlan *plan, int *code) {
    const std::string build = Environment("WEXEL_BUILD", checkout + "/build");
    plan->prefix = Absolute(Environment("WINEPREFIX", build + "/wineprefix-run"));
    const std::string wine = WineProgram("WINE", "/wine64");
    plan->wineServer = WineProgram("WINESERVER", "/wineserver64");
    if (wine.empty() || plan->wineServer.empty()) {
        *code = Refuse(name + ": Wine is not installed: bash scripts/run.sh sets the machine up", 1);
        return false;
    }
    plan->command.insert(plan->command.begin(), wine);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("WINEPREFIX", plan->prefix.c_str(), 1);
    setenv("WINESERVER", plan->wineServer.c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;winealsa.drv=d", 1);
    plan->joinsSession = Environment("WEXEL_WINE_SESSION") == plan->prefix;
    return true;
}

int Host(const std::string &checkout, std::vector<std::string> arguments, CSignals &signals) {
    SRunPlan plan;
    plan.name = "QuarvexHost";
    if (!arguments.empty() && arguments[0] == "--tool") {
        const std::string tool = arguments.size() > 1 ? arguments[1] : "";
        arguments.erase(arguments.begin(), arguments.begin() + std::min<size_t>(arguments.size(), 2));
        const std::vector<std::string> programs = WindowsPrograms(checkout);
        std::string list;
        for (const std::string &program : programs) {
            list += (list.empty() ? "" : ", ") + program;
        }
        if (tool.empty() || std::find(programs.begin(), programs.end(), tool) == programs.end()) {
            return Refuse(plan.name + ": --tool " + (tool.empty() ? "" : tool + ": the build makes no such program; --tool ") +
                              "takes one of the build's Windows programs: " + list,
                          2);
        }
        plan.name = tool;
    }
    const std::string build = Environment("WEXEL_BUILD", checkout + "/build");
    const std::string program = build + "/tools/" + plan.name + ".exe";
    if (!Exists(program)) {
        return Refuse(plan.name + ": " + program + " is not built yet: bash scripts/build.sh " + plan.name + " builds it", 1);
    }
    plan.command = {program};
    plan.command.insert(plan.command.end(), arguments.begin(), arguments.end());
    int code = 0;
    if (!PrepareWine(checkout, plan.name, &plan, &code)) {
        return code;
    }
    plan.keepsNote = plan.name == "QuarvexHost" || plan.name == "QuarvexBench";
    // The editor that ends by itself (a picture to take, or a time to stay open) gets a display of
    // its own when there is none: a machine without a desktop. One that waits for its window to be
    // closed needs a display to show it on, and says so; --check makes no window.
    if (!arguments.empty() && arguments[0] == "editor" && Environment("DISPLAY").empty() && !plan.joinsSession) {
        for (const std::string &argument : arguments) {
            if (argument == "--check") {
                break;
            }
            plan.ownDisplay = plan.ownDisplay || argument == "--capture" || argument == "--seconds";
        }
    }
    return Supervise(plan, signals);
}

int Wine(const std::string &checkout, const std::string &name, const std::vector<std::string> &command,
         CSignals &signals) {
    SRunPlan plan;
    plan.name = name;
    plan.command = command;
    int code = 0;
    if (!PrepareWine(checkout, name, &plan, &code)) {
        return code;
    }
    return Supervise(plan, signals);
}

} // namespace

int main(int argc, char **argv) {
    // The signals are held before anything else; the standard descriptors are open before the
    // supervisor opens one of its own, which would take a closed one's number.
    sigset_t held;
    sigemptyset(&held);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGCHLD}) {
        sigaddset(&held, number);
    }
    sigprocmask(SIG_BLOCK, &held, nullptr);
    OpenClosedDescriptors();
    CSignals signals;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // The checkout by its full path: lines name the prefix in it so.
    if (arguments.size() >= 2) {
        if (char *checkout = realpath(arguments[1].c_str(), nullptr)) {
            arguments[1] = checkout;
            std::free(checkout);
        }
    }
    if (arguments.size() >= 2 && arguments[0] == "host") {
        return Host(arguments[1], std::vector<std::string>(arguments.begin() + 2, arguments.end()), signals);
    }
    if (arguments.size() >= 4 && arguments[0] == "wine") {
        return Wine(arguments[1], arguments[2], std::vector<std::string>(arguments.begin() + 3, arguments.end()),
                    signals);
    }
    return Refuse("usage: WineSupervisor host <checkout> [--tool NAME] [arguments...]\n"
                  "       WineSupervisor wine <checkout> <name> <command...>",
                  2);
}
