#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/unit1.h"
#include "widgets/application.h"
#include "private_bus.h"

int main(int argc, char** argv) {
    PrivateBus bus;
    if (!bus.Running()) {
        fprintf(stderr, "dbus-daemon could not be started\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    // What the player reads of its tracks is cached here, not in the user's cache.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    TApplication app(argc, argv);
    app.SetTitle(AppTitle);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
