/*
 * Runs the layer's filters inside the system's filter graph manager and checks connection,
 * streaming, flushing, enumeration and position queries. The fixture builds a graph of source,
 * transform and sink, but leaves the pins unconnected, so that a test can join them with Connect
 * or in its own way. Samples are pushed from the source through the transform, which halves them,
 * to the sink, whose records the tests read once the stream has ended. A run needs its pins
 * connected first, and the records are cleared before a second run is judged.
 */
#include "TestFilters.h"

#include <gtest/gtest.h>

#include <control.h>
#define STRSAFE_NO_DEPRECATE
#include <qedit.h>
#include <strmif.h>
#include <uuids.h>
#include <vfwmsgs.h>

namespace FilterGraphTest {

using namespace DirectShowBaseTest;

// C linkage keeps the namespace out of the symbol's name, so this refers to the definition in the
// linked library.
extern "C" const CLSID CLSID_SampleGrabber;

namespace {

// The stream has 256 * 6 * 2 = 3072 samples, so a sample's index fits in a short. Larger values
// that took the total past 32768 would make the cast in ExpectHalvedStream wrap.
constexpr int kFrames = 256;
constexpr int kBuffers = 6;
constexpr int kChannels = 2;

// Gives a reference the caller must release, or null when the object lacks the interface.
template <typename Interface> Interface *Query(IUnknown *object, REFIID id) {
    Interface *result = nullptr;
    object->QueryInterface(id, reinterpret_cast<void **>(&result));
    return result;
}

// Gives the filter's first input pin with a reference for the caller, or null if it has none.
IPin *InputPinOf(IBaseFilter *filter) {
    IEnumPins *pins = nullptr;
    filter->EnumPins(&pins);
    IPin *pin = nullptr;
    while (pins->Next(1, &pin, nullptr) == S_OK) {
        PIN_DIRECTION direction;
        pin->QueryDirection(&direction);
        if (direction == PINDIR_INPUT) {
            // Leaves before the Release below, so the reference Next added passes to the caller.
            break;
        }
        pin->Release();
        // Next need not write to the pointer at the end of the list, so without this a released
        // output pin could be returned.
        pin = nullptr;
    }
    pins->Release();
    return pin;
}

// A graph of the system's filter graph manager with our push source, halving transform and
// collecting sink, running free of the reference clock.
class FilterGraphTest : public testing::Test {
protected:
    void SetUp() override {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                         reinterpret_cast<void **>(&graph)));
        source = new CPushSource(PcmType(kChannels, 44100, 16), kFrames, kBuffers);
        halving = new CHalvingFilter();
        sink = new CCollectingSink();
        // The test's own references keep the filters usable through these raw pointers until
        // TearDown, whatever the graph does with its own.
        source->AddRef();
        halving->AddRef();
        sink->AddRef();
        ASSERT_EQ(S_OK, graph->AddFilter(source, L"Source"));
        ASSERT_EQ(S_OK, graph->AddFilter(halving, L"Halving"));
        ASSERT_EQ(S_OK, graph->AddFilter(sink, L"Sink"));
        IMediaFilter *mediaFilter = Query<IMediaFilter>(graph, IID_IMediaFilter);
        ASSERT_NE(nullptr, mediaFilter);
        mediaFilter->SetSyncSource(nullptr);
        mediaFilter->Release();
        control = Query<IMediaControl>(graph, IID_IMediaControl);
        ASSERT_NE(nullptr, control);
    }

    void TearDown() override {
        if (control) {
            // Streaming has to end before the graph and the filters are let go. CoUninitialize
            // comes last, after the COM references are released.
            control->Stop();
            control->Release();
        }
        if (graph) {
            graph->Release();
        }
        sink->Release();
        halving->Release();
        source->Release();
        CoUninitialize();
    }

    void Connect() {
        ASSERT_EQ(S_OK, graph->ConnectDirect(source->OutputPin(), halving->InputPin(), nullptr));
        // Unlike ConnectDirect, Connect allows the graph manager to put other filters in between.
        // ConnectionAgreesOnTheSourcesType checks that the sink is the direct peer.
        ASSERT_EQ(S_OK, graph->Connect(halving->OutputPin(), sink->InputPin()));
    }

    // Runs the graph until the sink has the end of stream, then stops it.
    void RunToEnd() {
        const HRESULT run = control->Run();
        // S_FALSE is a success code here: the graph accepted the call, but some filter has not
        // finished its change of state.
        ASSERT_TRUE(run == S_OK || run == S_FALSE) << std::hex << run;
        ASSERT_TRUE(sink->WaitForEndOfStream(10000));
        // The sink may see the end of stream while the source's thread is still returning from its
        // last calls, so both are awaited before Stop.
        source->WaitUntilPushed();
        ASSERT_EQ(S_OK, control->Stop());
    }

    void ExpectHalvedStream() {
        ASSERT_EQ(size_t(kFrames * kBuffers * kChannels), sink->samples.size());
        for (size_t i = 0; i < sink->samples.size(); ++i) {
            // Each sample should be half its index in the interleaved stream, rounded down: index
            // 7 gives 3 and the last index, 3071, gives 1535.
            ASSERT_EQ(static_cast<short>(i) / 2, sink->samples[i]) << "at " << i;
        }
        ASSERT_EQ(size_t(kBuffers), sink->startTimes.size());
        EXPECT_EQ(0, sink->startTimes[0]);
        // Times are in units of 100 ns: the second buffer starts after 256 frames, at 2560000000 /
        // 44100 = 58049, about 5.8 ms. The LL suffix matters, since that product exceeds a 32-bit
        // int.
        EXPECT_EQ(kFrames * 10000000LL / 44100, sink->startTimes[1]);
        // The first buffer after a start is marked as a break in the stream, and the one following
        // it continues it.
        EXPECT_TRUE(sink->discontinuities[0]);
        EXPECT_FALSE(sink->discontinuities[1]);
        EXPECT_EQ(1, sink->endOfStreams);
    }

    IGraphBuilder *graph = nullptr;
    IMediaControl *control = nullptr;
    CPushSource *source = nullptr;
    CHalvingFilter *halving = nullptr;
    CCollectingSink *sink = nullptr;
};

} // namespace

TEST_F(FilterGraphTest, ConnectionAgreesOnTheSourcesType) {
    Connect();
    AM_MEDIA_TYPE type{};
    ASSERT_EQ(S_OK, sink->InputPin()->ConnectionMediaType(&type));
    // Makes a copy, so the format block that ConnectionMediaType allocated for the caller can be
    // freed before the comparison.
    const DirectShowBase::CMediaType connected(type);
    DirectShowBase::FreeMediaType(type);
    EXPECT_TRUE(connected == PcmType(kChannels, 44100, 16));
    IPin *peer = nullptr;
    ASSERT_EQ(S_OK, halving->OutputPin()->ConnectedTo(&peer));
    EXPECT_EQ(sink->InputPin(), peer);
    peer->Release();
    EXPECT_NE(nullptr, halving->m_output.Allocator());
}

TEST_F(FilterGraphTest, SamplesStreamThroughTheTransform) {
    Connect();
    RunToEnd();
    ExpectHalvedStream();
    EXPECT_EQ(1, halving->activations);
}

TEST_F(FilterGraphTest, StreamRunsAgainAfterAStop) {
    Connect();
    RunToEnd();
    // Clears what the first run left, so that the sizes, times and single end of stream checked
    // below belong to the second run.
    sink->Reset();
    RunToEnd();
    ExpectHalvedStream();
    // One activation per run: stopping must deactivate the filter for the next run to activate it
    // again.
    EXPECT_EQ(2, halving->activations);
}

TEST_F(FilterGraphTest, PausedFilterIsActiveAndRefusesDisconnection) {
    Connect();
    const HRESULT paused = control->Pause();
    ASSERT_TRUE(paused == S_OK || paused == S_FALSE);
    FILTER_STATE state = State_Stopped;
    // With a timeout of 0 the call does not wait, so S_OK means that the change to paused is
    // already complete.
    EXPECT_EQ(S_OK, halving->GetState(0, &state));
    EXPECT_EQ(State_Paused, state);
    // Pins may be disconnected only while their filter is stopped, and paused counts as active.
    EXPECT_EQ(VFW_E_NOT_STOPPED, halving->InputPin()->Disconnect());
    ASSERT_EQ(S_OK, control->Stop());
    EXPECT_TRUE(halving->IsStopped());
}

TEST_F(FilterGraphTest, FlushesAndSegmentsPassDownstream) {
    Connect();
    // The graph is not running. The test calls the input pin directly, as an upstream output pin
    // would, and reads the effect at the sink.
    EXPECT_EQ(S_OK, halving->InputPin()->BeginFlush());
    EXPECT_TRUE(halving->m_input.IsFlushing());
    EXPECT_EQ(S_OK, halving->InputPin()->EndFlush());
    EXPECT_FALSE(halving->m_input.IsFlushing());
    EXPECT_EQ(1, sink->beginFlushes);
    EXPECT_EQ(1, sink->endFlushes);
    // Start, stop and rate of the segment must travel through the transform to reach the sink's
    // pin, where the first two are read back.
    EXPECT_EQ(S_OK, halving->InputPin()->NewSegment(10, 20, 1.0));
    EXPECT_EQ(10, sink->Pin().CurrentStartTime());
    EXPECT_EQ(20, sink->Pin().CurrentStopTime());
}

TEST_F(FilterGraphTest, RefusedTypeLeavesBothPinsUnconnected) {
    // This sink is set up for 8 bits while the source gives 16-bit samples, so the two have no
    // type in common.
    CCollectingSink *eightBit = new CCollectingSink(8);
    eightBit->AddRef();
    ASSERT_EQ(S_OK, graph->AddFilter(eightBit, L"Eight-bit sink"));
    ASSERT_EQ(S_OK, graph->ConnectDirect(source->OutputPin(), halving->InputPin(), nullptr));
    // ConnectDirect is essential here: with Connect the graph manager could insert a converter and
    // succeed.
    EXPECT_TRUE(FAILED(graph->ConnectDirect(halving->OutputPin(), eightBit->InputPin(), nullptr)));
    // A failed attempt must undo whatever the output pin had already set up, leaving both ends
    // free for another connection.
    EXPECT_FALSE(halving->m_output.IsConnected());
    IPin *peer = nullptr;
    EXPECT_EQ(VFW_E_NOT_CONNECTED, eightBit->InputPin()->ConnectedTo(&peer));
    EXPECT_EQ(nullptr, peer);
    graph->RemoveFilter(eightBit);
    eightBit->Release();
}

TEST_F(FilterGraphTest, EnumerationListsThePinsAndTheirTypes) {
    IEnumPins *pins = nullptr;
    ASSERT_EQ(S_OK, halving->EnumPins(&pins));
    IPin *found[3] = {};
    ULONG fetched = 0;
    // Three pins are asked for and two exist, so the call gives what it has, reports 2 and returns
    // S_FALSE.
    EXPECT_EQ(S_FALSE, pins->Next(3, found, &fetched));
    ASSERT_EQ(2u, fetched);
    // The order is part of the check: input first, then output. The skip and clone test depends on
    // it too.
    EXPECT_EQ(halving->InputPin(), found[0]);
    EXPECT_EQ(halving->OutputPin(), found[1]);
    found[0]->Release();
    found[1]->Release();
    pins->Release();
    IPin *output = nullptr;
    EXPECT_EQ(S_OK, halving->FindPin(L"Output", &output));
    EXPECT_EQ(halving->OutputPin(), output);
    output->Release();
    EXPECT_EQ(VFW_E_NOT_FOUND, halving->FindPin(L"Nothing", &output));

    IEnumMediaTypes *types = nullptr;
    ASSERT_EQ(S_OK, source->OutputPin()->EnumMediaTypes(&types));
    AM_MEDIA_TYPE *type = nullptr;
    // The fetched count may be null because a single item is asked for, where the result code
    // alone tells whether it came.
    EXPECT_EQ(S_OK, types->Next(1, &type, nullptr));
    EXPECT_TRUE(DirectShowBase::CMediaType(*type) == PcmType(kChannels, 44100, 16));
    // The enumerator allocates the type and its format block for the caller, who has to free both.
    DirectShowBase::DeleteMediaType(type);
    EXPECT_EQ(S_FALSE, types->Next(1, &type, nullptr));
    types->Release();
}

TEST_F(FilterGraphTest, EnumeratorsSkipResetAndCloneAtTheirPosition) {
    IEnumPins *pins = nullptr;
    ASSERT_EQ(S_OK, halving->EnumPins(&pins));
    IPin *found[2] = {};
    // With more than one item requested, a null count would leave the caller unable to tell how
    // many references it received.
    EXPECT_EQ(E_POINTER, pins->Next(2, found, nullptr));
    EXPECT_EQ(E_POINTER, pins->Next(1, nullptr, nullptr));
    // Passes the input pin, so the output pin is next for this enumerator and for the clone made
    // from it.
    EXPECT_EQ(S_OK, pins->Skip(1));
    IEnumPins *clone = nullptr;
    ASSERT_EQ(S_OK, pins->Clone(&clone));
    ASSERT_EQ(S_OK, clone->Next(1, found, nullptr));
    EXPECT_EQ(halving->OutputPin(), found[0]) << "the clone starts where its original stood";
    found[0]->Release();
    // The clone has already handed out the output pin, the last one, so nothing is left to skip.
    EXPECT_EQ(S_FALSE, clone->Skip(1));
    EXPECT_EQ(S_OK, clone->Reset());
    ASSERT_EQ(S_OK, clone->Next(1, found, nullptr));
    EXPECT_EQ(halving->InputPin(), found[0]);
    found[0]->Release();
    IUnknown *unknown = Query<IUnknown>(clone, IID_IUnknown);
    ASSERT_NE(nullptr, unknown);
    unknown->Release();
    EXPECT_EQ(nullptr, Query<IPin>(clone, IID_IPin));
    clone->Release();
    pins->Release();

    IEnumMediaTypes *types = nullptr;
    ASSERT_EQ(S_OK, source->OutputPin()->EnumMediaTypes(&types));
    IEnumMediaTypes *same = Query<IEnumMediaTypes>(types, IID_IEnumMediaTypes);
    EXPECT_EQ(types, same);
    same->Release();
    // The source offers one type. Skipping two fails without moving the position, which is why
    // skipping one still succeeds on the next line.
    EXPECT_EQ(S_FALSE, types->Skip(2));
    EXPECT_EQ(S_OK, types->Skip(1));
    IEnumMediaTypes *typesClone = nullptr;
    ASSERT_EQ(S_OK, types->Clone(&typesClone));
    AM_MEDIA_TYPE *type = nullptr;
    // The clone was taken at the end of the list, so it has nothing to give until its own Reset.
    EXPECT_EQ(S_FALSE, typesClone->Next(1, &type, nullptr));
    EXPECT_EQ(S_OK, typesClone->Reset());
    ASSERT_EQ(S_OK, typesClone->Next(1, &type, nullptr));
    DirectShowBase::DeleteMediaType(type);
    typesClone->Release();
    types->Release();
}

TEST_F(FilterGraphTest, OutputPinAnswersPositionThroughThePassThru) {
    Connect();
    IMediaSeeking *seeking = Query<IMediaSeeking>(halving->OutputPin(), IID_IMediaSeeking);
    ASSERT_NE(nullptr, seeking);
    // An aggregated object passes queries to its outer object, so asking the seeking interface for
    // IPin must lead back to the same pin.
    IPin *pin = Query<IPin>(seeking, IID_IPin);
    EXPECT_EQ(halving->OutputPin(), pin) << "the pass-through is aggregated by the pin";
    pin->Release();
    seeking->Release();
    IMediaPosition *position = Query<IMediaPosition>(halving->OutputPin(), IID_IMediaPosition);
    ASSERT_NE(nullptr, position);
    position->Release();
}

namespace {

// Keeps the 16-bit samples the system's sample grabber shows it.
class CGrabberCallback : public ISampleGrabberCB {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **result) override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_ISampleGrabberCB)) {
            *result = this;
            // No reference is added, which matches the fixed counts below.
            return S_OK;
        }
        *result = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the callback lives on the test's stack and must not be
    // deleted by a Release.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // Required by the interface but not used, since the test selects BufferCB.
    HRESULT STDMETHODCALLTYPE SampleCB(double, IMediaSample *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BufferCB(double, BYTE *buffer, LONG length) override {
        const auto *words = reinterpret_cast<const short *>(buffer);
        // The length is in bytes: a buffer of 256 stereo frames has 1024 of them, which adds 512
        // samples.
        samples.insert(samples.end(), words, words + length / 2);
        return S_OK;
    }

    std::vector<short> samples;
};

} // namespace

TEST_F(FilterGraphTest, DownstreamPinWithoutAllocatorGetsTheSystemOne) {
    IBaseFilter *grabber = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                     reinterpret_cast<void **>(&grabber)));
    ASSERT_EQ(S_OK, graph->AddFilter(grabber, L"Grabber"));
    CGrabberCallback callback;
    ISampleGrabber *grabbing = Query<ISampleGrabber>(grabber, IID_ISampleGrabber);
    ASSERT_NE(nullptr, grabbing);
    // The 1 selects BufferCB; 0 would select SampleCB and leave the vector empty.
    grabbing->SetCallback(&callback, 1);
    IPin *grabberInput = InputPinOf(grabber);
    ASSERT_NE(nullptr, grabberInput);
    ASSERT_EQ(S_OK, graph->ConnectDirect(source->OutputPin(), halving->InputPin(), nullptr));
    // Takes the place of the fixture's sink, which stays in the graph unconnected.
    ASSERT_EQ(S_OK, graph->ConnectDirect(halving->OutputPin(), grabberInput, nullptr));
    EXPECT_NE(nullptr, halving->m_output.Allocator());
    const HRESULT run = control->Run();
    ASSERT_TRUE(run == S_OK || run == S_FALSE);
    // The sink sees no stream here, so the source's own completion is what the test waits for
    // before stopping.
    source->WaitUntilPushed();
    control->Stop();
    ASSERT_EQ(size_t(kFrames * kBuffers * kChannels), callback.samples.size());
    // Sample 1000 of the stream carries half its index, 500.
    EXPECT_EQ(1000 / 2, callback.samples[1000]);
    // Detaches the callback from the grabber before the local object goes out of scope.
    grabbing->SetCallback(nullptr, 1);
    grabbing->Release();
    grabberInput->Release();
    graph->RemoveFilter(grabber);
    grabber->Release();
}

} // namespace FilterGraphTest
