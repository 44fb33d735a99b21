#include "platform/settings/settings_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/posix/fd.h"
#include "platform/posix/write_all.h"
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvi::settings {
namespace {

using posix::Fd;

// Exclusive flock on a file beside the settings file, held for the lifetime of the object.
// When the lock file cannot be created (a read-only folder) the work goes on unlocked: the
// write that follows fails and is reported anyway.
class FileLock {
public:
    explicit FileLock(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666)) {
        if (fd_)
            while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {
            }
    }

private:
    Fd fd_; // closing the descriptor releases the lock
};

// The settings the program writes take a few kilobytes. A file far beyond that is no settings
// file of ours: held in memory it would cost about ten times its size, and every write would
// rewrite it. It is set aside like a file that cannot be read.
constexpr qint64 kMaxFileBytes = 16 << 20;

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writeAll(int fd, const QByteArray& bytes) {
    return posix::writeAll(fd, bytes.constData(), size_t(bytes.size()));
}

} // namespace

SettingsFile::SettingsFile(QString path) : path_(std::move(path)) {}

std::optional<SettingsFile::Identity> SettingsFile::statPath(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Identity{};
        return std::nullopt;
    }
    return identityOf(st);
}

SettingsFile::Identity SettingsFile::identityOf(const struct stat& st) {
    return Identity{true,
                    static_cast<unsigned long long>(st.st_dev),
                    static_cast<unsigned long long>(st.st_ino),
                    static_cast<long long>(st.st_size),
                    static_cast<long long>(st.st_mtim.tv_sec),
                    static_cast<long long>(st.st_mtim.tv_nsec),
                    static_cast<long long>(st.st_ctim.tv_sec),
                    static_cast<long long>(st.st_ctim.tv_nsec)};
}

std::optional<QString> SettingsFile::value(const QString& section, const QString& key) {
    refresh(false);
    if (const QString* v = effective_.value(section, key)) return *v;
    return std::nullopt;
}

void SettingsFile::setValue(const QString& section, const QString& key, const QString& value) {
    applyChange({section, key, value});
}

void SettingsFile::remove(const QString& section, const QString& key) {
    applyChange({section, key, std::nullopt});
}

QStringList SettingsFile::takeProblems() {
    return std::exchange(problems_, {});
}

void SettingsFile::report(Problem kind, const QString& text) {
    for (Problem p : reported_)
        if (p == kind) return;
    reported_.push_back(kind);
    problems_.append(text);
}

// A writer killed between creating its temporary file and the rename leaves it behind. One
// that is older than a minute while nobody holds the lock belongs to no writer any more.
void SettingsFile::removeStaleTemporaries(bool locked) const {
    const QByteArray lockName = QFile::encodeName(path_ + QLatin1String(".lock"));
    const Fd lock(locked ? -1 : ::open(lockName.constData(), O_RDWR | O_CLOEXEC));
    if (!locked && (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)) return;
    QStringList targets{path_};
    const QFileInfo info(path_);
    if (info.isSymLink() && !info.canonicalFilePath().isEmpty())
        targets << info.canonicalFilePath();
    const QDateTime staleBefore = QDateTime::currentDateTime().addSecs(-60);
    for (const QString& target : targets) {
        const QFileInfo t(target);
        const QFileInfoList leftovers =
            QDir(t.absolutePath())
                .entryInfoList({t.fileName() + QLatin1String(".tmp-*")},
                               QDir::Files | QDir::Hidden | QDir::System);
        for (const QFileInfo& f : leftovers)
            if (!f.isSymLink() && f.lastModified() < staleBefore)
                ::unlink(QFile::encodeName(f.absoluteFilePath()).constData());
    }
}

void SettingsFile::refresh(bool locked) {
    if (blocked_) return;
    if (!loaded_) removeStaleTemporaries(locked);
    const std::optional<Identity> id = statPath(path_);
    if (loaded_ && id && *id == identity_) return;
    load(locked);
}

bool SettingsFile::load(bool locked) {
    loaded_ = true;
    const QByteArray name = QFile::encodeName(path_);
    // O_NONBLOCK: a pipe or a device put where the file belongs must not stall the start; it
    // is refused below like any file that cannot be read.
    Fd fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd && (errno == ENOENT || errno == ENOTDIR)) {
        identity_ = Identity{};
        fileDoc_ = IniDocument{};
        rebuildEffective();
        return true;
    }
    std::optional<IniDocument> doc;
    struct stat st {};
    if (fd && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileBytes) {
        QByteArray bytes;
        bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        bool ok = true;
        for (;;) {
            if (got == bytes.size()) {
                if (got > kMaxFileBytes) { // it grew past the bound since fstat
                    ok = false;
                    break;
                }
                bytes.resize(got + 4096);
            }
            const ssize_t n = ::read(fd.get(), bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) ok = false;
            if (n <= 0) break;
            got += n;
        }
        bytes.truncate(got);
        if (ok) doc = IniDocument::parse(bytes);
    }
    if (!doc) {
        keepAside(locked);
        return false;
    }
    identity_ = identityOf(st);
    fileDoc_ = std::move(*doc);
    rebuildEffective();
    return true;
}

void SettingsFile::keepAside(bool locked) {
    if (!locked) {
        // Decide under the lock: another process may have replaced or set aside the file.
        FileLock lock(path_ + QLatin1String(".lock"));
        load(true);
        return;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path_ + QLatin1String(".unreadable-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path_ + QLatin1String(".unreadable-") + stamp + u'-' + QString::number(n);
    fileDoc_ = IniDocument{};
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(aside).constData()) == 0) {
        identity_ = statPath(path_).value_or(Identity{});
        report(Problem::Unreadable,
               QStringLiteral("The settings file %1 could not be read; it was kept as %2 and "
                              "the default settings are used.")
                   .arg(path_, aside));
    } else {
        const QString why = errorText(errno);
        blocked_ = true;
        report(Problem::Blocked,
               QStringLiteral("The settings file %1 could not be read nor set aside (%2); the "
                              "default settings are used and changes are not saved.")
                   .arg(path_, why));
    }
    rebuildEffective();
}

void SettingsFile::rebuildEffective() {
    effective_ = fileDoc_;
    for (const Change& c : unwritten_) {
        if (c.value)
            effective_.setValue(c.section, c.key, *c.value);
        else
            effective_.remove(c.section, c.key);
    }
}

void SettingsFile::record(Change change) {
    // Only the last unwritten change of a key matters.
    std::erase_if(unwritten_, [&](const Change& c) {
        return foldedName(c.section) == foldedName(change.section) &&
               foldedName(c.key) == foldedName(change.key);
    });
    unwritten_.push_back(std::move(change));
}

void SettingsFile::applyChange(Change change) {
    transact([&](Editor& e) {
        if (change.value)
            e.setValue(change.section, change.key, *change.value);
        else
            e.remove(change.section, change.key);
    });
}

void SettingsFile::transact(const std::function<void(Editor&)>& edit) {
    auto runEdit = [&] {
        Editor editor(effective_);
        edit(editor);
        for (Editor::Change& c : editor.changes_)
            record({std::move(c.section), std::move(c.key), std::move(c.value)});
        rebuildEffective();
    };
    if (blocked_) {
        runEdit();
        return;
    }
    QDir().mkpath(QFileInfo(path_).absolutePath());
    FileLock lock(path_ + QLatin1String(".lock"));
    refresh(true);
    rebuildEffective();
    runEdit();
    if (blocked_) return;
    if (effective_ == fileDoc_) { // nothing to change, e.g. removing a missing key
        unwritten_.clear();
        return;
    }
    if (writeFile(effective_.serialize())) {
        fileDoc_ = effective_;
        unwritten_.clear();
        identity_ = statPath(path_).value_or(Identity{});
    }
}

std::optional<QString> SettingsFile::Editor::value(const QString& section,
                                                   const QString& key) const {
    if (const QString* v = doc_.value(section, key)) return *v;
    return std::nullopt;
}

void SettingsFile::Editor::setValue(const QString& section, const QString& key,
                                    const QString& value) {
    doc_.setValue(section, key, value);
    changes_.push_back({section, key, value});
}

void SettingsFile::Editor::remove(const QString& section, const QString& key) {
    doc_.remove(section, key);
    changes_.push_back({section, key, std::nullopt});
}

bool SettingsFile::writeFile(const QByteArray& bytes) {
    // A settings file that is a link to a file elsewhere (dotfile managers) is replaced at the
    // far end, so the link stays.
    QString target = path_;
    if (QFileInfo(path_).isSymLink()) {
        const QString resolved = QFileInfo(path_).canonicalFilePath();
        if (!resolved.isEmpty()) target = resolved;
    }
    const QString tmp = target + QLatin1String(".tmp-") +
                        QString::number(QRandomGenerator::global()->generate64(), 36);
    const QByteArray tmpName = QFile::encodeName(tmp);
    const QByteArray name = QFile::encodeName(target);
    int error = 0;
    bool created = false;
    {
        Fd fd(::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        created = bool(fd);
        struct stat old {};
        if (!created)
            error = errno;
        else if (::stat(name.constData(), &old) == 0 && ::fchmod(fd.get(), old.st_mode & 07777))
            error = errno;
        else if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close())
            error = errno;
        else if (::rename(tmpName.constData(), name.constData()) != 0)
            error = errno;
    }
    if (error) {
        if (created) ::unlink(tmpName.constData());
        report(Problem::Unwritable,
               QStringLiteral("The settings file %1 cannot be written (%2); changes are kept "
                              "only until Zarvi ends.")
                   .arg(path_, errorText(error)));
        return false;
    }
    // Make the rename itself durable.
    Fd dir(::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                  O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir) ::fsync(dir.get());
    return true;
}

} // namespace zarvi::settings
