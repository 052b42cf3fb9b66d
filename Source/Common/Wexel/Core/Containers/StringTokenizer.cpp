/*
 * Walks the tokens between separators in either direction, empty tokens included. First and Last
 * put m_position just outside the text; each step copies one token into m_current and moves
 * m_position to the separator, or text end, on the far side of it. Stepping past the last token
 * finishes the walk, after which Next and Previous do nothing until First or Last starts it again.
 */
#include "Wexel/Core/Containers/StringTokenizer.h"

namespace Wexel {
namespace CoreUtilities {

CStringTokenizer::CStringTokenizer(const Core::CString &source, char separator)
    : m_source(source), m_separator(separator) {}

void CStringTokenizer::First() {
    if (m_source.IsEmpty()) {
        Finish();
        return;
    }
    m_direction = 1;
    m_finished = false;
    m_position = -1;
    StepForward();
}

void CStringTokenizer::Last() {
    if (m_source.IsEmpty()) {
        Finish();
        return;
    }
    m_direction = -1;
    m_finished = false;
    m_position = m_source.GetLength();
    StepBackward();
}

void CStringTokenizer::Next() {
    if (m_finished)
        return;
    // After a backward step the position lies before the current token, so turning round reads
    // that token again and the next step moves on. In "a,b", Last gives "b" at position 1; Next
    // reads "b" again up to 3 and then finishes.
    if (m_direction < 0) {
        m_direction = 1;
        StepForward();
        if (m_finished)
            return;
    }
    StepForward();
}

void CStringTokenizer::Previous() {
    if (m_finished)
        return;
    // The mirror case: the position lies after the current token, so the first step back only
    // reads it again.
    if (m_direction > 0) {
        m_direction = -1;
        StepBackward();
        if (m_finished)
            return;
    }
    StepBackward();
}

void CStringTokenizer::Finish() {
    m_finished = true;
    m_direction = 0;
    m_current.Clear();
    m_position = m_source.GetLength() + 1;
}

void CStringTokenizer::StepForward() {
    const int32_t length = m_source.GetLength();
    // Compared with the length, not the last character, so "a," still yields an empty token after
    // its separator.
    if (m_position >= length) {
        Finish();
        return;
    }
    const int32_t start = m_position + 1;
    int32_t end = m_source.FindChar(m_separator, start);
    if (end < 0 || end > length)
        end = length;
    m_current.Clear();
    if (end > start)
        m_current.Append(m_source.GetCString() + start, end - start);
    m_position = end;
}

void CStringTokenizer::StepBackward() {
    if (m_position < 0) {
        Finish();
        return;
    }
    const int32_t end = m_position;
    int32_t separator = end - 1;
    const char *text = m_source.GetCString();
    while (separator >= 0 && text[separator] != m_separator)
        --separator;
    m_current.Clear();
    if (end > separator + 1)
        m_current.Append(text + separator + 1, end - separator - 1);
    m_position = separator;
}

void CStringTokenizer::Split(const Core::CString &text, char separator, Core::TIArgCommand<const char *> &consumer) {
    CStringTokenizer tokenizer(text, separator);
    // Empty tokens are skipped here: "a,,b" passes "a" and "b". The pointer goes into the current
    // token, which the next step overwrites, so a consumer that keeps the text must copy it.
    for (tokenizer.First(); !tokenizer.IsDone(); tokenizer.Next())
        if (!tokenizer.GetCurrent().IsEmpty())
            consumer.Execute(tokenizer.GetCurrent().GetCString());
}

} // namespace CoreUtilities
} // namespace Wexel
