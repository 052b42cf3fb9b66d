/*
 * Splits each added identifier into the names it is built from and files them in two sets, exact
 * names in a hash set and names containing '*' in an ordered one. A lookup probes the hash set
 * first and then tries the patterns one by one. Publishing passes both sets, renamed where asked,
 * to the receiver's AddExposed.
 */
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"

#include "Wexel/Core/Containers/StringTokenizer.h"
#include "Wexel/Core/Containers/StringUtilities.h"

namespace Wexel::AppEngine {

void CSkinModelExposure::AddOne(const std::string &name) {
    if (name.empty())
        return;
    if (name.find('*') != std::string::npos)
        m_patterns.insert(name);
    else
        m_names.insert(name);
}

void CSkinModelExposure::AddExposed(const char *name) {
    if (!name || !*name)
        return;
    const Core::CString source(name);
    std::string running;
    CoreUtilities::CStringTokenizer dots(source, '.');
    // For "a.b[2].c" this pass adds "a", "a.b[2]" and the whole "a.b[2].c"; the bracket pass below
    // then adds "a.b".
    for (dots.First(); !dots.IsDone(); dots.Next()) {
        running += dots.GetCurrent().GetCString();
        AddOne(running);
        running += '.';
    }
    running.clear();
    CoreUtilities::CStringTokenizer brackets(source, '[');
    brackets.First();
    while (!brackets.IsDone()) {
        running += brackets.GetCurrent().GetCString();
        brackets.Next();
        // The last piece completes the full name, which the dot pass has already added, so the
        // loop stops here.
        if (brackets.IsDone())
            break;
        AddOne(running);
        running += '[';
    }
}

bool CSkinModelExposure::IsExposed(const char *name) const {
    if (!name)
        return false;
    if (m_names.count(name))
        return true;
    for (const std::string &pattern : m_patterns)
        if (CoreUtilities::StrWildcardMatch(name, pattern.c_str()))
            return true;
    return false;
}

void CSkinModelExposure::Publish(ISkinModelExposure &receiver, const char *prefix, const char *newPrefix) const {
    // With prefix "item" and newPrefix "list", "item.gain" becomes "list.gain", while "item" and
    // "items.gain" pass unchanged because they do not begin with "item.".
    const std::string marker = prefix && *prefix ? std::string(prefix) + "." : std::string();
    auto publish = [&](const std::string &name) {
        if (marker.empty() || name.compare(0, marker.size(), marker) != 0) {
            receiver.AddExposed(name.c_str());
            return;
        }
        const std::string rest = name.substr(marker.size());
        receiver.AddExposed((newPrefix ? std::string(newPrefix) + "." + rest : rest).c_str());
    };
    // The receiver may be this very exposure: publish from copies.
    const std::unordered_set<std::string> names = m_names;
    const std::set<std::string> patterns = m_patterns;
    for (const std::string &name : names)
        publish(name);
    for (const std::string &pattern : patterns)
        publish(pattern);
}

void CSkinModelExposure::Clear() {
    m_names.clear();
    m_patterns.clear();
}

} // namespace Wexel::AppEngine
