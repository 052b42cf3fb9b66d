/*
 * Parses a formula with the ANTLR 3 lexer and parser and offers the result as a tree of light
 * nodes. CFormulaTree first bounds the parenthesis nesting, then lets CParse build the tree, then
 * bounds its depth; only a tree that passes all three is handed out by GetRoot. The nodes point
 * into memory held by CParse, which lives until the CFormulaTree is destroyed.
 */
#include "Wexel/Formula/FormulaTree.h"

#include <cstring>
#include <utility>
#include <vector>

// Last: the generated headers define every token name (and EOF) as a macro.
#include "FormulaLexer.h"
#include "FormulaParser.h"

namespace Wexel::AppEngine {

// GetType passes the grammar's numbers on unchanged, so a grammar whose tokens are renumbered must
// stop the build here until the enum matches.
static_assert(PARAM == kFormulaParam && NEGATE == kFormulaNegate && STRING == kFormulaString && OR == kFormulaOr &&
                  AND == kFormulaAnd && EQUALS == kFormulaEquals && NOTEQUALS == kFormulaNotEquals &&
                  LTH == kFormulaLowerThan && LTEQ == kFormulaLowerThanEqual && GT == kFormulaGreaterThan &&
                  GTEQ == kFormulaGreaterThanEqual && PLUS == kFormulaPlus && MINUS == kFormulaMinus &&
                  MULT == kFormulaMult && DIV == kFormulaDiv && MOD == kFormulaMod && POW == kFormulaPow &&
                  NOT == kFormulaNot && INTEGER == kFormulaInteger && FLOAT == kFormulaFloat &&
                  DATETIME == kFormulaDateTime && BOOLEAN == kFormulaBoolean && IDENT == kFormulaIdent,
              "the grammar's token types are the ones the formula builders dispatch on");

namespace {

// Nobody reads the recognizers' messages: a formula either parses or gives no result.
void IgnoreRecognitionError(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8 *) {}

// The deepest parenthesis nesting of the text, outside string and date literals. The parser
// recurses through every precedence level per parenthesis, so this bounds its stack.
int32_t ParenthesisNesting(const char *text) {
    // For "((1)+(2))" the count goes 1, 2, 1, 2, 1, 0 and the deepest value is 2.
    int32_t nesting = 0, deepest = 0;
    for (const char *c = text; *c; ++c) {
        if (*c == '\'' || *c == '#') {
            const char end = *c;
            // A backslash escapes the next character in a quoted string but not between # signs.
            // The test of c[1] keeps a backslash at the very end from carrying the scan past the
            // zero.
            for (++c; *c && *c != end; ++c)
                if (end == '\'' && *c == '\\' && c[1])
                    ++c;
            // A literal left open ends on the terminating zero; the outer loop's step would go
            // beyond it.
            if (!*c)
                break;
        } else if (*c == '(') {
            // Closing parentheses without a partner are not counted, so ")))(" still gives 1 and
            // cannot hide later nesting.
            if (++nesting > deepest)
                deepest = nesting;
        } else if (*c == ')' && nesting > 0) {
            --nesting;
        }
    }
    return deepest;
}

// Walks the tree with its own list instead of recursion, so a very deep tree cannot exhaust the
// call stack while it is being measured. The root counts as level 1: with a limit of 512, a node
// on level 513 fails.
bool IsShallowerThan(pANTLR3_BASE_TREE root, int32_t maxDepth) {
    std::vector<std::pair<pANTLR3_BASE_TREE, int32_t>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > maxDepth)
            return false;
        const ANTLR3_UINT32 count = node->getChildCount(node);
        for (ANTLR3_UINT32 i = 0; i < count; ++i)
            if (auto child = static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i)))
                pending.emplace_back(child, depth + 1);
    }
    return true;
}

} // namespace

// The generated objects of one parse, freed in the reverse order of their making.
struct CFormulaTree::CParse {
    pANTLR3_INPUT_STREAM input = nullptr;
    pFormulaLexer lexer = nullptr;
    pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
    pFormulaParser parser = nullptr;
    // Belongs to the parser and goes with it, so it is not freed separately.
    pANTLR3_BASE_TREE root = nullptr;

    // Run may stop after any step, so each object is freed only if it was made. Each one reads
    // from the one made before it, hence the order.
    ~CParse() {
        if (parser)
            parser->free(parser);
        if (tokens)
            tokens->free(tokens);
        if (lexer)
            lexer->free(lexer);
        if (input)
            input->close(input);
    }

    // Meant to run once per object, as a second run would overwrite the pointers without freeing
    // what they hold. On failure the destructor frees what was made so far.
    bool Run(const char *text) {
        const size_t length = std::strlen(text);
        // The stream takes a 32-bit length; a longer text would be cut short by the cast below.
        if (length > 0xFFFFFFFFu)
            return false;
        // The stream reads the characters in place, which is why the text has to outlive the tree.
        input = antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char *>(text)), ANTLR3_ENC_8BIT,
                                      static_cast<ANTLR3_UINT32>(length),
                                      reinterpret_cast<pANTLR3_UINT8>(const_cast<char *>("formula")));
        if (!input)
            return false;
        lexer = FormulaLexerNew(input);
        if (!lexer)
            return false;
        lexer->pLexer->rec->displayRecognitionError = IgnoreRecognitionError;
        tokens = antlr3CommonTokenStreamSourceNew(1025, TOKENSOURCE(lexer));
        if (!tokens)
            return false;
        parser = FormulaParserNew(tokens);
        if (!parser)
            return false;
        parser->pParser->rec->displayRecognitionError = IgnoreRecognitionError;
        root = parser->formula(parser).tree;
        return parser->pParser->rec->state->errorCount == 0 && root;
    }
};

CFormulaTree::CFormulaTree(const char *text) : m_parse(nullptr), m_valid(false) {
    // Checked before parsing, because the parser's own recursion is what the limit protects.
    if (!text || ParenthesisNesting(text) > MaxNesting)
        return;
    m_parse = new CParse;
    // The depth is measured only after a successful Run, which guarantees a root that is not null.
    // A failed parse is kept until destruction but stays out of reach through m_valid.
    m_valid = m_parse->Run(text) && IsShallowerThan(m_parse->root, MaxDepth);
}

CFormulaTree::~CFormulaTree() {
    delete m_parse;
}

CFormulaNode CFormulaTree::GetRoot() const {
    return CFormulaNode(m_valid ? m_parse->root : nullptr);
}

int32_t CFormulaNode::GetType() const {
    if (!m_node)
        return 0;
    // The header holds the node as a plain pointer, so its users do not take in the generated
    // token macros.
    auto node = static_cast<pANTLR3_BASE_TREE>(m_node);
    return static_cast<int32_t>(node->getType(node));
}

const char *CFormulaNode::GetText() const {
    if (!m_node)
        return "";
    auto node = static_cast<pANTLR3_BASE_TREE>(m_node);
    pANTLR3_STRING text = node->getText(node);
    return text && text->chars ? reinterpret_cast<const char *>(text->chars) : "";
}

int32_t CFormulaNode::GetChildCount() const {
    if (!m_node)
        return 0;
    auto node = static_cast<pANTLR3_BASE_TREE>(m_node);
    return static_cast<int32_t>(node->getChildCount(node));
}

CFormulaNode CFormulaNode::GetChild(int32_t index) const {
    // A null node has no children and so leaves here too, before it is used. A negative index must
    // not reach the unsigned cast, where it would become a huge one.
    if (index < 0 || index >= GetChildCount())
        return CFormulaNode();
    auto node = static_cast<pANTLR3_BASE_TREE>(m_node);
    return CFormulaNode(node->getChild(node, static_cast<ANTLR3_UINT32>(index)));
}

} // namespace Wexel::AppEngine
