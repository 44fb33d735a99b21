#pragma once
// Message boxes of the main window, with the application name as title. Tests replace the box
// by a sink that records what would have been shown.

#include <QMessageBox>
#include <QString>
#include <functional>

namespace zarvi {

using MessageSink = std::function<void(QMessageBox::Icon icon, const QString& text)>;

// Shows a modal box with one OK button (or hands it to the sink when one is set).
void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text);
inline void warn(QWidget* parent, const QString& text) {
    showMessage(parent, QMessageBox::Warning, text);
}

// Replaces every box by `sink` (an empty function restores the boxes).
void setMessageSink(MessageSink sink);

} // namespace zarvi
