#pragma once

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::Serialization {

// The context attribute that every snapshot of an undo history carries, by which the object that
// writes or reads it tells a snapshot of its own state from a document (a host's project, a preset,
// the clipboard). Attributes come from the code that makes a stream, never from its content: only
// the history sets this one.
constexpr const char *HistoryContextName = "ApplicativeContext";
constexpr const char *HistoryContextValue = "Undo";

bool IsHistoryContext(const Containers::IConstNamedAttributes *attributes);

// Whether a data stream, read or written, is one of the history's snapshots.
template <class Stream> bool IsHistoryStream(const Stream &stream) {
    return IsHistoryContext(stream.GetAttributes());
}

} // namespace Wexel::Serialization
