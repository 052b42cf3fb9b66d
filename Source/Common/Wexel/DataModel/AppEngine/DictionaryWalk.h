#pragma once

#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"

#include <memory>

namespace Wexel::AppEngine {

// Calls f(identifier, object) for every entry of the dictionary, walking its object and identifier iterators
// in step; the walk ends when either is done.
template <class F> void ForEachObject(const Runtime::IConstDynamicObjectsDictionary &dictionary, F f) {
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(dictionary.CreateIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> ids(dictionary.CreateIdsIterator());
    if (!objects || !ids)
        return;
    objects->Reset();
    ids->Reset();
    for (; !objects->IsDone() && !ids->IsDone(); objects->Next(), ids->Next())
        f(ids->GetValue(), objects->GetValue());
}

} // namespace Wexel::AppEngine
