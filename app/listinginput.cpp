#include "app/listinginput.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace zarvi {

ListingInput::ListingInput(QWidget* window, QWidget* folderBox, std::function<void()> cancel)
    : window_(window), folderBox_(folderBox), cancel_(std::move(cancel)) {
    qApp->installEventFilter(this);
}

ListingInput::~ListingInput() {
    qApp->removeEventFilter(this);
}

bool ListingInput::inFolderBox(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && (widget == folderBox_ || folderBox_->isAncestorOf(widget));
}

bool ListingInput::eventFilter(QObject* watched, QEvent* e) {
    // Input reaches a window's QWindow before the widget under it: only the widget decides.
    if (!watched->isWidgetType()) return false;
    switch (e->type()) {
    case QEvent::ShortcutOverride:
        // Accepted, the key is no shortcut: it reaches the widget with focus, and this filter.
        e->accept();
        return !inFolderBox(watched) && static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            cancel_();
            return true;
        }
        return !inFolderBox(watched);
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return !inFolderBox(watched);
    case QEvent::Close:
        if (watched != window_) return false;
        closeAsked_ = true;
        cancel_();
        e->ignore();
        return true;
    default:
        return false;
    }
}

} // namespace zarvi
