#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "host.h"

// Where no display can be opened: start-up fails with a reason, and a message box goes to standard error.
TEST(NoDisplay, StartFailsAndMessagesGoToStandardError) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_EQ(host_init(), -1);
    EXPECT_STRNE(host_last_error(), "");
    EXPECT_EQ(host_window_create("t", 0, 0, 64, 48), 0);
    HostEvent event{};
    EXPECT_EQ(host_poll_event(&event), 0);

    testing::internal::CaptureStderr();
    host_message_box(0, "エラー", "ウィンドウの作成に失敗しました", HostIconError);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("エラー: ウィンドウの作成に失敗しました\n"), std::string::npos) << printed;
    host_quit();
}
