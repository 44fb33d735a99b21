// zarvi-setup: asks for confirmation and hands "setup.inf" of the current directory to the
// INF installer. It reads no options and does not wait for the installer.
#include <cerrno>
#include <cstdlib>

#include "platform/launch/launch.h"
#include "setup/box.h"
#include "setup/launcher.h"
#include <unistd.h>

namespace {

std::optional<std::string> currentDirectory() {
    char* cwd = ::getcwd(nullptr, 0);
    if (!cwd) return std::nullopt;
    std::string directory(cwd);
    std::free(cwd);
    return directory;
}

} // namespace

int main() {
    zarvi::setup::LauncherServices services;
    services.showBox = zarvi::setup::showBox;
    services.currentDirectory = currentDirectory;
    services.startInstaller = [](const std::string& parameters) {
        return zarvi::launch::startBesideOrOnPath(std::string(zarvi::setup::kInstallerProgram),
                                                  {parameters});
    };
    return zarvi::setup::runLauncher(services);
}
