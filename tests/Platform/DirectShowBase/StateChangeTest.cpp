#include "TestFilters.h"

#include <gtest/gtest.h>

#include <vfwmsgs.h>

namespace StateChangeTest {

using namespace DirectShowBaseTest;

// {6A0F2E51-4C3B-4D7A-9E18-5B2C7D40A1F3}
const CLSID kPinsFilterClsid = {0x6a0f2e51, 0x4c3b, 0x4d7a, {0x9e, 0x18, 0x5b, 0x2c, 0x7d, 0x40, 0xa1, 0xf3}};

// A pin that takes any type and counts its activations; Active answers what it is told to.
class CCountingPin : public CBasePin {
public:
    CCountingPin(CBaseFilter *filter, CCritSec *lock, const wchar_t *name, PIN_DIRECTION direction)
        : CBasePin(L"Counting pin", filter, lock, nullptr, name, direction) {}

    HRESULT CheckMediaType(const CMediaType *) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE BeginFlush() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EndFlush() override { return S_OK; }
    HRESULT Active() override {
        ++actives;
        return activeResult;
    }
    HRESULT Inactive() override {
        ++inactives;
        return S_OK;
    }

    HRESULT activeResult = S_OK;
    int actives = 0;
    int inactives = 0;
};

// Three pins of one direction.
class CPinsFilter : public CBaseFilter {
public:
    explicit CPinsFilter(PIN_DIRECTION direction)
        : CBaseFilter(L"Pins filter", nullptr, &m_lock, kPinsFilterClsid),
          pins{{this, &m_lock, L"0", direction}, {this, &m_lock, L"1", direction}, {this, &m_lock, L"2", direction}} {}

    int GetPinCount() override { return 3; }
    CBasePin *GetPin(int index) override { return index >= 0 && index < 3 ? &pins[index] : nullptr; }

private:
    CCritSec m_lock;

public:
    CCountingPin pins[3];
};

// A pause that one of the pins refuses leaves the filter stopped with none of its pins active:
// those made active before it go inactive again, and a later pause starts afresh.
TEST(StateChangeTest, PauseThatAPinRefusesLeavesEveryPinInactive) {
    for (int refusing = 0; refusing < 3; ++refusing) {
        SCOPED_TRACE(refusing);
        auto *filter = new CPinsFilter(PINDIR_OUTPUT);
        auto *peer = new CPinsFilter(PINDIR_INPUT);
        filter->AddRef();
        peer->AddRef();
        const CMediaType type = PcmType(2, 44100, 16);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(S_OK, filter->pins[i].Connect(&peer->pins[i], &type));
        }
        filter->pins[refusing].activeResult = E_OUTOFMEMORY;
        EXPECT_EQ(E_OUTOFMEMORY, filter->Pause());
        FILTER_STATE state = State_Running;
        filter->GetState(0, &state);
        EXPECT_EQ(State_Stopped, state);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(filter->pins[i].actives, filter->pins[i].inactives + (i == refusing ? 1 : 0)) << "pin " << i;
        }

        filter->pins[refusing].activeResult = S_OK;
        EXPECT_EQ(S_OK, filter->Pause());
        EXPECT_EQ(S_OK, filter->Stop());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(filter->pins[i].actives, filter->pins[i].inactives + (i == refusing ? 1 : 0)) << "pin " << i;
        }
        for (int i = 0; i < 3; ++i) {
            peer->pins[i].Disconnect();
            filter->pins[i].Disconnect();
        }
        peer->Release();
        filter->Release();
    }
}

} // namespace StateChangeTest
