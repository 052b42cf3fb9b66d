/*
 * Each test passes formula text through Parse, which builds a CFormulaTree and turns an accepted
 * one into a single line with Render, or gives "invalid" for a refused one, so whole trees are
 * compared as strings. The tables of accepted and refused texts pin down the grammar, while
 * further tests cover null nodes, the nesting and depth limits, and random texts. The random test
 * has no expected trees; it walks what was accepted with FollowsTheNodeContract instead.
 */
#include "Wexel/Formula/FormulaTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace FormulaTreeTest {

using Wexel::AppEngine::CFormulaNode;
using Wexel::AppEngine::CFormulaTree;

namespace {

// The token names at the numbers the formula builders rely on.
const char *TokenName(int32_t type) {
    // The position in this array is the type number: PARAM is 4, OR is 7 and IDENT is 26. A name
    // added or removed in the middle shifts all those after it.
    static const char *const names[] = {"<invalid>", "<EOR>",   "<DOWN>", "<UP>",      "PARAM",   "NEGATE", "STRING",
                                        "OR",        "AND",     "EQUALS", "NOTEQUALS", "LTH",     "LTEQ",   "GT",
                                        "GTEQ",      "PLUS",    "MINUS",  "MULT",      "DIV",     "MOD",    "POW",
                                        "NOT",       "INTEGER", "FLOAT",  "DATETIME",  "BOOLEAN", "IDENT"};
    // A number outside the table gives "?", so an unexpected type shows up as a failed comparison
    // and not as a read past the array.
    return type >= 0 && type < int32_t(sizeof(names) / sizeof(names[0])) ? names[type] : "?";
}

// A leaf as NAME:text, a node with children as (NAME:text child...).
std::string Render(const CFormulaNode &node) {
    std::string text = std::string(TokenName(node.GetType())) + ":" + node.GetText();
    if (node.GetChildCount() == 0)
        return text;
    // Children follow in index order, so swapped operands change the text: "1 - 2" gives "(MINUS:-
    // INTEGER:1 INTEGER:2)".
    for (int32_t i = 0; i < node.GetChildCount(); ++i)
        text += " " + Render(node.GetChild(i));
    return "(" + text + ")";
}

// The result cannot be confused with a rendered tree, since a rendering has a colon after the type
// name and "invalid" has none. The text is built before the local tree is destroyed, so no node
// outlives it.
std::string Parse(const std::string &formula) {
    CFormulaTree tree(formula.c_str());
    return tree.IsValid() ? Render(tree.GetRoot()) : "invalid";
}

// Every node of an accepted formula has the operand count that its type promises.
bool FollowsTheNodeContract(const CFormulaNode &node, bool underParam = false) {
    const int32_t type = node.GetType(), count = node.GetChildCount();
    bool ok;
    // The range test from Or to Pow needs the binary operators to be numbered without gaps, 7 to
    // 20 in TokenName's table; Not, at 21, lies outside and is tested by name. An identifier below
    // PARAM is a variable and must be a leaf, while elsewhere it is a function call with any
    // number of arguments, as "f()" has none. A type not listed fails, as does the 0 of a null
    // node.
    if (type == Wexel::AppEngine::kFormulaParam)
        ok = count == 1 && node.GetChild(0).GetType() == Wexel::AppEngine::kFormulaIdent;
    else if (type == Wexel::AppEngine::kFormulaNegate || type == Wexel::AppEngine::kFormulaNot)
        ok = count == 1;
    else if (type >= Wexel::AppEngine::kFormulaOr && type <= Wexel::AppEngine::kFormulaPow)
        ok = count == 2;
    else if (type == Wexel::AppEngine::kFormulaIdent)
        ok = !underParam || count == 0;
    else
        ok = type >= Wexel::AppEngine::kFormulaInteger && type <= Wexel::AppEngine::kFormulaBoolean ? count == 0
             : type == Wexel::AppEngine::kFormulaString                                             ? count == 0
                                                                                                    : false;
    // The walk stops at the first broken node. The flag passed down tells a child about its direct
    // parent only, so a call deeper in the tree is not taken for a variable.
    for (int32_t i = 0; ok && i < count; ++i)
        ok = FollowsTheNodeContract(node.GetChild(i), type == Wexel::AppEngine::kFormulaParam);
    return ok;
}

struct SParseCase {
    const char *formula;
    // The exact output expected from Render, spaces and parentheses included.
    const char *tree;
};

TEST(FormulaTree, BuildsTheTreeOfEachForm) {
    // The cases fix precedence and grouping. Operators of equal rank group to the left, even the
    // power: "2 ^ 3 ^ 2" is (2 ^ 3) ^ 2. A sign binds tighter than the power, so "-2 ^ 2" squares
    // -2, and equality binds looser than "<". Word operators count only in lower case and as whole
    // words: "OR" and "or2" are variables. Parentheses shape the tree but leave no node of their
    // own.
    const SParseCase cases[] = {
        {"1 + 2 * 3", "(PLUS:+ INTEGER:1 (MULT:* INTEGER:2 INTEGER:3))"},
        {"(1 + 2) * 3", "(MULT:* (PLUS:+ INTEGER:1 INTEGER:2) INTEGER:3)"},
        {"2 ^ 3 ^ 2", "(POW:^ (POW:^ INTEGER:2 INTEGER:3) INTEGER:2)"},
        {"-2 ^ 2", "(POW:^ (NEGATE:NEGATE INTEGER:2) INTEGER:2)"},
        {"2 ^ -2", "(POW:^ INTEGER:2 (NEGATE:NEGATE INTEGER:2))"},
        {"1 - -2", "(MINUS:- INTEGER:1 (NEGATE:NEGATE INTEGER:2))"},
        {"a - b - c", "(MINUS:- (MINUS:- (PARAM:PARAM IDENT:a) (PARAM:PARAM IDENT:b)) (PARAM:PARAM IDENT:c))"},
        {"6 / 3 % 2", "(MOD:% (DIV:/ INTEGER:6 INTEGER:3) INTEGER:2)"},
        {"x > 0 and y <> 1 or not z",
         "(OR:or (AND:and (GT:> (PARAM:PARAM IDENT:x) INTEGER:0) (NOTEQUALS:<> (PARAM:PARAM IDENT:y) INTEGER:1)) "
         "(NOT:not (PARAM:PARAM IDENT:z)))"},
        {"x > 0 && y != 1 || !z",
         "(OR:|| (AND:&& (GT:> (PARAM:PARAM IDENT:x) INTEGER:0) (NOTEQUALS:!= (PARAM:PARAM IDENT:y) INTEGER:1)) "
         "(NOT:! (PARAM:PARAM IDENT:z)))"},
        {"a or b and c", "(OR:or (PARAM:PARAM IDENT:a) (AND:and (PARAM:PARAM IDENT:b) (PARAM:PARAM IDENT:c)))"},
        {"1 = 2 < 3", "(EQUALS:= INTEGER:1 (LTH:< INTEGER:2 INTEGER:3))"},
        {"1 == 2", "(EQUALS:== INTEGER:1 INTEGER:2)"},
        {"1 <= 2 >= 3", "(GTEQ:>= (LTEQ:<= INTEGER:1 INTEGER:2) INTEGER:3)"},
        {"1 < 2 < 3", "(LTH:< (LTH:< INTEGER:1 INTEGER:2) INTEGER:3)"},
        {"1+2*3-4", "(MINUS:- (PLUS:+ INTEGER:1 (MULT:* INTEGER:2 INTEGER:3)) INTEGER:4)"},
        {"max(a, 1.5)", "(IDENT:max (PARAM:PARAM IDENT:a) FLOAT:1.5)"},
        {"f()", "IDENT:f"},
        {"f(g(x), -1, 2 + 3)",
         "(IDENT:f (IDENT:g (PARAM:PARAM IDENT:x)) (NEGATE:NEGATE INTEGER:1) (PLUS:+ INTEGER:2 INTEGER:3))"},
        {"gain.value * 2", "(MULT:* (PARAM:PARAM IDENT:gain.value) INTEGER:2)"},
        {"$VAR$_1", "(PARAM:PARAM IDENT:$VAR$_1)"},
        {"order", "(PARAM:PARAM IDENT:order)"},
        {"notes", "(PARAM:PARAM IDENT:notes)"},
        {"or2", "(PARAM:PARAM IDENT:or2)"},
        {"or.x", "(PARAM:PARAM IDENT:or.x)"},
        {"not_used", "(PARAM:PARAM IDENT:not_used)"},
        {"true1", "(PARAM:PARAM IDENT:true1)"},
        {"OR", "(PARAM:PARAM IDENT:OR)"},
        {"True", "(PARAM:PARAM IDENT:True)"},
        {"true", "BOOLEAN:true"},
        {"false or(1)", "(OR:or BOOLEAN:false INTEGER:1)"},
        {".5", "FLOAT:.5"},
        {"12.25", "FLOAT:12.25"},
        {"007", "INTEGER:007"},
        {"'it\\'s'", "STRING:'it\\'s'"},
        {"'\\u00e9\\n\\r\\t\\\\'", "STRING:'\\u00e9\\n\\r\\t\\\\'"},
        {"'caf\xe9'", "STRING:'caf\xe9'"},
        {"''", "STRING:''"},
        {"#2024-01-31#", "DATETIME:#2024-01-31#"},
        {"#a\nb#", "DATETIME:#a\nb#"},
        {"-(-1)", "(NEGATE:NEGATE (NEGATE:NEGATE INTEGER:1))"},
        {"not (a = b)", "(NOT:not (EQUALS:= (PARAM:PARAM IDENT:a) (PARAM:PARAM IDENT:b)))"},
        {"((a))", "(PARAM:PARAM IDENT:a)"},
        {" \t\r\n\f1 ", "INTEGER:1"},
        // Lexical errors drop characters only: the parser never sees them.
        {"1 + 2 ?", "(PLUS:+ INTEGER:1 INTEGER:2)"},
        {"1 + 2 &x", "(PLUS:+ INTEGER:1 INTEGER:2)"},
        {"1 & 2", "INTEGER:1"},
        {"1 | 2", "INTEGER:1"},
        {"\"a\"", "(PARAM:PARAM IDENT:a)"},
    };
    // The formula is added to the message because the cases share one assertion, and the trees
    // alone would not always tell which text failed.
    for (const auto &c : cases)
        EXPECT_EQ(c.tree, Parse(c.formula)) << c.formula;
}

// Several cases are near misses of accepted forms. "- -1" is refused although "1 - -2" and "-(-1)"
// are accepted, because a unary operator cannot directly follow another. "5." lacks the digit
// after the point that ".5" has.
TEST(FormulaTree, RefusesInvalidFormulas) {
    const char *const cases[] = {
        "",    "   ",   "1 2",       "(1",    "1)",        "()",      "1 +",    "* 1",     "a b",
        "a 1", "a not", "f(,1)",     "f(1,)", "f(1",       "a(",      "- -1",   "not -1",  "!!a",
        "+1",  "2x",    "5.",        "12.",   "1e3",       "&& 1",    "or 1",   "?",       "~",
        "\"",  "'xyz",  "1 + '\\q'", "#2024", "1 ? 2 : 3", "a = = b", "a =< b", "f(1)(2)", "(,)",
    };
    for (const char *formula : cases)
        EXPECT_EQ("invalid", Parse(formula)) << formula;
    EXPECT_FALSE(CFormulaTree(nullptr).IsValid());
    EXPECT_TRUE(CFormulaTree(nullptr).GetRoot().IsNull());
    // A parse that fails midway leaves a null root, not the part already read.
    EXPECT_TRUE(CFormulaTree("1 +").GetRoot().IsNull());
}

// A null node answers each query with an empty value, so code can step through children without
// testing for null first.
TEST(FormulaTree, NullNodesReadAsEmpty) {
    const CFormulaNode null;
    EXPECT_EQ(0, null.GetType());
    EXPECT_STREQ("", null.GetText());
    EXPECT_EQ(0, null.GetChildCount());
    EXPECT_TRUE(null.GetChild(0).IsNull());

    CFormulaTree tree("1 + 2");
    ASSERT_TRUE(tree.IsValid());
    // The sum has children 0 and 1, so 2 is the first index past the end.
    EXPECT_TRUE(tree.GetRoot().GetChild(2).IsNull());
    EXPECT_TRUE(tree.GetRoot().GetChild(-1).IsNull());
}

TEST(FormulaTree, NestingBeyondTheLimitsIsRefusedWithoutExhaustingTheStack) {
    // Two ways to grow a formula: nested(2) gives "((1))", whose parentheses leave no nodes, while
    // chain(3) gives "1+1+1", which groups to the left and so gains one tree level per term. Each
    // limit is tested at its exact value and one above.
    const auto nested = [](int32_t depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
    const auto chain = [](int32_t terms) {
        std::string text = "1";
        for (int32_t i = 1; i < terms; ++i)
            text += "+1";
        return text;
    };
    EXPECT_EQ("INTEGER:1", Parse(nested(CFormulaTree::MaxNesting)));
    EXPECT_EQ("invalid", Parse(nested(CFormulaTree::MaxNesting + 1)));
    EXPECT_EQ("invalid", Parse(nested(100000)));
    // Parentheses inside a quoted string must not count as nesting, even when there are more of
    // them than the limit allows.
    const std::string quoted = "'" + std::string(CFormulaTree::MaxNesting + 1, '(') + "' + 1";
    EXPECT_TRUE(CFormulaTree(quoted.c_str()).IsValid());
    EXPECT_TRUE(CFormulaTree(chain(CFormulaTree::MaxDepth).c_str()).IsValid());
    EXPECT_FALSE(CFormulaTree(chain(CFormulaTree::MaxDepth + 1).c_str()).IsValid());
    EXPECT_FALSE(CFormulaTree(chain(100000).c_str()).IsValid());
}

TEST(FormulaTree, RandomTextsNeverBreakTheNodeContract) {
    // Whole tokens are mixed with broken ones, such as "12." and a lone quote, so that both
    // outcomes occur.
    static const char *const pieces[] = {"x",   "1", ".5",  "12.", "+", "-", "*", "/",  "^",   "%",   "<",
                                         ">=",  "=", "<>",  "!",   "(", ")", ",", "f",  "not", "and", "or",
                                         "'s'", "'", "#d#", "#",   "?", "&", "|", "\\", " ",   "\n"};
    // The seed is fixed and the standard defines this engine's output, so a failing text comes
    // back on the next run.
    std::mt19937 random(20240131);
    int accepted = 0;
    for (int round = 0; round < 600; ++round) {
        std::string text;
        // Zero to nine pieces are joined without spaces, so neighbours can fuse into new tokens:
        // "x" and "1" become "x1".
        for (int count = random() % 10; count > 0; --count)
            text += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        CFormulaTree tree(text.c_str());
        if (tree.IsValid()) {
            ++accepted;
            EXPECT_TRUE(FollowsTheNodeContract(tree.GetRoot())) << text;
        }
    }
    // Without this the test would also pass if every text were refused and no contract was ever
    // checked.
    EXPECT_GT(accepted, 20);
}

} // namespace

} // namespace FormulaTreeTest
