/*
 * Parses numbers strictly from text and checks them against a range.
 */
#include "Support/CommandLineValues.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ToolSupport {

bool ParseFiniteNumber(const std::string &text, double *value) {
    // Without this, strtod would stop at the terminator of an empty text and it would pass as 0.
    if (text.empty())
        return false;
    char *end = nullptr;
    // strtod sets errno on a range error but does not clear it.
    errno = 0;
    *value = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(*value);
}

bool CheckValueInRange(const std::string &name, double value, double minimum, double maximum, std::string *error) {
    if (std::isfinite(value) && value >= minimum && value <= maximum)
        return true;
    char range[96];
    std::snprintf(range, sizeof range, "%g is outside its range %g .. %g", value, minimum, maximum);
    *error = "the value of \"" + name + "\": " + range;
    return false;
}

} // namespace ToolSupport
