#pragma once

namespace Wexel::Runtime {
class INamedObjectsFactory;
}
namespace Wexel::System {
class IThreadInvoker;
}

namespace Wexel::Audio::Plugin {

// The user's preferences as a plug-in holds them: named objects that live on the thread of the
// preferences' invoker.
class IPreferencesModel {
public:
    virtual Runtime::INamedObjectsFactory &GetNamedObjectsFactory() = 0;
    virtual System::IThreadInvoker *GetThreadInvoker() = 0;
    virtual ~IPreferencesModel() = default;
};

} // namespace Wexel::Audio::Plugin
