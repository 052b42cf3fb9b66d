#pragma once
// Short script texts whose compile takes far longer than their size says: the script library's
// parser doubles its work per level of a nested template type, its builder tries globals declared
// in reverse order of their dependencies again and again, and one flat expression of many terms
// grows faster than its length. And module texts of many declarations whose build takes the
// library seconds (the ordering of interfaces and classes declared before their bases, the copying
// of inherited and mixed-in methods, the template instances of script classes), and whose teardown
// grew with the square of their functions before the library removed them in a linear walk: their
// build stops at the compile's deadline, and what it made goes in time linear in it.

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

// "interface J0 : J1 {}" and so on: count interfaces, each derived from the one declared after it.
inline std::string InterfaceChain(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "interface J" + std::to_string(i) + " : J" + std::to_string(i + 1) + " {}\n";
    return text + "interface J" + std::to_string(count) + " {}\n";
}

// "class D0 : D1 {}" and so on, each class derived from the one declared after it, until the text
// holds about the bytes given.
inline std::string ClassesDerivedFromTheNext(std::size_t bytes) {
    std::string text;
    int i = 0;
    for (; text.size() + 30 < bytes; ++i)
        text += "class D" + std::to_string(i) + " : D" + std::to_string(i + 1) + " {}\n";
    return text + "class D" + std::to_string(i) + " {}\n";
}

// A chain of count classes, each overriding its base's method and adding one of its own: every
// class copies all the methods of its bases.
inline std::string OverridingClasses(int count) {
    std::string text = "class V0 { int f() { return 0; } }\n";
    for (int i = 1; i < count; ++i)
        text += "class V" + std::to_string(i) + " : V" + std::to_string(i - 1) + " { int f() override { return " +
                std::to_string(i) + "; } void g" + std::to_string(i) + "() {} }\n";
    return text;
}

// One mixin of the members given (a method or a property, with the place of its number as "#"),
// included by count classes.
inline std::string MixinIncludedByClasses(int classes, int members, const std::string &member) {
    std::string text = "mixin class M {";
    for (int i = 0; i < members; ++i) {
        std::string one = member;
        one.replace(one.find('#'), 1, std::to_string(i));
        text += one;
    }
    text += "}\n";
    for (int i = 0; i < classes; ++i)
        text += "class C" + std::to_string(i) + " : M {}\n";
    return text;
}

// "class Q0 {} array<Q0@> a0;" and so on until the text holds about the bytes given: a template
// instance of each script class.
inline std::string HandleArraysOfClasses(std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() + 40 < bytes; ++i)
        text += "class Q" + std::to_string(i) + " {} array<Q" + std::to_string(i) + "@> a" + std::to_string(i) + ";\n";
    return text;
}

} // namespace SkinTest
