#pragma once
// A seeded mutator of media files: truncations, bit flips in the header and in the body,
// chunk sizes and header fields set to zero or to huge values, shredded spans, and names
// with another kind's extension. The same seed gives the same mutants.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <random>

namespace corpus {

struct Mutant {
    QByteArray bytes;
    QString how;       // what was done, for the report: "flip-head", "chunk-huge MTrk@14"...
    QString extension; // without the dot
};

// The `index`-th mutant of `original` (a file with extension `extension`). Indexes cycle
// through every kind of mutation; `otherExtensions` are the names a wrong-extension mutant
// takes.
Mutant mutate(const QByteArray& original, const QString& extension, int index, std::mt19937& rng,
              const QStringList& otherExtensions);

} // namespace corpus
