#pragma once
// Short script texts whose compile takes far longer than their size says: the script library's
// parser doubles its work per level of a nested template type, its builder tries globals declared
// in reverse order of their dependencies again and again, and one flat expression of many terms
// grows faster than its length.

#include "Support/RepeatedText.h"

#include <cstddef>
#include <string>

namespace SkinTest {

// "array<array<...<int>...>> x;" nested depth levels.
inline std::string NestedTemplateDeclaration(int depth) {
    return Repeated("array<", depth) + "int" + Repeated(">", depth) + " x;";
}

// "int g0 = g1 + 1;" and so on, one a line, until the text holds about the bytes given; the last
// global is a constant.
inline std::string GlobalsInReverseOrder(std::size_t bytes) {
    std::string text;
    int i = 0;
    for (; text.size() + 40 < bytes; ++i)
        text += "int g" + std::to_string(i) + " = g" + std::to_string(i + 1) + " + 1;\n";
    return text + "int g" + std::to_string(i) + " = 1;\n";
}

// "int s = 1; int t = s+s+...;" of the terms given: globals of a section, or locals of a function.
inline std::string FlatSum(int terms) {
    return "int s = 1; int t = s" + Repeated("+s", terms - 1) + ";";
}

} // namespace SkinTest
