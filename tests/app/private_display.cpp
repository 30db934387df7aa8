/*
 * Brings up a session bus, then an Xvfb server, points Qt at that server through the environment,
 * and runs the tests under one application object, which is destroyed before the server is
 * stopped.
 */
#include "private_display.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <cstdio>

#include "app/unit1.h"
#include "private_bus.h"
#include "widgets/application.h"

int RunTestsOnAPrivateDisplay(int argc, char** argv) {
    PrivateBus bus;
    if (!bus.Running()) {
        fprintf(stderr, "dbus-daemon could not be started\n");
        return 1;
    }
    // Not reset when its last client leaves, which would drop one
    // connecting meanwhile.
    QProcess xvfb;
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset"});
    if (!xvfb.waitForReadyRead(10000)) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    // With -displayfd 1 Xvfb writes its display number to standard output, so an output of 99
    // gives DISPLAY=:99. This must be set before the application object connects.
    qputenv("DISPLAY", ":" + xvfb.readAllStandardOutput().trimmed());
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
    int rc = 0;
    {
        TApplication app(argc, argv);
        app.SetTitle(AppTitle);
        ::testing::InitGoogleTest(&argc, argv);
        rc = RUN_ALL_TESTS();
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return rc;
}
