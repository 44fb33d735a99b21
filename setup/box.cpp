#include "setup/box.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

namespace zarvi::setup {

namespace {

const char* iconName(Box::Icon icon) {
    return icon == Box::Icon::Error ? "error" : "information";
}

int answerOf(const Box& box, const char* answer) {
    const std::string a = answer ? answer : "ok";
    if (box.buttons == Box::Buttons::YesNo) return a == "yes" ? kIdYes : kIdNo;
    return kIdOk;
}

int recordBox(const Box& box, const char* logPath) {
    std::string text;
    for (char c : box.text)
        text += c == '\n' ? std::string("\\n") : std::string(1, c);
    if (FILE* log = std::fopen(logPath, "a")) {
        std::fprintf(log, "%s\t%s\t%s\t%s\n", box.caption.c_str(), iconName(box.icon),
                     box.buttons == Box::Buttons::YesNo ? "yesno" : "ok", text.c_str());
        std::fclose(log);
    }
    return answerOf(box, std::getenv("ZARVI_TEST_BOX_ANSWER"));
}

bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

} // namespace

int showBox(const Box& box) {
    if (const char* log = std::getenv("ZARVI_TEST_BOX_LOG"); log && *log)
        return recordBox(box, log);
    if (!displayAvailable()) {
        std::fprintf(stderr, "%s: %s\n", box.caption.c_str(), box.text.c_str());
        return box.buttons == Box::Buttons::YesNo ? kIdNo : kIdOk;
    }

    // The setup programs have no window of their own: the application exists for the boxes.
    static int argc = 1;
    static char name[] = "zarvi-setup";
    static char* argv[] = {name, nullptr};
    // Made once and kept to the end of the program, so a second box reuses it.
    if (!QApplication::instance()) new QApplication(argc, argv);

    QMessageBox message(
        box.icon == Box::Icon::Error ? QMessageBox::Critical : QMessageBox::Information,
        QString::fromStdString(box.caption), QString::fromStdString(box.text),
        box.buttons == Box::Buttons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    switch (message.exec()) {
    case QMessageBox::Yes:
        return kIdYes;
    case QMessageBox::No:
        return kIdNo;
    case QMessageBox::Ok:
        return kIdOk;
    default:
        // Closed by the window manager: the box's own answer for a dismissed box.
        return box.buttons == Box::Buttons::YesNo ? kIdNo : kIdOk;
    }
}

} // namespace zarvi::setup
