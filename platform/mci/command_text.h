#pragma once
// Command strings that carry a file name. Every caller that puts a name into a command builds
// it here, so any name the file system allows arrives whole.

#include <QString>

namespace zarvi::mci {

// `name` as one word of a command: between double quotes, each double quote inside doubled
// ("12"" mix.wav" for 12" mix.wav). Every other character, blanks, backslashes and line breaks
// included, stands for itself.
QString quotedName(const QString& name);

// "open", the quoted path, " alias " and `alias`, then " type " and `type` when given.
QString openCommand(const QString& path, const QString& alias = QStringLiteral("dede"),
                    const QString& type = QString());

} // namespace zarvi::mci
