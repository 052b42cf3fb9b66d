#pragma once
// The effect's filter made in the test program the way its module makes it, for the tests of the
// wrapper around the real effect and of what the effect shows. The product is the definition the
// program links (stereo, or mono with WEXEL_QUARVEX_MONO).

#include "WexelExt/DXPlugin/DXPlug.h"

#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"

#include <gtest/gtest.h>

namespace DXPluginTest {

// Holds one reference to the filter for its lifetime.
class CQuarvexFilter {
public:
    CQuarvexFilter() {
        static const DirectShowBase::CFilterRegistration registration = {&PluginsFilters::GetFilterClassID(),
                                                                         L"Quarvex", 0, 0, nullptr};
        WexelExt::DXPlugin::CDXPlugModule module;
        module.filterSetup = &registration;
        module.pageClassID = &PluginsFilters::GetPropertyPageClassID();
        Wexel::Audio::Plugin::CPluginDefinition definition;
        PluginsFilters::FillPluginDefinition(definition);
        HRESULT result = S_OK;
        m_unknown = WexelExt::DXPlugin::CDXPlug::CreateInstance(nullptr, &result, module, definition);
        EXPECT_EQ(S_OK, result);
        m_unknown->NonDelegatingAddRef();
        plug = static_cast<WexelExt::DXPlugin::CDXPlug *>(m_unknown);
    }
    ~CQuarvexFilter() { m_unknown->NonDelegatingRelease(); }
    CQuarvexFilter(const CQuarvexFilter &) = delete;
    CQuarvexFilter &operator=(const CQuarvexFilter &) = delete;

    // The filter's own unknown, for its interfaces.
    IUnknown &Unknown() { return *m_unknown->GetNonDelegatingUnknown(); }

    WexelExt::DXPlugin::CDXPlug *plug = nullptr;

private:
    DirectShowBase::CUnknown *m_unknown = nullptr;
};

} // namespace DXPluginTest
