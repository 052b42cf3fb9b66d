/*
 * Draws a value for each parameter and moves values in and out of the effect in the order of
 * Infos(). Apply and Read stop at the first Get or Set that fails, so values then holds just the
 * parameters before it.
 */
#include "QuarvexHost/RandomSettings.h"

#include <cmath>

namespace QuarvexHost {

double CRandomSettings::Value(const SParameterInfo &info, CValidationRandom &random) {
    if (info.type == "bool") {
        return random.Chance(0.5) ? info.maximum : info.minimum;
    }
    if (info.maximum <= info.minimum) {
        return info.minimum;
    }
    if (info.type == "int" || info.type == "enum") {
        // Only whole numbers inside the range count: 0.5 to 3.2 gives low 1 and high 3, and a draw
        // below 3 then adds 0, 1 or 2. A range such as 0.2 to 0.8 holds none and gives its
        // minimum.
        const double low = std::ceil(info.minimum);
        const double high = std::floor(info.maximum);
        return high >= low ? low + std::floor(random.Uniform(0, high - low + 1)) : info.minimum;
    }
    return random.Uniform(info.minimum, info.maximum);
}

bool CRandomSettings::Apply(CPluginParameters &parameters, CValidationRandom &random, std::string *error,
                            std::vector<double> *values) {
    if (values) {
        values->clear();
    }
    for (const SParameterInfo &info : parameters.Infos()) {
        // An output uses up a draw too, before Get overwrites the value.
        double value = std::fmin(Value(info, random), info.maximum);
        if (info.output ? !parameters.Get(info.index, &value, error) : !parameters.Set(info.index, value, error)) {
            return false;
        }
        if (values) {
            values->push_back(value);
        }
    }
    return true;
}

bool CRandomSettings::Read(const CPluginParameters &parameters, std::vector<double> *values, std::string *error) {
    values->clear();
    for (const SParameterInfo &info : parameters.Infos()) {
        double value = 0;
        if (!parameters.Get(info.index, &value, error)) {
            return false;
        }
        values->push_back(value);
    }
    return true;
}

} // namespace QuarvexHost
