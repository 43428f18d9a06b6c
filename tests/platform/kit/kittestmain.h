#pragma once
// SORBENIX_TEST_MAIN with the platform's application object: it is what brings a key sent to a
// window to the window's focus widget, as in every program of the phone.

#include "testmain.h"
#include "zapplication.h"

#include <QTest>

#define KIT_TEST_MAIN(TestClass)                                                                   \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        ZApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestClass test;                                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return TestMain::exec(&test, argc, argv);                                                  \
    }
