#pragma once
// Reading the program's arguments: the answers on the terminal (--help, --version, a wrong
// option), Qt's own options, which Qt takes and which are no part of the path, "--" that ends
// the options, and the rest joined into the one path the window opens.

#include <QString>
#include <functional>

namespace zarvi {

struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    QString path;        // the words of the path joined by blanks, as the window takes it
    int qtArgumentCount; // the arguments Qt may read: those before "--"
    QString wrongOption; // for Usage: the argument that is neither an option nor a path
};

// `exists` tells whether a word of the command line names a file or folder.
CommandLine readCommandLine(int argc, char** argv,
                            const std::function<bool(const QString&)>& exists);

extern const char* const kUsage;

} // namespace zarvi
