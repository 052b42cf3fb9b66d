#pragma once
// Short script texts whose compile takes far longer than their size says: the script library's
// parser doubles its work per level of a nested template type, its builder tries globals declared
// in reverse order of their dependencies again and again, one flat expression of many terms grows
// faster than its length, and each type of a chain of inheritance or of a mixin's includers takes
// the others' work again.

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

// "interface J0 : J1 {}" and so on, one a line: each interface derived from the one after it.
inline std::string InterfaceChain(int count) {
    std::string text;
    for (int i = 0; i + 1 < count; ++i)
        text += "interface J" + std::to_string(i) + " : J" + std::to_string(i + 1) + " {}\n";
    return text + "interface J" + std::to_string(count - 1) + " {}\n";
}

// "class C0 : C1 {}" and so on, one a line, until the text holds about the bytes given: each class
// derived from the one declared after it.
inline std::string ClassesBeforeTheirBases(std::size_t bytes) {
    std::string text;
    int i = 0;
    for (; text.size() + 40 < bytes; ++i)
        text += "class C" + std::to_string(i) + " : C" + std::to_string(i + 1) + " {}\n";
    return text + "class C" + std::to_string(i) + " {}\n";
}

// A mixin of the methods given, "void f0() {}" and so on, and the classes given that include it.
inline std::string ClassesOfAMixin(int methods, int classes) {
    std::string text = "mixin class M {";
    for (int i = 0; i < methods; ++i)
        text += " void f" + std::to_string(i) + "() {}";
    text += " }\n";
    for (int i = 0; i < classes; ++i)
        text += "class C" + std::to_string(i) + " : M {}\n";
    return text;
}

} // namespace SkinTest
