#include "platform/settings/settings.h"

#include <QDir>
#include <map>
#include <memory>
#include <mutex>

#include "platform/settings/settings_file.h"

namespace zarvi::settings {
namespace {

struct Registry {
    std::mutex mutex;
    std::map<QString, std::unique_ptr<SettingsFile>> files; // by path
    std::function<void(const QString&)> reporter;
    QStringList unreported; // problems met before a reporter was set
};

Registry& registry() {
    static Registry r;
    return r;
}

// Runs `work` on the file of `application` under the registry lock, then hands new problems to
// the reporter outside it, so a reporter may itself read settings.
template <typename Work> auto withFile(const QString& application, Work work) {
    Registry& r = registry();
    QStringList problems;
    std::function<void(const QString&)> reporter;
    auto finish = [&] {
        for (const QString& p : problems)
            reporter(p);
    };
    std::unique_lock lock(r.mutex);
    const QString path = settingsFilePath(application);
    auto& file = r.files[path];
    if (!file) file = std::make_unique<SettingsFile>(path);
    auto result = work(*file);
    problems = file->takeProblems();
    if (!problems.isEmpty()) {
        if (r.reporter) {
            reporter = r.reporter;
        } else {
            r.unreported += problems;
            problems.clear();
        }
    }
    lock.unlock();
    finish();
    return result;
}

bool isDecimal(QStringView s) {
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < u'0' || s[i] > u'9') return false;
    return true;
}

} // namespace

QString settingsFilePath(const QString& application) {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1String("/.config");
    return base + u'/' + application + u'/' + application + QLatin1String(".conf");
}

QString ReadSetting(const QString& application, const QString& section, const QString& key,
                    const QString& def) {
    return withFile(application, [&](SettingsFile& f) { return f.value(section, key); })
        .value_or(def);
}

void WriteSetting(const QString& application, const QString& section, const QString& key,
                  const QString& value) {
    withFile(application, [&](SettingsFile& f) {
        f.setValue(section, key, value);
        return 0;
    });
}

void RemoveSetting(const QString& application, const QString& section, const QString& key) {
    withFile(application, [&](SettingsFile& f) {
        f.remove(section, key);
        return 0;
    });
}

void UpdateSection(const QString& application, const QString& section,
                   const std::function<void(SectionEditor&)>& change) {
    class Editor final : public SectionEditor {
    public:
        Editor(SettingsFile::Editor& e, const QString& section) : e_(e), section_(section) {}
        QString read(const QString& key, const QString& def) const override {
            return e_.value(section_, key).value_or(def);
        }
        void write(const QString& key, const QString& value) override {
            e_.setValue(section_, key, value);
        }
        void remove(const QString& key) override { e_.remove(section_, key); }

    private:
        SettingsFile::Editor& e_;
        const QString& section_;
    };
    withFile(application, [&](SettingsFile& f) {
        f.transact([&](SettingsFile::Editor& e) {
            Editor editor(e, section);
            change(editor);
        });
        return 0;
    });
}

long long toNumber(const QString& value, long long def) {
    const QString t = value.trimmed();
    if (!isDecimal(t)) return def;
    bool ok = false;
    const long long n = t.toLongLong(&ok, 10);
    return ok ? n : def;
}

bool toBool(const QString& value, bool def) {
    const QString t = value.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    if (!isDecimal(t)) return def;
    // Any non-zero number is true, however long its digits run.
    for (QChar c : t)
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

static const QString& app() {
    static const QString name = QString::fromLatin1(kApplication);
    return name;
}

QString read(const QString& section, const QString& key, const QString& def) {
    return ReadSetting(app(), section, key, def);
}

bool readBool(const QString& section, const QString& key, bool def) {
    const QString v = ReadSetting(app(), section, key, QString());
    return v.isNull() ? def : toBool(v, def);
}

long long readNumber(const QString& section, const QString& key, long long def) {
    const QString v = ReadSetting(app(), section, key, QString());
    return v.isNull() ? def : toNumber(v, def);
}

void write(const QString& section, const QString& key, const QString& value) {
    WriteSetting(app(), section, key, value);
}

void remove(const QString& section, const QString& key) {
    RemoveSetting(app(), section, key);
}

void update(const QString& section, const std::function<void(SectionEditor&)>& change) {
    UpdateSection(app(), section, change);
}

void setProblemReporter(std::function<void(const QString&)> reporter) {
    Registry& r = registry();
    QStringList pending;
    {
        std::lock_guard lock(r.mutex);
        r.reporter = reporter;
        if (reporter) pending = std::exchange(r.unreported, {});
    }
    for (const QString& p : pending)
        reporter(p);
}

} // namespace zarvi::settings
