#pragma once

#include "Wexel/Core/Containers/String.h"

#include <cstdint>

namespace Wexel::Containers {
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Wexel::Containers

namespace Wexel::AppEngine {

// The longest text that substitution may make: a chain of variables that each repeat the one
// before would otherwise double a value with every line of a document.
const int32_t kMaxSubstitutedLength = 1 << 20;

// Replaces references of the form $NAME$ (with the given delimiter) that the lookup knows by their
// values, exactly by name. Each delimiter may both close one reference and open the next, so with
// A and B known "$A$B$" gives A's value followed by B's; unknown names and a lone delimiter stay
// as written; values are inserted as they are, not scanned again. True when something was
// replaced. A result beyond kMaxSubstitutedLength leaves the text as it was: false, and tooLong
// set when given.
bool ReplaceVariableReferences(const Containers::IConstNamedAttributes &lookup, Core::CString &text, char delimiter,
                               bool *tooLong = nullptr);
// The same on every value of the set; a value that changed is stored back. False when any value
// would have grown beyond the limit (that value stays as it was).
bool ReplaceAttributeVariables(const Containers::IConstNamedAttributes &lookup,
                               Containers::INamedAttributes &attributes, char delimiter);

} // namespace Wexel::AppEngine
