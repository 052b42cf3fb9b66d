/*
 * Recognises undo snapshots by comparing one named attribute with a fixed text; a null attribute
 * set means it is not one.
 */
#include "Wexel/Core/Serialization/HistoryContext.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/StringUtilities.h"

namespace Wexel::Serialization {

bool IsHistoryContext(const Containers::IConstNamedAttributes *attributes) {
    return attributes && CoreUtilities::StrEqual(attributes->GetValue(HistoryContextName), HistoryContextValue);
}

} // namespace Wexel::Serialization
