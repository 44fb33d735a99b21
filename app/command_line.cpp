#include "app/command_line.h"

#include <QByteArray>
#include <QStringList>
#include <array>

#include "app/quotedpath.h"
#include "platform/shell/local_name.h"

namespace zarvi {

const char* const kUsage =
    "Usage: zarvi [OPTION]... [--] [PATH]\n"
    "\n"
    "Zarvi lists the media files of a folder (and, optionally, of all its sub-folders) and\n"
    "plays or shows them one after another.\n"
    "\n"
    "  PATH        a folder to browse, or a file to play within its folder; double quotes\n"
    "              around it are allowed. With no PATH Zarvi starts with the start-up action\n"
    "              of its preferences. When Zarvi already runs, PATH is handed to it.\n"
    "  --help      show this text\n"
    "  --version   show the version\n"
    "  --          end of the options: what follows is the path, even when it starts with -\n"
    "\n"
    "The standard options of Qt programs are taken too (-style NAME, -platform NAME,\n"
    "-reverse, -qwindowgeometry GEOMETRY, -display DISPLAY...).\n";

namespace {

struct QtOption {
    const char* name;
    bool takesValue;
};

// The options Qt's application object reads (those of the X11 back end included, so that
// they never become part of a path under another back end).
constexpr std::array kQtOptions{
    QtOption{"platform", true},
    QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},
    QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},
    QtOption{"session", true},
    QtOption{"style", true},
    QtOption{"stylesheet", true},
    QtOption{"display", true},
    QtOption{"geometry", true},
    QtOption{"name", true},
    QtOption{"title", true},
    QtOption{"icon", true},
    QtOption{"visual", true},
    QtOption{"qmljsdebugger", true},
    QtOption{"reverse", false},
    QtOption{"widgetcount", false},
    QtOption{"nograb", false},
    QtOption{"dograb", false},
    QtOption{"testability", false},
};

// How many arguments the Qt option at `arg` takes up (itself and its value), 0 when it is
// not one. Qt reads "-name" and "--name", and "-name=value" for the options with a value.
int qtOptionLength(const QByteArray& arg, bool valueFollows) {
    if (!arg.startsWith('-') || arg == "-" || arg == "--") return 0;
    QByteArray name = arg.mid(arg.startsWith("--") ? 2 : 1);
    const qsizetype equals = name.indexOf('=');
    const bool inlineValue = equals >= 0;
    if (inlineValue) name.truncate(equals);
    for (const QtOption& o : kQtOptions) {
        if (name != o.name) continue;
        if (inlineValue) return o.takesValue ? 1 : 0;
        if (!o.takesValue) return 1;
        return valueFollows ? 2 : 1;
    }
    return 0;
}

} // namespace

CommandLine readCommandLine(int argc, char** argv,
                            const std::function<bool(const QString&)>& exists) {
    CommandLine line;
    line.qtArgumentCount = argc;
    QStringList words;
    QString unknown; // the first argument that looks like an option but is none
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--") {
            line.qtArgumentCount = i;
            for (int j = i + 1; j < argc; ++j)
                words << shell::decodeLocalName(argv[j]);
            break;
        }
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (const int taken = qtOptionLength(arg, i + 1 < argc)) {
            i += taken - 1;
            continue;
        }
        const QString word = shell::decodeLocalName(arg);
        if (arg.startsWith('-') && unknown.isEmpty() && !exists(word)) unknown = word;
        words << word;
    }
    line.path = words.join(u' ');
    // A word like "-x" may still be part of a path with blanks in it.
    if (!unknown.isEmpty() && !exists(withoutQuotes(line.path))) {
        line.action = CommandLine::Action::Usage;
        line.wrongOption = unknown;
    }
    return line;
}

} // namespace zarvi
