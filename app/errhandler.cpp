#include "app/errhandler.h"

#include "app/messages.h"

namespace zarvi {

QString errorReportText(const QString& description, long long number) {
    return "An error has occurred:\r\n\r\n" + description + " (" + QString::number(number) +
           ")\r\n\r\nPlease report bugs to: " + QString::fromUtf8(kReportAddress);
}

void ErrHandler(QWidget* parent, const QString& description, long long number) {
    showMessage(parent, QMessageBox::Critical, errorReportText(description, number));
}

void ErrHandler(QWidget* parent, const Failure& failure) {
    ErrHandler(parent, failure.description, failure.number);
}

void ErrHandler(QWidget* parent, const std::exception& e) {
    ErrHandler(parent, QString::fromUtf8(e.what()), 0);
}

} // namespace zarvi
