#include "platform/fonts/font_configuration.h"

#include <thread>

#include <fontconfig/fontconfig.h>

namespace zarvi::fonts {

void readConfigurationAhead() {
    std::thread([] { FcInit(); }).detach();
}

} // namespace zarvi::fonts
