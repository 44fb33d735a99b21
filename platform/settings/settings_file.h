#pragma once
// One settings file on disk, shared with other processes of the same user.
//
// Reads stat the file once and re-parse only when its identity (device, inode, size, change
// and modification times to the nanosecond) differs from the copy in memory. Writes take an
// flock on "<file>.lock", re-read the file under the lock so that another process's changes
// to other keys survive, then write a temporary file in the same folder, fsync it and rename
// it over the file. Changes that cannot be written stay in memory for the rest of the run and
// are retried with the next write.

#include <QString>
#include <QStringList>
#include <functional>

struct stat;
#include <optional>
#include <vector>

#include "platform/settings/ini_document.h"

namespace zarvi::settings {

class SettingsFile {
public:
    // What a transaction sees and changes: the latest values, its own changes included.
    class Editor {
    public:
        std::optional<QString> value(const QString& section, const QString& key) const;
        void setValue(const QString& section, const QString& key, const QString& value);
        void remove(const QString& section, const QString& key);

    private:
        friend class SettingsFile;
        explicit Editor(IniDocument& doc) : doc_(doc) {}
        struct Change {
            QString section, key;
            std::optional<QString> value;
        };
        IniDocument& doc_;
        std::vector<Change> changes_;
    };

    explicit SettingsFile(QString path);

    std::optional<QString> value(const QString& section, const QString& key);
    void setValue(const QString& section, const QString& key, const QString& value);
    void remove(const QString& section, const QString& key);
    // Runs `edit` under the lock on the file as it is now and writes its changes at once, so
    // a read-modify-write never interleaves with another process's.
    void transact(const std::function<void(Editor&)>& edit);

    // Descriptions of problems met since the last call, each kind at most once per run.
    QStringList takeProblems();

    const QString& path() const { return path_; }

private:
    struct Identity {
        bool exists = false;
        unsigned long long device = 0, inode = 0;
        long long size = 0, mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Change {
        QString section, key;
        std::optional<QString> value; // nullopt removes
    };
    enum class Problem { Unreadable, Blocked, Unwritable };

    void applyChange(Change change);
    void record(Change change);
    void refresh(bool locked);
    void removeStaleTemporaries(bool locked) const;
    bool load(bool locked);
    void keepAside(bool locked);
    bool writeFile(const QByteArray& bytes);
    void rebuildEffective();
    void report(Problem kind, const QString& text);
    static std::optional<Identity> statPath(const QString& path);
    static Identity identityOf(const struct stat& st);

    QString path_;
    bool loaded_ = false;
    bool blocked_ = false; // the file could be neither read nor set aside: never touch it again
    Identity identity_;
    IniDocument fileDoc_;
    IniDocument effective_; // fileDoc_ with the unwritten changes applied
    std::vector<Change> unwritten_;
    QStringList problems_;
    std::vector<Problem> reported_;
};

} // namespace zarvi::settings
