#include "platform/shell/helper_programs.h"

#include <QStandardPaths>

#include "platform/shell/launch.h"

namespace zarvi::shell {
namespace {

struct SearchTool {
    const char* program;
    const char* folderOption; // prefix of the folder argument; "" for a plain argument
};

// Xfce, GNOME, MATE and KDE tools, in that order.
constexpr SearchTool kSearchTools[] = {
    {"catfish", "--path="},
    {"gnome-search-tool", "--path="},
    {"mate-search-tool", "--path="},
    {"kfind", ""},
};

struct VolumeTool {
    QStringList program; // the program and its fixed arguments
    QStringList recording;
    QStringList output;
};

const QList<VolumeTool>& volumeTools() {
    static const QList<VolumeTool> tools{
        {{"pavucontrol"}, {"--tab=2"}, {"--tab=3"}},
        {{"pavucontrol-qt"}, {"--tab=2"}, {"--tab=3"}},
        {{"mate-volume-control"}, {"--page=input"}, {"--page=output"}},
        {{"gnome-control-center", "sound"}, {}, {}},
        {{"xfce4-mixer"}, {}, {}},
        {{"kcmshell6", "kcm_pulseaudio"}, {}, {}},
        {{"kcmshell5", "kcm_pulseaudio"}, {}, {}},
    };
    return tools;
}

bool installed(const QString& program) {
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace

QStringList findFilesCommand(const QString& folder) {
    for (const SearchTool& tool : kSearchTools) {
        if (!installed(tool.program)) continue;
        const QString option = QString::fromLatin1(tool.folderOption);
        return {tool.program, option + folder};
    }
    return {};
}

QStringList volumeControlCommand(VolumeView view) {
    for (const VolumeTool& tool : volumeTools()) {
        if (!installed(tool.program.first())) continue;
        QStringList command = tool.program;
        if (view == VolumeView::Recording) command << tool.recording;
        if (view == VolumeView::Output) command << tool.output;
        return command;
    }
    return {};
}

int startFindFiles(const QString& folder) {
    const QStringList command = findFilesCommand(folder);
    return command.isEmpty() ? kNotFound : startProgram(command);
}

int startVolumeControl(VolumeView view) {
    const QStringList command = volumeControlCommand(view);
    return command.isEmpty() ? kNotFound : startProgram(command);
}

} // namespace zarvi::shell
