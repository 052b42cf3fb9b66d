#pragma once
// The rules by which the programs for users take a number from their command line, the host and
// the benchmark's tool alike, so that both refuse the same values in the same words.

#include <string>

namespace ToolSupport {

// A whole text that is a finite number in strtod's syntax, with nothing after it: "nan", "inf" and
// a number past what a double holds ("1e309") are none, nor one too small to tell from zero.
bool ParseFiniteNumber(const std::string &text, double *value);

// Whether a user may give a parameter the value: finite, within its range. False with
// "the value of "NAME": VALUE is outside its range MINIMUM .. MAXIMUM" in error.
bool CheckValueInRange(const std::string &name, double value, double minimum, double maximum, std::string *error);

} // namespace ToolSupport
