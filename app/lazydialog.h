#pragma once
// A dialog of the main window (preferences, about, file details), built the first time it is
// wanted and kept until the window goes. The builder hands the dialog what it needs (the
// browsing context, plain values) and connects the dialog's signals to the window's public
// procedures; the dialog never sees the window's widgets.
//
//     auto* about = new LazyDialog<AboutBox>(&form, [](QWidget* parent) {
//         return new AboutBox(parent);
//     });
//     form.commands().registerCommand("mnuAbout", [about] { about->get()->show(); });

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace zarvi {

template <typename Dialog> class LazyDialog : public QObject {
public:
    using Build = std::function<Dialog*(QWidget* parent)>;

    // Owned by `owner`, which becomes the dialog's parent.
    LazyDialog(QWidget* owner, Build build)
        : QObject(owner), owner_(owner), build_(std::move(build)) {}

    // The dialog, built now if it was not yet.
    Dialog* get() {
        if (!dialog_) dialog_ = build_(owner_);
        return dialog_;
    }
    bool built() const { return !dialog_.isNull(); }

private:
    QWidget* owner_;
    Build build_;
    QPointer<Dialog> dialog_;
};

} // namespace zarvi
