#include "platform/mpris/root_adaptor.h"

#include "platform/mpris/mpris_service.h"
#include "platform/mpris/mpris_values.h"
#include "platform/shell/location.h"

namespace zarvi::mpris {

RootAdaptor::RootAdaptor(MprisService* service)
    : QDBusAbstractAdaptor(service), service_(service) {}

QStringList RootAdaptor::supportedUriSchemes() const {
    return QStringList{QStringLiteral("file")} + shell::locationSchemes();
}

QStringList RootAdaptor::supportedMimeTypes() const {
    return mimeTypesOf(service_->controls().extensions());
}

void RootAdaptor::Raise() {
    service_->controls().raise();
}

void RootAdaptor::Quit() {
    service_->controls().quit();
}

} // namespace zarvi::mpris
