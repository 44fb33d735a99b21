// The list of paths kept as bytes: every path comes back as it was given, names that are not
// UTF-8 keep their bytes, and a search finds a path only by its exact form.

#include <QtTest>

#include "catalogue/pathlist.h"
#include "platform/shell/local_name.h"

using namespace zarvi;
using zarvi::catalogue::PathList;

class TestPathList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryPathAsGiven() {
        const QStringList given{
            QStringLiteral("/music/a.wav"),
            QString(),
            QStringLiteral("/d") + shell::decodeLocalName("\xef") + QStringLiteral("r/caf") +
                shell::decodeLocalName("\xe9") + QStringLiteral(".wav"),
            QStringLiteral("/m/line\nbreak\t.wav"),
            QStringLiteral("/\u00fc/\u00df \U0001F3B5.mid"),
            QStringLiteral("/music/a.wav"),
        };
        const PathList list = PathList::fromStrings(given);
        QCOMPARE(list.size(), given.size());
        QCOMPARE(list.toStringList(), given);
        QStringList iterated;
        for (const QString& path : list)
            iterated << path;
        QCOMPARE(iterated, given);
        for (qsizetype i = 0; i < given.size(); ++i)
            QCOMPARE(list.bytesAt(i), shell::encodeLocalName(given.at(i)));
        QCOMPARE(list.bytesAt(2), QByteArray("/d\xefr/caf\xe9.wav"));

        QCOMPARE(list.indexOf(given.at(0)), 0); // the first of two
        QCOMPARE(list.indexOf(given.at(2)), 2);
        QCOMPARE(list.indexOf(QString()), 1);
        QCOMPARE(list.indexOf(QStringLiteral("/music/A.wav")), -1);
        QCOMPARE(list.indexOf(QStringLiteral("/music/a.wa")), -1);
        QCOMPARE(list.value(-1), QString());
        QCOMPARE(list.value(given.size()), QString());
        QCOMPARE(list.value(4), given.at(4));

        const PathList copy = list;
        QVERIFY(copy == list);
        QVERIFY(!(PathList::fromStrings(given.mid(1)) == list));
        QVERIFY(PathList().isEmpty());
        QCOMPARE(PathList::fromStrings({QString()}).size(), 1);
    }

    // A string with a stray surrogate encodes to "?" in its place: the same bytes as a real
    // name with a question mark, yet not that name.
    void strayCharacterFindsNoPath() {
        const QString real = QStringLiteral("/m/x?.wav");
        const QString stray =
            QStringLiteral("/m/x") + QChar(char16_t(0xD800)) + QStringLiteral(".wav");
        QCOMPARE(shell::encodeLocalName(stray), shell::encodeLocalName(real));
        const PathList list = PathList::fromStrings({QStringLiteral("/m/a.wav"), real});
        QCOMPARE(list.indexOf(real), 1);
        QCOMPARE(list.indexOf(stray), -1);
    }

    void builderJoinsHeadAndTail() {
        PathList::Builder builder;
        builder.reserve(3, 20);
        builder.append("/f/", "a.wav");
        builder.append("/f/sub/", "");
        builder.append("/g/b\xff.mid");
        const PathList list = builder.take();
        QCOMPARE(
            list.toStringList(),
            QStringList({"/f/a.wav", "/f/sub/", "/g/b" + shell::decodeLocalName("\xff") + ".mid"}));
        QVERIFY(builder.take().isEmpty()); // taking leaves the builder empty
    }
};

QTEST_GUILESS_MAIN(TestPathList)
#include "test_pathlist.moc"
