#pragma once
// The preferences dialog: two pages of preferences, each control loaded from and stored to
// section "Options" under its objectName. Apply registers or removes "Browse with Zarvi" for
// folders, tells the main window which display settings to show (by the signals below), stores
// every control and asks for the accepted extensions to be rebuilt.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace zarvi::prefs {

class FrmOptions : public QDialog {
    Q_OBJECT
public:
    // `program`: the program the folder entry starts (the running one by default).
    explicit FrmOptions(QWidget* parent = nullptr, const QString& program = QString());

    // Loads every control anew from the settings and opens on the first page; the dialog stays
    // on top of other windows when `alwaysOnTop` (the main window's "Always on Top") is on.
    void Form_Load(bool alwaysOnTop);
    void tbsOptions_Click();
    // Ctrl+Tab (Ctrl alone) selects the next tab, the first after the last. True when handled.
    bool Form_KeyDown(int key, Qt::KeyboardModifiers shift);
    // True when the delay is valid (its text then becomes the whole number); otherwise the box
    // keeps the focus, "Invalid field." is shown and the text is selected.
    bool ImageDelay_Validate();
    // False when the delay is invalid: nothing is applied or stored then.
    bool cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

Q_SIGNALS:
    // Emitted by Apply, in this order. flatButtonsChanged only when the choice differs from the
    // stored one, so that a change is applied once, at the Apply that stores it.
    void flatButtonsChanged(bool flat);
    void bandBordersChosen(bool show);
    void labelsChosen(bool show);
    void sliderSizeChosen(bool small);
    // After the settings are stored: the accepted extensions are to be read again.
    void extensionsChanged();
    // A message for the user, shown at once in a box with the warning icon.
    void warning(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildPages();     // frmoptions_ui.cpp
    void buildGeneral();   // frmoptions_ui.cpp
    void buildFileTypes(); // frmoptions_ui.cpp
    void delayLostFocus();

    QString program_;
    bool validating_ = false;

    QTabWidget* tbsOptions = nullptr;
    QComboBox* Startup = nullptr;
    QLineEdit* ImageDelay = nullptr;
    QCheckBox *FlatButtons = nullptr, *BandBorders = nullptr, *Labels = nullptr,
              *SmallSliders = nullptr, *CheckShellExt = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdApply = nullptr;
};

} // namespace zarvi::prefs
