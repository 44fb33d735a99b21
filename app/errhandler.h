#pragma once
// The standard report for unexpected failures: the procedure stops, the user sees one box that
// asks for a report, and the program goes on with the state the procedure had reached.

#include <QString>
#include <stdexcept>

class QWidget;

namespace zarvi {

// A failure with the description and number the report shows.
class Failure : public std::runtime_error {
public:
    Failure(const QString& description, long long number)
        : std::runtime_error(description.toStdString()), description(description), number(number) {}
    QString description;
    long long number;
};

inline constexpr const char* kReportAddress = "the Zarvi issue tracker (see the README)";

// "An error has occurred:" CR LF CR LF description " (" number ")" CR LF CR LF "Please report..."
QString errorReportText(const QString& description, long long number);

// Shows the report in a modal box with the stop icon; returns when the user closes it.
void ErrHandler(QWidget* parent, const QString& description, long long number);
void ErrHandler(QWidget* parent, const Failure& failure);
// For a caught std::exception that is not a Failure (number 0 unless it carries one).
void ErrHandler(QWidget* parent, const std::exception& e);

// Runs `body`; a failure inside it ends it and is reported, nothing is retried or undone.
template <typename Body> void reportingFailures(QWidget* parent, Body&& body) {
    try {
        body();
    } catch (const Failure& f) {
        ErrHandler(parent, f);
    } catch (const std::exception& e) {
        ErrHandler(parent, e);
    }
}

} // namespace zarvi
