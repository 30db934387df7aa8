#include <QCoreApplication>
#include <gtest/gtest.h>

// The component delivers through the Qt event loop, so every test runs
// with a real application object.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
