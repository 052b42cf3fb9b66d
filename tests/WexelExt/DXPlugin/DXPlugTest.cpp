#include "WexelExt/DXPlugin/DXPlug.h"

#include "WexelExt/DXPlugin/Registration.h"

#include "Audio/DSP/Support/StubFilter.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"

#include <gtest/gtest.h>

#include <uuids.h>

namespace DXPlugTest {

namespace DXPlugin = WexelExt::DXPlugin;

namespace {

// {6A3F0C55-1B7E-4E0D-9C39-58E1F4A2B801}
const CLSID kFilterClassID = {0x6a3f0c55, 0x1b7e, 0x4e0d, {0x9c, 0x39, 0x58, 0xe1, 0xf4, 0xa2, 0xb8, 0x01}};
// {6A3F0C55-1B7E-4E0D-9C39-58E1F4A2B802}
const CLSID kPageClassID = {0x6a3f0c55, 0x1b7e, 0x4e0d, {0x9c, 0x39, 0x58, 0xe1, 0xf4, 0xa2, 0xb8, 0x02}};

const DirectShowBase::CMediaTypeRegistration kAudio = {&MEDIATYPE_Audio, &GUID_NULL};
const DirectShowBase::CPinRegistration kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudio},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudio},
};
const DirectShowBase::CFilterRegistration kSetup = {&kFilterClassID, L"Wexel Test Plug", 0x200000, 2, kPins};

DirectShowBase::CUnknown *CreateNothing(IUnknown *, HRESULT *) {
    return nullptr;
}

const DirectShowBase::CFactoryTemplate kTemplates[] = {
    {L"Wexel Test Plug", &kFilterClassID, CreateNothing, nullptr, &kSetup},
};

// A module without templates: its filters count as registered soft synths.
DXPlugin::CDXPlugModule Module(bool withTemplates = false) {
    DXPlugin::CDXPlugModule module;
    module.filterSetup = &kSetup;
    module.pageClassID = &kPageClassID;
    if (withTemplates) {
        module.templates = kTemplates;
        module.templateCount = 1;
    }
    return module;
}

// The filter, counting its resource calls.
class CCountingPlug : public DXPlugin::CDXPlug {
public:
    using CDXPlug::CDXPlug;

    HRESULT AllocateResources() override {
        ++allocations;
        return CDXPlug::AllocateResources();
    }
    HRESULT FreeResources() override {
        ++frees;
        return CDXPlug::FreeResources();
    }

    int allocations = 0;
    int frees = 0;
};

Wexel::Audio::Plugin::CPluginDefinition StubDefinition() {
    Wexel::Audio::Plugin::CPluginDefinition definition;
    definition.dsp = new DSPTest::CStubFilter(2, 2, {"Gain", "Mix"});
    return definition;
}

// Holds one reference on a filter through its own IUnknown and releases it at the end.
template <class T> class CHeld {
public:
    explicit CHeld(T *plug) : plug(plug) { plug->NonDelegatingAddRef(); }
    CHeld(const CHeld &) = delete;
    CHeld &operator=(const CHeld &) = delete;
    ~CHeld() { plug->NonDelegatingRelease(); }

    T *operator->() const { return plug; }

    T *plug;
};

template <class T = DXPlugin::CDXPlug> T *NewPlug(HRESULT &result, bool withTemplates = false) {
    result = S_OK;
    return new T(nullptr, &result, Module(withTemplates), StubDefinition());
}

HRESULT Query(IUnknown *unknown, REFIID id, IUnknown **result) {
    return unknown->QueryInterface(id, reinterpret_cast<void **>(result));
}

std::string Text(REFCLSID clsid) {
    WCHAR wide[40];
    StringFromGUID2(clsid, wide, 40);
    return std::string(wide, wide + 38);
}

} // namespace

TEST(DXPlug, IsBuiltAroundTheDefinitionsDSP) {
    HRESULT result = E_FAIL;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    EXPECT_EQ(S_OK, result);
    ASSERT_NE(nullptr, plug->GetMediaParams());
    DWORD count = 0;
    EXPECT_EQ(S_OK, plug->GetMediaParams()->GetParamCount(&count));
    EXPECT_EQ(3u, count);
}

TEST(DXPlug, HasTwoPinsInEveryState) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(2, plug->GetPinCount());
        EXPECT_EQ(&plug->GetInputPin(), plug->GetPin(0));
        EXPECT_EQ(&plug->GetOutputPin(), plug->GetPin(1));
        EXPECT_EQ(nullptr, plug->GetPin(2));
        EXPECT_EQ(nullptr, plug->GetPin(-1));
        if (step == 0)
            EXPECT_EQ(S_OK, plug->Pause());
        else if (step == 1)
            EXPECT_EQ(S_OK, plug->Run(0));
    }
    EXPECT_STREQ(L"Input", plug->GetInputPin().Name());
    EXPECT_STREQ(L"Output", plug->GetOutputPin().Name());
    EXPECT_EQ(S_OK, plug->Stop());
}

TEST(DXPlug, AnswersNoDispatchInterface) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    IUnknown *answer = reinterpret_cast<IUnknown *>(1);
    EXPECT_EQ(E_NOINTERFACE, Query(static_cast<IBaseFilter *>(plug.plug), IID_IDispatch, &answer));
    EXPECT_EQ(nullptr, answer);
}

} // namespace DXPlugTest
