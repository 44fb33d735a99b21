// The program's entry: answers --help and --version on the terminal, hands the path to a
// running Zarvi when there is one, otherwise shows the main window.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>
#include <climits>
#include <cstdio>
#include <memory>

#include "app/command_line.h"
#include "app/eventhook.h"
#include "app/first_sound.h"
#include "app/form1.h"
#include "app/picturestyle.h"
#include "app/quotedpath.h"
#include "app/session_end.h"
#include "platform/instance/instance.h"
#include "platform/mci/mci.h"
#include "platform/shell/local_name.h"
#include "platform/startup/font_configuration.h"
#include "platform/startup/session_bus.h"
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

bool pathExists(const QString& path) {
    struct stat st {};
    return ::stat(zarvi::shell::encodeLocalName(path).constData(), &st) == 0;
}

// The path of the command line, with the bytes of every name kept (see local_name.h). A
// relative path is made absolute here, since a running Zarvi that receives it has another
// working folder.
QString absolutePath(QString line) {
    const QString bare = zarvi::withoutQuotes(line);
    char cwd[PATH_MAX];
    if (!bare.isEmpty() && QDir::isRelativePath(bare) && pathExists(bare) &&
        ::getcwd(cwd, sizeof cwd))
        line = QDir::cleanPath(zarvi::shell::decodeLocalName(cwd) + u'/' + bare);
    return line;
}

void useIconThemeWhenNoneIsSet() {
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor")
        if (QDir("/usr/share/icons/Adwaita").exists()) QIcon::setThemeName("Adwaita");
}

// Start-up lets events run (while the window manager frames the window, before a scan): a
// close asked for meanwhile by a probe waits until start-up is over, so the rest of it never
// runs on a closed window. (A signal ends the session through endSession instead.)
bool startedUp = false;
void closeOnceStartedUp(zarvi::Form1& form) {
    if (startedUp) {
        form.close();
        return;
    }
    QTimer::singleShot(10, &form, [&form] { closeOnceStartedUp(form); });
}

// Probes for the start-up benchmark: ZARVI_BENCH_FIRST_PAINT prints the monotonic clock when
// the bands are first painted; ZARVI_BENCH_QUIT then ends through the normal shutdown (without
// the paint probe, as soon as start-up is done).
void installBenchmarkProbes(zarvi::Form1& form) {
    const bool quit = qEnvironmentVariableIsSet("ZARVI_BENCH_QUIT");
    if (!qEnvironmentVariableIsSet("ZARVI_BENCH_FIRST_PAINT")) {
        if (quit) QTimer::singleShot(0, &form, [&form] { closeOnceStartedUp(form); });
        return;
    }
    auto printed = std::make_shared<bool>(false);
    QWidget* bands = form.findChild<QWidget*>(QStringLiteral("CoolBar1"));
    zarvi::onEvent(bands, [printed, quit, &form](QEvent* e) {
        if (e->type() == QEvent::Paint && !*printed) {
            *printed = true;
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("first-paint %lld\n", ts.tv_sec * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
            if (quit) QTimer::singleShot(0, &form, [&form] { closeOnceStartedUp(form); });
        }
        return false;
    });
}

} // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts, so that none of them needs a display.
    const zarvi::CommandLine parsed = zarvi::readCommandLine(argc, argv, pathExists);
    switch (parsed.action) {
    case zarvi::CommandLine::Action::Help:
        std::fputs(zarvi::kUsage, stdout);
        return 0;
    case zarvi::CommandLine::Action::Version:
        std::printf("Zarvi %s\n", ZARVI_VERSION);
        return 0;
    case zarvi::CommandLine::Action::Usage:
        std::fprintf(stderr, "zarvi: unknown option %s\n\n%s",
                     zarvi::shell::readableName(parsed.wrongOption).toLocal8Bit().constData(),
                     zarvi::kUsage);
        return 2;
    case zarvi::CommandLine::Action::Run:
        break;
    }
    zarvi::installShutdownSignals();
    zarvi::startup::readFontConfigurationAhead();
    const zarvi::startup::SessionBusAhead sessionBus;
    const QString line = absolutePath(parsed.path);
    // A running Zarvi takes the path over; this start then ends without a window. Once the
    // answer is no, this start is the one that plays: the sound of the path starts on its way
    // while Qt and the window start.
    if (zarvi::instance::handOverToRunning(line)) return 0;
    if (zarvi::prepareFirstSound(line)) zarvi::mci::playPreparedOpen();

    // Qt takes its own options from the arguments before "--" and leaves the rest alone.
    int qtArgc = parsed.qtArgumentCount;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName("Zarvi");
    QApplication::setApplicationVersion(ZARVI_VERSION);
    QApplication::setDesktopFileName("io.github.zarvi.Zarvi"); // the menu entry's name
    // The style asked for (-style, QT_STYLE_OVERRIDE) or the desktop's, with our own pictures.
    QApplication::setStyle(new zarvi::PictureStyle);

    zarvi::instance::InstanceServer server;
    server.listen();

    // From the window's first box on (a settings file set aside is reported while the window
    // is built), a signal ends through the shutdown, which writes the settings.
    zarvi::watchShutdownSignals();
    zarvi::Form1 form(line);
    QObject::connect(&server, &zarvi::instance::InstanceServer::wakeUp, &form,
                     [&form](const QString& path) { form.takeHandOver(path); });
    // The end of the desktop session also goes through the normal shutdown.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form](QSessionManager&) { form.Form_Unload(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] { form.Form_Unload(); });

    installBenchmarkProbes(form);
    form.show();
    form.repaint();
    // Not needed for the first paint: the icon theme (only the file kinds' pictures use it) and
    // the window's icon, which the window manager takes whenever it is set.
    useIconThemeWhenNoneIsSet();
    QApplication::setWindowIcon(QIcon::fromTheme("zarvi", QIcon(":/zarvi.svg")));
    server.deliver(); // the starts that came meanwhile, after the command line's own path
    form.Inizializzazione();
    startedUp = true;
    // A signal during start-up has already stopped the loops; the main one is not entered.
    const int status = zarvi::sessionEnding() ? 0 : app.exec();
    form.Form_Unload();
    return status;
}
