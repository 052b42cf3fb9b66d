/*
 * Checks the filter as a COM object and as a state machine: its creation, the interfaces it
 * answers, its pins, when it allocates and frees resources, and how long it lives. The helpers
 * build filters around a fresh stub DSP and hold them through the filter's own, non-delegating
 * IUnknown, because the public AddRef and Release may lead to an outer object. The later tests
 * cover the media-parameter object, which shares the filter's identity and reference count. An
 * interface kept from it therefore keeps the filter alive, and once detached its calls fail.
 */
#include "WexelExt/DXPlugin/DXPlug.h"

#include "WexelExt/DXPlugin/MediaParams.h"
#include "WexelExt/DXPlugin/Registration.h"

#include "Support/DXPluginTestSupport.h"
#include "Wexel/Audio/DSP/TransportInfo.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"

#include <gtest/gtest.h>

#include <uuids.h>

#include <atomic>
#include <functional>
#include <thread>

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
// Also serves as an identity: a filter must return the address of this very record from
// GetSetupData.
const DirectShowBase::CFilterRegistration kSetup = {&kFilterClassID, L"Wexel Test Plug", 0x200000, 2, kPins};

// Fills the creation slot of the template. The tests construct their filters directly and do not
// need it to produce one.
DirectShowBase::CUnknown *CreateNothing(IUnknown *, HRESULT *) {
    return nullptr;
}

const DirectShowBase::CFactoryTemplate kTemplates[] = {
    {L"Wexel Test Plug", &kFilterClassID, CreateNothing, nullptr, &kSetup},
};

// A module without templates: its filters count as registered soft synths.
DXPlugin::CDXPlugModule Module(bool withTemplates = false) {
    // The module holds pointers to constants of this file, which exist for the whole run, so
    // returning it by value leaves nothing dangling.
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

    // Counts first and then runs the real allocation, so the filter behaves as usual and the
    // counter shows how often the base class asked for it.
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

// Fails to allocate its resources.
class CFailingPlug : public DXPlugin::CDXPlug {
public:
    using CDXPlug::CDXPlug;

    // Overrides the virtual call to fail at once, which lets a test see whether the error gets out
    // through the state change that needed the resources.
    HRESULT AllocateResources() override { return E_OUTOFMEMORY; }
};

// An outer object aggregating the filter, counting the references it is given.
class CCountingOuter : public IUnknown {
public:
    // Answers no interface, so a test can use it only for counting. Release does not delete,
    // because the object lives on the test's stack.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void **result) override {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refCount; }
    ULONG STDMETHODCALLTYPE Release() override { return --refCount; }

    // Starts at 1 for the test's own reference; everything above that comes from the filter's
    // forwarded calls.
    ULONG refCount = 1;
};

// Makes a new stub DSP on each call, so two filters never share one.
Wexel::Audio::Plugin::CPluginDefinition StubDefinition() {
    Wexel::Audio::Plugin::CPluginDefinition definition;
    definition.dsp = DXPluginTest::NewStubEffect();
    return definition;
}

// Holds one reference on a filter through its own IUnknown and releases it at the end.
template <class T> class CHeld {
public:
    // A new filter carries no reference yet, so this is its first. The matching release in the
    // destructor is what deletes the filter, unless a test still holds an interface.
    explicit CHeld(T *plug) : plug(plug) { plug->NonDelegatingAddRef(); }
    // A copy would release the same reference twice.
    CHeld(const CHeld &) = delete;
    CHeld &operator=(const CHeld &) = delete;
    ~CHeld() { plug->NonDelegatingRelease(); }

    T *operator->() const { return plug; }

    // Public because the tests need the bare pointer for casts to a particular interface.
    T *plug;
};

// The caller must take a reference, normally through CHeld, since the filter is returned without
// one. The constructor reports a failure only through result, which is why it is set to S_OK
// first.
template <class T = DXPlugin::CDXPlug> T *NewPlug(HRESULT &result, bool withTemplates = false) {
    result = S_OK;
    return new T(nullptr, &result, Module(withTemplates), StubDefinition());
}

// This IUnknown answers for the filter itself even when it is aggregated, whereas the interface
// methods would go to the outer object.
IUnknown *Own(DXPlugin::CDXPlug *plug) {
    return plug->GetNonDelegatingUnknown();
}

// Every COM interface starts with IUnknown's three methods, so any answer can be compared and
// released through an IUnknown pointer.
HRESULT Query(IUnknown *unknown, REFIID id, IUnknown **result) {
    return unknown->QueryInterface(id, reinterpret_cast<void **>(result));
}

std::string Text(REFCLSID clsid) {
    // The text form of a GUID has 38 characters with its braces, plus the terminator, so 40 is
    // enough. It is plain ASCII, which makes the narrowing below lossless.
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
    // The count is read through the filter's own media parameters, so it also shows that they were
    // built from the stub's parameters.
    EXPECT_EQ(DXPluginTest::CDXPluginInstance::kCount, count);
}

TEST(DXPlug, HasTwoPinsInEveryState) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    // The passes see the filter stopped, then paused, then running. Indexes on both sides of the
    // valid range, 2 and -1, must give null each time.
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(2, plug->GetPinCount());
        EXPECT_EQ(&plug->GetInputPin(), plug->GetPin(0));
        EXPECT_EQ(&plug->GetOutputPin(), plug->GetPin(1));
        EXPECT_EQ(nullptr, plug->GetPin(2));
        EXPECT_EQ(nullptr, plug->GetPin(-1));
        if (step == 0) {
            EXPECT_EQ(S_OK, plug->Pause());
        } else if (step == 1) {
            EXPECT_EQ(S_OK, plug->Run(0));
        }
    }
    EXPECT_STREQ(L"Input", plug->GetInputPin().Name());
    EXPECT_STREQ(L"Output", plug->GetOutputPin().Name());
    EXPECT_EQ(S_OK, plug->Stop());
}

TEST(DXPlug, AnswersNoDispatchInterface) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    // Preset to a non-null value, so the null below shows that a refused query clears the pointer.
    IUnknown *answer = reinterpret_cast<IUnknown *>(1);
    EXPECT_EQ(E_NOINTERFACE, Query(static_cast<IBaseFilter *>(plug.plug), IID_IDispatch, &answer));
    EXPECT_EQ(nullptr, answer);
}

TEST(DXPlug, CreationInitialisesTheDSPAt44100AndBuildsTheFilter) {
    Wexel::Audio::Plugin::CPluginDefinition definition;
    DSPTest::CStubFilter *dsp = DXPluginTest::NewStubEffect();
    definition.dsp = dsp;
    HRESULT result = S_OK;
    // Unlike the constructor used elsewhere, CreateInstance also initialises the DSP, which the
    // stub records in lastSampleRate and lastSetup.
    DirectShowBase::CUnknown *created = DXPlugin::CDXPlug::CreateInstance(nullptr, &result, Module(), definition);
    ASSERT_NE(nullptr, created);
    // Keeps the filter, and with it the stub, alive while dsp is read below; the release comes
    // after the last check.
    created->NonDelegatingAddRef();
    EXPECT_EQ(S_OK, result);
    EXPECT_EQ(44100.0, dsp->lastSampleRate);
    EXPECT_TRUE(dsp->lastSetup.resetInputValues);
    EXPECT_EQ(-1, dsp->lastSetup.maxBlockSize);
    EXPECT_EQ(2, dsp->lastSetup.maxChangeOrder);
    EXPECT_EQ(-1, dsp->lastSetup.ioConfigurationIndex);
    EXPECT_EQ(-1, dsp->lastSetup.inputChannels);
    EXPECT_EQ(-1, dsp->lastSetup.outputChannels);
    created->NonDelegatingRelease();
}

TEST(DXPlug, CreationWithoutDSPGivesNothingAndLeavesTheResultAlone) {
    Wexel::Audio::Plugin::CPluginDefinition definition;
    // Starts as S_FALSE, which is neither plain success nor an error, so a write of either kind
    // would show.
    HRESULT result = S_FALSE;
    EXPECT_EQ(nullptr, DXPlugin::CDXPlug::CreateInstance(nullptr, &result, Module(), definition));
    EXPECT_EQ(S_FALSE, result);
}

TEST(DXPlug, AnswersItsInterfacesInItsOwnParts) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    DXPlugin::CDXPlug *p = plug.plug;
    DXPlugin::CMediaParams *mediaParams = p->GetMediaParams();
    // Each base class is a part of the filter with its own address, so the casts yield the exact
    // pointer a query must return. The four media-parameter entries point into the separate object
    // from GetMediaParams.
    const struct {
        const IID *id;
        void *expected;
    } cases[] = {
        {&IID_ISpecifyPropertyPages, static_cast<ISpecifyPropertyPages *>(p)},
        {&IID_IPersistStream, static_cast<IPersistStream *>(p)},
        {&IID_IDXCustomData, static_cast<IDXCustomData *>(p)},
        {&IID_IStaticFilterPreset, static_cast<IStaticFilterPreset *>(p)},
        {&IID_IMfxInputPort, static_cast<IMfxInputPort *>(p)},
        {&IID_IMfxSoftSynth, static_cast<IMfxSoftSynth *>(p)},
        {&__uuidof(IMediaParams), static_cast<IMediaParams *>(mediaParams)},
        {&IID_IMediaParamInfo, static_cast<IMediaParamInfo *>(mediaParams)},
        {&IID_IMediaParamsSetUICallback, static_cast<IMediaParamsSetUICallback *>(mediaParams)},
        {&IID_IMediaParamsUICallback, static_cast<IMediaParamsUICallback *>(mediaParams)},
        {&IID_IBaseFilter, static_cast<IBaseFilter *>(p)},
        {&IID_IMediaFilter, static_cast<IMediaFilter *>(p)},
        {&IID_IAMovieSetup, static_cast<IAMovieSetup *>(p)},
        {&IID_IUnknown, Own(p)},
    };
    for (const auto &entry : cases) {
        // Names the interface by its GUID text when one pass of the loop fails.
        SCOPED_TRACE(Text(*entry.id));
        IUnknown *answer = nullptr;
        ASSERT_EQ(S_OK, Query(Own(p), *entry.id, &answer));
        EXPECT_EQ(entry.expected, answer);
        // Each successful query added a reference, which must go back or the filter would outlive
        // its holder.
        answer->Release();
    }
    IUnknown *answer = nullptr;
    // An interface the filter does not have is refused, and a null result pointer is reported as
    // E_POINTER instead of being written to.
    EXPECT_EQ(E_NOINTERFACE, Query(Own(p), IID_IClassFactory, &answer));
    EXPECT_EQ(E_POINTER, Own(p)->QueryInterface(IID_IBaseFilter, nullptr));
}

TEST(DXPlug, MediaParamsLeadBackToTheFilter) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    IMediaParams *mediaParams = nullptr;
    ASSERT_EQ(S_OK, Own(plug.plug)->QueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&mediaParams)));
    IUnknown *filter = nullptr;
    // A query on the media parameters reaches interfaces that only the filter has, as COM requires
    // of one object with one identity.
    ASSERT_EQ(S_OK, Query(mediaParams, IID_IBaseFilter, &filter));
    EXPECT_EQ(static_cast<IBaseFilter *>(plug.plug), filter);
    filter->Release();
    mediaParams->Release();
}

TEST(DXPlug, OffersMIDIInputOnlyWhileItsSoftSynthKeyExists) {
    // Removes a key left by an earlier run, so the first pass really starts unregistered. The test
    // writes to the machine's registry and needs the rights to do so.
    DXPlugin::DeleteHostKeys(HKEY_CLASSES_ROOT, kFilterClassID);
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered" : "not registered");
        if (registered) {
            ASSERT_EQ(S_OK, DXPlugin::WriteHostKeys(HKEY_CLASSES_ROOT, kFilterClassID, L"Wexel Test Plug"));
        }
        HRESULT result = S_OK;
        // Built after the key is written, and with templates: without them the filter would count
        // as registered in both passes.
        CHeld<DXPlugin::CDXPlug> plug(NewPlug(result, true));
        EXPECT_EQ(registered, plug->IsMFXEnabled());
        for (const IID *id : {&IID_IMfxInputPort, &IID_IMfxSoftSynth}) {
            IUnknown *answer = nullptr;
            EXPECT_EQ(registered ? S_OK : E_NOINTERFACE, Query(Own(plug.plug), *id, &answer));
            if (answer)
                answer->Release();
        }
    }
    DXPlugin::DeleteHostKeys(HKEY_CLASSES_ROOT, kFilterClassID);
}

TEST(DXPlug, ForwardsItsInterfacesToTheOuterObject) {
    CCountingOuter outer;
    HRESULT result = S_OK;
    // Built by hand because NewPlug passes no outer object.
    auto *plug = new DXPlugin::CDXPlug(&outer, &result, Module(), StubDefinition());
    plug->NonDelegatingAddRef();
    ASSERT_EQ(S_OK, result);
    IBaseFilter *filter = plug;
    filter->AddRef();
    static_cast<IPersistStream *>(plug)->AddRef();
    // One from the start plus the two AddRef calls above. The NonDelegatingAddRef does not appear
    // here, as it counts on the filter itself.
    EXPECT_EQ(3u, outer.refCount);
    filter->Release();
    static_cast<IPersistStream *>(plug)->Release();
    EXPECT_EQ(1u, outer.refCount);
    // Deletes the filter through its own count, while the outer object on the stack still exists.
    plug->NonDelegatingRelease();
}

TEST(DXPlug, NamesTheBuildsClassesAndSetup) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(S_OK, static_cast<IBaseFilter *>(plug.plug)->GetClassID(&clsid));
    EXPECT_EQ(kFilterClassID, clsid);
    // Cleared again, so the second interface cannot pass on the first one's answer.
    clsid = GUID_NULL;
    EXPECT_EQ(S_OK, static_cast<IPersistStream *>(plug.plug)->GetClassID(&clsid));
    EXPECT_EQ(kFilterClassID, clsid);
    EXPECT_EQ(E_POINTER, static_cast<IPersistStream *>(plug.plug)->GetClassID(nullptr));
    EXPECT_EQ(&kSetup, plug->GetSetupData());

    CAUUID pages{};
    ASSERT_EQ(S_OK, plug->GetPages(&pages));
    ASSERT_EQ(1u, pages.cElems);
    EXPECT_EQ(kPageClassID, pages.pElems[0]);
    // The page list is allocated for the caller, who frees it with the COM allocator.
    CoTaskMemFree(pages.pElems);
    EXPECT_EQ(E_POINTER, plug->GetPages(nullptr));
}

TEST(DXPlug, HandsTheInternalsGUITableAndEditorToThePage) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    IDXCustomData *data = plug.plug;
    EXPECT_EQ(&plug->GetInternals().GetGUIConnections(), data->GetGUIConnections());
    // No editor has been opened, so there is no GUI to hand over.
    EXPECT_EQ(nullptr, data->GetPluginGUI());
}

// Resources belong to the step out of the stopped state and the step back into it. Pausing twice,
// or moving between paused and running, must not touch them.
TEST(DXPlug, AllocatesOnceWhenPausedTwiceAndFreesOnceWhenStoppedTwice) {
    HRESULT result = S_OK;
    CHeld<CCountingPlug> plug(NewPlug<CCountingPlug>(result));
    EXPECT_EQ(S_OK, plug->Pause());
    EXPECT_EQ(S_OK, plug->Pause());
    EXPECT_EQ(1, plug->allocations);
    EXPECT_EQ(S_OK, plug->Run(0));
    EXPECT_EQ(S_OK, plug->Pause());
    EXPECT_EQ(1, plug->allocations);
    EXPECT_EQ(S_OK, plug->Stop());
    EXPECT_EQ(S_OK, plug->Stop());
    EXPECT_EQ(1, plug->frees);
    // Running straight from stopped has to allocate as well, which makes the second allocation.
    EXPECT_EQ(S_OK, plug->Run(0));
    EXPECT_EQ(2, plug->allocations);
    EXPECT_EQ(State_Running, plug->GetCurrentState());
    EXPECT_EQ(S_OK, plug->Stop());
    EXPECT_EQ(2, plug->frees);
}

TEST(DXPlug, TransportFollowsTheFilterState) {
    HRESULT result = S_OK;
    CHeld<DXPlugin::CDXPlug> plug(NewPlug(result));
    Wexel::Audio::DSP::ITransportInfo *transport = plug->GetTransportInfo();
    ASSERT_NE(nullptr, transport);
    EXPECT_FALSE(transport->IsPlaying());
    EXPECT_EQ(S_OK, plug->Run(0));
    EXPECT_TRUE(transport->IsPlaying());
    // Nothing has been received yet, so the position is 0, and without a host's tempo map the
    // tempo is 0 too.
    EXPECT_EQ(0, transport->GetSamplePosition());
    EXPECT_EQ(0.0, transport->GetTempo());
    EXPECT_EQ(S_OK, plug->Stop());
    EXPECT_FALSE(transport->IsPlaying());
}

TEST(DXPlug, RunReportsAStartThatFailed) {
    HRESULT result = S_OK;
    CHeld<CFailingPlug> plug(NewPlug<CFailingPlug>(result));
    // The filter is stopped, so Run has to allocate first and must pass that error on rather than
    // report success.
    EXPECT_EQ(E_OUTOFMEMORY, plug->Run(0));
}

// The four media-parameter interfaces as a host keeps them.
struct CKeptMediaParams {
    // Each query adds a reference and there is no destructor, so whoever uses the struct must
    // release all four pointers. EXPECT is used because GoogleTest's ASSERT macros cannot stand in
    // a constructor.
    explicit CKeptMediaParams(IUnknown *filter) {
        EXPECT_EQ(S_OK, filter->QueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params)));
        EXPECT_EQ(S_OK, filter->QueryInterface(IID_IMediaParamInfo, reinterpret_cast<void **>(&info)));
        EXPECT_EQ(S_OK, filter->QueryInterface(IID_IMediaParamsSetUICallback, reinterpret_cast<void **>(&setCallback)));
        EXPECT_EQ(S_OK, filter->QueryInterface(IID_IMediaParamsUICallback, reinterpret_cast<void **>(&callback)));
    }

    IMediaParams *params = nullptr;
    IMediaParamInfo *info = nullptr;
    IMediaParamsSetUICallback *setCallback = nullptr;
    IMediaParamsUICallback *callback = nullptr;
};

// Tells when the filter goes.
class CWatchedPlug : public DXPlugin::CDXPlug {
public:
    using CDXPlug::CDXPlug;
    ~CWatchedPlug() override { deleted = true; }

    // Static, because it has to be read after the object is gone. Each use must set it back to
    // false before creating a filter.
    static inline bool deleted = false;
};

// The media-parameter interfaces are the filter's: each counts on the filter, so a host holding
// only one of them keeps the whole filter, and its identity, until its last release.
TEST(DXPlug, MediaParamsKeepTheFilterAliveUntilTheirLastRelease) {
    const struct {
        const char *name;
        IID id;
    } interfaces[] = {{"IMediaParams", __uuidof(IMediaParams)},
                      {"IMediaParamInfo", IID_IMediaParamInfo},
                      {"IMediaParamsSetUICallback", IID_IMediaParamsSetUICallback},
                      {"IMediaParamsUICallback", IID_IMediaParamsUICallback}};
    for (const auto &entry : interfaces) {
        SCOPED_TRACE(entry.name);
        HRESULT result = S_OK;
        CWatchedPlug::deleted = false;
        CWatchedPlug *plug = NewPlug<CWatchedPlug>(result);
        plug->NonDelegatingAddRef();
        ASSERT_EQ(S_OK, result);
        IUnknown *kept = nullptr;
        ASSERT_EQ(S_OK, Query(Own(plug), entry.id, &kept));
        IUnknown *identity = nullptr;
        ASSERT_EQ(S_OK, Query(Own(plug), IID_IUnknown, &identity));
        // Released at once and kept only as an address to compare with later, so it does not
        // disturb the counts below.
        identity->Release();
        // One reference is the test's own and one came with kept, so a further AddRef gives 3.
        EXPECT_EQ(3u, kept->AddRef()) << "the filter's count";
        EXPECT_EQ(2u, kept->Release());

        // Gives up the test's own reference, so from here on kept alone holds the filter.
        plug->NonDelegatingRelease();
        ASSERT_FALSE(CWatchedPlug::deleted) << "held through the media parameters";
        IUnknown *unknown = nullptr;
        ASSERT_EQ(S_OK, Query(kept, IID_IUnknown, &unknown));
        // COM identity: a query for IUnknown must return the same pointer from any interface, also
        // after the first owner has let go.
        EXPECT_EQ(identity, unknown);
        unknown->Release();
        IUnknown *filter = nullptr;
        ASSERT_EQ(S_OK, Query(kept, IID_IBaseFilter, &filter));
        filter->Release();
        IMediaParams *params = nullptr;
        ASSERT_EQ(S_OK, kept->QueryInterface(__uuidof(IMediaParams), reinterpret_cast<void **>(&params)));
        // A working call shows that the filter's parts are still there, not just its memory.
        EXPECT_EQ(S_OK, params->SetParam(1, 0.5f));
        params->Release();

        // The last reference, so this release must both return 0 and delete the filter.
        EXPECT_EQ(0u, kept->Release());
        EXPECT_TRUE(CWatchedPlug::deleted);
    }
}

// Calls reaching the media parameters while the filter goes (an edit the internals' threads
// report) find them detached: every call then fails without touching the filter's parts.
TEST(DXPlug, DetachedMediaParamsFailEveryCall) {
    DXPluginTest::CDXPluginInstance instance;
    DXPlugin::CMediaParams &params = *instance.mediaParams;
    // Gives the object a callback to hold, so that Detach has something to release: the count goes
    // from 1 to 2 and back.
    ASSERT_EQ(S_OK, params.SetUICallback(&instance.callback));
    ASSERT_EQ(2u, instance.callback.refCount);
    params.Detach();
    EXPECT_EQ(1u, instance.callback.refCount) << "the host's callback is let go";

    // The output variables get recognisable values, such as 7 for the count, so that a failing
    // call which still writes to them is noticed.
    DWORD index = 1;
    MP_DATA value = 0.5f;
    MP_ENVELOPE_SEGMENT segment{0, 10000, 0.0f, 1.0f, MP_CURVE_LINEAR, 0};
    MP_PARAMINFO record{};
    WCHAR *text = nullptr;
    GUID format = GUID_NULL;
    DWORD count = 7;
    IUnknown *unknown = reinterpret_cast<IUnknown *>(1);
    // Taken after Detach, so any later change would come from the calls in the table.
    const ULONG outerCount = instance.outer.refCount;
    const struct {
        const char *name;
        std::function<HRESULT()> call;
        HRESULT expected;
    } calls[] = {
        {"QueryInterface", [&] { return params.QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&unknown)); },
         E_NOINTERFACE},
        {"AddRef", [&] { return static_cast<HRESULT>(static_cast<IMediaParams &>(params).AddRef()); }, 0},
        {"Release", [&] { return static_cast<HRESULT>(static_cast<IMediaParamInfo &>(params).Release()); }, 0},
        {"GetParam", [&] { return params.GetParam(1, &value); }, E_UNEXPECTED},
        {"SetParam", [&] { return params.SetParam(1, 0.75f); }, E_UNEXPECTED},
        {"AddEnvelope", [&] { return params.AddEnvelope(1, 1, &segment); }, E_UNEXPECTED},
        {"FlushEnvelope", [&] { return params.FlushEnvelope(1, 0, 10000); }, E_UNEXPECTED},
        {"SetTimeFormat", [&] { return params.SetTimeFormat(GUID_TIME_REFERENCE, 0); }, E_UNEXPECTED},
        {"GetParamCount", [&] { return params.GetParamCount(&count); }, E_UNEXPECTED},
        {"GetParamInfo", [&] { return params.GetParamInfo(1, &record); }, E_UNEXPECTED},
        {"GetParamText", [&] { return params.GetParamText(1, &text); }, E_UNEXPECTED},
        {"GetNumTimeFormats", [&] { return params.GetNumTimeFormats(&count); }, E_UNEXPECTED},
        {"GetSupportedTimeFormat", [&] { return params.GetSupportedTimeFormat(0, &format); }, E_UNEXPECTED},
        {"GetCurrentTimeFormat", [&] { return params.GetCurrentTimeFormat(&format, nullptr); }, E_UNEXPECTED},
        {"SetUICallback", [&] { return params.SetUICallback(&instance.callback); }, E_UNEXPECTED},
        {"ParamsBeginCapture", [&] { return params.ParamsBeginCapture(&index, 1, &value); }, E_UNEXPECTED},
        {"ParamsChanged", [&] { return params.ParamsChanged(&index, 1, &value); }, E_UNEXPECTED},
        {"ParamsEndCapture", [&] { return params.ParamsEndCapture(&index, 1, &value); }, E_UNEXPECTED},
    };
    for (const auto &call : calls)
        EXPECT_EQ(call.expected, call.call()) << call.name;
    // The query is the one call that does write its result, replacing the preset pointer with
    // null.
    EXPECT_EQ(nullptr, unknown);
    EXPECT_EQ(nullptr, text);
    EXPECT_EQ(7u, count);
    EXPECT_EQ(GUID_NULL, format);
    EXPECT_EQ(outerCount, instance.outer.refCount) << "nothing reaches the filter";
    EXPECT_TRUE(instance.callback.calls.empty());
}

// A host thread calls through the interfaces it holds while the host lets the filter itself go:
// the filter stays for the thread's calls, which all work, and goes with the thread's last release.
TEST(DXPlug, HostThreadHoldingMediaParamsKeepsTheFilterWhileItCalls) {
    HRESULT result = S_OK;
    CWatchedPlug::deleted = false;
    CWatchedPlug *plug = NewPlug<CWatchedPlug>(result);
    plug->NonDelegatingAddRef();
    ASSERT_EQ(S_OK, result);
    // Takes four references for the thread, which releases them itself at the end.
    CKeptMediaParams kept(Own(plug));
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};
    std::atomic<int> failures{0};
    std::thread host([&] {
        // Runs at least 20000 rounds and goes on until released is set, so calls are made before,
        // during and after the main thread's release. Odd rounds use SetParam, even ones
        // ParamsChanged.
        for (int i = 0; i < 20000 || !released; ++i) {
            DWORD index = static_cast<DWORD>(i % 5);
            MP_DATA value = (i % 3) * 0.5f;
            const HRESULT set =
                i % 2 ? kept.params->SetParam(index, value) : kept.callback->ParamsChanged(&index, 1, &value);
            started = true;
            // Failures are only counted here and checked once the thread has ended.
            if (set != S_OK)
                ++failures;
        }
        // After the main thread's release these are the last four references, so the filter is
        // deleted on this thread.
        kept.params->Release();
        kept.info->Release();
        kept.setCallback->Release();
        kept.callback->Release();
    });
    // Waits for the first finished call, so the release below happens while the thread is at work.
    while (!started)
        std::this_thread::yield();
    plug->NonDelegatingRelease();
    // Set only after the release, which guarantees that the loop does not end before it.
    released = true;
    // The join must come before deleted is read: that flag is a plain bool written by the other
    // thread, and the join orders the two.
    host.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_TRUE(CWatchedPlug::deleted);
}

} // namespace DXPlugTest
