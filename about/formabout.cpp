#include "about/formabout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "about/product.h"
#include "about/spraypicture.h"
#include "platform/shell/helper_programs.h"
#include "platform/shell/launch.h"
#include "widgets/pressable_label.h"

namespace zarvi::about {
namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// A label that reads as a link and answers a click, or Enter or Space while it has the focus.
class LinkLabel : public PressableLabel {
public:
    LinkLabel(QWidget* parent, const char* name, const std::function<void()>& onClick)
        : PressableLabel(QAccessible::Link, parent) {
        setObjectName(QString::fromLatin1(name));
        setTextFormat(Qt::PlainText);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, p.color(QPalette::Link));
        setPalette(p);
        QFont f = font();
        f.setUnderline(true);
        setFont(f);
        setContentsMargins(2, 1, 2, 1); // room for the focus frame
        connect(this, &PressableLabel::pressed, this, [onClick] { onClick(); });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            press(e->modifiers());
    }
};

} // namespace

Formabout::Formabout(QWidget* parent, FormaboutSetup setup)
    : QDialog(parent), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("Formabout"));
    build();
    Form_Load();
}

void Formabout::build() {
    Image1 = label(this, "Image1");
    Image1->setFixedSize(48, 48);
    Label1 = label(this, "Label1");
    QFont big = Label1->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.25);
    Label1->setFont(big);
    lblBuild = label(this, "lblBuild");
    Label4 = label(this, "Label4");
    Label5 = label(this, "Label5", QStringLiteral("Send comments and bug reports to:"));
    lblMail = new LinkLabel(this, "lblMail", [this] { lblMail_Click(); });
    Label3 = label(this, "Label3", QStringLiteral("Download at:"));
    lblWeb = new LinkLabel(this, "lblWeb", [this] { lblWeb_Click(); });
    picAnim = new SprayPicture(kPictureSize, setup_.random, this);
    picAnim->setObjectName(QStringLiteral("picAnim"));
    bOK = button(this, "bOK", "OK");
    bOK->setDefault(true);
    bMCI = button(this, "bMCI", "MCI Devices...");
    bMM = button(this, "bMM", "Audio Properties...");
    Command1 = button(this, "Command1", "About OLE Controls...");

    connect(picAnim, &SprayPicture::clicked, this, &Formabout::picAnim_Click);
    connect(bOK, &QPushButton::clicked, this, &Formabout::bOK_Click);
    connect(bMCI, &QPushButton::clicked, this, &Formabout::bMCI_Click);
    connect(bMM, &QPushButton::clicked, this, &Formabout::bMM_Click);
    connect(Command1, &QPushButton::clicked, this, &Formabout::Command1_Click);

    // Left: the icon over the picture (its frame takes the pixel around it). Middle: the
    // texts, with room for the rule under the copyright. Right: the buttons.
    auto* left = new QVBoxLayout;
    left->addWidget(Image1, 0, Qt::AlignHCenter);
    left->addSpacing(12);
    left->addWidget(picAnim, 0, Qt::AlignHCenter);
    left->addStretch();

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(Label1);
    texts->addWidget(lblBuild);
    texts->addSpacing(8);
    texts->addWidget(Label4);
    texts->addSpacing(22); // the etched rule lies 8 pixels below the copyright
    texts->addWidget(Label5);
    texts->addWidget(lblMail, 0, Qt::AlignLeft);
    texts->addSpacing(10);
    texts->addWidget(Label3);
    texts->addWidget(lblWeb, 0, Qt::AlignLeft);
    texts->addStretch();

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(bOK);
    buttons->addSpacing(16);
    buttons->addStretch();
    buttons->addWidget(bMCI);
    buttons->addWidget(bMM);
    buttons->addWidget(Command1);

    auto* all = new QHBoxLayout(this);
    all->setContentsMargins(14, 14, 14, 14);
    all->setSpacing(16);
    all->addLayout(left);
    all->addLayout(texts, 1);
    all->addLayout(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
}

void Formabout::Form_Load() {
    setWindowTitle(QStringLiteral("About ") + kTitle);
    if (setup_.alwaysOnTop) setWindowFlag(Qt::WindowStaysOnTopHint, true);
    Label1->setText(versionLine());
    Label4->setText(kCopyright);
    lblBuild->setText(kComments);
    Image1->setPixmap(setup_.icon.pixmap(Image1->size()));
    lblWeb->setText(kWebPage);
    lblMail->setText(kMailAddress);
    lblWeb->setCursor(Qt::PointingHandCursor);
    lblMail->setCursor(lblWeb->cursor());
}

// The spray runs while the box shows and stops when it goes.
void Formabout::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    picAnim->start();
}

void Formabout::hideEvent(QHideEvent* e) {
    picAnim->stop();
    QDialog::hideEvent(e);
}

void Formabout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    // The etched rule under the copyright: shadow, and highlight one pixel lower.
    const QRect l4 = Label4->geometry();
    const int y = l4.top() + l4.height() + 8;
    painter.setPen(shadow);
    painter.drawLine(l4.left(), y, l4.left() + l4.width(), y);
    painter.setPen(highlight);
    painter.drawLine(l4.left(), y + 1, l4.left() + l4.width(), y + 1);
    // A sunken one-pixel edge just outside the picture: shadow on the top and left, highlight
    // on the bottom and right.
    const QRect r = picAnim->geometry().adjusted(-1, -1, 1, 1);
    painter.setPen(shadow);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(highlight);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void Formabout::picAnim_Click() {
    picAnim->spray().requestPixel();
}

void Formabout::bMCI_Click() {
    setup_.show(this, QMessageBox::Information, mciDevicesText(setup_.send));
}

void Formabout::bMM_Click() {
    if (!shell::started(shell::startVolumeControl(shell::VolumeView::Default)))
        setup_.show(this, QMessageBox::Warning, QStringLiteral("Cannot start Audio Properties."));
}

// The toolkit's own about box stands for the about boxes of the old controls.
void Formabout::Command1_Click() {
    QMessageBox::aboutQt(this);
}

void Formabout::bOK_Click() {
    close();
}

void Formabout::lblWeb_Click() {
    OpenWebPage(parentWidget(), setup_.show);
}

void Formabout::lblMail_Click() {
    WriteMail(setup_.show);
}

} // namespace zarvi::about
