// Processor use of the open about box with its spray running, against the old way of pacing the
// same spray: a counter spun after every pixel, pending events let run only between runs.
//
//     bench-about-cpu paced|busy [SECONDS]
//
// Prints the process's processor time while the box was open, as a share of one core, and the
// pixels drawn.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <ctime>

#include "about/formabout.h"
#include "about/spraypicture.h"

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Counts from 0 until the count exceeds `limit`; volatile, so the compiler keeps every count.
void spin(int limit) {
    volatile int i = 0;
    while (i <= limit)
        i = i + 1;
}

// The busy-wait form, built here only to compare: each pixel straight into the picture and then
// a spin of Delay × 10 + 1 counts; the events run only at the end of each run.
long long busyAnim(zarvi::about::Formabout& box) {
    zarvi::about::SprayPicture* picture = box.picture();
    picture->stop();
    zarvi::about::Spray& spray = picture->spray();
    QImage& image = const_cast<QImage&>(picture->image());
    long long pixels = 0;
    while (box.isVisible()) {
        spray.runOnce([&](int x, int y, zarvi::about::SprayColour c) {
            if (image.rect().contains(x, y)) image.setPixel(x, y, qRgb(c.r, c.g, c.b));
            picture->update(x, y, 1, 1);
            ++pixels;
            const int delay = spray.parameters().Delay;
            if (delay != 0) spin(delay * 10);
        });
        QCoreApplication::processEvents();
    }
    return pixels;
}

// How long the old spin of one count takes on this machine.
double spinNanoseconds() {
    QElapsedTimer t;
    t.start();
    const int rounds = 20000;
    for (int r = 0; r < rounds; ++r)
        spin(4000);
    return double(t.nsecsElapsed()) / (rounds * 4001.0);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("paced");
    const int seconds = argc > 2 ? std::atoi(argv[2]) : 10;
    zarvi::about::FormaboutSetup setup;
    setup.show = [](QWidget*, QMessageBox::Icon, const QString&) {};
    zarvi::about::Formabout box(nullptr, setup);

    long long pixels = 0;
    double cpuStart = 0;
    QElapsedTimer wall;
    QTimer::singleShot(seconds * 1000, &box, [&box] { box.close(); });
    box.show();
    cpuStart = cpuSeconds();
    wall.start();
    if (mode == QLatin1String("busy")) {
        pixels = busyAnim(box);
    } else {
        QObject::connect(&box, &QDialog::finished, &app, &QCoreApplication::quit);
        app.exec();
        pixels = box.picture()->pixelsDrawn();
    }
    const double cpu = cpuSeconds() - cpuStart;
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    std::printf("%s: %.2f s open, %.3f cpu s, %.1f %% of one core, %lld pixels", qPrintable(mode),
                elapsed, cpu, 100.0 * cpu / elapsed, pixels);
    if (mode == QLatin1String("busy"))
        std::printf("; one spin count takes %.2f ns here", spinNanoseconds());
    std::printf("\n");
    return 0;
}
