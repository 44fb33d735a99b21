#include "platform/settings/ini_document.h"

#include <QList>
#include <QStringDecoder>

namespace zarvi::settings {
namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

void appendHex(QString& out, QChar c) {
    if (c.unicode() <= 0xFF)
        out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar(u'0'));
    else
        out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
}

// Escapes what would break a line or could not be stored as UTF-8; `extra` says which other
// characters must be hidden at position i of a text of length n.
template <typename Extra> QString escape(const QString& text, Extra extra) {
    QString out;
    out.reserve(text.size() + 8);
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const bool loneSurrogate =
            (c.isHighSurrogate() && !(i + 1 < n && text[i + 1].isLowSurrogate())) ||
            (c.isLowSurrogate() && !(i > 0 && text[i - 1].isHighSurrogate()));
        if (c == u'\\')
            out += QLatin1String("\\\\");
        else if (c == u'\n')
            out += QLatin1String("\\n");
        else if (c == u'\r')
            out += QLatin1String("\\r");
        else if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F || loneSurrogate || extra(c, i, n))
            appendHex(out, c);
        else
            out += c;
    }
    return out;
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Reads `digits` hex digits at text[pos]; -1 when they are not all there.
int readHex(QStringView text, qsizetype pos, int digits) {
    if (pos + digits > text.size()) return -1;
    int v = 0;
    for (int k = 0; k < digits; ++k) {
        const int h = hexValue(text[pos + k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

QStringView trimmedBlanks(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

} // namespace

QString escapeIniValue(const QString& value) {
    QString out = escape(value, [](QChar, qsizetype, qsizetype) { return false; });
    if (!out.isEmpty() && (out.front() == u' ' || out.back() == u' ' || out.front() == u'"'))
        out = u'"' + out + u'"';
    return out;
}

QString escapeIniKey(const QString& key) {
    return escape(key, [](QChar c, qsizetype i, qsizetype n) {
        if (c == u'=') return true;
        if (c == u' ' && (i == 0 || i == n - 1)) return true;
        return i == 0 && (c == u'[' || c == u';' || c == u'#');
    });
}

QString escapeIniSection(const QString& name) {
    return escape(name, [](QChar c, qsizetype i, qsizetype n) {
        return c == u']' || (c == u' ' && (i == 0 || i == n - 1));
    });
}

QString unescapeIni(QStringView text) {
    if (!text.contains(u'\\')) return text.toString();
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == n) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        int code = -1;
        int used = 1;
        if (next == u'\\')
            code = u'\\';
        else if (next == u'n')
            code = u'\n';
        else if (next == u'r')
            code = u'\r';
        else if (next == u't')
            code = u'\t';
        else if (next == u'x' && (code = readHex(text, i + 2, 2)) >= 0)
            used = 3;
        else if (next == u'u' && (code = readHex(text, i + 2, 4)) >= 0)
            used = 5;
        if (code < 0) {
            out += c; // not an escape: keep the backslash as written
            continue;
        }
        out += QChar(char16_t(code));
        i += used;
    }
    return out;
}

std::optional<IniDocument> IniDocument::parse(const QByteArray& text) {
    if (text.contains('\0')) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString all = decoder.decode(text);
    if (decoder.hasError()) return std::nullopt;
    if (all.startsWith(QChar(0xFEFF))) all.remove(0, 1);

    IniDocument doc;
    size_t section = 0;
    bool inSection = false;
    for (QStringView raw : QStringView(all).split(u'\n')) {
        if (raw.endsWith(u'\r')) raw.chop(1);
        const QStringView line = trimmedBlanks(raw);
        if (line.isEmpty() || line.front() == u';' || line.front() == u'#') continue;
        if (line.front() == u'[') {
            if (line.back() != u']' || line.size() < 2) return std::nullopt;
            const QString name = unescapeIni(trimmedBlanks(line.mid(1, line.size() - 2)));
            inSection = true;
            // An empty section still keeps its spelling for later writes.
            const Section* known = doc.findSection(name);
            section = known ? size_t(known - doc.sections_.data()) : doc.sections_.size();
            if (!known) doc.addSection(name);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !inSection) return std::nullopt;
        QStringView value = trimmedBlanks(line.mid(eq + 1));
        if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
            value = value.mid(1, value.size() - 2);
        doc.setEntry(doc.sections_[section], unescapeIni(trimmedBlanks(line.left(eq))),
                     unescapeIni(value));
    }
    return doc;
}

QByteArray IniDocument::serialize() const {
    QString out;
    for (const Section& s : sections_) {
        if (s.entries.empty()) continue;
        if (!out.isEmpty()) out += u'\n';
        out += u'[' + escapeIniSection(s.name) + QLatin1String("]\n");
        for (const Entry& e : s.entries)
            out += escapeIniKey(e.key) + u'=' + escapeIniValue(e.value) + u'\n';
    }
    return out.toUtf8();
}

QString foldedName(QStringView name) {
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.unicode() < 0x80) {
            out += c.toLower();
        } else if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[i + 1]));
            out += QChar::fromUcs4(folded);
            ++i;
        } else if (c.isSurrogate()) {
            out += c; // a kept byte of a name that is not UTF-8: compared exactly
        } else {
            out += QChar::fromUcs4(QChar::toCaseFolded(char32_t(c.unicode())));
        }
    }
    return out;
}

IniDocument::Section* IniDocument::findSection(const QString& name) {
    const auto it = sectionIndex_.constFind(foldedName(name));
    return it == sectionIndex_.constEnd() ? nullptr : &sections_[*it];
}

const IniDocument::Section* IniDocument::findSection(const QString& name) const {
    return const_cast<IniDocument*>(this)->findSection(name);
}

IniDocument::Section& IniDocument::addSection(const QString& name) {
    sectionIndex_.insert(foldedName(name), sections_.size());
    sections_.push_back({name, {}, {}});
    return sections_.back();
}

const QString* IniDocument::value(const QString& section, const QString& key) const {
    const Section* s = findSection(section);
    if (!s) return nullptr;
    const auto it = s->index.constFind(foldedName(key));
    return it == s->index.constEnd() ? nullptr : &s->entries[*it].value;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    Section* s = findSection(section);
    setEntry(s ? *s : addSection(section), key, value);
}

void IniDocument::setEntry(Section& s, const QString& key, const QString& value) {
    const QString folded = foldedName(key);
    const auto it = s.index.constFind(folded);
    if (it != s.index.constEnd()) {
        s.entries[*it].value = value;
        return;
    }
    s.index.insert(folded, s.entries.size());
    s.entries.push_back({key, value});
}

bool IniDocument::remove(const QString& section, const QString& key) {
    Section* s = findSection(section);
    if (!s) return false;
    const auto it = s->index.constFind(foldedName(key));
    if (it == s->index.constEnd()) return false;
    const size_t at = *it;
    s->index.erase(it);
    s->entries.erase(s->entries.begin() + qsizetype(at));
    for (auto& pos : s->index)
        if (pos > at) --pos;
    if (s->entries.empty()) {
        const size_t gone = size_t(s - sections_.data());
        sectionIndex_.remove(foldedName(s->name));
        sections_.erase(sections_.begin() + qsizetype(gone));
        for (auto& pos : sectionIndex_)
            if (pos > gone) --pos;
    }
    return true;
}

} // namespace zarvi::settings
