/*
 * Stresses a window whose child widgets come and go at a second thread's request while the
 * window's own thread keeps repainting. The host thread sends each piece of work through the
 * window's invoker and waits for it, and the main thread runs it while pumping messages between
 * forced redraws. An atomic flag ends the painting, after which a count of live widgets and a walk
 * over the child windows show whether anything is left.
 */
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Windows/Window.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"

#include "GUI/Support/WindowPictures.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

namespace WindowThreadsTest {

using GUITest::CBoxGraphics;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using WexelTest::CLambdaCommand;
using namespace Wexel::GUI;

// Raised and lowered by the constructor and destructor of CPaintedWidget, so zero at the end means
// that each one made was also deleted.
std::atomic<int> g_liveWidgets{0};

class CPaintedWidget : public CCustomWidget {
public:
    CPaintedWidget() : CCustomWidget(false), m_box(CRGBColor(0, 128, 255), C2DSize(80, 60)) {
        SetSize(C2DSize(80, 60));
        ++g_liveWidgets;
    }
    ~CPaintedWidget() override { --g_liveWidgets; }
    // Hands out a member, which lives exactly as long as the widget.
    Wexel::Graphics::I2DGraphics *GetContentGraphics() override { return &m_box; }

private:
    CBoxGraphics m_box;
};

// A host's thread asks the window's thread, through the window's invoker, to make child widgets
// and light-widget hosts and to destroy them again, while that thread keeps painting.
TEST(WindowThreads, WidgetsAreMadeAndDestroyedAtAnotherThreadsRequestWhilePainting) {
    CFrameWindow window;
    window.SetSize(C2DSize(300, 200));
    ASSERT_TRUE(window.Create(nullptr));
    IWidget &parent = *GetWidgetOfWindow(window.GetHandle());
    Wexel::System::IThreadInvoker &invoker = window.GetThreadInvoker();
    std::atomic<bool> done{false};
    std::atomic<int> failures{0};
    std::thread host([&] {
        for (int round = 0; round < 30; ++round) {
            CPaintedWidget *widget = nullptr;
            CLightWidgetAdapter *lightHost = nullptr;
            // InvokeSync waits for the command, so the pointers it fills by reference are set when
            // the second command reads them.
            const bool made = invoker.InvokeSync(new CLambdaCommand([&] {
                                                     widget = new CPaintedWidget;
                                                     widget->SetPosition(C2DPoint(round % 50, 10));
                                                     widget->CreateInParent(parent);
                                                     auto *root = new LightWidgets::CGraphicsLightWidget(
                                                         new CBoxGraphics(CRGBColor(255, 0, 0), C2DSize(60, 40)), true);
                                                     lightHost = new CLightWidgetAdapter(root, true);
                                                     lightHost->CreateInParent(parent);
                                                     widget->InvalidateAll();
                                                 }),
                                                 true);
            // Deleting goes through the invoker as well, because Windows lets only the creating
            // thread destroy a window.
            const bool destroyed = invoker.InvokeSync(new CLambdaCommand([&] {
                                                          delete widget;
                                                          delete lightHost;
                                                      }),
                                                      true);
            if (!made || !destroyed)
                ++failures;
        }
        done = true;
    });
    // The main thread has to keep pumping until the host is done; joining right away would leave
    // InvokeSync waiting for a thread that no longer takes messages.
    while (!done) {
        InvalidateRect(window.GetHandle(), nullptr, TRUE);
        RedrawWindow(window.GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // Sleeps at most 5 ms and wakes at once for a new message, so the host's requests are
        // served without a busy loop.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        GUITest::PumpMessages();
    }
    host.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ(0, g_liveWidgets.load());
    HWND child = GetWindow(window.GetHandle(), GW_CHILD);
    int children = 0;
    for (; child; child = GetWindow(child, GW_HWNDNEXT))
        ++children;
    EXPECT_EQ(0, children) << "child windows left behind";
}

} // namespace WindowThreadsTest
