#include "platform/startup/font_configuration.h"

#include <thread>

#include <fontconfig/fontconfig.h>

namespace zarvi::startup {

void readFontConfigurationAhead() {
    std::thread([] { FcInit(); }).detach();
}

} // namespace zarvi::startup
