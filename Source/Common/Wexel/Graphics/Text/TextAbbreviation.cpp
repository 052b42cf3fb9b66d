/*
 * Shortens a text in stages, each entered only while characters are still in excess.
 * AbbreviateText first works out whether dropping spaces is enough; if so, RemoveSpaces does the
 * whole job. Otherwise all spaces go, the text is split into words, and the passes run over them
 * from the last word to the first, sharing one count of the excess. The order of the passes
 * matters, since each works on the words as the previous one left them. Lengths are counted in
 * bytes.
 */
#include "Wexel/Graphics/Text/TextAbbreviation.h"

#include <string>
#include <vector>

namespace Wexel::Graphics {

namespace {

// Character classes of the C locale, on bytes 0 to 127 only: a UTF-8 byte is neither.
bool IsLowerCaseLetter(char c) {
    return c >= 'a' && c <= 'z';
}

bool IsPunctuation(char c) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool printable = byte > ' ' && byte < 0x7F;
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return printable && !alphanumeric;
}

bool IsRemovablePunctuation(char c) {
    return IsPunctuation(c) && c != '(' && c != ')';
}

// Lower case only, with y counted as a vowel; an upper-case vowel is kept by every pass.
bool IsVowel(char c) {
    return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'y';
}

bool IsRemovable(char c, bool removePunctuation) {
    return IsLowerCaseLetter(c) || (removePunctuation && IsRemovablePunctuation(c));
}

// Each word pass marks the characters it drops and returns the excess still to remove.
std::string KeepUnmarked(const std::string &word, const std::vector<bool> &removed) {
    std::string kept;
    for (size_t i = 0; i < word.size(); ++i) {
        if (!removed[i])
            kept += word[i];
    }
    return kept;
}

int RemovePunctuation(std::string &word, int excess) {
    std::vector<bool> removed(word.size(), false);
    // Runs down to index 0, unlike the vowel and doubles passes, so a word made of punctuation
    // alone can become empty. The later passes accept an empty word.
    for (size_t i = word.size(); i-- > 0 && excess > 0;) {
        if (IsRemovablePunctuation(word[i])) {
            removed[i] = true;
            --excess;
        }
    }
    word = KeepUnmarked(word, removed);
    return excess;
}

int RemoveVowels(std::string &word, int excess) {
    std::vector<bool> removed(word.size(), false);
    // Stops at index 1, so a word keeps its first letter even when that is a vowel: "Attack" can
    // become "Attck" and then "Attck" again if no other vowel is left.
    for (size_t i = word.size(); i-- > 1 && excess > 0;) {
        if (IsVowel(word[i])) {
            removed[i] = true;
            --excess;
        }
    }
    word = KeepUnmarked(word, removed);
    return excess;
}

// A character equal to the one before it in the word as the pass found it.
int RemoveDoubles(std::string &word, int excess, bool removePunctuation) {
    std::vector<bool> removed(word.size(), false);
    for (size_t i = word.size(); i-- > 1 && excess > 0;) {
        // Compares with the unmodified word, so a run shrinks to one character in a single pass:
        // "lll" loses its third and second letters and becomes "l".
        if (word[i] == word[i - 1] && IsRemovable(word[i], removePunctuation)) {
            removed[i] = true;
            --excess;
        }
    }
    word = KeepUnmarked(word, removed);
    return excess;
}

// Interior characters go before the last one; the first always stays.
int RemoveLowercase(std::string &word, int excess, bool removePunctuation) {
    std::vector<bool> removed(word.size(), false);
    const size_t size = word.size();
    // The guard also keeps size - 1 from wrapping around for an empty word. The loop body starts
    // at size - 2, which leaves the last character for the step below.
    if (size >= 3) {
        for (size_t i = size - 1; i-- > 1 && excess > 0;) {
            if (IsRemovable(word[i], removePunctuation)) {
                removed[i] = true;
                --excess;
            }
        }
    }
    if (size >= 2 && excess > 0 && IsRemovable(word[size - 1], removePunctuation)) {
        removed[size - 1] = true;
        --excess;
    }
    word = KeepUnmarked(word, removed);
    return excess;
}

// Removes the last spacesToRemove separators and keeps the earlier ones, empty pieces included.
Core::CString RemoveSpaces(const std::string &text, int spacesToRemove) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == ' ')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    // Builds the result from the back, so the separators removed first are the last ones: "A B C"
    // with one space to remove becomes "A BC".
    std::string result = pieces.back();
    for (size_t i = pieces.size() - 1; i-- > 0;) {
        if (spacesToRemove > 0)
            --spacesToRemove;
        else
            result.insert(result.begin(), ' ');
        result.insert(0, pieces[i]);
    }
    return Core::CString(result.c_str());
}

std::vector<std::string> SplitWords(const std::string &text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

} // namespace

Core::CString AbbreviateText(const Core::CString &text, int length, bool removePunctuation) {
    const std::string source(text.GetCString(), static_cast<size_t>(text.GetLength()));
    const int textLength = static_cast<int>(source.size());
    if (textLength < length)
        return text;
    int spaces = 0;
    for (char c : source) {
        if (c == ' ')
            ++spaces;
    }
    // What is left to remove once every space is gone. For "Filter Cutoff" and length 10 this is
    // 13 - 10 - 1 = 2; the vowel pass then turns "Cutoff" into "Ctff", giving "FilterCtff".
    int excess = textLength - length - spaces;
    // Spaces alone suffice, so just as many go as needed. A text of exactly the wanted length also
    // comes here, with no space to remove, and is rebuilt unchanged.
    if (excess <= 0)
        return RemoveSpaces(source, textLength - length);

    std::vector<std::string> words = SplitWords(source);
    // Holds excess by reference, so the passes share it and stop in mid-text once it reaches 0,
    // leaving the earlier words whole.
    const auto eachWordFromTheEnd = [&](auto pass) {
        for (size_t i = words.size(); i-- > 0 && excess > 0;)
            excess = pass(words[i], excess);
    };
    if (removePunctuation)
        eachWordFromTheEnd([](std::string &word, int e) { return RemovePunctuation(word, e); });
    eachWordFromTheEnd([](std::string &word, int e) { return RemoveVowels(word, e); });
    eachWordFromTheEnd([&](std::string &word, int e) { return RemoveDoubles(word, e, removePunctuation); });
    eachWordFromTheEnd([&](std::string &word, int e) { return RemoveLowercase(word, e, removePunctuation); });

    std::string result;
    for (const std::string &word : words)
        result += word;
    if (excess > 0) {
        // Each removed character lowered excess by one, so kept equals length here; a negative
        // length gives an empty text.
        const int kept = static_cast<int>(result.size()) - excess;
        result.resize(kept > 0 ? static_cast<size_t>(kept) : 0);
    }
    return Core::CString(result.c_str());
}

} // namespace Wexel::Graphics
