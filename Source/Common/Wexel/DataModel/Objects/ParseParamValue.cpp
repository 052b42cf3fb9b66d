/*
 * Picks a reader by parameter type and takes an end pointer that has not moved as nothing read.
 * The helpers write *value only on success, so they can be tried in turn.
 */
#include "Wexel/DataModel/Objects/ParseParamValue.h"

#include <cstdlib>
#include <cstring>

namespace Wexel::DataModel::Objects {

namespace {

bool ReadWhole(const char *text, double *value) {
    char *end = nullptr;
    // Reading stops at the first character that is no digit, so "2.7" gives 2.
    const long number = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    *value = static_cast<double>(number);
    return true;
}

bool ReadWord(const char *text, double *value) {
    static const struct {
        const char *word;
        double value;
    } words[] = {{"true", 1.0}, {"yes", 1.0}, {"false", 0.0}, {"no", 0.0}};
    for (const auto &word : words) {
        // Words must match whole and in lower case; "Yes" or " yes" is not found.
        if (std::strcmp(text, word.word) == 0) {
            *value = word.value;
            return true;
        }
    }
    return false;
}

} // namespace

bool ParseParamValue(const char *text, double *value, int type) {
    if (!text || !value)
        return false;
    switch (type) {
    case 0:
    case 3:
        return ReadWhole(text, value) || ReadWord(text, value);
    case 1:
        return ReadWhole(text, value);
    default: {
        char *end = nullptr;
        const double number = std::strtod(text, &end);
        if (end == text)
            return false;
        *value = number;
        return true;
    }
    }
}

} // namespace Wexel::DataModel::Objects
