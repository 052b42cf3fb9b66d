#include "Wexel/SkinEngine/Script/ScriptNesting.h"

#include "Wexel/SkinEngine/Script/ScriptTokens.h"

#include <cstring>
#include <vector>

namespace Wexel::AngelScriptEngine {

namespace {

// An '=' that assigns ("=", "+=", "<<=", ...) rather than compares ("==", "!=", "<=", ">=").
bool IsAssignment(const char *text, const char *c) {
    if (c[1] == '=')
        return false;
    if (c == text || !std::strchr("=!<>", c[-1]))
        return true;
    return c - text >= 2 && (c[-1] == '<' || c[-1] == '>') && c[-2] == c[-1];
}

// Follows how deep the compiler's descent goes along the text: one level per open bracket, per
// statement that a control word governs without braces ("if (a) x; else if (b) y; ..." nests one
// level per "else"), and per assignment or conditional operator within one expression
// ("a = b = c", "a ? b : c ? d : e").
class CNestingMeter {
public:
    EScriptNesting Measure(const char *text) {
        // Past the limit, the walk goes on only to tell whether brackets alone exceed it.
        CScriptTokenizer tokens(text);
        const char *token = nullptr;
        std::size_t length = 0;
        while (!m_bracketsExceeded && tokens.Next(token, length))
            Token(text, token, length);
        return m_bracketsExceeded ? EScriptNesting::kBrackets : m_excess;
    }

private:
    enum class EFrame { kBracket, kBody, kIfBody, kElseBody };
    struct SFrame {
        EFrame kind;
        // The assignment and conditional operators of the expression running inside the frame.
        int operators;
    };

    void Deeper() {
        if (++m_depth > kMaxScriptNesting)
            m_excess = EScriptNesting::kStatements;
    }

    void Push(EFrame kind) {
        m_frames.push_back({kind, 0});
        if (kind == EFrame::kBracket && ++m_brackets > kMaxScriptNesting)
            m_bracketsExceeded = true;
        Deeper();
    }

    void Pop() {
        const SFrame frame = m_frames.back();
        m_frames.pop_back();
        if (frame.kind == EFrame::kBracket)
            --m_brackets;
        m_depth -= 1 + frame.operators;
    }

    int &Operators() { return m_frames.empty() ? m_topOperators : m_frames.back().operators; }

    void EndExpression() {
        m_depth -= Operators();
        Operators() = 0;
    }

    void PopBodies() {
        while (!m_frames.empty() && m_frames.back().kind != EFrame::kBracket)
            Pop();
    }

    // After a statement ended, an "else" belongs to the innermost "if" whose body just ended; the
    // else's body is as deep as that body was.
    void Else() {
        while (!m_frames.empty() && m_frames.back().kind != EFrame::kBracket) {
            const EFrame kind = m_frames.back().kind;
            Pop();
            if (kind == EFrame::kIfBody)
                break;
        }
        Push(EFrame::kElseBody);
    }

    void Token(const char *text, const char *token, std::size_t length) {
        const bool ended = m_statementEnded;
        m_statementEnded = false;
        if (ended) {
            if (CScriptTokenizer::Is(token, length, "else"))
                return Else();
            PopBodies();
        }
        if (CScriptTokenizer::Is(token, length, "if"))
            return Push(EFrame::kIfBody);
        if (CScriptTokenizer::Is(token, length, "else") || CScriptTokenizer::Is(token, length, "while") ||
            CScriptTokenizer::Is(token, length, "for") || CScriptTokenizer::Is(token, length, "do"))
            return Push(EFrame::kBody);
        if (length != 1)
            return;
        switch (*token) {
        case '(':
        case '[':
        case '{':
            return Push(EFrame::kBracket);
        case ')':
        case ']':
        case '}':
            // A closing bracket ends what its opening one began, bodies included.
            PopBodies();
            if (!m_frames.empty())
                Pop();
            m_statementEnded = *token == '}';
            return;
        case ';':
            // Inside brackets ("for (;;)") no body lies above the bracket: the end pops nothing.
            EndExpression();
            m_statementEnded = true;
            return;
        case ',':
            return EndExpression();
        case '?':
            ++Operators();
            return Deeper();
        case '=':
            if (IsAssignment(text, token)) {
                ++Operators();
                Deeper();
            }
            return;
        default:
            return;
        }
    }

    std::vector<SFrame> m_frames;
    int m_topOperators = 0;
    int m_depth = 0;
    int m_brackets = 0;
    bool m_bracketsExceeded = false;
    bool m_statementEnded = false;
    EScriptNesting m_excess = EScriptNesting::kWithinLimit;
};

} // namespace

EScriptNesting MeasureScriptNesting(const char *text) {
    return CNestingMeter().Measure(text);
}

bool IsScriptNestingWithinLimit(const char *text) {
    return MeasureScriptNesting(text) == EScriptNesting::kWithinLimit;
}

} // namespace Wexel::AngelScriptEngine
