#pragma once
// The setup launcher: one confirmation, one start of the INF installer on "setup.inf" in the
// current directory, and the exit code. The services are passed in so that the steps can be
// followed without a display or a real installer.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "setup/box.h"

namespace zarvi::setup {

inline constexpr std::string_view kConfirmText =
    "This will install Zarvi.         Do you wish to continue?";
inline constexpr std::string_view kConfirmCaption = "Setup";
inline constexpr std::string_view kInstallerPrefix =
    "setupapi,InstallHinfSection DefaultInstall 132 ";
inline constexpr std::string_view kScriptSuffix = "/setup.inf";
inline constexpr std::string_view kErrorText =
    "Unable to start setup. Please, right-click on the file 'setup.inf' and choose Install.";
inline constexpr std::string_view kErrorCaption = "Setup error";
// Our INF installer, which takes the parameter string as its one argument.
inline constexpr std::string_view kInstallerProgram = "zarvi-inf";

struct LauncherServices {
    std::function<int(const Box&)> showBox;
    // The current directory as the system returns it; nullopt when it cannot be read.
    std::function<std::optional<std::string>()> currentDirectory;
    // Starts the installer with the parameter string; above 32 means it was started.
    std::function<int(const std::string& parameters)> startInstaller;
};

// The prefix, the directory exactly as given, and "/setup.inf" (no quoting, no clean-up).
std::string installerParameters(std::string_view directory);

// Runs the launcher's steps and returns the program's exit code.
int runLauncher(const LauncherServices& services);

} // namespace zarvi::setup
