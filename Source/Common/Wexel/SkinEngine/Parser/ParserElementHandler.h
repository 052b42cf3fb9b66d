#pragma once

namespace Wexel::Containers {
class INamedAttributes;
}

namespace Wexel::AppEngine {

// Where the elements of a document go: the skin parser's dispatch, which template playback feeds
// recorded elements back into. The attributes are writable because the dispatch substitutes
// variables and fills in definition defaults in place.
class IParserElementHandler {
public:
    virtual bool OnElementStart(const char *name, Containers::INamedAttributes &attributes) = 0;
    virtual bool OnElementEnd(const char *name) = 0;
    virtual ~IParserElementHandler() = default;
};

} // namespace Wexel::AppEngine
