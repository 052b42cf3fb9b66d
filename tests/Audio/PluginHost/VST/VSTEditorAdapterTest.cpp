/*
 * Walks an editor adapter through open, idle, resize and close in a real child window, checking
 * the requests the plug-in logs against the size the adapter reports. The driver sets the
 * rectangle the plug-in will answer with; the adapter turns it into a width and height and raises
 * its size event. The opcode checks read what was logged since the last clear, so the clears are
 * part of the order of the steps.
 */
#include "Wexel/Audio/PluginHost/VST/VSTEditorAdapter.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "GUI/Support/TestWindows.h"
#include "Platform/VST2/Opcodes.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace VSTEditorAdapterTest {

using VST2TestSupport::CDriver;
using Wexel::Core::C2DSize;
using WexelTest::CEventCounter;
using namespace VST2;

C2DSize SizeOf(Wexel::Audio::Plugin::IPluginEditor &editor) {
    C2DSize size;
    editor.GetSize(size);
    return size;
}

// The rectangle is asked once the editor is open, never before: a plug-in may build an editor of
// its own to answer a closed one's.
TEST(VSTEditorAdapterTest, TheRectangleIsAskedOnceTheEditorIsOpen) {
    CDriver driver;
    auto adapter = driver.Create();
    auto *editor = adapter->GetEditorAdapter();
    ASSERT_NE(nullptr, editor);
    HWND pane = CreateWindowExA(0, GUITest::TestWindowClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                GUITest::SharedTopLevel(), nullptr, GetModuleHandleA(nullptr), nullptr);
    // The arguments run top, left, bottom, right: 420 - 20 gives the width 400 and 310 - 10 the
    // height 300.
    driver.SetEditorRect(10, 20, 310, 420);
    // Attached before the open, so that the change from the closed size is counted as the first.
    CEventCounter resized(editor->GetSizeChangedEvent());
    driver.ClearLog();
    EXPECT_TRUE(editor->Open(pane));
    EXPECT_EQ(std::vector<int32_t>({EffectOpcode::EditOpen, EffectOpcode::EditGetRect}), driver.Opcodes());
    EXPECT_EQ(C2DSize(400, 300), SizeOf(*editor));
    EXPECT_EQ(1, resized.Count());
    EXPECT_NE(nullptr, driver.EditorWindow());
    EXPECT_EQ(pane, GetParent(driver.EditorWindow()));

    // Idle: the deprecated idle, then the editor's, then the size is read back while polling.
    driver.ClearLog();
    driver.SetEditorRect(0, 0, 50, 60);
    editor->Idle();
    EXPECT_EQ(std::vector<int32_t>({EffectOpcode::Idle, EffectOpcode::EditIdle, EffectOpcode::EditGetRect}), [&] {
        std::vector<int32_t> all;
        for (const auto &entry : driver.Log('D'))
            all.push_back(entry.opcode);
        return all;
    }());
    EXPECT_EQ(C2DSize(60, 50), SizeOf(*editor));
    EXPECT_EQ(2, resized.Count());

    driver.ClearLog();
    editor->Close();
    EXPECT_EQ(std::vector<int32_t>({EffectOpcode::EditClose}), driver.Opcodes());
    EXPECT_EQ(C2DSize(0, 0), SizeOf(*editor));
    EXPECT_EQ(3, resized.Count());
    // Closing a closed editor asks nothing and, at 0 x 0 already, tells nobody; its idle asks no
    // rectangle.
    editor->Close();
    // The log was not cleared after the first close, so one entry still means the second close
    // added none.
    EXPECT_EQ(1u, driver.Opcodes().size());
    EXPECT_EQ(3, resized.Count());
    driver.ClearLog();
    editor->Idle();
    const std::vector<int32_t> idle = driver.Opcodes();
    EXPECT_EQ(idle.end(), std::find(idle.begin(), idle.end(), EffectOpcode::EditGetRect));
    EXPECT_EQ(C2DSize(0, 0), SizeOf(*editor));
    DestroyWindow(pane);
    GUITest::PumpMessages();
}

TEST(VSTEditorAdapterTest, APluginThatReportsItsSizeIsNoLongerPolled) {
    CDriver driver;
    driver.Config().askSizeWindow = true;
    auto adapter = driver.Create();
    auto *editor = adapter->GetEditorAdapter();
    HWND pane = CreateWindowExA(0, GUITest::TestWindowClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100,
                                GUITest::SharedTopLevel(), nullptr, GetModuleHandleA(nullptr), nullptr);
    // Polling is the state before the open; the plug-in's own size request during the open is what
    // ends it.
    EXPECT_TRUE(editor->IsPolling());
    editor->Open(pane);
    EXPECT_FALSE(editor->IsPolling());
    // Polling would turn this into 88 x 77. The size staying at 320 x 200 shows that the idle no
    // longer reads the rectangle.
    driver.SetEditorRect(0, 0, 77, 88);
    editor->Idle();
    EXPECT_EQ(C2DSize(320, 200), SizeOf(*editor));
    // The new size is there at once, with no idle in between.
    driver.ResizeEditor(500, 400, true);
    EXPECT_EQ(C2DSize(500, 400), SizeOf(*editor));
    editor->Close();
    DestroyWindow(pane);
    GUITest::PumpMessages();
}

} // namespace VSTEditorAdapterTest
