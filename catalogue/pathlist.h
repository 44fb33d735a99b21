#pragma once
// A list of paths kept as their bytes, one after the other in one block, each found by where
// it ends. A listing of a million files costs the paths' own bytes and eight more per path,
// where a list of strings would cost twice the bytes, a header and a slot per path. The bytes
// are the system's (usually UTF-8, any byte but NUL); at() gives a path in the form the rest
// of the program uses (shell::decodeLocalName), so a name that is not UTF-8 keeps its bytes.
// Copies share the block.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <iterator>

namespace zarvi::catalogue {

class PathList {
public:
    PathList() = default;
    static PathList fromStrings(const QStringList& paths);

    qsizetype size() const { return ends_.size(); }
    bool isEmpty() const { return ends_.isEmpty(); }
    QByteArrayView bytesAt(qsizetype i) const;
    QString at(qsizetype i) const;
    // The path at `i`, or an empty string when there is none.
    QString value(qsizetype i) const;
    QString first() const { return at(0); }
    // Position of `path`, or -1.
    qsizetype indexOf(QStringView path) const;
    QStringList toStringList() const;

    bool operator==(const PathList& other) const = default;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        const_iterator(const PathList* list, qsizetype i) : list_(list), i_(i) {}
        QString operator*() const { return list_->at(i_); }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& other) const { return i_ == other.i_; }

    private:
        const PathList* list_ = nullptr;
        qsizetype i_ = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Fills a list in order. With the sizes reserved up front the block is allocated once, at
    // its final size.
    class Builder {
    public:
        void reserve(qsizetype paths, qsizetype bytes);
        // Appends one path made of `head` followed by `tail`.
        void append(QByteArrayView head, QByteArrayView tail = {});
        PathList take();

    private:
        QByteArray bytes_;
        QList<qsizetype> ends_;
    };

private:
    QByteArray bytes_;
    QList<qsizetype> ends_; // where each path ends in bytes_
};

} // namespace zarvi::catalogue
