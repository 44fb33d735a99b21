// Window layout: the height that follows the bands, the panels' insides, the appearance
// options, roll-up, and the band layout kept in the settings.
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>

#include "app/coolbar.h"
#include "app/eventhook.h"
#include "app/form1.h"
#include "app/imagebutton.h"
#include "platform/settings/settings.h"
#include "platform/shell/local_name.h"
#include "playback/playback_text.h"

namespace zarvi {
namespace {

constexpr int kToolbarBandLead = 16; // the band's grip and gaps left of the toolbar

void placeSlider(QSlider* slider, int left, int width, bool small) {
    if (small)
        slider->setGeometry(left, 5, std::max(1, width), 16);
    else
        slider->setGeometry(left, 1, std::max(1, width), 20);
}

// Etched divider left of a status label: shadow line, then highlight line.
void drawDivider(QPainter& p, const QWidget* label) {
    const QPalette& pal = label->palette();
    const int x = label->x();
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(x - 2, label->y(), x - 2, label->y() + label->height());
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(x - 1, label->y(), x - 1, label->y() + label->height());
}

} // namespace

void Form1::layoutPanels() {
    // Picture1: previous button, files slider, next button, counter flush right.
    const int numWidth = lblNum->fontMetrics().horizontalAdvance(
                             playback::counterWidthSample(int(FileList().size()))) +
                         4;
    lblNum->setGeometry(Picture1->width() - numWidth, 0, numWidth, Picture1->height());
    ImgPrevious->move(0, (Picture1->height() - ImgPrevious->height()) / 2);
    ImgNext->move(lblNum->x() - ImgNext->width(), (Picture1->height() - ImgNext->height()) / 2);
    const int sliderLeft = ImgPrevious->width();
    placeSlider(Slider1, sliderLeft, ImgNext->x() - sliderLeft + 2, smallSliders_);
    ImgNext->raise();

    // PicPlayer: transport buttons, position slider, time label flush right.
    const QSize tb = Toolbar2->sizeHint();
    Toolbar2->setGeometry(0, (PicPlayer->height() - tb.height()) / 2, tb.width(), tb.height());
    const int posWidth = lblPos->fontMetrics().horizontalAdvance("0000:00") + 6;
    lblPos->setGeometry(PicPlayer->width() - posWidth, 0, posWidth, PicPlayer->height());
    const int timeLeft = Toolbar2->width() + 2;
    placeSlider(SliderTime, timeLeft, lblPos->x() - timeLeft - 6, smallSliders_);

    // Picture2: format, then length, size and rate with etched dividers between them.
    const QFontMetrics fm = lblFormat->fontMetrics();
    const int h = Picture2->height();
    const int bpsWidth = fm.horizontalAdvance("9999.9Kbps") + 6;
    const int sizeWidth = fm.horizontalAdvance("9999.9Mb") + 6;
    const int lengthWidth = fm.horizontalAdvance("9999x9999") + 6;
    int x = Picture2->width() - bpsWidth;
    lblBPS->setGeometry(x, 0, bpsWidth, h);
    x -= sizeWidth + 4;
    lblSize->setGeometry(x, 0, sizeWidth, h);
    x -= lengthWidth + 4;
    lblLength->setGeometry(x, 0, lengthWidth, h);
    lblFormat->setGeometry(3, 0, std::max(1, x - 7), h);
}

void Form1::fitHeightToBands() {
    if (RolledUp) return;
    const int wanted = menuBar()->sizeHint().height() + CoolBar1->heightForWidth(width());
    if (minimumHeight() != wanted || maximumHeight() != wanted) setFixedHeight(wanted);
}

void Form1::Form_Resize() {
    if (isMinimized()) {
        if (settings::readBool("Options", "PauseOnMinimize", false)) MCIpause();
        return;
    }
    if (RolledUp) {
        setFixedHeight(menuBar()->sizeHint().height());
        return;
    }
    fitHeightToBands();
}

void Form1::SliderSize(bool Small) {
    smallSliders_ = Small;
    layoutPanels();
}

void Form1::Labels(bool Show) {
    Toolbar1->setToolButtonStyle(Show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    for (QAction* a : Toolbar1->actions())
        if (!a->isSeparator()) a->setIconText(Show ? a->data().toString() : QString());
    for (const char* key : {"folder", "file"}) {
        const int n = CoolBar1->bandIndex(key);
        CoolBar1->setBandCaption(n, Show ? CoolBar1->bandTag(n) : QString());
    }
    CoolBar1->setBandMinHeight(1, Toolbar1->sizeHint().height());
    // Labelled buttons are wider: the window widens so that every button stays in sight.
    const int wanted = Toolbar1->sizeHint().width() + kToolbarBandLead;
    if (Show && width() < wanted) resize(wanted, height());
}

void Form1::FlatButtons(bool Flat) {
    for (QAction* a : Toolbar1->actions())
        if (auto* button = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(a)))
            button->setAutoRaise(Flat);
    CoolBar1->setBandMinHeight(1, Toolbar1->sizeHint().height());
}

void Form1::BandBorders(bool Show) {
    CoolBar1->setBandBorders(Show);
}

void Form1::applyAppearance() {
    BandBorders(settings::readBool("Options", "BandBorders", false));
    if (settings::readNumber("Options", "FlatButtons", 1) == 0) FlatButtons(false);
    Labels(settings::readBool("Options", "Labels", false));
    SliderSize(settings::readBool("Options", "SmallSliders", false));
}

void Form1::restoreBandLayout() {
    auto width = [this](int n) {
        return int(settings::readNumber("Options", "BandWidth" + QString::number(n),
                                        CoolBar1->bandWidth(n)));
    };
    CoolBar1->setBandWidth(1, width(1));
    for (int n = 2; n <= CoolBar1->bandCount(); ++n) {
        CoolBar1->setBandWidth(n, width(n));
        CoolBar1->setBandNewRow(
            n, settings::readBool("Options", "BandRow" + QString::number(n), true));
    }
}

void Form1::storeBandLayout(settings::SectionEditor& options) {
    for (int n = 1; n <= CoolBar1->bandCount(); ++n) {
        options.write("BandWidth" + QString::number(n), QString::number(CoolBar1->bandWidth(n)));
        options.write("BandRow" + QString::number(n), CoolBar1->bandNewRow(n) ? "-1" : "0");
    }
}

void Form1::RollUp() {
    RolledUp = !RolledUp;
    if (RolledUp) {
        // The window keeps only its title and menu bars; a double-click on the menu bar's free
        // area rolls it down again, since the bands are hidden.
        CoolBar1->hide();
        setFixedHeight(menuBar()->sizeHint().height());
        if (!CurrentFile().isEmpty())
            setWindowTitle("Zarvi - " + shell::readableName(CurrentFile()));
    } else {
        CoolBar1->show();
        fitHeightToBands();
        setWindowTitle("Zarvi");
    }
}

void Form1::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void Form1::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

// Called once from the constructor: panel geometry follows the panels' sizes.
void Form1::connectLayout() {
    for (QWidget* panel : {Picture1, PicPlayer, Picture2})
        onEvent(panel, [this](QEvent* e) {
            if (e->type() == QEvent::Resize) layoutPanels();
            return false;
        });
    onEvent(Picture2, [this](QEvent* e) {
        if (e->type() == QEvent::Paint) {
            QPainter p(Picture2);
            for (QWidget* l : {static_cast<QWidget*>(lblLength), static_cast<QWidget*>(lblSize),
                               static_cast<QWidget*>(lblBPS)})
                drawDivider(p, l);
        }
        return false;
    });
    connect(CoolBar1, &CoolBar::heightChanged, this, [this] { Form_Resize(); });
    connect(CoolBar1, &CoolBar::freeAreaDoubleClicked, this, [this] { RollUp(); });
    onEvent(menuBar(), [this](QEvent* e) {
        if (e->type() == QEvent::MouseButtonDblClick && RolledUp &&
            !menuBar()->actionAt(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            RollUp();
            return true;
        }
        return false;
    });
}

} // namespace zarvi
