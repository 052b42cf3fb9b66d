/*
 * Cuts script source into tokens, giving each as a pointer into the scanned text and a length.
 * Next skips white space, comments and quoted strings, then takes a run of letters, digits and
 * underscores whole and any other character alone, so "a += 1.5" gives a, +, =, 1, . and 5.
 */
#include "Wexel/SkinEngine/Script/ScriptTokens.h"

#include <cctype>
#include <cstring>

namespace Wexel::AngelScriptEngine {

namespace {

// The end of the comment or string that starts at c, or c itself when none starts there.
const char *SkipCommentOrString(const char *c) {
    if (c[0] == '/' && c[1] == '/') {
        while (*c && *c != '\n')
            ++c;
        return c;
    }
    if (c[0] == '/' && c[1] == '*') {
        const char *end = std::strstr(c + 2, "*/");
        return end ? end + 2 : c + std::strlen(c);
    }
    // Tested before the single quote mark, which would take the first two marks for an empty
    // string.
    if (std::strncmp(c, "\"\"\"", 3) == 0) {
        const char *end = std::strstr(c + 3, "\"\"\"");
        return end ? end + 3 : c + std::strlen(c);
    }
    if (*c == '"' || *c == '\'') {
        const char quote = *c++;
        while (*c && *c != quote) {
            // An escaped character cannot end the string; the test of c[1] keeps a backslash at
            // the very end of the text from stepping past the terminator.
            if (*c == '\\' && c[1])
                ++c;
            ++c;
        }
        return *c ? c + 1 : c;
    }
    return c;
}

} // namespace

bool CScriptTokenizer::IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool CScriptTokenizer::IsName(const char *token, std::size_t length) {
    return length > 0 && IsWordCharacter(*token) && !std::isdigit(static_cast<unsigned char>(*token));
}

bool CScriptTokenizer::Is(const char *token, std::size_t length, const char *word) {
    return std::strlen(word) == length && std::strncmp(token, word, length) == 0;
}

bool CScriptTokenizer::Next(const char *&token, std::size_t &length) {
    const char *c = m_next;
    while (*c) {
        if (const char *after = SkipCommentOrString(c); after != c) {
            c = after;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(*c))) {
            ++c;
            continue;
        }
        break;
    }
    if (!*c) {
        // Left at the terminator, so further calls return false too.
        m_next = c;
        return false;
    }
    token = c;
    if (IsWordCharacter(*c))
        while (IsWordCharacter(*c))
            ++c;
    else
        ++c;
    length = static_cast<std::size_t>(c - token);
    m_next = c;
    return true;
}

} // namespace Wexel::AngelScriptEngine
