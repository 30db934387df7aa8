#include <gtest/gtest.h>

#include <QtGlobal>

#include "app/unit1.h"
#include "widgets/application.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Paced like a sound card, so that a live station is read at its own speed.
    qputenv("SDL_AUDIODRIVER", "dummy");
    TApplication app(argc, argv);
    app.SetTitle(AppTitle);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
