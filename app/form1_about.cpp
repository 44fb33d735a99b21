// The Help menu's about box and web page, and their toolbar buttons.
#include <QIcon>

#include "about/formabout.h"
#include "about/links.h"
#include "app/features.h"
#include "app/form1.h"
#include "app/lazydialog.h"
#include "app/messages.h"

namespace zarvi {

void installAbout(Form1& form) {
    // A new box at each showing, made with the window's state of that moment; closing deletes
    // it, so the spray starts again in the middle of the picture.
    auto* box = new LazyDialog<about::Formabout>(&form, [&form](QWidget* parent) {
        about::FormaboutSetup setup;
        // The installed program's icon when the window has none of its own.
        setup.icon = form.windowIcon().isNull() ? QIcon::fromTheme("zarvi") : form.windowIcon();
        setup.alwaysOnTop = form.alwaysOnTop();
        setup.show = showMessage;
        return new about::Formabout(parent, std::move(setup));
    });
    const auto mnuAbout_Click = [box] {
        about::Formabout* dialog = box->get();
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // Modal without a loop of its own: the window defers what arrives meanwhile.
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
    };
    const auto mnuWeb_Click = [&form] { about::OpenWebPage(&form, showMessage); };
    form.commands().registerCommand("mnuAbout", mnuAbout_Click);
    form.commands().registerCommand("about", mnuAbout_Click);
    form.commands().registerCommand("mnuWeb", mnuWeb_Click);
    form.commands().registerCommand("web", mnuWeb_Click);
}

} // namespace zarvi
