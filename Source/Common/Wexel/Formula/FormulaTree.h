#pragma once

#include <cstdint>

namespace Wexel::AppEngine {

// Token types of the nodes of a formula tree, numbered as the formula grammar numbers them: the
// formula builders dispatch on these numbers.
enum EFormulaToken : int32_t {
    kFormulaParam = 4, // a bare name: one identifier child
    kFormulaNegate = 5,
    kFormulaString = 6,
    kFormulaOr = 7,
    kFormulaAnd = 8,
    kFormulaEquals = 9,
    kFormulaNotEquals = 10,
    kFormulaLowerThan = 11,
    kFormulaLowerThanEqual = 12,
    kFormulaGreaterThan = 13,
    kFormulaGreaterThanEqual = 14,
    kFormulaPlus = 15,
    kFormulaMinus = 16,
    kFormulaMult = 17,
    kFormulaDiv = 18,
    kFormulaMod = 19,
    kFormulaPow = 20,
    kFormulaNot = 21,
    kFormulaInteger = 22,
    kFormulaFloat = 23,
    kFormulaDateTime = 24,
    kFormulaBoolean = 25,
    kFormulaIdent = 26, // a call when not under a parameter node: its children are the arguments
};

// A node of a formula's syntax tree: its token type, its text as written in the formula and its
// operands in order. A light view into the tree, valid while the tree lives; a null node reads as
// type 0 with an empty text and no children.
class CFormulaNode {
public:
    CFormulaNode() : m_node(nullptr) {}

    bool IsNull() const { return !m_node; }
    int32_t GetType() const;
    // Never null; valid while the tree lives.
    const char *GetText() const;
    int32_t GetChildCount() const;
    // A null node for an index out of range.
    CFormulaNode GetChild(int32_t index) const;

private:
    friend class CFormulaTree;
    explicit CFormulaNode(void *node) : m_node(node) {}

    void *m_node;
};

// One parse of a formula text by the lexer and parser generated from the formula grammar: the
// formula builders read the tree, then drop the parse, which frees everything it made.
class CFormulaTree {
public:
    // The text is read as 8-bit characters up to its zero and must outlive the tree.
    explicit CFormulaTree(const char *text);
    ~CFormulaTree();
    CFormulaTree(const CFormulaTree &) = delete;
    CFormulaTree &operator=(const CFormulaTree &) = delete;

    // False for a null text, a syntax error anywhere, or a formula nested too deeply to walk safely
    // (MaxNesting parentheses, MaxDepth tree levels). Lexical errors alone only drop the characters
    // they concern.
    bool IsValid() const { return m_valid; }
    // The tree of the whole formula; a null node when the formula is not valid.
    CFormulaNode GetRoot() const;

    static constexpr int32_t MaxNesting = 64;
    static constexpr int32_t MaxDepth = 512;

private:
    struct CParse;

    CParse *m_parse;
    bool m_valid;
};

} // namespace Wexel::AppEngine
