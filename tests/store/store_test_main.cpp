#include <QCoreApplication>

#include <gtest/gtest.h>

// QProcess, used to run several writers at once, wants an application object.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
