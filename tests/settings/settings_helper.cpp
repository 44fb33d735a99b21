// Second process for the settings tests:
//   settings_helper write <section> <key> <value>
//   settings_helper remove <section> <key>
//   settings_helper read <section> <key>              prints the value, or "(none)"
//   settings_helper fill <section> <prefix> <count>   writes <prefix>0..<prefix><count-1>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "platform/settings/settings.h"

namespace s = zarvi::settings;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    s::setProblemReporter([](const QString& p) { std::fprintf(stderr, "%s\n", qPrintable(p)); });
    if (a.size() == 5 && a[1] == QLatin1String("write")) {
        s::write(a[2], a[3], a[4]);
    } else if (a.size() == 4 && a[1] == QLatin1String("read")) {
        std::printf("%s\n", qPrintable(s::read(a[2], a[3], QStringLiteral("(none)"))));
    } else if (a.size() == 4 && a[1] == QLatin1String("remove")) {
        s::remove(a[2], a[3]);
    } else if (a.size() == 5 && a[1] == QLatin1String("fill")) {
        const int count = a[4].toInt();
        for (int i = 0; i < count; ++i)
            s::write(a[2], a[3] + QString::number(i), QString::number(i));
    } else {
        std::fprintf(stderr, "usage: settings_helper write|remove|fill ...\n");
        return 2;
    }
    return 0;
}
