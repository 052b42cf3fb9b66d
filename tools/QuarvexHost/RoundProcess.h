#pragma once

#include <functional>
#include <string>

namespace QuarvexHost {

// Runs a program in a process of its own and hands each line of its standard output to a callback
// as it comes (its standard error is the caller's). A soak runs each round so: a crash, a hang or a
// lost server ends the round's process, not the soak.
class CRoundProcess {
public:
    using TLine = std::function<void(const std::string &line)>;

    // The command line: the program's path (quoted here) and its arguments.
    CRoundProcess(std::string program, std::string arguments)
        : m_program(std::move(program)), m_arguments(std::move(arguments)) {}

    // Runs the program to its end, killing it once it has printed nothing for silenceSeconds; how it
    // ended: "exit code N" (hexadecimal beyond 255), "killed after N s without output" or "not started: ...".
    std::string Run(const TLine &line, double silenceSeconds) const;

    // The path of the running program itself.
    static std::string OwnProgram();
    // An argument of the command line as the C runtime's parser reads it back: in quotes, with the
    // quotes inside and the backslashes before them escaped.
    static std::string Argument(const std::string &text);

private:
    std::string m_program;
    std::string m_arguments;
};

} // namespace QuarvexHost
