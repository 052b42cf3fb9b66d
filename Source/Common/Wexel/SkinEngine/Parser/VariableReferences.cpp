/*
 * Substitutes delimited variable references in a string, or in every value of an attribute set.
 * The single-string function scans a copy of the text and builds the result apart, so the caller's
 * text is only assigned once the whole result is known to fit. The set version runs that function
 * on each value and stores back just those it reports as changed.
 */
#include "Wexel/SkinEngine/Parser/VariableReferences.h"

#include "Wexel/Core/Containers/NamedAttributes.h"

#include <memory>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

bool ReplaceVariableReferences(const Containers::IConstNamedAttributes &lookup, Core::CString &text, char delimiter,
                               bool *tooLong) {
    // Cleared up front because false has two meanings: nothing was replaced, or the result was too
    // long. Only this flag tells them apart.
    if (tooLong)
        *tooLong = false;
    const std::string source(text.GetCString());
    std::size_t begin = source.find(delimiter);
    if (begin == std::string::npos)
        return false;
    std::string output;
    std::size_t position = 0;
    bool replaced = false;
    while (begin != std::string::npos) {
        const std::size_t close = source.find(delimiter, begin + 1);
        if (close != std::string::npos) {
            const std::string name = source.substr(begin + 1, close - begin - 1);
            if (const char *value = lookup.GetValue(name.c_str())) {
                // After a replacement that shares its delimiter, begin lies one before position:
                // in "$A$B$" position is 3 and begin is 2 when B is looked up. Without the test
                // the unsigned difference would wrap.
                if (begin > position)
                    output.append(source, position, begin - position);
                output.append(value);
                // Checked after each value, so the output passes the limit by no more than one
                // value before the work stops.
                if (output.size() > static_cast<std::size_t>(kMaxSubstitutedLength)) {
                    if (tooLong)
                        *tooLong = true;
                    return false;
                }
                replaced = true;
                position = close + 1;
            }
        }
        // The closing delimiter is tried as the next opening one, even after an unknown name. With
        // only A and B known, "$A$x$B$" becomes A's value, "x", then B's value.
        begin = close;
    }
    if (!replaced)
        return false;
    if (position < source.size())
        output.append(source, position, std::string::npos);
    // The tail after the last reference was not counted in the loop.
    if (output.size() > static_cast<std::size_t>(kMaxSubstitutedLength)) {
        if (tooLong)
            *tooLong = true;
        return false;
    }
    text = output.c_str();
    return true;
}

bool ReplaceAttributeVariables(const Containers::IConstNamedAttributes &lookup,
                               Containers::INamedAttributes &attributes, char delimiter) {
    // The names are copied first, so no iterator over the set is open while SetValue changes it.
    std::vector<std::string> names;
    {
        std::unique_ptr<Containers::IConstValueIterator<const char *>> iterator(attributes.CreateNamesIterator());
        for (iterator->Reset(); !iterator->IsDone(); iterator->Next())
            names.emplace_back(iterator->GetValue());
    }
    bool withinLimit = true;
    for (const std::string &name : names) {
        const char *value = attributes.GetValue(name.c_str());
        if (!value || !std::char_traits<char>::find(value, std::char_traits<char>::length(value), delimiter))
            continue;
        Core::CString text(value);
        bool tooLong = false;
        if (ReplaceVariableReferences(lookup, text, delimiter, &tooLong))
            attributes.SetValue(name.c_str(), text.GetCString());
        // One value over the limit makes the result false for good, yet the remaining values are
        // still processed.
        withinLimit = withinLimit && !tooLong;
    }
    return withinLimit;
}

} // namespace Wexel::AppEngine
