/*
 * Gathers a file into a string in pieces until a read returns 0, without asking for its size
 * beforehand.
 */
#include "ReadWholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace WineSupervisor {

bool ReadWholeFile(const std::string &path, std::string *text) {
    text->clear();
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return false;
    }
    char buffer[4096];
    bool whole = false;
    for (;;) {
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got > 0) {
            text->append(buffer, static_cast<size_t>(got));
        } else if (got == 0) {
            // Only a read of 0 counts as success; after another error text keeps the part already
            // read.
            whole = true;
            break;
        } else if (errno != EINTR) {
            break;
        }
    }
    close(file);
    return whole;
}

} // namespace WineSupervisor
