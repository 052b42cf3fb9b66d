#include "Wexel/SkinEngine/Script/ScriptStringSearch.h"

#include <algorithm>
#include <cstring>

namespace Wexel::AngelScriptEngine {

const char *const kStringSearchDeclarations[6] = {
    "int findFirst(const string &in, uint start = 0) const",
    "int findFirstOf(const string &in, uint start = 0) const",
    "int findFirstNotOf(const string &in, uint start = 0) const",
    "int findLast(const string &in, int start = -1) const",
    "int findLastOf(const string &in, int start = -1) const",
    "int findLastNotOf(const string &in, int start = -1) const",
};

namespace {

constexpr std::size_t kNotFound = std::string::npos;
// The bytes of a part compared first at a place, and the most compared between two counts.
constexpr std::size_t kFirstPiece = 16;
constexpr std::size_t kLongestPiece = 4096;

// The place as the add-on gave it: kNotFound becomes -1.
int SearchResult(std::size_t at) {
    return static_cast<int>(at);
}

// A start given as int: a negative one means from the end.
std::size_t FromEnd(int start) {
    return start < 0 ? kNotFound : static_cast<std::size_t>(start);
}

// Whether the part's bytes after its first are those at the place, compared in pieces that grow
// from a few bytes, each counted as steps of the deadline: a place that differs early costs a few
// steps, one that matches long its length, whatever the part's length. (Counted as the part's
// length, every place of a long part asked the time.) False once the script passed its time.
bool RestMatches(const char *place, const std::string &part, CScriptDeadline &deadline) {
    std::size_t piece = kFirstPiece;
    for (std::size_t at = 1; at < part.size(); at += piece, piece = std::min(2 * piece, kLongestPiece)) {
        piece = std::min(piece, part.size() - at);
        const bool same = std::memcmp(place + at, part.data() + at, piece) == 0;
        if (deadline.Passed(piece) || !same)
            return false;
    }
    return true;
}

// The last place at or before start where part is in text, as std::string::rfind gives it.
std::size_t FindTextBackward(const std::string &text, const std::string &part, std::size_t start,
                             CScriptDeadline &deadline) {
    const std::size_t length = part.size();
    if (length > text.size())
        return kNotFound;
    std::size_t at = std::min(start, text.size() - length);
    if (length == 0)
        return at;
    const char *data = text.data();
    for (;; --at) {
        if (data[at] == part[0] && RestMatches(data + at, part, deadline))
            return at;
        if (at == 0 || deadline.Passed(1))
            return kNotFound;
    }
}

// The bytes of a text, for the searches of one of them.
class CByteSet {
public:
    explicit CByteSet(const std::string &bytes) {
        for (const char byte : bytes)
            m_has[static_cast<unsigned char>(byte)] = true;
    }
    bool Has(char byte) const { return m_has[static_cast<unsigned char>(byte)]; }

private:
    bool m_has[256] = {};
};

// The first place at or after start whose byte is in the set (or, without inSet, is not).
std::size_t FindByte(const std::string &text, const CByteSet &set, bool inSet, std::size_t start) {
    for (std::size_t at = start; at < text.size(); ++at)
        if (set.Has(text[at]) == inSet)
            return at;
    return kNotFound;
}

std::size_t FindByteBackward(const std::string &text, const CByteSet &set, bool inSet, std::size_t start) {
    if (text.empty())
        return kNotFound;
    for (std::size_t at = std::min(start, text.size() - 1);; --at) {
        if (set.Has(text[at]) == inSet)
            return at;
        if (at == 0)
            return kNotFound;
    }
}

int FindFirst(const std::string &part, asUINT start, const std::string &text) {
    CScriptDeadline deadline;
    return SearchResult(FindText(text, part, start, deadline));
}

int FindLast(const std::string &part, int start, const std::string &text) {
    CScriptDeadline deadline;
    return SearchResult(FindTextBackward(text, part, FromEnd(start), deadline));
}

int FindFirstOf(const std::string &bytes, asUINT start, const std::string &text) {
    return SearchResult(FindByte(text, CByteSet(bytes), true, start));
}

int FindFirstNotOf(const std::string &bytes, asUINT start, const std::string &text) {
    return SearchResult(FindByte(text, CByteSet(bytes), false, start));
}

int FindLastOf(const std::string &bytes, int start, const std::string &text) {
    return SearchResult(FindByteBackward(text, CByteSet(bytes), true, FromEnd(start)));
}

int FindLastNotOf(const std::string &bytes, int start, const std::string &text) {
    return SearchResult(FindByteBackward(text, CByteSet(bytes), false, FromEnd(start)));
}

} // namespace

std::size_t FindText(const std::string &text, const std::string &part, std::size_t start, CScriptDeadline &deadline) {
    const std::size_t length = part.size();
    if (start > text.size() || length > text.size() - start)
        return kNotFound;
    if (length == 0)
        return start;
    const char *data = text.data();
    const std::size_t last = text.size() - length;
    for (std::size_t at = start; at <= last; ++at) {
        const void *first = std::memchr(data + at, part[0], last - at + 1);
        if (!first)
            return kNotFound;
        const std::size_t skipped = static_cast<std::size_t>(static_cast<const char *>(first) - data) - at;
        at += skipped;
        if (RestMatches(data + at, part, deadline))
            return at;
        if (deadline.Passed(skipped + 1))
            return kNotFound;
    }
    return kNotFound;
}

void RegisterScriptStringSearches(asIScriptEngine &engine) {
    const asSFuncPtr functions[6] = {asFUNCTION(FindFirst), asFUNCTION(FindFirstOf), asFUNCTION(FindFirstNotOf),
                                     asFUNCTION(FindLast),  asFUNCTION(FindLastOf),  asFUNCTION(FindLastNotOf)};
    for (int i = 0; i < 6; ++i)
        engine.RegisterObjectMethod("string", kStringSearchDeclarations[i], functions[i], asCALL_CDECL_OBJLAST);
}

} // namespace Wexel::AngelScriptEngine
