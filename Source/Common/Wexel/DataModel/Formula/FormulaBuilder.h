#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Constant.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Formula/FormulaTree.h"

#include <memory>

// What a formula becomes for each kind of result: the constant that stands for a number, f applied
// to an operand, and two operands joined by g. The results own what they are given.
template <class I> struct TFormulaKind;

template <> struct TFormulaKind<Wexel::Math::IConstant> {
    using Constant = Wexel::Math::CConstant;
    static std::unique_ptr<Wexel::Math::IConstant> Apply(std::unique_ptr<Wexel::Math::IFunction> f,
                                                         std::unique_ptr<Wexel::Math::IConstant> operand);
    static std::unique_ptr<Wexel::Math::IConstant> Combine(std::unique_ptr<Wexel::Math::IBinaryFunction> g,
                                                           std::unique_ptr<Wexel::Math::IConstant> left,
                                                           std::unique_ptr<Wexel::Math::IConstant> right);
};

template <> struct TFormulaKind<Wexel::Math::IFunction> {
    using Constant = Wexel::Math::CConstantFunction;
    static std::unique_ptr<Wexel::Math::IFunction> Apply(std::unique_ptr<Wexel::Math::IFunction> f,
                                                         std::unique_ptr<Wexel::Math::IFunction> operand);
    static std::unique_ptr<Wexel::Math::IFunction> Combine(std::unique_ptr<Wexel::Math::IBinaryFunction> g,
                                                           std::unique_ptr<Wexel::Math::IFunction> left,
                                                           std::unique_ptr<Wexel::Math::IFunction> right);
};

template <> struct TFormulaKind<Wexel::Math::IBinaryFunction> {
    using Constant = Wexel::Math::CConstantBinaryFunction;
    static std::unique_ptr<Wexel::Math::IBinaryFunction> Apply(std::unique_ptr<Wexel::Math::IFunction> f,
                                                               std::unique_ptr<Wexel::Math::IBinaryFunction> operand);
    static std::unique_ptr<Wexel::Math::IBinaryFunction> Combine(std::unique_ptr<Wexel::Math::IBinaryFunction> g,
                                                                 std::unique_ptr<Wexel::Math::IBinaryFunction> left,
                                                                 std::unique_ptr<Wexel::Math::IBinaryFunction> right);
};

// Turns the tree of a formula into a function object of kind I (a constant, a curve or a surface)
// made of the library's shared functions: numbers, "pi", arithmetic, comparisons, logic and the
// named functions of one and two arguments. A builder lives for one formula; whatever part of the
// tree has no meaning for it makes the whole formula give nothing.
template <class I> class TLocalFormulaBuilder {
public:
    virtual ~TLocalFormulaBuilder() = default;

    // Null for a null text, a text the grammar refuses, or a tree that gives no function.
    std::unique_ptr<I> Parse(const char *formula);

protected:
    // A parameter node: "pi" here; the variables of the derived builders.
    virtual std::unique_ptr<I> BuildName(const Wexel::AppEngine::CFormulaNode &node);
    // f applied to the node's only child.
    virtual std::unique_ptr<I> BuildApplication(const Wexel::AppEngine::CFormulaNode &node,
                                                std::unique_ptr<Wexel::Math::IFunction> f);
    // A call with one argument of a named function of one variable.
    virtual std::unique_ptr<I> BuildCall1(const Wexel::AppEngine::CFormulaNode &node);
    // A call with two arguments of "min" or "max".
    virtual std::unique_ptr<I> BuildCall2(const Wexel::AppEngine::CFormulaNode &node);
    // No function takes three arguments.
    virtual std::unique_ptr<I> BuildCall3(const Wexel::AppEngine::CFormulaNode &node);

    std::unique_ptr<I> Build(const Wexel::AppEngine::CFormulaNode &node);
    // The node's two children joined by g.
    std::unique_ptr<I> BuildOperator(const Wexel::AppEngine::CFormulaNode &node,
                                     std::unique_ptr<Wexel::Math::IBinaryFunction> g);

    // The names a formula cannot give another meaning to.
    static const Wexel::Math::IFunction *FindFunction1(const char *name);
    static const Wexel::Math::IBinaryFunction *FindFunction2(const char *name);
    // The text of a parameter node's name: null unless the node has exactly one child.
    static const char *GetName(const Wexel::AppEngine::CFormulaNode &node);
};

extern template class TLocalFormulaBuilder<Wexel::Math::IConstant>;
extern template class TLocalFormulaBuilder<Wexel::Math::IFunction>;
extern template class TLocalFormulaBuilder<Wexel::Math::IBinaryFunction>;

// Builds constant formulas: the skin preprocessor's computed variables and integer attributes.
class CConstantFormulaBuilder : public TLocalFormulaBuilder<Wexel::Math::IConstant> {
public:
    // A new constant owned by the caller, or null.
    static Wexel::Math::IConstant *CreateFromFormula(const char *formula);
};

// Builds curves of one named variable: the laws of links.
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Wexel::Math::IFunction> {
public:
    explicit CFunctionFormulaBuilder(const char *variable = "x") : m_variable(variable) {}

    // A new curve of the variable owned by the caller, or null.
    static Wexel::Math::IFunction *CreateFromFormula(const char *formula, const char *variable);

protected:
    std::unique_ptr<Wexel::Math::IFunction> BuildName(const Wexel::AppEngine::CFormulaNode &node) override;

    Wexel::Core::CString m_variable;
};

// Builds surfaces of two named variables.
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Wexel::Math::IBinaryFunction> {
public:
    CBinaryFunctionFormulaBuilder(const char *xVariable = "x", const char *yVariable = "y")
        : m_xVariable(xVariable), m_yVariable(yVariable) {}

    // A new surface of the two variables owned by the caller, or null.
    static Wexel::Math::IBinaryFunction *CreateFromFormula(const char *formula, const char *xVariable,
                                                           const char *yVariable);

protected:
    std::unique_ptr<Wexel::Math::IBinaryFunction> BuildName(const Wexel::AppEngine::CFormulaNode &node) override;

    Wexel::Core::CString m_xVariable;
    Wexel::Core::CString m_yVariable;
};
