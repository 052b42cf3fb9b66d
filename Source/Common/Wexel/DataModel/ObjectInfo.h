#pragma once

namespace Wexel::Core {
class IEventProvider;
}
namespace Wexel::Runtime {
class IClonableNamedObjectsFactory;
}

namespace Wexel::DataModel {

// The description shared by every object of the data model: its name, a comment, an optional
// factory of objects by name, and an event run after the description changed.
class IConstObjectInfo {
public:
    virtual const char *GetName() const = 0;
    virtual const char *GetComment() const = 0;
    virtual const Runtime::IClonableNamedObjectsFactory *GetNamedObjectsFactory() const = 0;
    virtual Core::IEventProvider &GetInfoChangedEvent() const = 0;
    virtual ~IConstObjectInfo() = default;
};

} // namespace Wexel::DataModel
