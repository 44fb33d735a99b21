#pragma once
// The band container: bands in a fixed order, each holding one child control, laid out in
// rows. The user drags a band's grip up into the row above, down to a row of its own, or
// sideways to share the row's width. The container's height follows its rows.

#include <QString>
#include <QVector>
#include <QWidget>

namespace zarvi {

class CoolBar : public QWidget {
    Q_OBJECT
public:
    explicit CoolBar(QWidget* parent = nullptr);

    // Bands are numbered from 1, as the stored layout numbers them.
    int addBand(QWidget* child, const QString& key, const QString& tag, int minWidth, int minHeight,
                int width, bool newRow);
    int bandCount() const { return int(bands_.size()); }
    int bandIndex(const QString& key) const;
    QString bandKey(int n) const { return band(n).key; }
    QString bandTag(int n) const { return band(n).tag; }
    QWidget* bandChild(int n) const { return band(n).child; }

    int bandWidth(int n) const;
    void setBandWidth(int n, int width);
    bool bandNewRow(int n) const { return n == 1 || band(n).newRow; }
    void setBandNewRow(int n, bool newRow);
    QString bandCaption(int n) const { return band(n).caption; }
    void setBandCaption(int n, const QString& caption);
    int bandMinHeight(int n) const { return band(n).minHeight; }
    void setBandMinHeight(int n, int height);
    bool bandBorders() const { return borders_; }
    void setBandBorders(bool on);
    int rowCount() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void heightChanged(int height);
    void freeAreaDoubleClicked();
    void rightButtonReleased(const QPoint& globalPos);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool event(QEvent* e) override;

private:
    struct Band {
        QWidget* child = nullptr;
        QString key, tag, caption;
        int minWidth = 0, minHeight = 0, width = 0;
        bool newRow = true;
        QRect rect; // where the band is laid out now
    };
    struct Row {
        int first = 0, last = 0; // 0-based band indexes
        int height = 0;
    };
    const Band& band(int n) const { return bands_.at(n - 1); }
    Band& band(int n) { return bands_[n - 1]; }
    QVector<Row> rows() const;
    int rowHeight(int first, int last) const;
    int captionWidth(const Band& b) const;
    int leadWidth(const Band& b) const; // grip plus caption
    void relayout();
    int bandAtGrip(const QPoint& pos) const;

    QVector<Band> bands_;
    bool borders_ = false;
    int lastHeight_ = -1;
    int dragging_ = 0; // band number whose grip is held, 0 none
    QPoint dragStart_;
};

} // namespace zarvi
