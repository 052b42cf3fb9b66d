#pragma once

#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/DataModel/CaptureObject.h"

#include <vector>

namespace Wexel::Audio::PluginHost {

// A hosted plug-in's parameter list that holds parameters the plug-in keeps to itself, such as a
// synth's hidden slots for its MIDI controllers, wherever they stand in the list. They keep their
// places, so that indices, states, automation and stored mappings stay; what the user picks from
// (the slot's menu, "Map All Params", learn mode, a generic editor's parameters) leaves them out.
class IHiddenParams {
public:
    virtual bool IsHidden(int index) const = 0;
    virtual ~IHiddenParams() = default;
};

using CHostedParams = Containers::IVector<DataModel::Objects::ICaptureParam>;

// Whether the user is offered parameter index of a hosted list: every parameter of a list that
// keeps none to itself.
bool IsOfferedToUser(const CHostedParams &params, int index);

// The parameters of a hosted list that the user is offered, in their order, as a list of their
// own (for a generic editor's skin). Built over the list, which must outlive it.
class COfferedParams : public CHostedParams {
public:
    explicit COfferedParams(CHostedParams &params);

    int GetCount() const override { return static_cast<int>(m_indices.size()); }
    const DataModel::Objects::ICaptureParam &GetAt(int index) const override;
    DataModel::Objects::ICaptureParam &GetAt(int index) override;

private:
    CHostedParams &m_params;
    std::vector<int> m_indices;
};

} // namespace Wexel::Audio::PluginHost
