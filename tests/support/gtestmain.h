#pragma once
// The test programs' start: offscreen unless QT_QPA_PLATFORM names a platform, the application,
// then every test.
#include <QApplication>
#include <gtest/gtest.h>

namespace testsupport {

inline int runAllTests(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
