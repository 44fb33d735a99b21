#pragma once
// Who Zarvi is: its name, version, copyright and comment lines, and where to find its makers.
// The web page and the mail address live here and nowhere else.

#include <QString>
#include <QUrl>

namespace zarvi::about {

inline const QString kTitle = QStringLiteral("Zarvi");
inline const QString kCopyright = QStringLiteral("Copyright \u00a9 2026 the Zarvi developers");
inline const QString kComments = QStringLiteral("multimedia browser");
inline const QString kWebPage = QStringLiteral("https://zarvi.example.org/");
inline const QString kMailAddress = QStringLiteral("zarvi@example.org");

inline constexpr int kVersionMajor = ZARVI_VERSION_MAJOR;
inline constexpr int kVersionMinor = ZARVI_VERSION_MINOR;
inline constexpr int kVersionRevision = ZARVI_VERSION_PATCH;

// "Zarvi version 1.4 (Build 95)".
inline QString versionLine() {
    return QStringLiteral("%1 version %2.%3 (Build %4)")
        .arg(kTitle)
        .arg(kVersionMajor)
        .arg(kVersionMinor)
        .arg(kVersionRevision);
}

// The mail to the makers, with the program and its version as the subject. The subject's blank
// is escaped, so the target is a valid URI for any mail program.
inline QString mailTarget() {
    const QString subject = QStringLiteral("%1 v%2.%3.%4")
                                .arg(kTitle)
                                .arg(kVersionMajor)
                                .arg(kVersionMinor)
                                .arg(kVersionRevision);
    return QStringLiteral("mailto:") + kMailAddress + QStringLiteral("?subject=") +
           QString::fromLatin1(QUrl::toPercentEncoding(subject));
}

} // namespace zarvi::about
