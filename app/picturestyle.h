#pragma once
// The application's style, with the button that a toolbar or the menu bar shows when it is too
// narrow for its items drawn as one of our pictures. The style's own picture is a PNG file, and
// the first PNG read loads every image plugin (each is asked whether it reads the format):
// work that would otherwise delay the window's first paint by several milliseconds.

#include <QProxyStyle>

#include "catalogue/imagelist2.h"

namespace zarvi {

class PictureStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (picture == SP_ToolBarHorizontalExtensionButton)
            return imageList2Icon(QStringLiteral("morehorizontal"));
        if (picture == SP_ToolBarVerticalExtensionButton)
            return imageList2Icon(QStringLiteral("morevertical"));
        return QProxyStyle::standardIcon(picture, option, widget);
    }
};

} // namespace zarvi
