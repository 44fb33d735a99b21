#pragma once

#include <QObject>

class TestMounts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parsesTypicalDesktop();
    void rootFirstAndOverMounts();
    void skipsMalformedLines();
    void realSystemHasRootFirst();
    void driveTypeOnlyForRoots();
};

class TestFileFacts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void factsOfFileAndFolder();
    void readOnlyAndMissing();
    void typeNames();
    void displayNames_data();
    void displayNames();
    void errorTexts();
};

class TestLocalName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripsEveryName_data();
    void roundTripsEveryName();
};
