#pragma once
// Whether a text can be the name of a file in a folder.

#include <QString>

namespace zarvi::fileops {

// The reason `name` cannot name a file ("A file name cannot contain /."), or empty when it can.
// Whether a file of that name exists is the file system's to say.
QString nameRefusal(const QString& name);

} // namespace zarvi::fileops
