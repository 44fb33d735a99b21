// "&Preferences..." of the View menu: the preferences dialog over the main window. Built at
// its first opening and loaded anew from the settings at each; what it applies comes back by
// its signals to the window's display procedures and GetExtensions.
#include "app/commandregistry.h"
#include "app/features.h"
#include "app/form1.h"
#include "app/lazydialog.h"
#include "app/messages.h"
#include "prefs/frmoptions.h"

namespace zarvi {

void installPreferences(Form1& form) {
    using prefs::FrmOptions;
    auto* dialog = new LazyDialog<FrmOptions>(&form, [&form](QWidget* parent) {
        auto* d = new FrmOptions(parent);
        QObject::connect(d, &FrmOptions::warning, d, [d](const QString& text) { warn(d, text); });
        QObject::connect(d, &FrmOptions::flatButtonsChanged, &form, &Form1::FlatButtons);
        QObject::connect(d, &FrmOptions::bandBordersChosen, &form, &Form1::BandBorders);
        QObject::connect(d, &FrmOptions::labelsChosen, &form, &Form1::Labels);
        QObject::connect(d, &FrmOptions::sliderSizeChosen, &form, &Form1::SliderSize);
        QObject::connect(d, &FrmOptions::extensionsChanged, &form, &Form1::GetExtensions);
        return d;
    });
    form.commands().registerCommand("mnuOptions", [&form, dialog] {
        FrmOptions* d = dialog->get();
        d->Form_Load(form.alwaysOnTop());
        d->open(); // modal to the main window, without a nested event loop
    });
}

} // namespace zarvi
