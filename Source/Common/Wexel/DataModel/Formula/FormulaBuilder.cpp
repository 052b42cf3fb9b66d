/*
 * Turns formula text into a constant, a function of one variable or a function of two.
 * CFormulaTree parses the text, then Build walks the nodes from the root, building the operands of
 * each before joining them. TFormulaKind does the joining for each result type, Apply for one
 * operand and Combine for two, and BuildName of the function builders adds the variables. A null
 * from any step makes the whole formula fail, and the unique_ptrs free what was built so far.
 * CreateFromFormula releases the result to the caller, who then owns it.
 */
#include "Wexel/DataModel/Formula/FormulaBuilder.h"

#include "Wexel/Math/Functions/BinaryFunctionComposition.h"
#include "Wexel/Math/Functions/ConstantComposition.h"
#include "Wexel/Math/Functions/FunctionsCombination.h"
#include "Wexel/Math/Functions/FunctionsComposition.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <system_error>

using namespace Wexel::AppEngine;
using namespace Wexel::Math;

namespace {

constexpr double Pi = 3.141592653589793;

// Holds the accessor and not the function object, so the shared object is only asked for once its
// name has matched.
struct SFunction1 {
    const char *name;
    const IFunction *(*shared)();
};

// Names for calls with one argument, compared with strcmp, so case counts: "Sin" is not found.
const SFunction1 Functions1[] = {
    {"exp", &GetSharedExpFunction},     {"log", &GetSharedLogFunction},   {"cosh", &GetSharedCoshFunction},
    {"sinh", &GetSharedSinhFunction},   {"tanh", &GetSharedTanhFunction}, {"sqrt", &GetSharedSquareRootFunction},
    {"cos", &GetSharedCosFunction},     {"sin", &GetSharedSinFunction},   {"tan", &GetSharedTanFunction},
    {"floor", &GetSharedFloorFunction}, {"ceil", &GetSharedCeilFunction}, {"round", &GetSharedRoundFunction},
    {"abs", &GetSharedAbsFunction},
};

// These accessors return a reference where those of SFunction1 return a pointer, so the two tables
// cannot share a type.
struct SFunction2 {
    const char *name;
    const IBinaryFunction &(*shared)();
};

// Names for calls with two arguments. The argument count selects the table, so "min" with one
// argument is looked up in Functions1 and fails.
const SFunction2 Functions2[] = {{"min", &GetSharedMinFunction}, {"max", &GetSharedMaxFunction}};

// The library function that joins the two operands of each infix operator.
const IBinaryFunction *OperatorFunction(int32_t type) {
    // Null for a type that is not an infix operator, which Build turns into a failure.
    switch (type) {
    case kFormulaOr:
        return &GetSharedOrFunction();
    case kFormulaAnd:
        return &GetSharedAndFunction();
    case kFormulaEquals:
        return &GetSharedEqualityFunction();
    case kFormulaNotEquals:
        return &GetSharedNotEqualFunction();
    case kFormulaLowerThan:
        return &GetSharedLowerThanFunction();
    case kFormulaLowerThanEqual:
        return &GetSharedLowerThanEqualFunction();
    case kFormulaGreaterThan:
        return &GetSharedGreaterThanFunction();
    case kFormulaGreaterThanEqual:
        return &GetSharedGreaterThanEqualFunction();
    case kFormulaPlus:
        return &GetSharedSumFunction();
    case kFormulaMinus:
        return &GetSharedDifferenceFunction();
    case kFormulaMult:
        return &GetSharedProductFunction();
    case kFormulaDiv:
        return &GetSharedDivisionFunction();
    case kFormulaMod:
        return &GetSharedModuloFunction();
    case kFormulaPow:
        return &GetSharedPowerFunction();
    default:
        return nullptr;
    }
}

// The shared functions are not ours to give away, while the compositions take over the pointers
// released to them; each use therefore needs its own clone.
template <class F> std::unique_ptr<F> CloneOf(const F &function) {
    return std::unique_ptr<F>(function.Clone());
}

// The grammar writes numbers with a full stop whatever the run-time locale says, and without sign
// or exponent: a number out of range is too large when it has a digit other than 0 before the
// point, and too small otherwise.
bool ReadNumber(const char *text, double &value) {
    const char *end = text + std::strlen(text);
    const std::from_chars_result read = std::from_chars(text, end, value);
    // from_chars leaves its pointer at the start when the text does not begin with a number.
    if (read.ptr == text)
        return false;
    // from_chars does not write value when the number is out of range, so it must be set here.
    if (read.ec == std::errc::result_out_of_range) {
        const char *integer = text;
        // Skips leading zeros to reach the deciding character: a 1 followed by 400 digits stops at
        // '1' and gives infinity, while "0." followed by 400 zeros and a 1 stops at the point and
        // gives 0.
        while (*integer == '0')
            ++integer;
        value = *integer >= '1' && *integer <= '9' ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return true;
}

} // namespace

// release() gives both objects up to the composition. The function goes first and the operand
// second.
std::unique_ptr<IConstant> TFormulaKind<IConstant>::Apply(std::unique_ptr<IFunction> f,
                                                          std::unique_ptr<IConstant> operand) {
    return std::make_unique<CConstantComposition>(f.release(), operand.release(), 1);
}

// The constructor takes the operands before the function. Left and right must keep their places,
// since difference, division, modulo and power depend on the order.
std::unique_ptr<IConstant> TFormulaKind<IConstant>::Combine(std::unique_ptr<IBinaryFunction> g,
                                                            std::unique_ptr<IConstant> left,
                                                            std::unique_ptr<IConstant> right) {
    return std::make_unique<CConstantsCombination>(left.release(), right.release(), g.release(), 1);
}

// Slot 0 holds the inner function and slot 1 the one applied to its result: for sin(x + 1), x + 1
// goes in slot 0 and sin in slot 1.
std::unique_ptr<IFunction> TFormulaKind<IFunction>::Apply(std::unique_ptr<IFunction> f,
                                                          std::unique_ptr<IFunction> operand) {
    auto composition = std::make_unique<CFunctionsComposition>(2, 1);
    composition->SetFunction(0, operand.release());
    composition->SetFunction(1, f.release());
    return composition;
}

// Both operands are functions of the same variable, and g joins their two values.
std::unique_ptr<IFunction> TFormulaKind<IFunction>::Combine(std::unique_ptr<IBinaryFunction> g,
                                                            std::unique_ptr<IFunction> left,
                                                            std::unique_ptr<IFunction> right) {
    return std::make_unique<CFunctionsCombination>(left.release(), right.release(), g.release(), 1);
}

// The operand reduces x and y to one value, so a function of one argument can follow it, as in
// sqrt(x * y).
std::unique_ptr<IBinaryFunction> TFormulaKind<IBinaryFunction>::Apply(std::unique_ptr<IFunction> f,
                                                                      std::unique_ptr<IBinaryFunction> operand) {
    return std::make_unique<CBinaryFunctionComposition>(f.release(), operand.release(), 1);
}

// Both operands receive the same x and y, even when one of them uses a single variable, as in x -
// y.
std::unique_ptr<IBinaryFunction> TFormulaKind<IBinaryFunction>::Combine(std::unique_ptr<IBinaryFunction> g,
                                                                        std::unique_ptr<IBinaryFunction> left,
                                                                        std::unique_ptr<IBinaryFunction> right) {
    return std::make_unique<CBinaryFunctionsCombination>(left.release(), right.release(), g.release(), 1);
}

// Running out of memory gives the same null as a bad formula, so callers cannot tell them apart.
// The tree lives only during this call, so what Build returns must not refer to its nodes or their
// text.
template <class I> std::unique_ptr<I> TLocalFormulaBuilder<I>::Parse(const char *formula) {
    try {
        const CFormulaTree tree(formula);
        // The root is only read once the tree is known to be valid.
        return tree.IsValid() ? Build(tree.GetRoot()) : nullptr;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Recurses through BuildOperator and BuildApplication. For a plus node over a product of 2 and x
// and the number 1, it builds 2, x, their product, then 1, and last the sum.
template <class I> std::unique_ptr<I> TLocalFormulaBuilder<I>::Build(const CFormulaNode &node) {
    using Kind = TFormulaKind<I>;
    const int32_t type = node.GetType();
    switch (type) {
    case kFormulaParam:
        return BuildName(node);
    // Negation and logical not are handled like a call with one argument, with the shared function
    // cloned in place of a table lookup.
    case kFormulaNegate:
        return BuildApplication(node, CloneOf(*GetSharedNegateFunction()));
    case kFormulaNot:
        return BuildApplication(node, CloneOf(*GetSharedNotFunction()));
    case kFormulaInteger:
    case kFormulaFloat: {
        double value;
        if (!ReadNumber(node.GetText(), value))
            return nullptr;
        // Integers and floats both end as a double in the constant type of the result kind.
        return std::make_unique<typename Kind::Constant>(value);
    }
    // Truth values are plain numbers here, 1 and 0, so they can be operands of arithmetic.
    case kFormulaBoolean: {
        const char *text = node.GetText();
        if (std::strcmp(text, "true") == 0)
            return std::make_unique<typename Kind::Constant>(1.0);
        if (std::strcmp(text, "false") == 0)
            return std::make_unique<typename Kind::Constant>(0.0);
        return nullptr;
    }
    // A call: the node's text is the function's name and its children are the arguments, so their
    // count selects the lookup. A call with no argument or more than three fails.
    case kFormulaIdent:
        switch (node.GetChildCount()) {
        case 1:
            return BuildCall1(node);
        case 2:
            return BuildCall2(node);
        case 3:
            return BuildCall3(node);
        default:
            return nullptr;
        }
    default:
        // What is left is either an infix operator or a node type that cannot be built.
        if (const IBinaryFunction *g = OperatorFunction(type))
            return BuildOperator(node, CloneOf(*g));
        return nullptr;
    }
}

// Serves infix operators and calls with two arguments alike. The left operand is built first, and
// if either fails, g and whatever was built are freed on return.
template <class I>
std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildOperator(const CFormulaNode &node,
                                                          std::unique_ptr<IBinaryFunction> g) {
    // Checked first because both children are read by position below.
    if (node.GetChildCount() != 2)
        return nullptr;
    std::unique_ptr<I> left = Build(node.GetChild(0));
    if (!left)
        return nullptr;
    std::unique_ptr<I> right = Build(node.GetChild(1));
    if (!right)
        return nullptr;
    return TFormulaKind<I>::Combine(std::move(g), std::move(left), std::move(right));
}

// Knows only "pi", the one name common to all kinds. A constant formula uses this version, so a
// variable in it makes the formula fail.
template <class I> std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildName(const CFormulaNode &node) {
    const char *name = GetName(node);
    if (name && std::strcmp(name, "pi") == 0)
        return std::make_unique<typename TFormulaKind<I>::Constant>(Pi);
    return nullptr;
}

// Serves negation, logical not and calls with one argument; f is already a clone and passes on to
// Apply.
template <class I>
std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildApplication(const CFormulaNode &node, std::unique_ptr<IFunction> f) {
    if (node.GetChildCount() != 1)
        return nullptr;
    std::unique_ptr<I> operand = Build(node.GetChild(0));
    if (!operand)
        return nullptr;
    return TFormulaKind<I>::Apply(std::move(f), std::move(operand));
}

// An unknown name fails before its argument is built.
template <class I> std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildCall1(const CFormulaNode &node) {
    const IFunction *f = FindFunction1(node.GetText());
    return f ? BuildApplication(node, CloneOf(*f)) : nullptr;
}

// max(1, 2) is joined just as an infix operator would join 1 and 2.
template <class I> std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildCall2(const CFormulaNode &node) {
    const IBinaryFunction *g = FindFunction2(node.GetText());
    return g ? BuildOperator(node, CloneOf(*g)) : nullptr;
}

// The tables hold functions of one and two arguments, so a call with three gives null whatever its
// name.
template <class I> std::unique_ptr<I> TLocalFormulaBuilder<I>::BuildCall3(const CFormulaNode &) {
    return nullptr;
}

// Returns the shared object itself, which callers must clone before giving it to a composition.
template <class I> const IFunction *TLocalFormulaBuilder<I>::FindFunction1(const char *name) {
    for (const SFunction1 &function : Functions1)
        if (std::strcmp(name, function.name) == 0)
            return function.shared();
    return nullptr;
}

template <class I> const IBinaryFunction *TLocalFormulaBuilder<I>::FindFunction2(const char *name) {
    for (const SFunction2 &function : Functions2)
        if (std::strcmp(name, function.name) == 0)
            return &function.shared();
    return nullptr;
}

// The name is the text of the parameter node's only child, not of the node. Any other child count
// gives null, which callers must test before comparing.
template <class I> const char *TLocalFormulaBuilder<I>::GetName(const CFormulaNode &node) {
    return node.GetChildCount() == 1 ? node.GetChild(0).GetText() : nullptr;
}

// The member templates are defined in this source file, so each result kind has to be instantiated
// here for other files to link to it; a new kind needs its own line.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

// Null when the formula cannot be built.
IConstant *CConstantFormulaBuilder::CreateFromFormula(const char *formula) {
    return CConstantFormulaBuilder().Parse(formula).release();
}

// The variable's name is given to the builder, and each occurrence in the formula becomes an
// identity function.
IFunction *CFunctionFormulaBuilder::CreateFromFormula(const char *formula, const char *variable) {
    return CFunctionFormulaBuilder(variable).Parse(formula).release();
}

// The base is asked first, so "pi" stays the constant even when the variable has that name.
std::unique_ptr<IFunction> CFunctionFormulaBuilder::BuildName(const CFormulaNode &node) {
    if (std::unique_ptr<IFunction> named = TLocalFormulaBuilder<IFunction>::BuildName(node))
        return named;
    const char *name = GetName(node);
    // An empty name is refused before the comparison, so it cannot match a variable whose name is
    // empty too. The identity returns its argument, which lets the bare variable serve as an
    // operand like any other function.
    if (name && *name && m_variable == name)
        return CloneOf(*GetSharedIdentityFunction());
    return nullptr;
}

IBinaryFunction *CBinaryFunctionFormulaBuilder::CreateFromFormula(const char *formula, const char *xVariable,
                                                                  const char *yVariable) {
    return CBinaryFunctionFormulaBuilder(xVariable, yVariable).Parse(formula).release();
}

// As in the one-variable builder, "pi" is resolved before the variables.
std::unique_ptr<IBinaryFunction> CBinaryFunctionFormulaBuilder::BuildName(const CFormulaNode &node) {
    if (std::unique_ptr<IBinaryFunction> named = TLocalFormulaBuilder<IBinaryFunction>::BuildName(node))
        return named;
    const char *name = GetName(node);
    if (!name || !*name)
        return nullptr;
    // x is compared before y, so if both variables have the same name it stands for x.
    if (m_xVariable == name)
        return CloneOf(GetSharedXFunction());
    if (m_yVariable == name)
        return CloneOf(GetSharedYFunction());
    return nullptr;
}
