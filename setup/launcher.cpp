#include "setup/launcher.h"

namespace zarvi::setup {

std::string installerParameters(std::string_view directory) {
    std::string parameters(kInstallerPrefix);
    parameters += directory;
    parameters += kScriptSuffix;
    return parameters;
}

int runLauncher(const LauncherServices& services) {
    const int answer = services.showBox({std::string(kConfirmCaption), std::string(kConfirmText),
                                         Box::Icon::Information, Box::Buttons::YesNo});
    if (answer != kIdYes) return answer;

    // Without a readable current directory the script path would name "/setup.inf", a file
    // of some other folder: that counts as a failed start rather than installing from it.
    const std::optional<std::string> directory = services.currentDirectory();
    int started = 0;
    if (directory) started = services.startInstaller(installerParameters(*directory));
    if (started > 32) return started;

    return services.showBox(
        {std::string(kErrorCaption), std::string(kErrorText), Box::Icon::Error, Box::Buttons::Ok});
}

} // namespace zarvi::setup
