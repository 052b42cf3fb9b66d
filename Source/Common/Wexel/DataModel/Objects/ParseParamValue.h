#pragma once

namespace Wexel::DataModel::Objects {

// Reads a value of a parameter type from typed text. The integer type (1) reads a whole number in
// base 10; the two-state types (0 boolean, 3 trigger) also accept "true" and "yes" (1) and "false"
// and "no" (0) in place of a number; every other type reads a real number. Leading blanks are
// skipped and text after the number is ignored. Returns false, leaving *value alone, when nothing
// could be read. Numbers follow the current C locale.
bool ParseParamValue(const char *text, double *value, int type);

} // namespace Wexel::DataModel::Objects
