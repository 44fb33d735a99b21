#include "prefs/preferences_command.h"

#include <QAction>

#include "app/form1.h"
#include "prefs/frmoptions.h"

namespace zarvi::prefs {

FrmOptions* mnuOptions_Click(Form1& form) {
    auto* dialog = new FrmOptions(form.mnuAlwaysOnTop->isChecked(), &form);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &FrmOptions::flatButtonsChanged, &form, &Form1::FlatButtons);
    QObject::connect(dialog, &FrmOptions::bandBordersChosen, &form, &Form1::BandBorders);
    QObject::connect(dialog, &FrmOptions::labelsChosen, &form, &Form1::Labels);
    QObject::connect(dialog, &FrmOptions::sliderSizeChosen, &form, &Form1::SliderSize);
    QObject::connect(dialog, &FrmOptions::extensionsChanged, &form, &Form1::GetExtensions);
    dialog->open(); // modal to the main window, without a nested event loop
    return dialog;
}

void installPreferences(Form1& form) {
    QObject::connect(form.mnuOptions, &QAction::triggered, &form,
                     [&form] { mnuOptions_Click(form); });
}

} // namespace zarvi::prefs
