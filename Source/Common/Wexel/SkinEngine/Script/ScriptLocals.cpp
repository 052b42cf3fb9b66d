#include "Wexel/SkinEngine/Script/ScriptLocals.h"

#include "Wexel/SkinEngine/Script/ScriptTokens.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Wexel::AngelScriptEngine {

namespace {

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
    enum class EPrevious { kOther, kTypeEnd, kComma };

    static bool IsContainerWord(const char *token, std::size_t length) {
        for (const char *word : {"class", "interface", "namespace", "enum", "mixin"})
            if (CScriptTokenizer::Is(token, length, word))
                return true;
        return false;
    }

    bool AtDeclarationLevel() const { return m_frames.empty() || m_frames.back().kind == EFrame::kDeclarations; }
    bool &Declaring() { return m_frames.empty() ? m_topDeclaring : m_frames.back().declaring; }

    void EndItem() {
        m_largest = std::max(m_largest, m_count);
        m_count = 0;
        m_container = false;
    }

    void Name(const char *token, std::size_t length) {
        if (AtDeclarationLevel() && IsContainerWord(token, length))
            m_container = true;
        if (m_previous == EPrevious::kTypeEnd || (m_previous == EPrevious::kComma && Declaring())) {
            ++m_count;
            Declaring() = true;
        }
        m_previous = EPrevious::kTypeEnd;
    }

    void Token(const char *token, std::size_t length) {
        if (CScriptTokenizer::IsName(token, length))
            return Name(token, length);
        m_previous = EPrevious::kOther;
        if (length != 1)
            return;
        switch (*token) {
        case '>':
        case '@':
        case '&':
        case ']':
            m_previous = EPrevious::kTypeEnd;
            if (*token == ']')
                Close(EFrame::kBracket);
            return;
        case ',':
            m_previous = EPrevious::kComma;
            return;
        case '(':
        case '[':
            m_frames.push_back({EFrame::kBracket, false});
            return;
        case ')':
            return Close(EFrame::kBracket);
        case '{': {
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
    int m_count = 0;
    int m_largest = 0;
};

} // namespace

int CountLargestFunctionLocals(const char *text, EScriptText kind) {
    return CLocalsMeter().Measure(text, kind);
}

} // namespace Wexel::AngelScriptEngine
