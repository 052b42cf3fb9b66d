// The plug-in sets up every custom-property value it makes before the value reads anything or is
// used: read from a state or a preset, copied to be updated in place, reset to its default, each
// gets the metadata of its property, the user's preferences (the global model's objects, through
// proxies on the model's thread) and the audio set-up. Prepare hands the new set-up to a copy of
// each value that runs with it and swaps the copy in; shut-down disconnects the values from the
// preferences and the metadata, holding no lock of the plug-in meanwhile.
#include "Audio/Plugin/FilePathsTestSupport.h"
#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "Wexel/Audio/DSP/AudioInit.h"
#include "Wexel/Audio/Plugin/MetadataConnect.h"
#include "Wexel/Audio/Plugin/PreferencesConnect.h"
#include "Wexel/Audio/Plugin/SampleRateValue.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/DataModel/Objects/CaptureString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace CustomPropertySetUpTest {

namespace Plugin = Wexel::Audio::Plugin;
namespace Objects = Wexel::DataModel::Objects;
using Wexel::CoreUtilities::StrEqual;
using Wexel::Serialization::CMemDataObject;

// What the values were told, in order, each line after the value's tag.
struct CEvents {
    void Add(const std::string &line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines.push_back(line);
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(mutex);
        return std::move(lines);
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};
CEvents &Events() {
    static CEvents events;
    return events;
}

// A value that runs with the audio set-up and reads the preferences and the metadata, with a tag
// stored as "tag". Reading a state writes "<tag> read" down.
class CSetUpValue final : public Objects::IDynamicPropertyValue,
                          public Plugin::ISampleRateValue,
                          public Wexel::Audio::DSP::IAudioInit {
public:
    static constexpr const char *ClassID = "{3F6D2A10-8B4C-4E57-9A31-6C2E0D8B7F45}";

    CSetUpValue() = default;
    explicit CSetUpValue(int tag) : tag(tag) {}
    // Copies share the preference, as hosted plug-in values do.
    CSetUpValue(const CSetUpValue &other) : tag(other.tag), rate(other.rate) {
        m_preferences.folder = other.m_preferences.folder;
    }

    const void *GetInterface(const char *id) const override {
        return const_cast<CSetUpValue *>(this)->GetInterface(id);
    }
    void *GetInterface(const char *id) override {
        if (StrEqual(id, ClassID))
            return this;
        if (StrEqual(id, Plugin::IPreferencesConnect::InterfaceID))
            return static_cast<Plugin::IPreferencesConnect *>(&m_preferences);
        if (StrEqual(id, Plugin::IMetadataConnect::InterfaceID))
            return static_cast<Plugin::IMetadataConnect *>(&m_metadata);
        if (StrEqual(id, ISampleRateValue::InterfaceID))
            return static_cast<ISampleRateValue *>(this);
        if (StrEqual(id, IAudioInit::InterfaceID))
            return static_cast<IAudioInit *>(this);
        return nullptr;
    }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override {
        return stream.WriteInt("tag", tag);
    }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) override {
        const bool read = stream.ReadInt("tag", &tag);
        Add("read");
        return read;
    }
    IDynamicPropertyValue *Clone() const override { return new CSetUpValue(*this); }
    bool IsEqual(const IDynamicPropertyValue &) const override { return false; }

    void SetSampleRate(double sampleRate) override {
        rate = sampleRate;
        Add("rate " + std::to_string(static_cast<int>(sampleRate)));
    }
    double GetSampleRate() const override { return rate; }
    void Init(const Wexel::Audio::DSP::AudioInitConfig &config) override {
        Add("init " + std::to_string(static_cast<int>(config.sampleRate)) + " " + std::to_string(config.maxBlockSize) +
            " " + std::to_string(config.connectedInputs) + " " + std::to_string(config.connectedOutputs));
    }

    int tag = 0;
    double rate = 0.0;
    // Runs during a disconnection, to see which locks are held then.
    static std::function<void()> onDisconnect;

private:
    void Add(const std::string &what) const { Events().Add(std::to_string(tag) + " " + what); }

    // Takes the preference "vst_plugins_path" it is handed (a proxy of the model's thread) and
    // writes its text down; lets it go at Disconnect.
    struct CPreferences final : Plugin::IPreferencesConnect {
        explicit CPreferences(CSetUpValue &value) : value(value) {}
        void Connect(Wexel::Runtime::INamedObjectsFactory &preferences) override {
            const char *id = Wexel::Runtime::TTypeInfo<Objects::ICaptureString>::GetInstance()->GetTypeID();
            folder = std::make_shared<std::unique_ptr<Objects::ICaptureString>>(
                static_cast<Objects::ICaptureString *>(preferences.GetNamedObject("vst_plugins_path", id, nullptr)));
            value.Add(std::string("preferences ") + (*folder ? (*folder)->GetValue() : "(none)"));
        }
        void Disconnect() override {
            if (onDisconnect)
                onDisconnect();
            if (folder)
                folder->reset();
            value.Add("preferences disconnected");
        }
        CSetUpValue &value;
        std::shared_ptr<std::unique_ptr<Objects::ICaptureString>> folder;
    };
    struct CMetadata final : Plugin::IMetadataConnect {
        explicit CMetadata(CSetUpValue &value) : value(value) {}
        void Connect(Wexel::Runtime::INamedObjectsFactory &metadata) override {
            value.Add(metadata.GetNamedObject("vendor", "", nullptr) ? "metadata" : "metadata without vendor");
        }
        void Disconnect() override { value.Add("metadata disconnected"); }
        CSetUpValue &value;
    };
    CPreferences m_preferences{*this};
    CMetadata m_metadata{*this};
};
std::function<void()> CSetUpValue::onDisconnect;

class CStored final : public Wexel::Serialization::ISerialize {
public:
    explicit CStored(const CMemDataObject &values) : m_values(values) {}
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override { return m_values.CopyTo(stream); }

private:
    const CMemDataObject &m_values;
};

// The property's metadata: answers "vendor" with itself.
class CMetadataObjects final : public Wexel::Runtime::INamedObjectsFactory,
                               public Wexel::Runtime::IClonableNamedObjectsFactory {
public:
    void *GetNamedObject(const char *name, const char *, Wexel::System::IThreadInvoker *) override {
        return StrEqual(name, "vendor") ? this : nullptr;
    }
    IClonableNamedObjectsFactory *Clone() const override { return new CMetadataObjects; }
};

// The test filter with one more custom property, "Slot", whose default is value 1.
class CSlotFilter final : public PluginTest::CInternalsTestFilter {
public:
    CSlotFilter() {
        Objects::CCustomPropertyInfo slot("Slot", "");
        slot.SetDefaultValue(CSetUpValue(1));
        CMetadataObjects metadata;
        slot.SetNamedObjectsFactory(&metadata);
        m_inputCustomPropertyInfos.Add(slot);
    }
};

// The plug-in's folders in the test's own folder: its global model names "vst_plugins_path", as a
// persistent object (the global model keeps only what is persistent, exposed or used).
class CGlobalModelPaths : public Plugin::CAudioPluginFilePathsBase {
public:
    explicit CGlobalModelPaths(const std::string &root) {
        m_globalModelFile = (root + "\\global.model").c_str();
        m_userDataFolder = (root + "\\user\\").c_str();
        PluginTest::WriteFile(root + "\\global.model",
                              "<MODEL><STRING id='vst_plugins_path' default='D:\\Plugins' persistent='true'/></MODEL>");
    }
};

class CustomPropertySetUp : public PluginTest::CTempFolderTest {
protected:
    void SetUp() override {
        CTempFolderTest::SetUp();
        m_settings = std::make_unique<Plugin::TAudioPluginConfig<CGlobalModelPaths>>(m_root);
        Plugin::CPluginDefinition definition;
        definition.dsp = new CSlotFilter;
        m_internals = std::make_unique<Plugin::CAudioPluginInternals>(definition, *m_settings);
        m_inputs = std::make_unique<PluginTest::CInputAdapter>(m_internals->GetInputParamInfos());
        m_outputs = std::make_unique<PluginTest::COutputAdapter>(m_internals->GetOutputParamInfos());
        m_internals->Connect(m_inputs.get(), m_outputs.get(), nullptr, nullptr);
        Prepare(48000.0, 256);
        Events().Take();
    }
    void TearDown() override {
        CSetUpValue::onDisconnect = nullptr;
        m_internals.reset();
        m_settings.reset();
        Events().Take();
        CTempFolderTest::TearDown();
    }

    void Prepare(double rate, int maxBlock) {
        Wexel::Audio::DSP::CFilterSetup setup;
        setup.maxBlockSize = maxBlock;
        m_internals->Prepare(rate, setup);
    }
    Plugin::CInputCustomPropertyFactories::Factory &Slot() { return m_internals->GetInputCustomProperties()[1]; }
    const CSetUpValue &Current() {
        Wexel::Core::CAutoLock guard(Slot());
        return static_cast<const CSetUpValue &>(Slot().GetCurrentItem()->GetValue());
    }
    // A state of the instance whose slot holds the value of the tag.
    CMemDataObject StateWith(int tag) {
        Slot().SetValue(CSetUpValue(tag));
        CMemDataObject state;
        EXPECT_TRUE(m_internals->WriteState(state));
        Events().Take();
        return state;
    }

    std::unique_ptr<Plugin::TAudioPluginConfig<CGlobalModelPaths>> m_settings;
    std::unique_ptr<Plugin::CAudioPluginInternals> m_internals;
    std::unique_ptr<PluginTest::CInputAdapter> m_inputs;
    std::unique_ptr<PluginTest::COutputAdapter> m_outputs;
};

TEST_F(CustomPropertySetUp, EveryValueThePluginMakesIsSetUpBeforeItReadsOrIsUsed) {
    // What each way of making a value tells the value made (tagged 0 until it reads its tag), in
    // the order of the set-up (metadata, preferences, audio), and the tag in the slot afterwards.
    struct CCase {
        const char *what;
        std::function<void()> make;
        std::vector<std::string> told;
        int tag;
    };
    const CCase cases[] = {
        {"a state",
         [&] { m_internals->ReadState(StateWith(5)); },
         {"0 metadata", "0 preferences D:\\Plugins", "0 rate 48000", "0 init 48000 256 2 2", "5 read"},
         5},
        {"an update in place",
         [&] {
             m_internals->ReadState(StateWith(6));
             Events().Take();
             CMemDataObject content;
             content.WriteInt("tag", 7);
             CMemDataObject slot;
             slot.WriteObject(Wexel::Serialization::ContentChildName(CSetUpValue::ClassID).c_str(), CStored(content));
             CMemDataObject objects;
             objects.WriteObject("obj1", CStored(slot));
             Wexel::Serialization::CXmlDataObject step("Preset", 0);
             step.WriteObject("inputCustomProperties", CStored(objects));
             step.SetDifferential(true);
             m_internals->ReadState(step);
         },
         // A copy of the current value, already at the rate.
         {"6 metadata", "6 preferences D:\\Plugins", "6 init 48000 256 2 2", "7 read"},
         7},
        {"a reset",
         [&] {
             StateWith(8);
             m_internals->ResetToDefaults();
         },
         {"1 metadata", "1 preferences D:\\Plugins", "1 rate 48000", "1 init 48000 256 2 2"},
         1},
    };
    for (const CCase &c : cases) {
        c.make();
        EXPECT_EQ(c.told, Events().Take()) << c.what;
        EXPECT_EQ(c.tag, Current().tag) << c.what;
    }
}

TEST_F(CustomPropertySetUp, PrepareHandsTheNewSetUpToACopySwappedIn) {
    Slot().SetValue(CSetUpValue(3));
    Events().Take();
    const CSetUpValue *before = &Current();
    Prepare(96000.0, 128);
    EXPECT_EQ((std::vector<std::string>{"3 rate 96000", "3 init 96000 128 2 2"}), Events().Take());
    EXPECT_NE(before, &Current());
    EXPECT_EQ(96000.0, Current().rate);
    // The same set-up again: the rate stays, the record comes all the same.
    Prepare(96000.0, 128);
    EXPECT_EQ((std::vector<std::string>{"3 init 96000 128 2 2"}), Events().Take());
}

TEST_F(CustomPropertySetUp, ShutdownDisconnectsTheValuesHoldingNoLockOfThePlugin) {
    m_internals->ReadState(StateWith(4));
    Events().Take();
    std::atomic<bool> taken{false};
    bool takenWhileDisconnecting = false;
    std::thread other;
    CSetUpValue::onDisconnect = [&] {
        // Another thread takes the input objects' lock while the value is disconnected.
        other = std::thread([&] {
            Wexel::Core::CAutoLock guard(Slot());
            taken = true;
        });
        takenWhileDisconnecting = PluginTest::WaitFor([&] { return taken.load(); }, 2000);
    };
    m_internals->Shutdown();
    if (other.joinable())
        other.join();
    EXPECT_TRUE(takenWhileDisconnecting);
    const std::vector<std::string> events = Events().Take();
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "4 preferences disconnected"));
    EXPECT_NE(events.end(), std::find(events.begin(), events.end(), "4 metadata disconnected"));
}

} // namespace CustomPropertySetUpTest

template struct Wexel::Runtime::TStaticFactory<CustomPropertySetUpTest::CSetUpValue,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;
