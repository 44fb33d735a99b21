#include <QCoreApplication>
#include <QtTest>

#include "tests/shell/shell_tests.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestMounts test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestFileFacts test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestFileOps test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestTrash test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestLocalName test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        TestIncomingPath test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}
