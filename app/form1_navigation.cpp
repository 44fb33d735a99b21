// Moving through the file list: next and previous (wrapping when "WrapAround" is on), start
// and end of the list, the digit jump, the file box, the image buttons and the files slider.
// Every move ends in Suona.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include "app/eventhook.h"
#include "app/form1.h"
#include "app/imagebutton.h"
#include "catalogue/filelistmodel.h"
#include "catalogue/navigation.h"
#include "platform/settings/settings.h"

namespace zarvi {

namespace {

// The file box opens a plain list, as a drop-down list does, rather than a menu: a menu-like
// popup measures the text of every item before it opens, which freezes the window for a long
// moment with a hundred thousand files.
class ListPopupStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

bool wrapAround() {
    return settings::readBool("Options", "WrapAround", false);
}

} // namespace

std::optional<int> Form1::nextPosition() const {
    return catalogue::nextIndex(CurrentIndex(), lastPosition(), wrapAround());
}

void Form1::NextFile() {
    if (const auto index = nextPosition()) {
        context_->setCurrentIndex(*index);
        Suona();
    }
}

void Form1::PreviousFile() {
    if (const auto index = catalogue::previousIndex(CurrentIndex(), lastPosition(), wrapAround())) {
        context_->setCurrentIndex(*index);
        Suona();
    }
}

void Form1::Zompa(int numero) {
    if (const auto index = catalogue::jumpIndex(CurrentIndex(), lastPosition(), numero)) {
        context_->setCurrentIndex(*index);
        Suona();
    }
}

void Form1::mnuStartList_Click() {
    context_->setCurrentIndex(0);
    Suona();
}

void Form1::mnuEndList_Click() {
    context_->setCurrentIndex(lastPosition());
    Suona();
}

void Form1::cmbWav_Click() {
    const int chosen = cmbWav->currentIndex() + 1;
    if (chosen < 1 || chosen == CurrentIndex() + 1) return;
    context_->setCurrentIndex(chosen - 1);
    Suona();
}

void Form1::connectCatalogue() {
    fileListModel = new FileListModel(this);
    cmbWav->setModel(fileListModel);
    // A hundred thousand rows: the box must not measure every item.
    cmbWav->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* style = new ListPopupStyle;
    style->setParent(cmbWav);
    cmbWav->setStyle(style);
    if (auto* list = qobject_cast<QListView*>(cmbWav->view())) list->setUniformItemSizes(true);
    connect(cmbWav, &QComboBox::activated, this, [this] { cmbWav_Click(); });

    struct Button {
        ImageButton* button;
        const char* rest;
        const char* pressed;
        bool next;
    };
    for (const Button b : {Button{ImgNext, "next", "nextd", true},
                           Button{ImgPrevious, "previous", "previousd", false}}) {
        ImageButton* button = b.button;
        const QString rest = QLatin1String(b.rest), pressed = QLatin1String(b.pressed);
        connect(button, &ImageButton::mouseDown, this,
                [button, pressed](Qt::MouseButton mouse, Qt::KeyboardModifiers) {
                    if (mouse == Qt::LeftButton) button->setImageKey(pressed);
                });
        const bool next = b.next;
        connect(button, &ImageButton::mouseUp, this,
                [this, button, rest, next](Qt::MouseButton mouse, Qt::KeyboardModifiers mods) {
                    if (mouse != Qt::LeftButton) return;
                    button->setImageKey(rest);
                    button->repaint();
                    // Ctrl goes to the end of the list; Shift is an ordinary step.
                    if (mods & Qt::ControlModifier)
                        next ? mnuEndList_Click() : mnuStartList_Click();
                    else
                        next ? NextFile() : PreviousFile();
                });
        connect(button, &ImageButton::mouseMove, this, [this, button, next] {
            QString& last = next ? LastNextTip : LastPreviousTip;
            if (CurrentFile().isEmpty() || CurrentFile() == last) return;
            button->setToolTip(next ? catalogue::nextTip(FileList(), CurrentIndex())
                                    : catalogue::previousTip(FileList(), CurrentIndex()));
            last = CurrentFile();
        });
    }

    // While the thumb moves: the file it points at next to it and in the counter.
    connect(Slider1, &QSlider::sliderMoved, this, [this](int value) {
        lblNum->setText(QString::number(value + 1) + u'/' + QString::number(FileList().size()));
        if (value < 0 || value >= fileListModel->rowCount()) return;
        QStyleOptionSlider option;
        option.initFrom(Slider1);
        option.orientation = Slider1->orientation();
        option.minimum = Slider1->minimum();
        option.maximum = Slider1->maximum();
        option.sliderPosition = value;
        option.sliderValue = value;
        const QRect handle = Slider1->style()->subControlRect(QStyle::CC_Slider, &option,
                                                              QStyle::SC_SliderHandle, Slider1);
        QToolTip::showText(Slider1->mapToGlobal(handle.bottomLeft()), fileListModel->caption(value),
                           Slider1);
    });
    auto releaseSlider = [this] {
        QToolTip::hideText();
        if (Slider1->value() != CurrentIndex()) {
            context_->setCurrentIndex(Slider1->value());
            Suona();
        }
    };
    onEvent(Slider1, [releaseSlider](QEvent* e) {
        if (e->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            releaseSlider();
        else if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent*>(e)->isAutoRepeat())
            releaseSlider();
        return false;
    });

    connectFolderBox();
    // The recent folders connect each item as it is made.
    commands_->registerCommand(QStringLiteral("MRUfolder"), nullptr);
    connect(MRUfolder.at(0), &QAction::triggered, this, [this] { MRUfolder_Click(0); });
}

} // namespace zarvi
