#include "platform/shell/thunar_action.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <optional>

#include <glib.h>

#include "platform/shell/xdg_dirs.h"

namespace zarvi::shell {
namespace {

// Where Zarvi's action stands in the text, and where the list of actions closes.
struct Layout {
    qsizetype begin = -1, end = -1; // Zarvi's <action>, with the blanks before it
    qsizetype closing = -1;         // the start of </actions>
};

std::optional<Layout> layoutOf(const QString& text) {
    // Thunar's own reading: a well-formed <actions> list, or nothing is touched.
    QXmlStreamReader reader(text);
    if (!reader.readNextStartElement() || reader.name() != u"actions") return std::nullopt;
    reader.skipCurrentElement();
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) return std::nullopt;
    // The reader's offsets run ahead of its tokens, so the places are found in the text itself;
    // actions do not nest, and Thunar writes each tag plainly.
    Layout layout;
    layout.closing = text.lastIndexOf(u"</actions>");
    if (layout.closing < 0) return std::nullopt; // an empty <actions/>
    static const QRegularExpression ours(
        QStringLiteral("<unique-id>\\s*%1\\s*</unique-id>").arg(kThunarActionId));
    for (qsizetype at = text.indexOf(u"<action>"); at >= 0 && at < layout.closing;
         at = text.indexOf(u"<action>", at + 1)) {
        const qsizetype end = text.indexOf(u"</action>", at);
        if (end < 0) return std::nullopt;
        if (!ours.match(text.mid(at, end - at)).hasMatch()) continue;
        layout.begin = at;
        layout.end = end + qsizetype(qstrlen("</action>"));
        // With the blanks and the one line break before it, as it was inserted.
        while (layout.begin > 0 && text[layout.begin - 1].isSpace() &&
               text[layout.begin - 1] != u'\n')
            --layout.begin;
        if (layout.begin > 0 && text[layout.begin - 1] == u'\n') --layout.begin;
        break;
    }
    return layout;
}

QString actionText(const QString& program) {
    gchar* quoted = g_shell_quote(QFile::encodeName(program).constData());
    QString command = QFile::decodeName(quoted);
    g_free(quoted);
    command.replace('%', "%%"); // Thunar reads "%%" as one "%"
    command += " %f";
    return "\n<action>\n"
           "\t<icon>zarvi</icon>\n"
           "\t<name>Browse with Zarvi</name>\n"
           "\t<unique-id>" +
           QString::fromLatin1(kThunarActionId) +
           "</unique-id>\n"
           "\t<command>" +
           command.toHtmlEscaped() +
           "</command>\n"
           "\t<description>List and play the media files of this folder</description>\n"
           "\t<patterns>*</patterns>\n"
           "\t<directories/>\n"
           "</action>\n";
}

std::optional<QString> readText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

bool writeText(const QString& path, const QString& text) {
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

// The system's actions, which Thunar shows to users that have no file of their own.
QString systemActions() {
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty()) dirs = "/etc/xdg";
    for (const QString& dir : dirs.split(':', Qt::SkipEmptyParts))
        if (std::optional<QString> text = readText(dir + "/Thunar/uca.xml")) return *text;
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n</actions>\n";
}

} // namespace

QString thunarActionsPath() {
    return xdgConfigHome() + "/Thunar/uca.xml";
}

QString withoutThunarAction(const QString& actions) {
    const std::optional<Layout> layout = layoutOf(actions);
    if (!layout) return {};
    if (layout->end < 0) return actions;
    return actions.left(layout->begin) + actions.mid(layout->end);
}

QString withThunarAction(const QString& actions, const QString& program) {
    const QString without = withoutThunarAction(actions);
    const std::optional<Layout> layout = layoutOf(without);
    if (!layout) return {};
    qsizetype at = layout->closing;
    while (at > 0 && without[at - 1].isSpace()) // after the last action, before the blanks
        --at;
    return without.left(at) + actionText(program).chopped(1) + without.mid(at);
}

bool addThunarAction(const QString& program) {
    const QString path = thunarActionsPath();
    const bool inUse = QFileInfo::exists(QFileInfo(path).path()) ||
                       !QStandardPaths::findExecutable("thunar").isEmpty();
    if (!inUse) return true;
    const std::optional<QString> own = readText(path);
    if (!own && QFileInfo::exists(path)) return false;
    const QString text = withThunarAction(own ? *own : systemActions(), program);
    if (text.isEmpty()) return false;
    return (own && text == *own) || writeText(path, text);
}

bool removeThunarAction() {
    const QString path = thunarActionsPath();
    const std::optional<QString> own = readText(path);
    if (!own) return !QFileInfo::exists(path);
    const QString text = withoutThunarAction(*own);
    if (text.isEmpty()) return false;
    return text == *own || writeText(path, text);
}

} // namespace zarvi::shell
