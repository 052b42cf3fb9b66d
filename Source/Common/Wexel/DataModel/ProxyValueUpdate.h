#pragma once

namespace Wexel::DataModel {

// A proxy that keeps a copy of an object living elsewhere: Update brings the copy up to date and
// fires the proxy's events; an inactive proxy stops taking values until it is active again.
class IProxyValueUpdate {
public:
    virtual void Update() = 0;
    virtual void SetActive(bool active) = 0;
    virtual ~IProxyValueUpdate() = default;
};

} // namespace Wexel::DataModel
