// The widgets of the preferences dialog: names, captions, tooltips and design values, and the
// layout of the two pages and the button row.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "prefs/frmoptions.h"
#include "prefs/image_delay.h"

namespace zarvi::prefs {
namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool design,
                    const QString& tip = QString()) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(design);
    box->setToolTip(tip);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption, QWidget* buddy,
              const QString& tip = QString()) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setBuddy(buddy);
    l->setToolTip(tip);
    return l;
}

QWidget* page(QTabWidget* tabs, int index) {
    auto* p = new QWidget(tabs);
    p->setObjectName("picOptions");
    p->setProperty("Index", index);
    return p;
}

} // namespace

void FrmOptions::buildPages() {
    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName("tbsOptions");
    buildGeneral();
    buildFileTypes();
    tbsOptions->setTabToolTip(0, "Zarvi general settings.");
    tbsOptions->setTabToolTip(1, "Select the file types you want Zarvi to search for.");

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton("Cancel", this);
    cmdCancel->setObjectName("cmdCancel");
    cmdApply = new QPushButton("&Apply", this);
    cmdApply->setObjectName("cmdApply");
    cmdApply->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    // The button box orders the buttons as the desktop expects; the clicks go to our handlers.
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
    buttons->addButton(cmdApply, QDialogButtonBox::ApplyRole);
    connect(cmdOK, &QPushButton::clicked, this, &FrmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmOptions::cmdCancel_Click);
    connect(cmdApply, &QPushButton::clicked, this, &FrmOptions::cmdApply_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbsOptions);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void FrmOptions::buildGeneral() {
    QWidget* general = page(tbsOptions, 0);
    Startup = new QComboBox(general);
    Startup->setObjectName("Startup");
    Startup->setToolTip("What to fo at program startup.");
    ImageDelay = new QLineEdit(QString::number(kDesignImageDelay), general);
    ImageDelay->setObjectName("ImageDelay");
    ImageDelay->setMaximumWidth(ImageDelay->fontMetrics().horizontalAdvance("0000000000") + 12);

    auto* display = new QGroupBox("Display", general);
    display->setObjectName("fraDisplay");
    checkBox(display, "FullPathFolder", "Show f&ull path in title bar", true,
             "Show the full path of the current folder in the window title.");
    checkBox(display, "FullPath", "Show full File &path ", true,
             "Show the full path (folder + file name) of the currently opened file.  Otherwise, "
             "only the file name is shown.");
    Labels = checkBox(display, "Labels", "Show Te&xt Labels", false);
    SmallSliders = checkBox(display, "SmallSliders", "&Small Sliders", false,
                            "Display small slider controls instead of big ones.");
    BandBorders =
        checkBox(display, "BandBorders", "&Band Borders", false, "Show a 3D Border for each band.");
    FlatButtons = checkBox(display, "FlatButtons", "&Flat Buttons", true,
                           "Show flat style buttons. Enabled by default.");
    checkBox(display, "SnapToViewport", "Snap to &Viewport", true,
             "Automatically position main window to the edge of the screen when distance is "
             "less than 10 pixels");
    CheckShellExt = checkBox(general, "CheckShellExt", "Shell &Integration", false,
                             "Determines wheter Zarvi appears in Explorer context menus");
    auto* player = new QGroupBox("Player", general);
    player->setObjectName("fraPlayer");
    checkBox(player, "SmartLoop", "Smart &Looping", true,
             "Use PlaySound API to loop Wave files smaller then 1Mb.");
    checkBox(player, "WrapAround", "&Wrap Around ", false,
             "Specifies not to stop when the last item in the list is reached.");
    checkBox(player, "PauseOnMinimize", "Pause on &Minimize", false,
             "Pause playback when main window is minimized.");

    for (QGroupBox* frame : {display, player}) {
        auto* column = new QVBoxLayout(frame);
        for (QCheckBox* box : frame->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly))
            column->addWidget(box);
        column->addStretch();
    }
    // The keyboard walks the Display column, then the Player column, then the box below it.
    QWidget* previous = general->findChild<QCheckBox*>("SnapToViewport");
    for (QWidget* next : player->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly) +
                             QList<QCheckBox*>{CheckShellExt}) {
        setTabOrder(previous, next);
        previous = next;
    }
    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    fields->addRow(
        label(general, "lblStartup", "S&tartup:", Startup, "What to do at program startup."),
        Startup);
    fields->addRow(label(general, "lblImageDelay", "Image &delay (ms):", ImageDelay,
                         "Amount of time before showing the next image in Auto advance mode."),
                   ImageDelay);
    auto* right = new QVBoxLayout;
    right->addWidget(player);
    right->addWidget(CheckShellExt);
    right->addStretch();
    auto* frames = new QHBoxLayout;
    frames->addWidget(display, 0, Qt::AlignTop);
    frames->addLayout(right);
    auto* layout = new QVBoxLayout(general);
    layout->addLayout(fields);
    layout->addLayout(frames);
    layout->addStretch();
    tbsOptions->addTab(general, "General");
}

void FrmOptions::buildFileTypes() {
    QWidget* types = page(tbsOptions, 1);
    auto* layout = new QVBoxLayout(types);
    const struct {
        const char* name;
        const char* caption;
        bool design;
    } groups[] = {
        {"WAV", "Wave (.wav)", true},
        {"AIFF", "AIFF (.aif .aifc .aiff)", true},
        {"MPEG", "MPEG Video (.mpeg .mpg .mpe .m1v .mp2 .mpa)", true},
        {"MP3", "MP3 (.mp3 .m3u)", true},
        {"AU", "Next/Sun (.au .snd)", true},
        {"AVI", "Video for Windows (.avi)", true},
        {"MOV", "Apple QuickTime (.mov .qt)", true},
        {"MIDI", "MIDI (.mid .midi .rmi)", true},
        {"Images", "Images (.bmp, .dib, .gif, .jpg, .jpeg, .ico, .cur, .emf, .wmf)", false},
        {"LosslessOgg", "Lossless and Ogg audio (.flac .ogg .oga .opus .spx .wv .ape .mka)", true},
        {"AACWMA", "AAC and Windows Media (.m4a .m4b .aac .wma)", true},
        {"WebVideo", "Web and phone video (.mkv .mp4 .m4v .webm .ogv .wmv .flv .3gp .ts)", true},
        {"MorePictures", "More pictures (.png .webp .tif .tiff .tga .xpm .svg)", false},
    };
    for (const auto& g : groups)
        layout->addWidget(checkBox(types, g.name, g.caption, g.design));
    QCheckBox* other = checkBox(types, "Other", "Other:", false);
    auto* otherTypes = new QLineEdit(types);
    otherTypes->setObjectName("OtherTypes");
    otherTypes->setAccessibleName("Other file types");
    otherTypes->setToolTip(
        "Type only the extension. Example: mod NOT *.mod - You can use wildcards (* or ?)");
    auto* row = new QHBoxLayout;
    row->addWidget(other);
    row->addWidget(otherTypes, 1);
    layout->addLayout(row);
    layout->addStretch();
    tbsOptions->addTab(types, "File types");
}

} // namespace zarvi::prefs
