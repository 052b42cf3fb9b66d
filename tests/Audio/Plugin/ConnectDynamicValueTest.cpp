// What a new dynamic value is handed: metadata, preferences and the audio set-up, in that order,
// each only when given and answered.
#include "Wexel/Audio/Plugin/ConnectDynamicValue.h"

#include "Wexel/Audio/DSP/AudioInit.h"
#include "Wexel/Audio/Plugin/MetadataConnect.h"
#include "Wexel/Audio/Plugin/PreferencesConnect.h"
#include "Wexel/Audio/Plugin/PreferencesModel.h"
#include "Wexel/Audio/Plugin/SampleRateValue.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"
#include "Wexel/DataModel/ObjectInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ConnectDynamicValueTest {

using Wexel::Audio::DSP::AudioInitConfig;
using Wexel::Audio::Plugin::ConnectDynamicValue;
using Wexel::CoreUtilities::StrEqual;
using Log = std::vector<std::string>;

// Answers the names it is asked for with itself, and writes the questions down.
class CNames : public Wexel::Runtime::INamedObjectsFactory, public Wexel::Runtime::IClonableNamedObjectsFactory {
public:
    // The log is held by reference and has to outlive this object and its clones.
    explicit CNames(Log &log, const char *who) : m_log(log), m_who(who) {}
    void *GetNamedObject(const char *name, const char *, Wexel::System::IThreadInvoker *) override {
        // With "metadata" as the owner and "Vendor" as the name, the entry reads "metadata asked
        // for Vendor".
        m_log.push_back(m_who + " asked for " + name);
        return nullptr;
    }
    // A clone writes to the same log under the same owner, so a question is recorded alike whether
    // the original or a clone is asked. The caller owns the clone.
    IClonableNamedObjectsFactory *Clone() const override { return new CNames(m_log, m_who.c_str()); }

private:
    Log &m_log;
    std::string m_who;
};

class CPreferences : public Wexel::Audio::Plugin::IPreferencesModel {
public:
    explicit CPreferences(Log &log) : names(log, "preferences") {}
    Wexel::Runtime::INamedObjectsFactory &GetNamedObjectsFactory() override { return names; }
    Wexel::System::IThreadInvoker *GetThreadInvoker() override { return nullptr; }
    CNames names;
};

// Writes down a connection; the metadata's part asks for a name while connected.
template <class I> class TConnectLog : public I {
public:
    // Only the pointers are kept, so both texts must outlive the object; the string literals
    // passed in this test do. A null asks means that no name is asked for.
    TConnectLog(Log &log, const char *what, const char *asks) : m_log(log), m_what(what), m_asks(asks) {}
    void Connect(Wexel::Runtime::INamedObjectsFactory &factory) override {
        // Logged before the question, so "metadata" comes ahead of "metadata asked for Vendor" in
        // the expected calls.
        m_log.push_back(m_what);
        if (m_asks)
            factory.GetNamedObject(m_asks, "", nullptr);
    }
    void Disconnect() override {}

private:
    Log &m_log;
    const char *m_what;
    const char *m_asks;
};

// A value that answers the interfaces it is made with and writes down every call.
class CValue : public Wexel::Runtime::IDynamicObject,
               public Wexel::Audio::Plugin::ISampleRateValue,
               public Wexel::Audio::DSP::IAudioInit {
public:
    CValue(Log &log, bool answers, double rate = 0)
        : m_log(log), m_answers(answers), m_rate(rate), m_metadata(log, "metadata", "Vendor"),
          m_preferences(log, "preferences", nullptr) {}
    const void *GetInterface(const char *id) const override { return const_cast<CValue *>(this)->GetInterface(id); }
    void *GetInterface(const char *id) override {
        // Stands for a value that supports none of the parts: every interface is refused, whatever
        // the id.
        if (!m_answers)
            return nullptr;
        // Metadata and preferences are answered by members and not by base classes, because both
        // interfaces have a Connect with the same signature and a single override could not tell
        // which one was called.
        if (StrEqual(id, Wexel::Audio::Plugin::IMetadataConnect::InterfaceID))
            return static_cast<Wexel::Audio::Plugin::IMetadataConnect *>(&m_metadata);
        if (StrEqual(id, Wexel::Audio::Plugin::IPreferencesConnect::InterfaceID))
            return static_cast<Wexel::Audio::Plugin::IPreferencesConnect *>(&m_preferences);
        // The cast picks the right base before the pointer becomes void*, since with several bases
        // their addresses can differ and the receiver casts straight back to the interface.
        if (StrEqual(id, ISampleRateValue::InterfaceID))
            return static_cast<ISampleRateValue *>(this);
        if (StrEqual(id, IAudioInit::InterfaceID))
            return static_cast<IAudioInit *>(this);
        return nullptr;
    }
    void SetSampleRate(double rate) override {
        // The cast to int drops the decimals std::to_string would add, giving "rate 48000".
        m_log.push_back("rate " + std::to_string(static_cast<int>(rate)));
        m_rate = rate;
    }
    // Starts at the rate given to the constructor, which is how a case makes the value run at the
    // new rate beforehand.
    double GetSampleRate() const override { return m_rate; }
    void Init(const AudioInitConfig &config) override {
        m_log.push_back("init " + std::to_string(static_cast<int>(config.sampleRate)) + " " +
                        std::to_string(config.maxBlockSize));
    }

private:
    Log &m_log;
    bool m_answers;
    double m_rate;
    TConnectLog<Wexel::Audio::Plugin::IMetadataConnect> m_metadata;
    TConnectLog<Wexel::Audio::Plugin::IPreferencesConnect> m_preferences;
};

TEST(ConnectDynamicValue, EachPartGoesToTheValueWhenGivenAndAnsweredInItsOrder) {
    Log log;
    CNames metadata(log, "metadata");
    Wexel::DataModel::CObjectInfo info("Slot", "", &metadata);
    Wexel::DataModel::CObjectInfo bare("Slot", "");
    CPreferences preferences(log);
    AudioInitConfig audio;
    audio.sampleRate = 48000;
    audio.maxBlockSize = 512;
    // One row is one call: what the value answers, the rate it starts with, what is handed over,
    // and the exact log expected, order included.
    struct Case {
        const char *name;
        bool answers;
        double rate;
        const Wexel::DataModel::IConstObjectInfo *info;
        bool withPreferences, withAudio;
        Log calls;
    } cases[] = {
        {"everything", true, 44100, &info, true, true,
         {"metadata", "metadata asked for Vendor", "preferences", "rate 48000", "init 48000 512"}},
        {"the same rate is not set again", true, 48000, nullptr, false, true, {"init 48000 512"}},
        {"a record without metadata", true, 0, &bare, false, false, {}},
        {"nothing given", true, 0, nullptr, false, false, {}},
        {"nothing answered", false, 0, &info, true, true, {}},
    };
    for (const Case &c : cases) {
        log.clear();
        // A fresh value for each case, so a rate set in one case does not reach the next.
        // Constructing it logs nothing.
        CValue value(log, c.answers, c.rate);
        // Parts a case leaves out are passed as null. In the first case the value starts at 44100,
        // so both "rate 48000" and "init 48000 512" follow; in the second it is already at 48000
        // and only the init entry is left.
        ConnectDynamicValue(value, c.info, c.withPreferences ? &preferences : nullptr, c.withAudio ? &audio : nullptr);
        EXPECT_EQ(c.calls, log) << c.name;
    }
}

} // namespace ConnectDynamicValueTest
