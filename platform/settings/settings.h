#pragma once
// Per-user settings store: (application, section, key) -> string value.
//
// One INI file per application: $XDG_CONFIG_HOME/<application>/<application>.conf
// (default ~/.config). Section and key names match without regard to case and keep the
// spelling first written. Writes are atomic (temporary file and rename) under an advisory
// lock; a read sees another process's writes without re-parsing the file at every read.
// A file that cannot be parsed or written never stops the program: it runs on the defaults
// and the problem is reported once through the reporter below.

#include <QString>
#include <functional>

namespace zarvi::settings {

inline constexpr const char* kApplication = "Zarvi";

// The stored value, or `def` when the section or key does not exist.
QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& def = QString());
// Create or overwrite; missing sections are created.
void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value);
// Remove one value; harmless when it does not exist.
void RemoveSetting(const QString& application, const QString& section, const QString& key);

// Values of one section read and changed as one step: `change` runs on the latest stored
// values under the lock that writers of other processes take too, and its writes reach the
// file together. For read-modify-write updates, such as a list kept under numbered keys.
class SectionEditor {
public:
    virtual QString read(const QString& key, const QString& def = QString()) const = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;

protected:
    ~SectionEditor() = default;
};
void UpdateSection(const QString& application, const QString& section,
                   const std::function<void(SectionEditor&)>& change);

// Read-side conversions. A value that fails its conversion reads as the default.
// Boolean: "0" false, any other number true, the words True/False in any case.
bool toBool(const QString& value, bool def);
// Numeric: decimal text (surrounding blanks allowed); anything else gives `def`.
// Integers only: "1.5", "0x10", "1e3", "" and numbers beyond the range give `def`.
long long toNumber(const QString& value, long long def);

// Shorthands for application "Zarvi".
QString read(const QString& section, const QString& key, const QString& def = QString());
bool readBool(const QString& section, const QString& key, bool def);
long long readNumber(const QString& section, const QString& key, long long def);
void write(const QString& section, const QString& key, const QString& value);
void remove(const QString& section, const QString& key);
void update(const QString& section, const std::function<void(SectionEditor&)>& change);

// Receives a one-line description of a problem with the settings file (unreadable, not
// writable...), once per problem. Until a reporter is set, problems are kept and handed to
// it when it is set. It runs on the thread whose read or write met the problem, outside the
// store's lock.
void setProblemReporter(std::function<void(const QString&)> reporter);

// The file used for `application` (for messages, tests and the README).
QString settingsFilePath(const QString& application = QString::fromLatin1(kApplication));

} // namespace zarvi::settings
