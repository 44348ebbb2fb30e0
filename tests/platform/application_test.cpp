#include "platform/application.h"

#include <QScreen>

#include <gtest/gtest.h>

// The offscreen platform's one screen is 800 device pixels wide. The application object is
// made here, once, with the scaling a desktop may ask for in the environment.
TEST(DevicePixelApplication, ScalesNothingAndGivesTheEnvironmentBack)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("QT_SCREEN_SCALE_FACTORS", "1.5");
    qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
    qunsetenv("QT_XCB_NO_MITSHM");
    int argc = 1;
    char name[] = "test_platform_application";
    char *argv[] = {name, nullptr};
    const auto app = platform::makeDevicePixelApplication(argc, argv);

    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->geometry().width(), 800);
    EXPECT_EQ(screen->devicePixelRatio(), 1.0);
    EXPECT_EQ(qgetenv("QT_SCALE_FACTOR"), "2");
    EXPECT_EQ(qgetenv("QT_SCREEN_SCALE_FACTORS"), "1.5");
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_ENABLE_HIGHDPI_SCALING"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"));
}
