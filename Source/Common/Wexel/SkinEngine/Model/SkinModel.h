#pragma once

namespace Wexel::AppEngine {

// The object model behind one skin or model file. Only its name is here so far: the objects it
// keeps, its placeholders, persistence and exposure come with the skin model itself.
class ISkinModel {
public:
    virtual const char *GetName() const = 0;
    virtual void SetName(const char *name) = 0;
    virtual ~ISkinModel() = default;
};

} // namespace Wexel::AppEngine
