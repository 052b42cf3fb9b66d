/*
 * Tests when a plug-in instance counts as being read, and how that answer reaches its DSP and its
 * editor. A reader is either connected, which counts until it disconnects, or noted by a single
 * read, which counts for a limited lease. The first tests drive the counter alone with made-up
 * times, so that none of them has to wait. The later ones go through a whole instance: a block or
 * a prepare passes a changed answer to the test DSP, which logs it in displayTold, and opening,
 * showing, hiding and closing the editor moves the connected count.
 */
#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "Wexel/Audio/Plugin/AudioPluginFromCore.h"
#include "Wexel/Audio/Plugin/DisplayReaders.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace DisplayReadersTest {

using namespace PluginTest;
using namespace std::chrono_literals;
using Plugin::CDisplayReaders;
using CClock = CDisplayReaders::CClock;

// The block size matches the 64 frames that the driver runs, so one RunBlock(64) stays within the
// prepared maximum.
DSP::CFilterSetup BlocksOf64() {
    DSP::CFilterSetup setup;
    setup.maxBlockSize = 64;
    setup.resetInputValues = false;
    return setup;
}

// Connections are counted, not flagged: after two connects and one disconnect the count is 1, so
// there is still a reader.
TEST(DisplayReaders, ConnectedReadersCountUntilTheLastDisconnects) {
    CDisplayReaders readers;
    EXPECT_FALSE(readers.HasReaders());
    readers.Connect();
    readers.Connect();
    readers.Disconnect();
    EXPECT_TRUE(readers.HasReaders());
    readers.Disconnect();
    EXPECT_FALSE(readers.HasReaders());
}

// The times are passed in, so the edges of the lease can be checked to the millisecond without
// sleeping.
TEST(DisplayReaders, AReadCountsForTheLeaseAfterItAndEachReadRenewsIt) {
    const CClock::time_point read = CClock::now();
    const CClock::duration lease = CDisplayReaders::kReadLease;
    struct SCase {
        const char *name;
        CClock::duration after;
        bool reader;
    };
    // The lease is open at its end: lease - 1ms still counts and lease itself does not. A time
    // just before the read counts too, so a query whose clock value was taken slightly earlier
    // than the read isn't answered with no.
    const SCase cases[] = {
        {"asked before the read was noted", -1ms, true},
        {"at the read", 0ms, true},
        {"just before the lease ends", lease - 1ms, true},
        {"when the lease ends", lease, false},
        {"long after", lease + 1h, false},
    };
    for (const SCase &c : cases) {
        // Each case takes new readers, because a read noted by an earlier case would break the
        // check made before any read.
        SCOPED_TRACE(c.name);
        CDisplayReaders readers;
        EXPECT_FALSE(readers.HasReadersAt(read + c.after)) << "before any read";
        readers.NoteReadAt(read);
        EXPECT_EQ(c.reader, readers.HasReadersAt(read + c.after));
    }
    CDisplayReaders readers;
    readers.NoteReadAt(read);
    // The second read comes exactly when the first lease has run out, so the lease now ends at 2 *
    // lease, and 2 * lease - 1ms can only be covered by the renewal.
    readers.NoteReadAt(read + lease);
    EXPECT_TRUE(readers.HasReadersAt(read + 2 * lease - 1ms));
    readers.Connect();
    EXPECT_TRUE(readers.HasReadersAt(read + 10 * lease)) << "a connected reader needs no read";
}

// The DSP hears at the next block whether anything reads its outputs, and only when that changed.
TEST(DisplayReaders, TheInstanceTellsTheDSPAtTheNextBlockWhenReadersComeAndGo) {
    CTestPlugin plugin;
    plugin.Connect();
    // Connecting alone already tells the DSP once, so the log starts with one false and later
    // entries are changes only.
    EXPECT_EQ(std::vector<bool>{false}, plugin.dsp->displayTold) << "nobody reads a new instance's outputs";
    ASSERT_TRUE(plugin.internals->Prepare(44100.0, BlocksOf64()));
    CWrapperDriver driver(*plugin.internals, 2, 64);
    driver.RunBlock(64);
    EXPECT_EQ(std::vector<bool>{false}, plugin.dsp->displayTold);

    CDisplayReaders &readers = plugin.internals->GetDisplayReaders();
    readers.Connect();
    // Connect by itself leaves the log at one entry; the first block after it adds true and the
    // second block adds nothing.
    EXPECT_EQ(1u, plugin.dsp->displayTold.size()) << "only between blocks";
    driver.RunBlock(64);
    driver.RunBlock(64);
    EXPECT_EQ((std::vector<bool>{false, true}), plugin.dsp->displayTold);
    // The count goes from 1 to 2 and back to 1 between two blocks, so the answer stays true and
    // nothing is told.
    readers.Connect();
    readers.Disconnect();
    driver.RunBlock(64);
    EXPECT_EQ(2u, plugin.dsp->displayTold.size()) << "one reader is left";
    readers.Disconnect();
    driver.RunBlock(64);
    EXPECT_EQ((std::vector<bool>{false, true, false}), plugin.dsp->displayTold);
    // A noted read is enough without any connection. No block runs after it, so the fourth entry
    // can only come from Prepare.
    readers.NoteRead();
    ASSERT_TRUE(plugin.internals->Prepare(48000.0, BlocksOf64()));
    EXPECT_EQ((std::vector<bool>{false, true, false, true}), plugin.dsp->displayTold) << "a prepare tells it too";
}

// What a host's page does: it opens the editor in a window of its own to learn its size, then
// opens it in the page and shows it; it hides it with the page and closes it at the end.
TEST(DisplayReaders, TheEditorReadsWhileItIsOpenAndShown) {
    CTestPlugin plugin;
    plugin.Connect();
    Plugin::IPluginGUI *editor = plugin.internals->GetGUI();
    ASSERT_NE(nullptr, editor);
    const CDisplayReaders &readers = plugin.internals->GetDisplayReaders();
    struct SStep {
        const char *name;
        std::function<void()> call;
        bool reader;
    };
    // The steps run on one editor and build on each other, so their order matters. Open and shown
    // must both hold: Show(true) on a closed editor only has its effect at the next Open, which is
    // why "opened while shown" is a reader without a further Show.
    const SStep steps[] = {
        {"opened to learn its size", [editor] { editor->Open(nullptr); }, false},
        {"opened in the page and shown", [editor] { editor->Open(nullptr), editor->Show(true); }, true},
        {"hidden with its page", [editor] { editor->Show(false); }, false},
        {"shown again", [editor] { editor->Show(true); }, true},
        {"closed", [editor] { editor->Close(); }, false},
        {"shown while closed", [editor] { editor->Show(true); }, false},
        {"opened while shown", [editor] { editor->Open(nullptr); }, true},
        {"closed again", [editor] { editor->Close(); }, false},
    };
    for (const SStep &step : steps) {
        SCOPED_TRACE(step.name);
        step.call();
        EXPECT_EQ(step.reader, readers.HasReaders());
        // The count is checked beside the answer because a repeated Open or Show must not connect
        // twice; a count of 2 would leave a reader behind after Close.
        EXPECT_EQ(step.reader ? 1 : 0, readers.GetConnectedCount());
    }
    int width = 0, height = 0;
    editor->GetSize(width, height);
    EXPECT_EQ(plugin.gui->width, width) << "every call reaches the editor";
}

// Here Open alone makes the reader, with no Show call, and Close takes it away again.
TEST(DisplayReaders, AHostingEditorOfTheProductIsAReaderWhileOpen) {
    Plugin::CPluginDefinition definition;
    definition.dsp = new CInternalsTestFilter();
    definition.gui = new CTestGUI(std::make_shared<std::vector<std::string>>());
    CTestStaticSettings settings;
    Plugin::CAudioPluginFromCore product("", definition, new Plugin::CAudioPluginInternals(definition, settings));
    ASSERT_NE(nullptr, product.GetEditor());
    const CDisplayReaders &readers = product.GetInternals().GetDisplayReaders();
    EXPECT_TRUE(product.GetEditor()->Open(nullptr));
    EXPECT_TRUE(readers.HasReaders());
    product.GetEditor()->Close();
    EXPECT_FALSE(readers.HasReaders());
}

TEST(DisplayReaders, AnInstanceWithoutEditorHasNone) {
    CTestPlugin::COptions options;
    options.withGUI = false;
    CTestPlugin plugin(options);
    EXPECT_EQ(nullptr, plugin.internals->GetGUI());
}

} // namespace DisplayReadersTest
