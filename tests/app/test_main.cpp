#include <gtest/gtest.h>

#include "app/unit1.h"
#include "widgets/application.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing is played to the desktop's sound server; a test that records
    // what is played names its own driver.
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    TApplication app(argc, argv);
    app.SetTitle(AppTitle);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
