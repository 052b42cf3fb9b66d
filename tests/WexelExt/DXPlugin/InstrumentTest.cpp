/*
 * Checks the COM behaviour of CInstrument and the name lists it hands out: result codes, ranges,
 * buffer handling and reference counts. The instrument makes a list on request, keeps a reference
 * of its own and gives the caller another, so repeated requests for the controllers or for one
 * bank's patches return the same object, and a list can outlive its instrument. The fixture
 * collects the caller's references through Keep and drops them at the end of each test.
 */
#include "WexelExt/DXPlugin/Instrument.h"

#include "Platform/DirectShowBase/Unknown.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace InstrumentTest {

using WexelExt::DXPlugin::CInstrument;

namespace {

// A "Default" instrument held for the test, and the lists it hands out released after it.
class InstrumentTest : public testing::Test {
protected:
    // A new instrument starts with a count of zero, so this AddRef makes the fixture's reference
    // the first, and the Release in the destructor the last.
    InstrumentTest() : m_instrument(new CInstrument("Default")) { m_instrument->AddRef(); }
    ~InstrumentTest() override {
        for (IMfxNameList *list : m_lists) {
            list->Release();
        }
        m_instrument->Release();
    }

    // Takes over one reference per call, so a list received twice must be kept twice. Null passes
    // through unrecorded.
    IMfxNameList *Keep(IMfxNameList *list) {
        if (list) {
            m_lists.push_back(list);
        }
        return list;
    }
    // Each call takes and keeps one more reference. The downcast relies on the controller list
    // being an IMfxNameList2 object.
    IMfxNameList2 *Controllers() {
        IMfxNameList *list = nullptr;
        EXPECT_EQ(S_OK, m_instrument->GetControllerNames(&list));
        return static_cast<IMfxNameList2 *>(Keep(list));
    }
    static std::string Title(IMfxNameList *list, int size = 64) {
        // The filler exposes a missing terminator: the string's own terminator comes only after
        // all the filler, which would then show up in the title.
        std::string text(size, '\x7f');
        EXPECT_EQ(S_OK, list->GetTitle(text.data(), size));
        return text.c_str();
    }
    static std::string NameAt(IMfxNameList *list, int index) {
        // The preset text tells an empty name that was written from a buffer left alone.
        char text[64] = "unchanged";
        EXPECT_EQ(S_OK, list->GetNameAt(index, text, sizeof text));
        return text;
    }

    IMfxInstrument *m_instrument;
    std::vector<IMfxNameList *> m_lists;
};

// Seven letters and the terminator need 8 bytes. A shorter buffer fails here, whereas the names
// and titles of lists are cut to fit.
TEST_F(InstrumentTest, NameNeedsRoomForItsTerminator) {
    char text[8] = {};
    EXPECT_EQ(S_OK, m_instrument->GetName(text, 8));
    EXPECT_STREQ("Default", text);
    EXPECT_EQ(E_POINTER, m_instrument->GetName(text, 7));
    EXPECT_EQ(E_POINTER, m_instrument->GetName(nullptr, 8));
}

// The module may unload (DllCanUnloadNow) only when no object of it lives: the instrument and each
// name list a host holds count, also once the instrument that made them went.
TEST(InstrumentObjects, TheInstrumentAndTheListsTheHostHoldsKeepTheModuleLoaded) {
    using DirectShowBase::CBaseObject;
    // The object count covers the whole module, so the test compares against its value at the
    // start.
    const LONG before = CBaseObject::GetObjectCount();
    IMfxInstrument *instrument = new CInstrument("Default");
    instrument->AddRef();
    EXPECT_EQ(before + 1, CBaseObject::GetObjectCount());

    IMfxNameList *controllers = nullptr;
    IMfxNameList *patches = nullptr;
    IMfxNameList *rpns = nullptr;
    ASSERT_EQ(S_OK, instrument->GetControllerNames(&controllers));
    ASSERT_EQ(S_OK, instrument->GetPatchNames(0, &patches));
    ASSERT_EQ(S_OK, instrument->GetRPNNames(&rpns));
    // The instrument and its three lists.
    EXPECT_EQ(before + 4, CBaseObject::GetObjectCount());

    // The instrument drops its own references to the lists as it goes; the caller's references
    // keep all three alive.
    instrument->Release();
    EXPECT_EQ(before + 3, CBaseObject::GetObjectCount());
    for (IMfxNameList *list : {controllers, patches, rpns}) {
        EXPECT_GT(CBaseObject::GetObjectCount(), before);
        list->Release();
    }
    EXPECT_EQ(before, CBaseObject::GetObjectCount());
}

TEST_F(InstrumentTest, AnswersItsOwnInterfacesOnly) {
    IUnknown *unknown = nullptr;
    ASSERT_EQ(S_OK, m_instrument->QueryInterface(IID_IMfxInstrument, reinterpret_cast<void **>(&unknown)));
    EXPECT_EQ(m_instrument, unknown);
    // A successful QueryInterface added a reference, which has to be given back.
    unknown->Release();
    // A non-null start value shows that the failing call clears the pointer.
    unknown = reinterpret_cast<IUnknown *>(1);
    EXPECT_EQ(E_NOINTERFACE, m_instrument->QueryInterface(IID_IMfxNameList, reinterpret_cast<void **>(&unknown)));
    EXPECT_EQ(nullptr, unknown);
}

TEST_F(InstrumentTest, BankAndPatchRanges) {
    struct Case {
        int bank, patch;
        HRESULT query1, query2;
    };
    const Case cases[] = {
        {-1, -1, S_FALSE, S_OK},
        {0, 0, S_FALSE, S_OK},
        {16383, 127, S_FALSE, S_OK},
        {16384, 0, E_INVALIDARG, E_INVALIDARG},
        {0, 128, E_INVALIDARG, E_INVALIDARG},
        {-2, 0, E_INVALIDARG, E_INVALIDARG},
    };
    // Banks run from -1 to 16383 and patches from -1 to 127. Within them PatchQuery1 answers
    // S_FALSE, which is still a success code, so a test with SUCCEEDED would not tell the two
    // queries apart.
    for (const Case &c : cases) {
        EXPECT_EQ(c.query1, m_instrument->PatchQuery1(c.bank, c.patch)) << c.bank << "," << c.patch;
        EXPECT_EQ(c.query2, m_instrument->PatchQuery2(c.bank, c.patch)) << c.bank << "," << c.patch;
    }
    IMfxNameList *list = nullptr;
    EXPECT_EQ(S_OK, m_instrument->GetPatchNames(-1, &list));
    // Kept before the failing call below reuses the variable; that call hands out no list to
    // release.
    Keep(list);
    EXPECT_EQ(E_INVALIDARG, m_instrument->GetPatchNames(16384, &list));
    EXPECT_EQ(E_POINTER, m_instrument->GetPatchNames(0, nullptr));
}

TEST_F(InstrumentTest, PatchListsAreMadeOncePerBank) {
    IMfxNameList *bank5 = nullptr, *bank0 = nullptr, *again = nullptr;
    ASSERT_EQ(S_OK, m_instrument->GetPatchNames(5, &bank5));
    ASSERT_EQ(S_OK, m_instrument->GetPatchNames(0, &bank0));
    ASSERT_EQ(S_OK, m_instrument->GetPatchNames(5, &again));
    // Three calls gave three references, although two of them are to the same list.
    Keep(bank5), Keep(bank0), Keep(again);
    EXPECT_NE(bank5, bank0);
    EXPECT_EQ(bank5, again);
    for (IMfxNameList *list : {bank5, bank0}) {
        EXPECT_EQ("Default Patches", Title(list));
        EXPECT_EQ("Sine", NameAt(list, 0));
        EXPECT_EQ("Square", NameAt(list, 1));
        EXPECT_EQ("Saw-Tooth", NameAt(list, 2));
        int count = 0;
        EXPECT_EQ(S_OK, list->GetIndexCount(&count));
        EXPECT_EQ(128, count);
    }
    // Five bytes hold four letters and the terminator.
    EXPECT_EQ("Defa", Title(bank5, 5));
}

TEST_F(InstrumentTest, NoteListIsAnEmptyListGivenWithSFalse) {
    IMfxNameList *notes = nullptr;
    // S_FALSE still comes with a list, so the caller owes a Release just as after S_OK.
    ASSERT_EQ(S_FALSE, m_instrument->GetNoteNames(3, 200, &notes));
    Keep(notes);
    ASSERT_NE(nullptr, notes);
    EXPECT_EQ("Default Notes", Title(notes));
    int named = -1;
    EXPECT_EQ(S_OK, static_cast<IMfxNameList2 *>(notes)->GetNamedCount(&named));
    EXPECT_EQ(0, named);
    MfxNamePosition position = reinterpret_cast<MfxNamePosition>(1);
    EXPECT_EQ(S_OK, static_cast<IMfxNameList2 *>(notes)->GetFirstPosition(&position));
    // The walk over an empty list ends at once, and the null outputs do not turn that into an
    // error.
    EXPECT_EQ(S_FALSE, static_cast<IMfxNameList2 *>(notes)->GetNextName(&position, nullptr, nullptr, 0));
}

TEST_F(InstrumentTest, ControllerListNamesVolumeAndPan) {
    IMfxNameList2 *list = Controllers();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ("Default Controllers", Title(list));
    int count = 0, named = 0;
    EXPECT_EQ(S_OK, list->GetIndexCount(&count));
    EXPECT_EQ(S_OK, list->GetNamedCount(&named));
    EXPECT_EQ(128, count);
    EXPECT_EQ(2, named);
    EXPECT_EQ("Volume", NameAt(list, 7));
    // An unnamed index within range is a success with an empty name for GetNameAt, while FindName
    // reports it with S_FALSE. Only indexes outside 0 to 127 are invalid.
    EXPECT_EQ("", NameAt(list, 8));
    char text[16];
    EXPECT_EQ(S_FALSE, list->FindName(8, text, sizeof text));
    EXPECT_EQ(S_OK, list->FindName(10, text, sizeof text));
    EXPECT_STREQ("Pan", text);
    EXPECT_EQ(E_INVALIDARG, list->GetNameAt(128, text, sizeof text));
    EXPECT_EQ(E_INVALIDARG, list->GetNameAt(-1, text, sizeof text));
    EXPECT_EQ(E_POINTER, list->GetNameAt(7, nullptr, 4));
    EXPECT_EQ(list, Controllers());
}

TEST_F(InstrumentTest, WalkingTheControllerListGivesNamedIndexesInOrder) {
    IMfxNameList2 *list = Controllers();
    MfxNamePosition position = nullptr;
    ASSERT_EQ(S_OK, list->GetFirstPosition(&position));
    std::vector<std::pair<int, std::string>> walked;
    int index = -1;
    char text[16];
    // GetNextName moves the position on by itself and skips unnamed indexes, so the loop runs
    // twice, for 7 and 10, before the end stops it.
    while (list->GetNextName(&position, &index, text, sizeof text) == S_OK) {
        walked.emplace_back(index, text);
    }
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{{7, "Volume"}, {10, "Pan"}}), walked);
    EXPECT_EQ(E_POINTER, list->GetNextName(nullptr, &index, text, sizeof text));
}

TEST_F(InstrumentTest, NamesAreCutToTheBufferAndTerminated) {
    IMfxNameList2 *list = Controllers();
    char text[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(S_OK, list->FindName(7, text, 4));
    EXPECT_STREQ("Vol", text);
    char untouched[2] = {'x', 'x'};
    // A size of zero succeeds without writing even a terminator.
    EXPECT_EQ(S_OK, list->GetNameAt(7, untouched, 0));
    EXPECT_EQ('x', untouched[0]);
}

TEST_F(InstrumentTest, RPNAndNRPNListsAreEmptyWithTheirCounts) {
    IMfxNameList *rpn = nullptr, *nrpn = nullptr;
    ASSERT_EQ(S_OK, m_instrument->GetRPNNames(&rpn));
    ASSERT_EQ(S_OK, m_instrument->GetNRPNNames(&nrpn));
    Keep(rpn), Keep(nrpn);
    EXPECT_EQ("Default RPNs", Title(rpn));
    EXPECT_EQ("Default NRPNs", Title(nrpn));
    int count = 0;
    EXPECT_EQ(S_OK, rpn->GetIndexCount(&count));
    // This counts the possible indexes, not the names.
    EXPECT_EQ(16383, count);
    EXPECT_EQ(E_POINTER, m_instrument->GetRPNNames(nullptr));
}

TEST_F(InstrumentTest, ArrayIsOneZeroFromTheTaskAllocator) {
    LONG *values = nullptr;
    int count = 0;
    ASSERT_EQ(S_OK, m_instrument->GetArray(&values, &count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(0, values[0]);
    // The array belongs to the caller, who must free it with the COM task allocator.
    CoTaskMemFree(values);
    EXPECT_EQ(E_POINTER, m_instrument->GetArray(nullptr, &count));
}

// Hosts hold the instrument and its lists from several threads: references taken and dropped at
// the same time keep an exact count.
TEST_F(InstrumentTest, ReferenceCountsStayExactAcrossThreads) {
    IMfxNameList2 *list = Controllers();
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([this, list] {
            // The fixture's references keep both counts above zero throughout, so neither object
            // can be destroyed mid-loop. One lost update among the 160000 pairs would shift the
            // final counts.
            for (int i = 0; i < 20000; ++i) {
                m_instrument->AddRef();
                list->AddRef();
                list->Release();
                m_instrument->Release();
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    // The fixture's reference and the one just taken; read after the joins, when no thread changes
    // the count.
    EXPECT_EQ(2u, m_instrument->AddRef());
    EXPECT_EQ(1u, m_instrument->Release());
    // The instrument's reference and the test's.
    EXPECT_EQ(3u, list->AddRef());
    EXPECT_EQ(2u, list->Release());
}

} // namespace

} // namespace InstrumentTest
