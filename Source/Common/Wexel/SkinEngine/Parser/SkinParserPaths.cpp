// The skin parser's path lookups for the image files that attributes name, and its public state.
#include "Wexel/Core/Containers/DocumentPath.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/NamedAttributesSerializer.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <memory>
#include <string>

namespace Wexel::AppEngine {

namespace {

// Joins the parts in the half-open range from first to end. Null parts are skipped and end is held
// to the list's size, so an empty range gives an empty string.
std::string JoinParts(const std::vector<const char *> &parts, std::size_t first, std::size_t end) {
    std::string joined;
    for (std::size_t i = first; i < end && i < parts.size(); ++i)
        if (parts[i])
            joined += parts[i];
    return joined;
}

} // namespace

// Looks for an attribute of its own for the state, then derives a path from the plain attribute by
// adding fileSuffix to the file name. The caller owns the result, which is null when neither way
// gives a path.
char *CSkinParser::GetStateImagePath(const Containers::IConstNamedAttributes &attributes, const char *name,
                                     const char *attributeSuffix, const char *fileSuffix) const {
    const std::string attribute = std::string(name ? name : "") + (attributeSuffix ? attributeSuffix : "");
    if (char *path = GetReadableFilePath(attributes, attribute.c_str()))
        return path;
    // A state attribute that is present but gave no readable path ends the search: the plain image
    // does not stand in for it.
    if (!fileSuffix || attributes.GetValue(attribute.c_str()))
        return nullptr;
    std::unique_ptr<char[]> plain(GetReadableFilePath(attributes, name));
    if (!plain)
        return nullptr;
    // The derived path is returned without checking that the file exists, unlike in
    // FindExistingFileFromParts.
    Core::CString derived(plain.get());
    CoreUtilities::InsertFileNameSuffix(derived, fileSuffix);
    return derived.Duplicate();
}

char *CSkinParser::GetJoinedPartsFilePath(const Containers::IConstNamedAttributes &attributes,
                                          const std::vector<const char *> &parts) const {
    return GetReadableFilePath(attributes, JoinParts(parts, 0, parts.size()).c_str());
}

// Returns null both when the attribute yields no path and when reading it is not permitted, so
// callers can't tell the two apart. Otherwise ownership of the buffer passes to the caller.
char *CSkinParser::GetReadableFilePath(const Containers::IConstNamedAttributes &attributes, const char *name) const {
    std::unique_ptr<char[]> path(attributes.GetFilePath(name, m_rootFolder.GetCString()));
    return path && PermitsRead(path.get()) ? path.release() : nullptr;
}

// Splits the parts at each place into an attribute name and a file name suffix, the longest
// attribute name first. For "image", "_hover", "_left" it tries attribute image_hover_left without
// a suffix, image_hover with "_left", then image with "_hover_left". The first file that exists
// wins; an empty list gives null.
char *CSkinParser::FindExistingFileFromParts(const Containers::IConstNamedAttributes &attributes,
                                             const std::vector<const char *> &parts) const {
    for (std::size_t i = parts.size(); i >= 1; --i) {
        std::unique_ptr<char[]> path(attributes.GetFilePath(JoinParts(parts, 0, i).c_str(), m_rootFolder.GetCString()));
        if (!path)
            continue;
        Core::CString candidate(path.get());
        CoreUtilities::InsertFileNameSuffix(candidate, JoinParts(parts, i, parts.size()).c_str());
        if (CachedFileExists(candidate.GetCString()))
            return candidate.Duplicate();
    }
    return nullptr;
}

// The attribute named by all the parts is taken without an existence check. After that, trailing
// parts are dropped one by one: for a, b, c the lists abc, ab and a are each tried with every
// split, and only existing files count.
char *CSkinParser::FindFirstAttribute(const Containers::IConstNamedAttributes &attributes,
                                      const std::vector<const char *> &parts) const {
    char *result = GetJoinedPartsFilePath(attributes, parts);
    for (std::size_t i = parts.size(); !result && i >= 1; --i)
        result = FindExistingFileFromParts(attributes, std::vector<const char *>(parts.begin(), parts.begin() + i));
    return result;
}

// Drops prefix parts from the end and, for each prefix, suffix parts from the front. With prefixes
// P, Q and suffixes x, y the order is PQxy, PQy, Pxy, Py. At least one prefix part and the last
// suffix part stay, so with either list empty only the first, joined lookup is made.
char *CSkinParser::GetPartsFilePath(const Containers::IConstNamedAttributes &attributes,
                                    const std::vector<const char *> &prefixParts,
                                    const std::vector<const char *> &suffixParts) const {
    std::vector<const char *> all(prefixParts);
    all.insert(all.end(), suffixParts.begin(), suffixParts.end());
    char *result = GetJoinedPartsFilePath(attributes, all);
    for (std::size_t i = prefixParts.size(); !result && i >= 1; --i)
        for (std::size_t k = 0; !result && k < suffixParts.size(); ++k) {
            std::vector<const char *> parts(prefixParts.begin(), prefixParts.begin() + i);
            parts.insert(parts.end(), suffixParts.begin() + k, suffixParts.end());
            result = FindExistingFileFromParts(attributes, parts);
        }
    return result;
}

// The state works directly on this parser's members, so it must not outlive the parser. The mask
// selects which groups are written or read.
Serialization::ISerializable *CSkinParser::CreatePublicState(int mask) {
    return new CPublicState(*this, mask);
}

bool CSkinParser::CPublicState::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = true;
    if (m_mask & kPublicFilePaths) {
        // The call stands before "&& ok" here and below, so that one failed write does not keep
        // the later ones from being made.
        ok = stream.WriteString("rootFilePath", m_parser.m_rootFolder.GetCString()) && ok;
        ok = stream.WriteString("currentFile", m_parser.m_currentFile.GetCString()) && ok;
        ok = stream.WriteString("chosenFolder", m_parser.m_chosenFolder.GetCString()) && ok;
    }
    if (m_mask & kPublicDefinitions)
        ok = stream.WriteObject("defines", m_parser.m_definitions) && ok;
    if (m_mask & kPublicTemplates)
        ok = stream.WriteObject("templates", m_parser.m_templateRecorder.GetTemplatesMap()) && ok;
    if (m_mask & kPublicVariables)
        ok = stream.WriteObject("variables", Serialization::CNamedAttributesSerializer(m_parser.m_variables)) && ok;
    return ok;
}

bool CSkinParser::CPublicState::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    bool ok = true;
    if (m_mask & kPublicFilePaths) {
        char *text = nullptr;
        if (stream.ReadString("rootFilePath", &text))
            m_parser.m_rootFolder.Attach(text);
        else
            ok = false;
        text = nullptr;
        if (stream.ReadString("currentFile", &text))
            m_parser.m_currentFile.Attach(text);
        else
            ok = false;
        text = nullptr;
        // The chosen folder is optional: it is cleared first, so a stream without it leaves none
        // and is no error. It is marked as known either way.
        m_parser.m_chosenFolder.Clear();
        if (stream.ReadString("chosenFolder", &text))
            m_parser.m_chosenFolder.Attach(text);
        m_parser.m_chosenFolderKnown = true;
    }
    if (m_mask & kPublicDefinitions)
        ok = stream.ReadObject("defines", m_parser.m_definitions) && ok;
    if (m_mask & kPublicTemplates)
        ok = stream.ReadObject("templates", m_parser.m_templateRecorder.GetTemplatesMap()) && ok;
    if (m_mask & kPublicVariables) {
        Serialization::CNamedAttributesDeSerializer variables(m_parser.m_variables);
        ok = stream.ReadObject("variables", variables) && ok;
    }
    // A differential stream may leave items out, so missing ones do not make the read fail.
    return ok || stream.IsDifferential();
}

} // namespace Wexel::AppEngine
