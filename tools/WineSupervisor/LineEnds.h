#pragma once

#include <cstddef>
#include <string>

namespace WineSupervisor {

// Passes a Windows program's output on as the bytes it printed, but for the carriage return of each
// Windows line end (\r\n becomes \n). A \r that ends a chunk is held until the next one tells
// whether a \n follows it.
class CLineEnds {
public:
    // Appends what the chunk passes on to out.
    void Pass(const char *chunk, size_t size, std::string *out);
    // The held \r, once the output has ended.
    void Finish(std::string *out);

private:
    bool m_heldReturn = false;
};

} // namespace WineSupervisor
