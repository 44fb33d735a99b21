#pragma once
// The about box: Zarvi's name, version, copyright and comment, its icon, the links to its makers,
// the engine's device list, the sound settings, the toolkit's about box, and the spray.

#include <QDialog>
#include <QIcon>

#include "about/links.h"
#include "about/mcidevices.h"
#include "about/spray.h"

class QLabel;
class QPushButton;

namespace zarvi::about {

class SprayPicture;

// What the box is given when it is made.
struct FormaboutSetup {
    QIcon icon;               // the main window's icon
    bool alwaysOnTop = false; // the main window stays on top, and so does the box
    ShowMessage show;         // its message boxes
    SendCommand send = sendToEngine;
    Random random = clockSeededRandom();
};

class Formabout : public QDialog {
    Q_OBJECT
public:
    // `parent`: the main window, which owns the box and the web page's warning.
    Formabout(QWidget* parent, FormaboutSetup setup);

    void picAnim_Click();  // new spray parameters
    void bMCI_Click();     // the engine's devices
    void bMM_Click();      // the sound settings
    void Command1_Click(); // the toolkit's about box
    void bOK_Click();
    void lblWeb_Click();
    void lblMail_Click();

    SprayPicture* picture() const { return picAnim; }

    static constexpr QSize kPictureSize{100, 120};

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void build();
    void Form_Load();

    FormaboutSetup setup_;
    QLabel *Label1 = nullptr, *Label4 = nullptr, *lblBuild = nullptr, *Image1 = nullptr,
           *Label5 = nullptr, *lblMail = nullptr, *Label3 = nullptr, *lblWeb = nullptr;
    SprayPicture* picAnim = nullptr;
    QPushButton *bMCI = nullptr, *bMM = nullptr, *Command1 = nullptr, *bOK = nullptr;
};

} // namespace zarvi::about
