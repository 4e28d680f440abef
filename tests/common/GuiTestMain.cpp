// The main of every GUI test program: headless unless told otherwise (test discovery runs
// without the test environment), a home and documents folder of its own for the run, so
// that the suite folder and settings files of the tests never touch the user's, and the
// application object the programs themselves create.
#include "tests/common/TempFolder.h"

#include "shell/ui/Application.h"

#include <gtest/gtest.h>

#ifndef ORVANEL_TEST_PROGRAM
#define ORVANEL_TEST_PROGRAM "Tessaly"
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing_support::TTempFolder home;
    qputenv("HOME", home.Path().c_str());
    qputenv("XDG_DOCUMENTS_DIR", home.File("Documents").c_str());
    qputenv("XDG_CONFIG_HOME", home.File(".config").c_str());
    shell::TApplication app(argc, argv, ORVANEL_TEST_PROGRAM);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
