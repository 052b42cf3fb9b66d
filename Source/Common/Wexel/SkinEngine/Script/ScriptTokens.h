#pragma once

#include <cstddef>

namespace Wexel::AngelScriptEngine {

// Walks a script text token by token as the measures taken before the compiler need it: a word
// (letters, digits and '_' together) or a single other character, with comments, strings and
// white space left out.
class CScriptTokenizer {
public:
    explicit CScriptTokenizer(const char *text) : m_next(text ? text : "") {}

    // The next token; false at the end of the text.
    bool Next(const char *&token, std::size_t &length);

    static bool IsWordCharacter(char c);
    // A word that may name something: it does not start with a digit.
    static bool IsName(const char *token, std::size_t length);
    static bool Is(const char *token, std::size_t length, const char *word);

private:
    const char *m_next;
};

} // namespace Wexel::AngelScriptEngine
