#pragma once
// Media files for the tests, generated with GStreamer test sources and sox.

#include <QString>
#include <QStringList>

namespace fixtures {

// Writes every fixture into `folder`; false (with a message) when a generator fails.
bool makeAll(const QString& folder, QString* failure);

// A standard MIDI file: `notes` quarter notes at `microsPerBeat`, optionally wrapped in RIFF.
QByteArray midiFile(int notes, int microsPerBeat, bool riff = false);

// Runs a program (no shell); returns its exit code, -1 when it could not start.
int run(const QString& program, const QStringList& args, QByteArray* output = nullptr);

// "sox FILE -n stat": length in seconds and RMS amplitude of a sound file.
bool soundStats(const QString& path, double* seconds, double* rms);

} // namespace fixtures
