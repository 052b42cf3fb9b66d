#pragma once

#include <set>
#include <string>
#include <unordered_set>

namespace Wexel::AppEngine {

// A set of object identifiers with "*" patterns: the identifiers a document uses, those it marks
// exposed, those it makes persistent. Adding "a.b[2].c" also adds every name it is built from
// ("a", "a.b", "a.b[2]"), so the parent of a wanted sub-object is wanted too.
class ISkinModelExposure {
public:
    virtual void AddExposed(const char *name) = 0;
    // Exact names first, then the patterns; case matters.
    virtual bool IsExposed(const char *name) const = 0;
    // Adds every name and pattern to the receiver. A name beginning with prefix and "." has that
    // beginning replaced by newPrefix and "." (by nothing when newPrefix is null).
    virtual void Publish(ISkinModelExposure &receiver, const char *prefix, const char *newPrefix) const = 0;
    virtual ~ISkinModelExposure() = default;
};

class CSkinModelExposure : public virtual ISkinModelExposure {
public:
    CSkinModelExposure() = default;

    void AddExposed(const char *name) override;
    bool IsExposed(const char *name) const override;
    void Publish(ISkinModelExposure &receiver, const char *prefix, const char *newPrefix) const override;

    void Clear();

private:
    void AddOne(const std::string &name);

    std::unordered_set<std::string> m_names;
    std::set<std::string> m_patterns;
};

} // namespace Wexel::AppEngine
