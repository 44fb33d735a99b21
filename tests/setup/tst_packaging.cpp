// The files that present Zarvi to the desktop: they pass the freedesktop validators, the menu
// entry claims every media type Zarvi plays and not folders, and the versions agree.
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

QString data(const QString& name) {
    return qEnvironmentVariable("ZARVI_TEST_SOURCE_DIR") + "/data/" + name;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList desktopMimeTypes() {
    for (const QByteArray& line : readFile(data("io.github.zarvi.Zarvi.desktop")).split('\n'))
        if (line.startsWith("MimeType="))
            return QString::fromUtf8(line.mid(9)).split(u';', Qt::SkipEmptyParts);
    return {};
}

} // namespace

class TstPackaging : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validatorsAccept_data();
    void validatorsAccept();
    void menuEntryClaimsEveryPlayedType();
    void versionsAgree();
};

void TstPackaging::validatorsAccept_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("desktop entry")
        << "desktop-file-validate" << QStringList{data("io.github.zarvi.Zarvi.desktop")};
    QTest::newRow("metainfo") << "appstreamcli"
                              << QStringList{"validate", "--no-net",
                                             data("io.github.zarvi.Zarvi.metainfo.xml")};
}

void TstPackaging::validatorsAccept() {
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    QVERIFY2(p.waitForFinished(60000), qPrintable(program + " did not run"));
    const QByteArray said = p.readAll();
    QVERIFY2(p.exitCode() == 0, said.constData());
    // desktop-file-validate prints nothing at all for a clean file, hints included.
    if (program == "desktop-file-validate") QVERIFY2(said.isEmpty(), said.constData());
}

void TstPackaging::menuEntryClaimsEveryPlayedType() {
    const QStringList claimed = desktopMimeTypes();
    QVERIFY(!claimed.isEmpty());
    // Opening folders is the preferences' own entry; this one must never take that over.
    QVERIFY(!claimed.contains("inode/directory"));
    const QStringList played = {"wav",  "aif", "aiff", "aifc", "mp2", "mpa", "mpe", "mpeg",
                                "mpg",  "m1v", "mp3",  "m3u",  "au",  "snd", "avi", "mov",
                                "qt",   "mid", "rmi",  "midi", "bmp", "dib", "gif", "jpg",
                                "jpeg", "ico", "cur",  "emf",  "wmf"};
    QMimeDatabase db;
    QStringList missing;
    for (const QString& ending : played) {
        const QMimeType type = db.mimeTypeForFile("x." + ending, QMimeDatabase::MatchExtension);
        // Endings the desktop's type database does not know (.mpa, .m1v, .rmi) have no type
        // to claim; claiming the generic one would offer Zarvi for every unknown file.
        if (type.isDefault()) continue;
        QStringList names = type.aliases();
        names << type.name();
        bool found = false;
        for (const QString& n : names)
            found = found || claimed.contains(n);
        if (!found) missing << ending + ": " + type.name();
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
}

void TstPackaging::versionsAgree() {
    QCOMPARE(QStringLiteral("%1.%2.%3")
                 .arg(ZARVI_VERSION_MAJOR)
                 .arg(ZARVI_VERSION_MINOR)
                 .arg(ZARVI_VERSION_PATCH),
             QStringLiteral(ZARVI_VERSION));
    // The newest release the metainfo lists is this build's version.
    const QString metainfo =
        QString::fromUtf8(readFile(data("io.github.zarvi.Zarvi.metainfo.xml")));
    const auto match = QRegularExpression("<release version=\"([^\"]+)\"").match(metainfo);
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1), QStringLiteral(ZARVI_VERSION));
}

QTEST_GUILESS_MAIN(TstPackaging)
#include "tst_packaging.moc"
