// The combining functions of parameter multiple links and their skin names.
#include "Wexel/DataModel/Objects/MuxFunctions.h"

#include "Wexel/Core/Containers/Iterator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>
#include <vector>

namespace MuxFunctionsTest {

using namespace Wexel::DataModel::Objects;

namespace {

// Wraps each number in a value object, because the combining functions read through an iterator
// over a value interface and not over plain doubles. The list has to live until the function
// returns.
double Combine(const char *name, const std::vector<double> &values) {
    std::list<Wexel::Core::TValue<double>> held;
    for (double value : values)
        held.emplace_back(value);
    Wexel::Containers::TStdConstIterator<std::list<Wexel::Core::TValue<double>>, Wexel::Core::TIConstValue<double>>
        iterator(held);
    return GetMuxFunction(name)(iterator);
}

const double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(MuxFunctions, EachNameCombinesTheValues) {
    // The minus names negate the finished result: "-max" gives -0.7, not the largest of the
    // negated values, -0.2. With no values the numeric functions give 0, while "=" gives 1 because
    // nothing contradicts it; a single value satisfies "<" likewise. NaN equals nothing, so a
    // plain == between neighbours would give 0 for the row holding it, yet 1 is expected.
    const struct {
        const char *name;
        std::vector<double> values;
        double expected;
    } cases[] = {
        {"max", {0.2, 0.7, 0.5}, 0.7},
        {"min", {0.2, 0.7, 0.5}, 0.2},
        {"mean", {0.2, 0.7, 0.5}, 1.4 / 3.0},
        {"-max", {0.2, 0.7, 0.5}, -0.7},
        {"-min", {0.2, 0.7, 0.5}, -0.2},
        {"-mean", {0.2, 0.7, 0.5}, -1.4 / 3.0},
        {"max", {}, 0.0},
        {"min", {}, 0.0},
        {"mean", {}, 0.0},
        {"-mean", {}, 0.0},
        {"<", {0.2, 0.7, 0.5}, 0.0},
        {"<", {0.2, 0.5, 0.7}, 1.0},
        {"<", {0.2, 0.5, 0.5}, 0.0},
        {"<=", {0.2, 0.5, 0.5}, 1.0},
        {"<=", {0.5, 0.2}, 0.0},
        {">", {0.7, 0.5, 0.2}, 1.0},
        {">", {0.7, 0.7, 0.2}, 0.0},
        {">=", {0.7, 0.7, 0.2}, 1.0},
        {">=", {0.2, 0.7}, 0.0},
        {"=", {0.3, 0.3, 0.3}, 1.0},
        {"=", {0.3, 0.3, 0.4}, 0.0},
        {"=", {0.3, NaN, 0.3}, 1.0},
        {"<", {0.4}, 1.0},
        {"=", {}, 1.0},
    };
    for (const auto &c : cases) {
        // The name alone does not identify a case, as most names occur more than once.
        SCOPED_TRACE(testing::Message() << c.name << " of " << c.values.size() << " values");
        EXPECT_DOUBLE_EQ(c.expected, Combine(c.name, c.values));
    }
}

TEST(MuxFunctions, UnknownOrMiscasedNamesGiveTheMean) {
    // Names match exactly, including case and blanks, and "=<" is not taken for "<=".
    for (const char *name : {"MAX", "Max", "average", "", " max", "max ", "=<", "+"})
        EXPECT_EQ(&MuxFunctions::Mean, GetMuxFunction(name)) << name;
    // A null name is allowed too, so callers get a callable function for whatever name they pass.
    EXPECT_EQ(&MuxFunctions::Mean, GetMuxFunction(nullptr));
    // A lookup that always returned the mean would pass every check above, so one known name is
    // compared as well.
    EXPECT_EQ(&MuxFunctions::Max, GetMuxFunction("max"));
}

} // namespace MuxFunctionsTest
