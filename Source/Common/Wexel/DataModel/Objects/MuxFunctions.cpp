/*
 * Reduces a sequence of numbers to one, either as a statistic or as an order test answering 1 or
 * 0. Two templates do most of the walking: Pick keeps the best value so far, Ordered compares
 * neighbours, and the public functions supply the comparison. Each walk resets the iterator first,
 * so the caller may pass it in any position. GetMuxFunction turns a textual name into one of these
 * functions.
 */
#include "Wexel/DataModel/Objects/MuxFunctions.h"

#include <cstring>

namespace Wexel::DataModel::Objects {

namespace {

// The comparisons passed in are strict, so a tie keeps the earlier value. A NaN in first place
// stays the result, since nothing compares better than it; a later NaN is skipped.
template <class Choose> double Pick(IConstDoubleIterator &values, Choose better) {
    values.Reset();
    if (values.IsDone())
        return 0.0;
    double result = values.GetValue().GetValue();
    for (values.Next(); !values.IsDone(); values.Next()) {
        const double value = values.GetValue().GetValue();
        if (better(value, result))
            result = value;
    }
    return result;
}

// Stops at the first failing pair: for 1, 3, 2 Increasing accepts 1 to 3, fails at 3 to 2 and
// gives 0.
template <class Related> double Ordered(IConstDoubleIterator &values, Related related) {
    values.Reset();
    if (values.IsDone())
        return 1.0;
    double previous = values.GetValue().GetValue();
    for (values.Next(); !values.IsDone(); values.Next()) {
        const double value = values.GetValue().GetValue();
        if (!related(previous, value))
            return 0.0;
        // The next value is compared with its direct neighbour, not with the first value.
        previous = value;
    }
    return 1.0;
}

} // namespace

namespace MuxFunctions {

double Max(IConstDoubleIterator &values) {
    return Pick(values, [](double value, double best) { return value > best; });
}

double Min(IConstDoubleIterator &values) {
    return Pick(values, [](double value, double best) { return value < best; });
}

double Mean(IConstDoubleIterator &values) {
    double sum = 0.0;
    int count = 0;
    for (values.Reset(); !values.IsDone(); values.Next()) {
        sum += values.GetValue().GetValue();
        ++count;
    }
    // The count guards the division when there are no values.
    return count ? sum / count : 0.0;
}

double NegatedMax(IConstDoubleIterator &values) {
    return -Max(values);
}

double NegatedMin(IConstDoubleIterator &values) {
    return -Min(values);
}

double NegatedMean(IConstDoubleIterator &values) {
    return -Mean(values);
}

double Increasing(IConstDoubleIterator &values) {
    return Ordered(values, [](double previous, double value) { return value > previous; });
}

double NonDecreasing(IConstDoubleIterator &values) {
    return Ordered(values, [](double previous, double value) { return value >= previous; });
}

double Decreasing(IConstDoubleIterator &values) {
    return Ordered(values, [](double previous, double value) { return value < previous; });
}

double NonIncreasing(IConstDoubleIterator &values) {
    return Ordered(values, [](double previous, double value) { return value <= previous; });
}

double Equal(IConstDoubleIterator &values) {
    // Written as neither less nor greater, so that a NaN passes. Because only neighbours are
    // compared, 1, NaN, 2 also gives 1.
    return Ordered(values, [](double previous, double value) { return !(value < previous) && !(value > previous); });
}

} // namespace MuxFunctions

MuxFunction GetMuxFunction(const char *name) {
    // The symbols read from the earlier value to the later one: "<" asks for previous < next and
    // so selects Increasing.
    static const struct {
        const char *name;
        MuxFunction function;
    } Functions[] = {
        {"max", &MuxFunctions::Max},         {"min", &MuxFunctions::Min},
        {"mean", &MuxFunctions::Mean},       {"-max", &MuxFunctions::NegatedMax},
        {"-min", &MuxFunctions::NegatedMin}, {"-mean", &MuxFunctions::NegatedMean},
        {"<", &MuxFunctions::Increasing},    {"<=", &MuxFunctions::NonDecreasing},
        {">", &MuxFunctions::Decreasing},    {">=", &MuxFunctions::NonIncreasing},
        {"=", &MuxFunctions::Equal},
    };
    if (name)
        for (const auto &function : Functions)
            if (std::strcmp(name, function.name) == 0)
                return function.function;
    // The result is never null, so it can be called without a check.
    return &MuxFunctions::Mean;
}

} // namespace Wexel::DataModel::Objects
