#include "Wexel/SkinEngine/Script/ScriptLocals.h"

#include "Wexel/SkinEngine/Script/ScriptTokens.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Wexel::AngelScriptEngine {

namespace {

// What a reserved word of the script language is to a declaration: a type, a word that may stand
// between a type and the name it declares ("const", and "in", "out" and "inout" after '&'), a word
// that opens a container of declarations, or a word of statements and expressions ("return",
// "is", "else", "case", "null", ...), after which no name is declared. Words that are keywords in
// some places only ("get", "set", "shared", "final", ...) may name variables, and count as names.
enum class EKeyword { kNone, kType, kBetween, kContainer, kOther };

EKeyword KeywordOf(const char *token, std::size_t length) {
    static const struct {
        const char *word;
        EKeyword kind;
    } keywords[] = {
        {"auto", EKeyword::kType},        {"bool", EKeyword::kType},          {"double", EKeyword::kType},
        {"float", EKeyword::kType},       {"int", EKeyword::kType},           {"int8", EKeyword::kType},
        {"int16", EKeyword::kType},       {"int32", EKeyword::kType},         {"int64", EKeyword::kType},
        {"uint", EKeyword::kType},        {"uint8", EKeyword::kType},         {"uint16", EKeyword::kType},
        {"uint32", EKeyword::kType},      {"uint64", EKeyword::kType},        {"void", EKeyword::kType},
        {"const", EKeyword::kBetween},    {"in", EKeyword::kBetween},         {"out", EKeyword::kBetween},
        {"inout", EKeyword::kBetween},    {"class", EKeyword::kContainer},    {"enum", EKeyword::kContainer},
        {"interface", EKeyword::kContainer}, {"mixin", EKeyword::kContainer}, {"namespace", EKeyword::kContainer},
        {"and", EKeyword::kOther},        {"break", EKeyword::kOther},        {"case", EKeyword::kOther},
        {"cast", EKeyword::kOther},       {"catch", EKeyword::kOther},        {"continue", EKeyword::kOther},
        {"default", EKeyword::kOther},    {"do", EKeyword::kOther},           {"else", EKeyword::kOther},
        {"false", EKeyword::kOther},      {"for", EKeyword::kOther},          {"funcdef", EKeyword::kOther},
        {"if", EKeyword::kOther},         {"import", EKeyword::kOther},       {"is", EKeyword::kOther},
        {"not", EKeyword::kOther},        {"null", EKeyword::kOther},         {"or", EKeyword::kOther},
        {"private", EKeyword::kOther},    {"protected", EKeyword::kOther},    {"return", EKeyword::kOther},
        {"switch", EKeyword::kOther},     {"true", EKeyword::kOther},         {"try", EKeyword::kOther},
        {"typedef", EKeyword::kOther},    {"while", EKeyword::kOther},        {"xor", EKeyword::kOther},
    };
    for (const auto &keyword : keywords)
        if (CScriptTokenizer::Is(token, length, keyword.word))
            return keyword.kind;
    return EKeyword::kNone;
}

// Follows the text's brackets: the braces of classes, interfaces, namespaces and enums hold
// declarations, each counted on its own; any other brace at that level is a function's body, whose
// names count with its header's until it closes.
class CLocalsMeter {
public:
    int Measure(const char *text, EScriptText kind) {
        if (kind == EScriptText::kFunctionBody)
            m_frames.push_back({EFrame::kBody, false});
        CScriptTokenizer tokens(text);
        const char *token = nullptr;
        std::size_t length = 0;
        while (tokens.Next(token, length))
            Token(token, length);
        return std::max(m_largest, m_count);
    }

private:
    enum class EFrame { kDeclarations, kBody, kBracket };
    struct SFrame {
        EFrame kind;
        // A declaration runs at this level: names after its commas are declared too.
        bool declaring;
    };
    // What the last tokens were to a name that follows: a type ends there, a comma, the '[' of a
    // "[]", a '&' after a type (a second one makes "&&"), a '?' (the type of "?&in"), or other.
    enum class EPrevious { kOther, kTypeEnd, kComma, kOpenSquare, kReference, kQuestion };

    bool AtDeclarationLevel() const { return m_frames.empty() || m_frames.back().kind == EFrame::kDeclarations; }
    bool &Declaring() { return m_frames.empty() ? m_topDeclaring : m_frames.back().declaring; }
    bool FollowsType() const {
        return m_previous == EPrevious::kTypeEnd || m_previous == EPrevious::kReference;
    }

    void EndItem() {
        m_largest = std::max(m_largest, m_count);
        m_count = 0;
        m_container = false;
    }

    void Word(const char *token, std::size_t length) {
        switch (KeywordOf(token, length)) {
        case EKeyword::kType:
            m_previous = EPrevious::kTypeEnd;
            return;
        case EKeyword::kBetween:
            return;
        case EKeyword::kContainer:
            if (AtDeclarationLevel())
                m_container = true;
            m_previous = EPrevious::kOther;
            return;
        case EKeyword::kOther:
            m_previous = EPrevious::kOther;
            return;
        case EKeyword::kNone:
            break;
        }
        if (FollowsType() || (m_previous == EPrevious::kComma && Declaring())) {
            ++m_count;
            Declaring() = true;
        }
        m_previous = EPrevious::kTypeEnd;
    }

    void Token(const char *token, std::size_t length) {
        if (CScriptTokenizer::IsName(token, length))
            return Word(token, length);
        const EPrevious previous = m_previous;
        m_previous = EPrevious::kOther;
        if (length != 1)
            return;
        switch (*token) {
        case '<':
            // A template's arguments follow its type's name; a comparison's '<' taken for one only
            // counts more names.
            if (previous == EPrevious::kTypeEnd)
                ++m_openAngles;
            return;
        case '>':
            if (m_openAngles > 0) {
                --m_openAngles;
                m_previous = EPrevious::kTypeEnd;
            }
            return;
        case '@':
            if (previous == EPrevious::kTypeEnd)
                m_previous = EPrevious::kTypeEnd;
            return;
        case '&':
            if (previous == EPrevious::kTypeEnd || previous == EPrevious::kQuestion)
                m_previous = EPrevious::kReference;
            return;
        case '?':
            m_previous = EPrevious::kQuestion;
            return;
        case ',':
            m_previous = EPrevious::kComma;
            return;
        case '(':
            m_frames.push_back({EFrame::kBracket, false});
            return;
        case '[':
            m_frames.push_back({EFrame::kBracket, false});
            m_previous = EPrevious::kOpenSquare;
            return;
        case ')':
            return Close(EFrame::kBracket);
        case ']':
            Close(EFrame::kBracket);
            if (previous == EPrevious::kOpenSquare)
                m_previous = EPrevious::kTypeEnd;
            return;
        case '{': {
            m_openAngles = 0;
            const bool container = AtDeclarationLevel() && m_container;
            Declaring() = false;
            // A class's or a namespace's name is no function's.
            if (container)
                EndItem();
            m_container = false;
            m_frames.push_back({container ? EFrame::kDeclarations : EFrame::kBody, false});
            return;
        }
        case '}': {
            m_openAngles = 0;
            while (!m_frames.empty() && m_frames.back().kind == EFrame::kBracket)
                m_frames.pop_back();
            if (m_frames.empty())
                return;
            m_frames.pop_back();
            if (AtDeclarationLevel())
                EndItem();
            return;
        }
        case ';':
            m_openAngles = 0;
            Declaring() = false;
            if (AtDeclarationLevel())
                EndItem();
            return;
        default:
            return;
        }
    }

    void Close(EFrame kind) {
        if (!m_frames.empty() && m_frames.back().kind == kind)
            m_frames.pop_back();
    }

    std::vector<SFrame> m_frames;
    bool m_topDeclaring = false;
    // The item being read at a level of declarations names a class, interface, namespace or enum.
    bool m_container = false;
    EPrevious m_previous = EPrevious::kOther;
    // The '<' of templates not yet closed in the statement.
    int m_openAngles = 0;
    int m_count = 0;
    int m_largest = 0;
};

} // namespace

int CountLargestFunctionLocals(const char *text, EScriptText kind) {
    return CLocalsMeter().Measure(text, kind);
}

} // namespace Wexel::AngelScriptEngine
