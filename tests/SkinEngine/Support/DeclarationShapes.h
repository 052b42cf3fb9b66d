/*
 * Generates AngelScript source of a chosen size, so that a compiler can be measured on long and
 * deep input and the result checked by running it. DeclarationShape picks a builder by kind, the
 * builder picks a form, and small lambdas that each print one piece go to Numbered, Groups,
 * InNestedNamespaces or Wide. Those repeat the piece until the byte budget less a reserve is used
 * up, then append a tail that is told how much was written and so can name the last declaration
 * and its expected value. LocalShape feeds Numbered and Groups in the same way for statements.
 * Nothing is kept between calls, so equal arguments give equal text, and a budget has to exceed
 * the reserve before a declaration is written.
 */
#pragma once
// Script texts of every kind of declaration of the skin language in four forms, each filled up to a
// given size: forward (each declaration uses the one before it), reverse (each uses the one after
// it), nested (each inside the next, or derived from it, as deep as the compiler may descend) and
// wide (many members of one declaration). A module's text ends with "int Use()", which uses the
// declarations and gives 1. And the statements of a local script in the long forms a function body
// takes, ending with "used = 1" (a global the caller declares) when they ran as written.

#include "Wexel/SkinEngine/Script/ScriptLocals.h"
#include "Wexel/SkinEngine/Script/ScriptNesting.h"

#include "Support/RepeatedText.h"

#include <cstddef>
#include <string>
#include <vector>

namespace SkinTest {

// Each enumerator has its own builder in DeclarationShapes and its own case in DeclarationShape. A
// new kind needs both: a value without a case falls through to an empty text, which has no Use to
// run.
enum class EDeclarationKind {
    kGlobals,
    kFunctions,
    kClasses,
    kInterfaces,
    kMixins,
    kEnums,
    kFuncdefs,
    kNamespaces,
    kImports,
    kTypedefs,
    kProperties,
    kOperators,
    kTemplateInstances,
};

// Forward and reverse grow in count until the bytes run out. Nested is also held by kDepth or
// kLambdaDepth and wide by a number of members, so past those limits a larger budget gives more
// groups or declarations, not deeper or wider ones.
enum class EDeclarationForm { kForward, kReverse, kNested, kWide };

// The shapes of LocalShape. Only kNestedLambdas names the function type L, so its module has to
// hold kLocalShapeDeclarations; the script of each shape writes the global "used".
enum class ELocalShape { kIfChain, kElseIfChains, kSwitch, kNestedLambdas, kLongExpression };

namespace DeclarationShapes {

// The levels a nested form descends: the compiler's bound, less what the declarations of the deepest
// level open themselves.
constexpr int kDepth = Wexel::AngelScriptEngine::kMaxScriptNesting - 16;
// A lambda inside another takes two of the compiler's levels: its body and its statement.
constexpr int kLambdaDepth = kDepth / 2;
// The members of a wide declaration whose members are names: within the names a function may declare.
constexpr int kNames = Wexel::AngelScriptEngine::kMaxScriptLocals - 96;
// The room kept at the end of a text for what closes it (the last declaration, Use).
constexpr std::size_t kRoom = 1024;
// More room where the tail names the deepest level of a nested form, or calls a wide function.
constexpr std::size_t kLongRoom = 4096;

// Num("g", 3) is "g3". The prefix is a C string, so a prefix that was itself built, such as "h2_",
// is passed through c_str().
inline std::string Num(const char *prefix, int i) {
    return prefix + std::to_string(i);
}

// Declarations unit(0), unit(1), ... while they fit in bytes with the room kept, then tail(count).
template <class Unit, class Tail> std::string Numbered(std::size_t bytes, Unit unit, Tail tail) {
    // The unit is built one ahead of the test, so when the loop ends count is both the number of
    // units written and the index of the first one dropped. With bytes = 1100 and units of 20
    // bytes, three fit (40 + 20 + 1024 = 1084) and the fourth does not (1104), so tail gets 3: the
    // last unit is number 2, and a reverse chain still lacks its number 3, which the tail must
    // declare.
    std::string text;
    int count = 0;
    // The reserve is added on the left instead of being taken from bytes. The sizes are unsigned,
    // so a subtraction would wrap for a budget below kRoom; this way the loop writes nothing and
    // tail gets 0.
    for (std::string next = unit(0); text.size() + next.size() + kRoom <= bytes; next = unit(++count))
        text += next;
    return text + tail(count);
}

// Groups group(k, depth) of the levels given, the last one shallower where a whole one does not fit
// with the room kept, then tail(depth of the first group).
template <class Group, class Tail>
std::string Groups(std::size_t bytes, std::size_t room, Group group, Tail tail, int levels = kDepth) {
    // With 5 levels of 10 bytes each, a room of 1024 and bytes = 1100, group 0 takes 50 bytes at
    // full depth. Group 1 would reach 1124, 1114 and 1104 at depths 5, 4 and 3, and fits at depth
    // 2 with 1094. It is the last group, and tail still gets 5, the depth of group 0.
    std::string text;
    int first = 0;
    for (int k = 0;; ++k) {
        int depth = levels;
        std::string next = group(k, depth);
        // The group is printed again for each depth tried, because its length need not be
        // proportional to its depth. Depth stops at 1, so the callback is not asked for an empty
        // group.
        while (depth > 1 && text.size() + next.size() + room > bytes)
            next = group(k, --depth);
        // The loop above can also end at depth 1 with a group that is still too long; that group
        // is dropped here.
        if (text.size() + next.size() + room > bytes)
            break;
        text += next;
        // Tails refer to group 0 by name, so its depth is the one they need, not that of the last
        // and perhaps shallower group.
        if (k == 0)
            first = depth;
        // A group that had to be cut has used up the budget to within about a level. Going on
        // would add a string of ever smaller groups instead of deep ones.
        if (depth < levels)
            break;
    }
    return text + tail(first);
}

// Groups of namespaces nested depth deep, level 0 of group k being "q<k>" and level j inside it
// "s<j>", each holding declare(j), which uses the declaration of the enclosing level by its plain
// name; then tail(path, depth) with the path of the deepest level of the first group
// ("q0::s1::...::s<depth - 1>::").
template <class Declare, class Tail> std::string InNestedNamespaces(std::size_t bytes, Declare declare, Tail tail) {
    // level(3, 0) is "q3" and level(3, 2) is "s2". Only the outermost name carries the group
    // number, and that is enough to keep the groups apart: declare is not told the group, so each
    // group declares the same names, such as C4, under a different q.
    const auto level = [](int k, int j) { return j ? Num("s", j) : Num("q", k); };
    return Groups(
        bytes, kLongRoom,
        [&](int k, int depth) {
            // Each level is opened and given its declaration before the next one opens, so the
            // enclosing declaration stands earlier in the text than its user. The closing braces
            // follow all at once, one per level.
            std::string group;
            for (int j = 0; j < depth; ++j)
                group += "namespace " + level(k, j) + " { " + declare(j) + "\n";
            return group + Repeated("}", depth) + "\n";
        },
        [&](int depth) {
            // Use stands outside the namespaces and has to spell the whole way in. For depth 3 the
            // path is "q0::s1::s2::" and tail gets 2, the index of the deepest level, which is
            // also the number its declaration carries. A path this long is why kLongRoom is
            // reserved here.
            std::string path;
            for (int j = 0; j < depth; ++j)
                path += level(0, j) + "::";
            return tail(path, depth - 1);
        });
}

// Declarations of at most members members each: open(k), member(k, j) for each j, then close; then
// tail(members of the first declaration).
template <class Open, class Member, class Tail>
std::string Wide(std::size_t bytes, std::size_t room, int members, Open open, Member member, const std::string &close,
                 Tail tail) {
    // Unlike Groups, this fills one declaration member by member, so a declaration cut short by
    // the budget is still closed properly and kept.
    std::string text;
    int first = 0;
    for (int k = 0;; ++k) {
        std::string declaration = open(k);
        int j = 0;
        for (; j < members; ++j) {
            const std::string next = member(k, j);
            // The text that closes the declaration is counted with each member; otherwise the last
            // member could fit and its closing brace run into the reserve.
            if (text.size() + declaration.size() + next.size() + close.size() + room > bytes)
                break;
            declaration += next;
        }
        // A declaration that could not take even its first member is thrown away with its opening
        // text. This is also the way the loop ends, since each pass that goes on has added at
        // least one member.
        if (j == 0)
            break;
        text += declaration + close;
        // The first declaration may itself be cut short of the member limit. The wide form of
        // Functions depends on the true number, because it has to call w0 with exactly as many
        // arguments as w0 has parameters.
        if (k == 0)
            first = j;
    }
    return text + tail(first);
}

// A text that compiles but computes a wrong value gives 0, so the caller can tell that from
// success. The condition goes in without parentheses and must therefore bind more tightly than
// "?:", as the comparisons passed here do.
inline std::string Use(const std::string &condition) {
    return "int Use() { return " + condition + " ? 1 : 0; }\n";
}

// In both chains each global is one more than the one it reads. Forward, g0 is 0 and the last of n
// is n - 1. Reverse, the tail adds g<n> = 0, so with n = 3 the values are g2 = 1, g1 = 2 and g0 =
// 3. The reverse result is right only if the globals are initialized in order of their
// dependencies and not in order of the text.
inline std::string Globals(EDeclarationForm form, std::size_t bytes) {
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes,
            [](int i) { return i ? "int " + Num("g", i) + " = " + Num("g", i - 1) + " + 1;\n" : "int g0 = 0;\n"; },
            [](int n) { return Use(Num("g", n - 1) + " == " + std::to_string(n - 1)); });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [](int i) { return "int " + Num("g", i) + " = " + Num("g", i + 1) + " + 1;\n"; },
            [](int n) { return "int " + Num("g", n) + " = 0;\n" + Use("g0 == " + std::to_string(n)); });
    case EDeclarationForm::kNested:
        // "int h<k>_0 = 1 + (h<k>_1 + (h<k>_2 + ...));", each of the others declared after it as 1.
        return Groups(
            bytes, kRoom,
            [](int k, int depth) {
                // For k = 2 and depth 3 this prints "int h2_0 = 1 + (h2_1 + (h2_2));" and then
                // h2_1 and h2_2 as 1 each. The sum is 3, the depth, so a lost level would show in
                // the value. The group number in the prefix keeps the globals of different groups
                // distinct.
                const std::string prefix = Num("h", k) + "_";
                std::string text = "int " + prefix + "0 = 1";
                for (int j = 1; j < depth; ++j)
                    text += " + (" + Num(prefix.c_str(), j);
                text += Repeated(")", depth - 1) + ";\n";
                for (int j = 1; j < depth; ++j)
                    text += "int " + Num(prefix.c_str(), j) + " = 1;\n";
                return text;
            },
            [](int depth) { return Use("h0_0 == " + std::to_string(depth)); });
    case EDeclarationForm::kWide:
        // One "int" statement declares all the names, with a comma before each but the first. The
        // tail reads a0_5, so the budget has to leave room for at least six names in the first
        // statement.
        return Wide(
            bytes, kRoom, kNames, [](int) { return std::string("int "); },
            [](int k, int j) { return (j ? "," : "") + Num("a", k) + Num("_", j) + "=" + std::to_string(j); }, ";\n",
            [](int) { return Use("a0_5 == 5"); });
    }
    // Reached only for a value that is none of the enumerators. The other builders end in the same
    // way.
    return std::string();
}

// Forward and reverse are chains of calls as well as of declarations: Use enters each function
// before the first one returns, so running a text of n functions needs a script stack for about n
// frames.
inline std::string Functions(EDeclarationForm form, std::size_t bytes) {
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes,
            [](int i) {
                return i ? "int " + Num("f", i) + "() { return " + Num("f", i - 1) + "() + 1; }\n"
                         : "int f0() { return 0; }\n";
            },
            [](int n) { return Use(Num("f", n - 1) + "() == " + std::to_string(n - 1)); });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [](int i) { return "int " + Num("f", i) + "() { return " + Num("f", i + 1) + "() + 1; }\n"; },
            [](int n) { return "int " + Num("f", n) + "() { return 0; }\n" + Use("f0() == " + std::to_string(n)); });
    case EDeclarationForm::kNested:
        // Lambdas each inside the one before: "L@ l = function() { ... return 1; }; return l() + 1;".
        return Groups(
            bytes, kRoom,
            [](int k, int depth) {
                // With depth 3 there are two lambdas: the inner one returns 1, the outer one 2 and
                // n0 itself 3, which is the depth the tail expects. The name l can be reused
                // because each lambda body is a function with its own variables. L is declared in
                // the tail, after its uses, and declaration order does not matter at this level.
                return "int " + Num("n", k) + "() {" + Repeated(" L@ l = function() {", depth - 1) + " return 1;" +
                       Repeated(" }; return l() + 1;", depth - 1) + " }\n";
            },
            [](int depth) { return "funcdef int L();\n" + Use("n0() == " + std::to_string(depth)); }, kLambdaDepth);
    case EDeclarationForm::kWide: {
        // Functions of many parameters, the first called with all of its.
        constexpr int kParameters = 1000;
        // A call with 1000 arguments is 999 times "0, " and a final "0", 2998 bytes. That is more
        // than kRoom holds, so this form reserves kLongRoom.
        return Wide(
            bytes, kLongRoom, kParameters, [](int k) { return "int " + Num("w", k) + "("; },
            [](int, int j) { return (j ? ", int " : "int ") + Num("p", j); }, ") { return 1; }\n",
            [](int first) { return Use("w0(" + Repeated("0, ", first - 1) + "0) == 1"); });
    }
    }
    return std::string();
}

// In each form Use calls m() on the most derived class of its chain and compares the result with
// that class's own number, so the result depends on the right override being chosen.
inline std::string Classes(EDeclarationForm form, std::size_t bytes) {
    // Each class overrides the virtual method of its base and adds one.
    const auto derived = [](int i, int base) {
        // derived(2, 1) is "class C2 : C1 { int m2() { return 2; } int m() { return m2(); } }".
        // Since m2 is new in C2, a class at the end of a long chain also inherits one further
        // method from each numbered class above it.
        return "class " + Num("C", i) + " : " + Num("C", base) + " { int " + Num("m", i) + "() { return " +
               std::to_string(i) + "; } int m() { return " + Num("m", i) + "(); } }\n";
    };
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes, [&](int i) { return i ? derived(i, i - 1) : "class C0 { int m() { return 0; } }\n"; },
            [](int n) {
                return "int Use() { " + Num("C", n - 1) + " c; return c.m() == " + std::to_string(n - 1) +
                       " ? 1 : 0; }\n";
            });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [&](int i) { return derived(i, i + 1); },
            [](int n) {
                // The root of the reverse chain is written last. Its m() returns -1, a number no
                // derived class returns, so a call that reached the root instead of C0's override
                // would fail the comparison with 0.
                return "class " + Num("C", n) + " { int m() { return -1; } }\n" +
                       "int Use() { C0 c; return c.m() == 0 ? 1 : 0; }\n";
            });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes,
            [](int j) {
                // The base is named without a path, so the compiler has to search the enclosing
                // namespaces for it. No line end is needed: InNestedNamespaces adds one after each
                // declaration.
                return j ? "class " + Num("C", j) + " : " + Num("C", j - 1) + " { int m() { return " +
                               std::to_string(j) + "; } }"
                         : std::string("class C0 { int m() { return 0; } }");
            },
            [](const std::string &path, int deepest) {
                return "int Use() { " + path + Num("C", deepest) + " c; return c.m() == " + std::to_string(deepest) +
                       " ? 1 : 0; }\n";
            });
    case EDeclarationForm::kWide:
        // Classes of many properties and methods.
        return Wide(
            bytes, kRoom, 1000, [](int k) { return "class " + Num("W", k) + " {\n"; },
            [](int, int j) {
                // Each pair is a property and a method that reads it, so method bodies grow along
                // with the class layout. Use calls m0, which returns the initial value 1 of p0, so
                // no comparison is needed.
                return "int " + Num("p", j) + " = 1; int " + Num("m", j) + "() { return " + Num("p", j) + "; }\n";
            },
            "}\n", [](int) { return "int Use() { W0 w; return w.m0(); }\n"; });
    }
    return std::string();
}

inline std::string Interfaces(EDeclarationForm form, std::size_t bytes) {
    // The interfaces passed here have no methods, so an empty class K satisfies the whole chain it
    // inherits. Assigning a K to a handle of the last interface checks the conversion, and the
    // handle is not null when it worked.
    const auto implemented = [](const std::string &interface) {
        return "class K : " + interface + " {}\nint Use() { " + interface + "@ i = K(); return i is null ? 0 : 1; }\n";
    };
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes,
            [](int i) {
                return i ? "interface " + Num("J", i) + " : " + Num("J", i - 1) + " {}\n" : "interface J0 {}\n";
            },
            [&](int n) { return implemented(Num("J", n - 1)); });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [](int i) { return "interface " + Num("J", i) + " : " + Num("J", i + 1) + " {}\n"; },
            [&](int n) { return "interface " + Num("J", n) + " {}\n" + implemented("J0"); });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes,
            [](int j) {
                return j ? "interface " + Num("J", j) + " : " + Num("J", j - 1) + " {}"
                         : std::string("interface J0 {}");
            },
            [&](const std::string &path, int deepest) { return implemented(path + Num("J", deepest)); });
    case EDeclarationForm::kWide:
        // These interfaces have up to 1000 methods, which a class would have to implement in full.
        // Use therefore only names I0 in a cast of null, which is enough to require that the type
        // exists.
        return Wide(
            bytes, kRoom, 1000, [](int k) { return "interface " + Num("I", k) + " {\n"; },
            [](int, int j) { return "int " + Num("m", j) + "();\n"; }, "}\n",
            [](int) { return Use("cast<I0>(null) is null"); });
    }
    return std::string();
}

inline std::string Mixins(EDeclarationForm form, std::size_t bytes) {
    // A mixin whose method uses the class that includes the mixin numbered base, and that class.
    const auto mixin = [](int i, int base) {
        // mixin(2, 1) prints X2, whose x() returns "Y1().x() + 1", and the class Y2 that includes
        // it. Each step creates a temporary object of the class before it, and Y0 or Y<n> ends the
        // chain with 0, so the result counts the steps.
        return "mixin class " + Num("X", i) + " { int x() { return " + Num("Y", base) + "().x() + 1; } }\nclass " +
               Num("Y", i) + " : " + Num("X", i) + " {}\n";
    };
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes,
            [&](int i) { return i ? mixin(i, i - 1) : "mixin class X0 { int x() { return 0; } }\nclass Y0 : X0 {}\n"; },
            [](int n) { return Use(Num("Y", n - 1) + "().x() == " + std::to_string(n - 1)); });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [&](int i) { return mixin(i, i + 1); },
            [](int n) {
                return "mixin class " + Num("X", n) + " { int x() { return 0; } }\nclass " + Num("Y", n) + " : " +
                       Num("X", n) + " {}\n" + Use("Y0().x() == " + std::to_string(n));
            });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes,
            [](int j) {
                return j ? "mixin class " + Num("X", j) + " { int x() { return " + Num("Y", j - 1) +
                               "().x() + 1; } } class " + Num("Y", j) + " : " + Num("X", j) + " {}"
                         : std::string("mixin class X0 { int x() { return 0; } } class Y0 : X0 {}");
            },
            [](const std::string &path, int deepest) {
                return Use(path + Num("Y", deepest) + "().x() == " + std::to_string(deepest));
            });
    case EDeclarationForm::kWide: {
        // One mixin of many methods (a tenth of the text), included by as many classes as fit.
        std::string mixin = "mixin class X {\n";
        // The size is tested before each method is added, so the mixin can pass a tenth by part of
        // one method. With bytes = 2000 the opening line takes 16 bytes and each of the first
        // methods 23, which gives 8 methods at 200 bytes. Use calls m1, so at least two are
        // needed.
        for (int j = 0; j < 250 && mixin.size() < bytes / 10; ++j)
            mixin += "int " + Num("m", j) + "() { return " + std::to_string(j) + "; }\n";
        mixin += "}\n";
        // What the mixin took is subtracted first, so that both parts together stay within bytes.
        // The methods of a mixin become methods of each class that includes it, so the compiler's
        // work grows with methods times classes while a class adds only a short line of text.
        return mixin + Numbered(
                           bytes - mixin.size(), [](int i) { return "class " + Num("Y", i) + " : X {}\n"; },
                           [](int) { return Use("Y0().m1() == 1"); });
    }
    }
    return std::string();
}

inline std::string Enums(EDeclarationForm form, std::size_t bytes) {
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes,
            [](int i) {
                // The value is called e in each enum and is told apart by the enum's name: E2 { e
                // = E1::e + 1 }. To know one value the compiler must have worked out the one it
                // refers to, which in the reverse form comes later in the text.
                return i ? "enum " + Num("E", i) + " { e = " + Num("E", i - 1) + "::e + 1 }\n" : "enum E0 { e = 0 }\n";
            },
            [](int n) { return Use(Num("E", n - 1) + "::e == " + std::to_string(n - 1)); });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [](int i) { return "enum " + Num("E", i) + " { e = " + Num("E", i + 1) + "::e + 1 }\n"; },
            [](int n) { return "enum " + Num("E", n) + " { e = 0 }\n" + Use("E0::e == " + std::to_string(n)); });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes,
            [](int j) {
                return j ? "enum " + Num("E", j) + " { e = " + Num("E", j - 1) + "::e + 1 }"
                         : std::string("enum E0 { e = 0 }");
            },
            [](const std::string &path, int deepest) {
                return Use(path + Num("E", deepest) + "::e == " + std::to_string(deepest));
            });
    case EDeclarationForm::kWide:
        // The values have no initializers and count up from 0, so v5 is 5. Later enums repeat the
        // same value names, hence the "V0::" in the check.
        return Wide(
            bytes, kRoom, kNames, [](int k) { return "enum " + Num("V", k) + " { "; },
            [](int, int j) { return (j ? ", " : "") + Num("v", j); }, " }\n", [](int) { return Use("V0::v5 == 5"); });
    }
    return std::string();
}

inline std::string Funcdefs(EDeclarationForm form, std::size_t bytes) {
    // A handle that is declared and not assigned is null, so Use gives 1 without a function that
    // matches the signature. With chained signatures such a function would be awkward to write.
    const auto used = [](const std::string &funcdef) {
        return "int Use() { " + funcdef + "@ d; return d is null ? 1 : 0; }\n";
    };
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes,
            [](int i) {
                // Each signature takes a handle to the function type before it, as in "funcdef int
                // D2(D1@);", so resolving one type requires the other. D0, or D<n> in the reverse
                // form, takes no parameters and ends the chain.
                return i ? "funcdef int " + Num("D", i) + "(" + Num("D", i - 1) + "@);\n" : "funcdef int D0();\n";
            },
            [&](int n) { return used(Num("D", n - 1)); });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [](int i) { return "funcdef int " + Num("D", i) + "(" + Num("D", i + 1) + "@);\n"; },
            [&](int n) { return "funcdef int " + Num("D", n) + "();\n" + used("D0"); });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes,
            [](int j) {
                return j ? "funcdef int " + Num("D", j) + "(" + Num("D", j - 1) + "@);"
                         : std::string("funcdef int D0();");
            },
            [&](const std::string &path, int deepest) { return used(path + Num("D", deepest)); });
    case EDeclarationForm::kWide:
        return Wide(
            bytes, kRoom, kNames, [](int k) { return "funcdef int " + Num("W", k) + "("; },
            [](int, int j) { return std::string(j ? ", int" : "int"); }, ");\n", [&](int) { return used("W0"); });
    }
    return std::string();
}

inline std::string Namespaces(EDeclarationForm form, std::size_t bytes) {
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes,
            [](int i) {
                // The variable is v in each namespace and is reached by its qualified name, n1::v.
                // This differs from the nested form, where the variables are numbered and found by
                // plain name through the enclosing namespaces.
                return i ? "namespace " + Num("n", i) + " { int v = " + Num("n", i - 1) + "::v + 1; }\n"
                         : "namespace n0 { int v = 0; }\n";
            },
            [](int n) { return Use(Num("n", n - 1) + "::v == " + std::to_string(n - 1)); });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [](int i) { return "namespace " + Num("n", i) + " { int v = " + Num("n", i + 1) + "::v + 1; }\n"; },
            [](int n) {
                return "namespace " + Num("n", n) + " { int v = 0; }\n" + Use("n0::v == " + std::to_string(n));
            });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes,
            [](int j) {
                return j ? "int " + Num("v", j) + " = " + Num("v", j - 1) + " + 1;" : std::string("int v0 = 0;");
            },
            [](const std::string &path, int deepest) {
                return Use(path + Num("v", deepest) + " == " + std::to_string(deepest));
            });
    case EDeclarationForm::kWide:
        // Namespaces of many variables and functions.
        return Wide(
            bytes, kRoom, 1000, [](int k) { return "namespace " + Num("w", k) + " {\n"; },
            [](int, int j) {
                // f5 returns a5, which is 5, so the check covers both the lookup of a variable
                // inside its namespace and its initialization.
                return "int " + Num("a", j) + " = " + std::to_string(j) + "; int " + Num("f", j) + "() { return " +
                       Num("a", j) + "; }\n";
            },
            "}\n", [](int) { return Use("w0::f5() == 5"); });
    }
    return std::string();
}

inline std::string Imports(EDeclarationForm form, std::size_t bytes) {
    // An imported function is not bound to the module it names: only its declaration is used.
    const std::string use = Use("true");
    // imported(2, "f1(0)") is "import int f2(int x = f1(0)) from "other";", so the declarations
    // are chained through default arguments. The explicit 0 keeps an expression from drawing in
    // the default of the function it calls. Use returns a constant, because a call of an unbound
    // import fails when it runs.
    const auto imported = [](int i, const std::string &argument) {
        return "import int " + Num("f", i) + "(int x = " + argument + ") from \"other\";";
    };
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes, [&](int i) { return imported(i, i ? Num("f", i - 1) + "(0)" : "0") + "\n"; },
            [&](int) { return use; });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [&](int i) { return imported(i, Num("f", i + 1) + "(0)") + "\n"; },
            [&](int n) { return imported(n, "0") + "\n" + use; });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes, [&](int j) { return imported(j, j ? Num("f", j - 1) + "(0)" : "0"); },
            [&](const std::string &, int) { return use; });
    case EDeclarationForm::kWide:
        return Wide(
            bytes, kRoom, kNames, [](int k) { return "import int " + Num("w", k) + "("; },
            [](int, int j) { return std::string(j ? ", int" : "int"); }, ") from \"other\";\n",
            [&](int) { return use; });
    }
    return std::string();
}

inline std::string Typedefs(EDeclarationForm form, std::size_t bytes) {
    // A type and a global of it.
    const auto typed = [](int i, const std::string &value) {
        // typed(2, "v1 + 1") is "typedef double t2; t2 v2 = v1 + 1;". The values are whole numbers
        // built up by adding 1, which a double holds exactly at these sizes, so the checks can
        // compare with "==".
        return "typedef double " + Num("t", i) + "; " + Num("t", i) + " " + Num("v", i) + " = " + value + ";";
    };
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes, [&](int i) { return typed(i, i ? Num("v", i - 1) + " + 1" : "0") + "\n"; },
            [](int n) { return Use(Num("v", n - 1) + " == " + std::to_string(n - 1)); });
    case EDeclarationForm::kReverse:
        // Each global of a type declared after it, given the one after it.
        return Numbered(
            bytes,
            [](int i) {
                // The two halves of typed are swapped here, so that both the type and the value of
                // a global are declared after their use. The tail goes back to typed, since the
                // last global has nothing to refer to.
                return Num("t", i) + " " + Num("v", i) + " = " + Num("v", i + 1) + " + 1; typedef double " +
                       Num("t", i) + ";\n";
            },
            [&](int n) { return typed(n, "0") + "\n" + Use("v0 == " + std::to_string(n)); });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes, [&](int j) { return typed(j, j ? Num("v", j - 1) + " + 1" : "0"); },
            [](const std::string &path, int deepest) {
                return Use(path + Num("v", deepest) + " == " + std::to_string(deepest));
            });
    case EDeclarationForm::kWide:
        // A new type is made for each declaration and then used for as many globals as kNames
        // allows. The type name is part of the opening text, so only the globals count as members.
        return Wide(
            bytes, kRoom, kNames, [](int k) { return "typedef double " + Num("t", k) + "; " + Num("t", k) + " "; },
            [](int k, int j) { return (j ? "," : "") + Num("a", k) + Num("_", j) + "=" + std::to_string(j); }, ";\n",
            [](int) { return Use("a0_5 == 5"); });
    }
    return std::string();
}

inline std::string Properties(EDeclarationForm form, std::size_t bytes) {
    // A virtual property whose accessor reads the property given.
    const auto property = [](int i, const std::string &value) {
        // property(2, "p1 + 1") is "int p2 { get { return p1 + 1; } }". Reading p2 runs p1's
        // accessor and so on down the chain, so Use nests as many calls as there are properties in
        // it, unlike Globals, where the values are computed once.
        return "int " + Num("p", i) + " { get { return " + value + "; } }";
    };
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes, [&](int i) { return property(i, i ? Num("p", i - 1) + " + 1" : "0") + "\n"; },
            [](int n) { return Use(Num("p", n - 1) + " == " + std::to_string(n - 1)); });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [&](int i) { return property(i, Num("p", i + 1) + " + 1") + "\n"; },
            [&](int n) { return property(n, "0") + "\n" + Use("p0 == " + std::to_string(n)); });
    case EDeclarationForm::kNested:
        return InNestedNamespaces(
            bytes, [&](int j) { return property(j, j ? Num("p", j - 1) + " + 1" : "0"); },
            [](const std::string &path, int deepest) {
                return Use(path + Num("p", deepest) + " == " + std::to_string(deepest));
            });
    case EDeclarationForm::kWide:
        // Classes of many virtual properties over one field.
        return Wide(
            bytes, kRoom, 1000, [](int k) { return "class " + Num("W", k) + " { int f = 1;\n"; },
            [](int, int j) { return "int " + Num("p", j) + " { get { return f; } set { f = value; } }\n"; }, "}\n",
            [](int) { return "int Use() { W0 w; w.p3 = 1; return w.p5; }\n"; });
    }
    return std::string();
}

inline std::string Operators(EDeclarationForm form, std::size_t bytes) {
    // A class whose opAdd takes the class numbered other.
    const auto added = [](int i, int other) {
        // added(3, 2) gives O3 the value 3 and an opAdd that takes an O2. The operand types form
        // the chain, while each operator only adds two stored numbers and calls no other.
        return "class " + Num("O", i) + " { int v = " + std::to_string(i) + "; int opAdd(const " + Num("O", other) +
               " &in o) const { return v + o.v; } }\n";
    };
    const auto plain = [](int i) { return "class " + Num("O", i) + " { int v = " + std::to_string(i) + "; }\n"; };
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes, [&](int i) { return i ? added(i, i - 1) : plain(0); },
            [](int n) {
                // The last two classes are added: (n - 1) + (n - 2) = 2n - 3, so for n = 5 it is
                // O4 + O3 = 7. This needs at least two classes in the text.
                return "int Use() { " + Num("O", n - 1) + " a; " + Num("O", n - 2) +
                       " b; return a + b == " + std::to_string(2 * n - 3) + " ? 1 : 0; }\n";
            });
    case EDeclarationForm::kReverse:
        return Numbered(
            bytes, [&](int i) { return added(i, i + 1); },
            [&](int n) { return plain(n) + "int Use() { O0 a; O1 b; return a + b == 1 ? 1 : 0; }\n"; });
    case EDeclarationForm::kNested:
        // Functions of one expression of operator calls each inside the next: "(a + (a + ... a))".
        return Groups(
            bytes, kRoom,
            [](int k, int depth) {
                // With depth 3 the expression is "(a + (a + (a))).v". Each "+" calls opAdd and
                // returns a new O holding the sum, and each a counts 1, so the result equals the
                // depth. The class O comes from the tail, once for all the functions.
                return "int " + Num("e", k) + "() { O a; return (" + Repeated("a + (", depth - 1) + "a" +
                       Repeated(")", depth - 1) + ").v; }\n";
            },
            [](int depth) {
                return "class O { int v = 1; O opAdd(const O &in o) const { O r; r.v = v + o.v; return r; } }\n" +
                       Use("e0() == " + std::to_string(depth));
            });
    case EDeclarationForm::kWide: {
        // Classes of every binary operator for every primitive type.
        static const char *const operators[] = {"opAdd", "opSub", "opMul", "opDiv", "opMod", "opPow",
                                                "opAnd", "opOr",  "opXor", "opShl", "opShr", "opUShr"};
        static const char *const suffixes[] = {"", "_r", "Assign"};
        static const char *const types[] = {"int8", "int16",  "int",   "int64",  "uint8", "uint16",
                                            "uint", "uint64", "float", "double", "bool"};
        std::vector<std::string> members;
        // The names are put together as operator and suffix: opAdd, opAdd_r for the reversed
        // operand, opAddAssign for the compound assignment. 3 suffixes, 12 operators and 11 types
        // make 396 members, which is also the member limit of a class. The suffix is the outermost
        // loop, so opAdd(int), which "w + 1" in Use calls, is the third member and present even in
        // a class cut short.
        for (const char *suffix : suffixes)
            for (const char *op : operators)
                for (const char *type : types)
                    members.push_back(std::string("int ") + op + suffix + "(" + type + " x) { return 1; }\n");
        return Wide(
            bytes, kRoom, static_cast<int>(members.size()), [](int k) { return "class " + Num("W", k) + " {\n"; },
            [&](int, int j) { return members[static_cast<std::size_t>(j)]; }, "}\n",
            [](int) { return "int Use() { W0 w; return w + 1; }\n"; });
    }
    }
    return std::string();
}

// The type array is not part of the language: the application has to register it with the engine
// before such a text is built. Each check takes the length of an array nothing was added to, which
// is 0.
inline std::string TemplateInstances(EDeclarationForm form, std::size_t bytes) {
    switch (form) {
    case EDeclarationForm::kForward:
        return Numbered(
            bytes,
            [](int i) { return "class " + Num("Q", i) + " {} array<" + Num("Q", i) + "@> " + Num("a", i) + ";\n"; },
            [](int n) { return Use(Num("a", n - 1) + ".length() == 0"); });
    case EDeclarationForm::kReverse:
        // Each unit declares both the array and the class it holds, in that order, so no chain is
        // left open. The tail therefore ignores the count, unlike the reverse forms of the other
        // kinds.
        return Numbered(
            bytes,
            [](int i) { return "array<" + Num("Q", i) + "@> " + Num("a", i) + "; class " + Num("Q", i) + " {}\n"; },
            [](int) { return Use("a0.length() == 0"); });
    case EDeclarationForm::kNested:
        // "array<array<...<Q@>...>> x<k>;"
        return Groups(
            bytes, kRoom,
            [](int k, int depth) {
                // Depth 2 gives "array<array<Q@>> x0;". Each level is an instance of its own that
                // depends on the one inside it, down to the handle of Q, which the tail declares.
                return Repeated("array<", depth) + "Q@" + Repeated(">", depth) + " " + Num("x", k) + ";\n";
            },
            [](int) { return "class Q {}\n" + Use("x0.length() == 0"); });
    case EDeclarationForm::kWide: {
        // Classes whose members are each an instance for another class (a fifth of the text).
        std::string classes;
        // The number of classes also serves as the member limit below, so an index j in "Q<j>"
        // always has its class. With bytes = 5000 the loop passes the fifth, 1000 bytes, at 78
        // classes and 1004 bytes, which leaves 3996 for the classes that use them.
        int count = 0;
        for (; classes.size() < bytes / 5; ++count)
            classes += "class " + Num("Q", count) + " {}\n";
        return classes + Wide(
                             bytes - classes.size(), kRoom, count,
                             [](int k) { return "class " + Num("W", k) + " {\n"; },
                             [](int, int j) { return "array<" + Num("Q", j) + "@> " + Num("a", j) + ";\n"; }, "}\n",
                             [](int) { return "int Use() { W0 w; return w.a0.length() == 0 ? 1 : 0; }\n"; });
    }
    }
    return std::string();
}

} // namespace DeclarationShapes

// A module's text of the kind in the form, at most bytes long (the last declarations and Use take
// what the text holds past the rest).
inline std::string DeclarationShape(EDeclarationKind kind, EDeclarationForm form, std::size_t bytes) {
    using namespace DeclarationShapes;
    // Only the choice of builder happens here; the form and the budget are passed on unchanged.
    switch (kind) {
    case EDeclarationKind::kGlobals:
        return Globals(form, bytes);
    case EDeclarationKind::kFunctions:
        return Functions(form, bytes);
    case EDeclarationKind::kClasses:
        return Classes(form, bytes);
    case EDeclarationKind::kInterfaces:
        return Interfaces(form, bytes);
    case EDeclarationKind::kMixins:
        return Mixins(form, bytes);
    case EDeclarationKind::kEnums:
        return Enums(form, bytes);
    case EDeclarationKind::kFuncdefs:
        return Funcdefs(form, bytes);
    case EDeclarationKind::kNamespaces:
        return Namespaces(form, bytes);
    case EDeclarationKind::kImports:
        return Imports(form, bytes);
    case EDeclarationKind::kTypedefs:
        return Typedefs(form, bytes);
    case EDeclarationKind::kProperties:
        return Properties(form, bytes);
    case EDeclarationKind::kOperators:
        return Operators(form, bytes);
    case EDeclarationKind::kTemplateInstances:
        return TemplateInstances(form, bytes);
    }
    return std::string();
}

// What a module's text of a local shape needs: the function type of its lambdas.
constexpr const char *kLocalShapeDeclarations = "funcdef int L();\n";

// The statements of a local script of the shape, at most bytes long.
inline std::string LocalShape(ELocalShape shape, std::size_t bytes) {
    using namespace DeclarationShapes;
    // Each shape works on these two variables and has to leave y above 0, which the last line
    // turns into used = 1. The line is 18 bytes long and is taken off the unsigned budget in each
    // case, so bytes must not be smaller than that, or than 34 for the switch.
    const std::string start = "int x = 1, y = 0;\n";
    const std::string end = "used = y > 0 ? 1 : 0;\n";
    switch (shape) {
    case ELocalShape::kIfChain:
        // x is 1, so of all the conditions only the one numbered 1 holds and y becomes 1. The
        // statements follow each other without nesting, so the bytes are the only limit.
        return start +
               Numbered(
                   bytes - start.size(),
                   [](int i) { return "if (x == " + std::to_string(i) + ") y += " + std::to_string(i) + ";\n"; },
                   [&](int) { return end; });
    case ELocalShape::kElseIfChains:
        // An "else if" is an if statement inside the else of the one before, so each branch takes
        // the compiler a level deeper. That is why the chains go through Groups and its depth
        // limit and are not one chain as long as the text. Each chain of two or more branches adds
        // 1 to y through its branch for 1.
        return start + Groups(
                           bytes - start.size(), kRoom,
                           [](int, int depth) {
                               std::string chain = "if (x == 0) y = 0;\n";
                               for (int j = 1; j < depth; ++j)
                                   chain += "else if (x == " + std::to_string(j) + ") y += 1;\n";
                               return chain;
                           },
                           [&](int) { return end; });
    case ELocalShape::kSwitch:
        // The 16 bytes taken off cover the 13 of the opening line, and the closing brace comes out
        // of the reserve. The labels are the unit numbers and so do not repeat, which a switch
        // requires. The case for 1 runs and sets y to 1.
        return start + "switch (x) {\n" +
               Numbered(
                   bytes - start.size() - 16,
                   [](int i) { return "case " + std::to_string(i) + ": y = " + std::to_string(i) + "; break;\n"; },
                   [&](int) { return "}\n" + end; });
    case ELocalShape::kNestedLambdas:
        return start + Groups(
                           bytes - start.size(), kRoom,
                           [](int k, int depth) {
                               // The outer lambdas are numbered because they are all variables of
                               // the same script, while the inner ones can each be called l. With
                               // depth 3, l0 holds one further lambda and returns 2; in general it
                               // returns depth - 1, which the tail assigns to y.
                               return "L@ " + Num("l", k) + " = function() {" +
                                      Repeated(" L@ l = function() {", depth - 2) + " return 1;" +
                                      Repeated(" }; return l() + 1;", depth - 2) + " };\n";
                           },
                           [&](int) { return "y = l0();\n" + end; }, kLambdaDepth);
    case ELocalShape::kLongExpression:
        // All the terms belong to one expression without parentheses, so its length grows but not
        // its nesting. With x = 1 and n units y is n + 1. The 5 bytes of "y = x" are not counted
        // and come out of the reserve.
        return start + "y = x" +
               Numbered(
                   bytes - start.size(), [](int) { return std::string("+x"); }, [&](int) { return ";\n" + end; });
    }
    return std::string();
}

} // namespace SkinTest
