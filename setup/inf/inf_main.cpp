// zarvi-inf: our INF installer. It takes the parameter string of an installer request,
//   "setupapi,InstallHinfSection SECTION MODE SCRIPT"
// as its argument (several arguments are joined with blanks), runs that section of the script
// and reports the outcome in a box.
#include <string>

#include "setup/box.h"
#include "setup/inf/command.h"
#include "setup/inf/installer.h"

namespace {

using zarvi::setup::Box;

// Without a display the box's text goes to standard error instead.
int report(Box::Icon icon, const std::string& text) {
    zarvi::setup::showBox({"Setup", text, icon, Box::Buttons::Ok});
    return icon == Box::Icon::Error ? 1 : 0;
}

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string doneText(const zarvi::inf::InstallSummary& s) {
    std::string parts;
    auto add = [&](const std::string& part) { parts += (parts.empty() ? "" : ", ") + part; };
    if (s.copied) add(counted(s.copied, "file copied", "files copied"));
    if (s.removed) add(counted(s.removed, "file removed", "files removed"));
    if (s.iniChanges) add(counted(s.iniChanges, "INI entry written", "INI entries written"));
    return "Setup is done: " + (parts.empty() ? std::string("nothing needed changing") : parts) +
           ".";
}

} // namespace

int main(int argc, char** argv) {
    std::string parameters;
    for (int i = 1; i < argc; ++i)
        parameters += (i > 1 ? " " : "") + std::string(argv[i]);

    std::string error;
    const auto request = zarvi::inf::parseInstallRequest(parameters, &error);
    if (!request)
        return report(Box::Icon::Error,
                      "Setup cannot read its request \"" + parameters + "\": " + error + ".");
    if (!zarvi::inf::isSupportedMode(request->mode))
        return report(Box::Icon::Error, "Setup cannot use mode " + std::to_string(request->mode) +
                                            ": only 128 to 132 (sources beside the script) work.");

    const auto outcome = zarvi::inf::runInstallSection(request->script, request->section,
                                                       zarvi::inf::scopeFromEnvironment(),
                                                       zarvi::inf::environmentFromProcess());
    if (const auto* f = std::get_if<zarvi::inf::InstallFailure>(&outcome))
        return report(Box::Icon::Error,
                      "Setup stopped at \"" + f->file + "\":\n" + f->reason + ".\n\n" +
                          (f->changedSomething
                               ? "The files written before it are complete; none is half-written."
                               : "Nothing was changed."));
    return report(Box::Icon::Information, doneText(std::get<zarvi::inf::InstallSummary>(outcome)));
}
