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

class TestFileOps : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copyKeepsBytesModeAndTime();
    void refusalsAndReplacing_data();
    void refusalsAndReplacing();
    void moveWithinOneFileSystemIsOneRename();
    void moveAcrossFileSystems();
    void failuresLeaveSourceWhole_data();
    void failuresLeaveSourceWhole();
    void killedMidMoveLeavesSourceWhole();
    void copyIsOnDiskBeforeItHasAName_data();
    void copyIsOnDiskBeforeItHasAName();
    void renames();
};

class TestTrash : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void infoPathEncoding_data();
    void infoPathEncoding();
    void homeTrashEntryAndRestore();
    void otherFileSystemUsesItsOwnTrash_data();
    void otherFileSystemUsesItsOwnTrash();
    void readOnlyFileSystemRefuses();
};

class TestLocalName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripsEveryName_data();
    void roundTripsEveryName();
    void readableLineKeepsOneLine();
    void fileOperationsKeepTheBytes();
};

class TestIncomingPath : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entryForms_data();
    void entryForms();
    void fileOperationsRefuseFoldersAndNul_data();
    void fileOperationsRefuseFoldersAndNul();
};
