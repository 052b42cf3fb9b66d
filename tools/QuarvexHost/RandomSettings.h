#pragma once

#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/ValidationRandom.h"

#include <string>
#include <vector>

namespace QuarvexHost {

// Random parameter values within each parameter's range, as a host's user or automation sets them.
class CRandomSettings {
public:
    // A value of the parameter's range: 0 or 1 for a switch, a whole number for an integer or a
    // list, any value for a float.
    static double Value(const SParameterInfo &info, CValidationRandom &random);
    // Sets every parameter but the outputs (the effect's to set) to a random value; the values set,
    // and the outputs' present ones, go to values when given.
    static bool Apply(CPluginParameters &parameters, CValidationRandom &random, std::string *error,
                      std::vector<double> *values = nullptr);
    // Reads every parameter back.
    static bool Read(const CPluginParameters &parameters, std::vector<double> *values, std::string *error);
};

} // namespace QuarvexHost
