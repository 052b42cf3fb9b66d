#pragma once

namespace Wexel::Audio::VST3Host {

// The framework's product category (the product information's codes: 0 analyzer, 1 dynamics,
// 2 effect, 4 filter, 5 distortion, 6 delay, 7 reverb, 8 modulation, 10 instrument, 11 generator,
// 14 other) of a class's "|"-separated sub-categories: the first of the known texts that they
// begin with decides.
int CategoryFromSubCategories(const char *subCategories);

} // namespace Wexel::Audio::VST3Host
