#pragma once
// In-memory form of a settings file: ordered sections of ordered key/value pairs. Section and
// key names match without regard to case and keep the spelling they were first written with.
//
// Text form, one entry per line:
//   [Section name]
//   key=value
// Blank lines and lines starting with ';' or '#' are comments. The value is everything after
// the first '=' with surrounding blanks removed; a value that has surrounding blanks of its
// own, or starts with '"', is written between double quotes, which reading strips. Inside
// names and values a backslash starts an escape: "\\", "\n", "\r", "\t" and "\xHH" (any other
// character that would break the line structure). Every QString round-trips.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace zarvi::settings {

class IniDocument {
public:
    struct Entry {
        QString key;
        QString value;
        bool operator==(const Entry&) const = default;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
        bool operator==(const Section& other) const {
            return name == other.name && entries == other.entries;
        }
        // Position in `entries` by case-folded key, so that a file of a million keys is read
        // in one pass rather than a scan of the section per line.
        QHash<QString, size_t> index;
    };

    // nullopt when `text` is not a settings file (bad UTF-8, NUL bytes, a line that is none of
    // section, entry, comment or blank, or an entry before the first section). When a name
    // appears twice (in any case), the first spelling and the last value win.
    static std::optional<IniDocument> parse(const QByteArray& text);
    QByteArray serialize() const;

    const QString* value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);
    // True when something was removed. A section left empty is dropped.
    bool remove(const QString& section, const QString& key);

    const std::vector<Section>& sections() const { return sections_; }
    bool operator==(const IniDocument& other) const { return sections_ == other.sections_; }

private:
    Section* findSection(const QString& name);
    const Section* findSection(const QString& name) const;
    Section& addSection(const QString& name);
    static void setEntry(Section& section, const QString& key, const QString& value);

    std::vector<Section> sections_;
    QHash<QString, size_t> sectionIndex_; // position in sections_ by case-folded name
};

// Escaping used by the text form. Unknown or incomplete escapes read as written, so a
// hand-edited backslash survives.
QString escapeIniValue(const QString& value);
QString escapeIniKey(const QString& key);
QString escapeIniSection(const QString& name);
QString unescapeIni(QStringView text);

// The form in which names are compared: each code point case-folded on its own, and a lone
// surrogate (a byte kept from a name that is not UTF-8) left as it is. (QString's own folding
// turns a lone surrogate after some letters into U+FFFD, so such a name was not found again.)
QString foldedName(QStringView name);

} // namespace zarvi::settings
