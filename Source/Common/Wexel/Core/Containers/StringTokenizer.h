#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"

namespace Wexel {
namespace CoreUtilities {

// Splits a framework string at a one-character separator, forwards or backwards: the lists that
// documents write in one attribute (identifiers separated by ";", the index list of REPEAT). n
// separators make n + 1 tokens, so adjacent separators, and one at either end, give empty tokens;
// an empty source gives none. The source is not copied and must outlive the tokenizer.
class CStringTokenizer {
public:
    CStringTokenizer(const Core::CString &source, char separator);

    void First();
    void Next();
    void Last();
    void Previous();
    // True once it stepped past the last (or, backwards, the first) token, and for an empty source.
    bool IsDone() const { return m_finished; }
    const Core::CString &GetCurrent() const { return m_current; }
    void Finish();

    // Hands every non-empty piece of the text, in order, to the consumer.
    static void Split(const Core::CString &text, char separator, Core::TIArgCommand<const char *> &consumer);

private:
    void StepForward();
    void StepBackward();

    Core::CString m_current;
    const Core::CString &m_source;
    char m_separator;
    // The separator before the current token going forwards, after it going backwards; -1 and the
    // length stand for the ends.
    int32_t m_position = -1;
    int m_direction = 0;
    bool m_finished = true;
};

} // namespace CoreUtilities
} // namespace Wexel
