#pragma once
// The preferences' generic persistence: every check box, combo box and text box below a widget
// keeps its value in one settings section under its objectName. A check box stores "0" or "1",
// a combo box its selected position, a text box its text. Labels, frames, pages, buttons and
// tab strips store nothing.

#include <QList>
#include <QString>

class QWidget;

namespace zarvi::prefs {

// The persistent controls below `root`, in the dialog's control order (creation order).
QList<QWidget*> persistentControls(QWidget* root);

// Records the value each check box and text box shows now as its design value.
void rememberDesignValues(QWidget* root);

// Loads every persistent control from `section`; a control whose key is absent or holds a
// value of the wrong kind (a letter for a check box, a position outside the list) shows its
// design value: the one rememberDesignValues recorded, else the one it shows now, and for a
// combo box its first item.
void loadControls(QWidget* root, const QString& section);

// Stores every persistent control in `section`.
void storeControls(QWidget* root, const QString& section);

} // namespace zarvi::prefs
