#pragma once
// The input a window takes while a listing reads folders: everything is drawn and the window
// can be moved, but of the user's input only what ends the listing gets through. Esc cancels
// it; a close cancels it and is asked again once the listing is over; typing, pasting or
// dropping in the folder box works (a new folder opened there cancels through
// NewFileOrFolder). Any other key or click is dropped, so no command runs inside a listing.

#include <QObject>
#include <functional>

class QWidget;

namespace zarvi {

class ListingInput : public QObject {
public:
    // Watches the whole application from now on until destroyed.
    ListingInput(QWidget* window, QWidget* folderBox, std::function<void()> cancel);
    ~ListingInput() override;
    bool closeAsked() const { return closeAsked_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool inFolderBox(QObject* watched) const;

    QWidget* window_;
    QWidget* folderBox_;
    std::function<void()> cancel_;
    bool closeAsked_ = false;
};

} // namespace zarvi
