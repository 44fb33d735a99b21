#include "app/coolbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

namespace zarvi {
namespace {
constexpr int kGrip = 9;       // width of the grip at a band's left edge
constexpr int kRowPadding = 2; // above and below the children of a row
constexpr int kGap = 2;        // between a band's lead and its child
} // namespace

CoolBar::CoolBar(QWidget* parent) : QWidget(parent) {
    setObjectName("CoolBar1");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setMouseTracking(true);
}

int CoolBar::addBand(QWidget* child, const QString& key, const QString& tag, int minWidth,
                     int minHeight, int width, bool newRow) {
    Band b;
    b.child = child;
    b.key = key;
    b.tag = tag;
    b.minWidth = minWidth;
    b.minHeight = minHeight;
    b.width = width;
    b.newRow = newRow;
    child->setParent(this);
    bands_.push_back(b);
    relayout();
    return bandCount();
}

int CoolBar::bandIndex(const QString& key) const {
    for (int i = 0; i < bands_.size(); ++i)
        if (bands_[i].key == key) return i + 1;
    return 0;
}

int CoolBar::bandWidth(int n) const {
    return band(n).width;
}

void CoolBar::setBandWidth(int n, int width) {
    band(n).width = std::max(width, leadWidth(band(n)) + band(n).minWidth);
    relayout();
}

void CoolBar::setBandNewRow(int n, bool newRow) {
    if (n < 1 || n > bandCount()) return;
    band(n).newRow = newRow;
    relayout();
}

void CoolBar::setBandCaption(int n, const QString& caption) {
    band(n).caption = caption;
    relayout();
    update();
}

void CoolBar::setBandMinHeight(int n, int height) {
    band(n).minHeight = height;
    relayout();
}

void CoolBar::setBandBorders(bool on) {
    borders_ = on;
    update();
}

QVector<CoolBar::Row> CoolBar::rows() const {
    QVector<Row> result;
    for (int i = 0; i < bands_.size(); ++i) {
        if (i == 0 || bands_[i].newRow)
            result.push_back(Row{i, i, 0});
        else
            result.back().last = i;
    }
    for (Row& r : result)
        r.height = rowHeight(r.first, r.last);
    return result;
}

int CoolBar::rowCount() const {
    return int(rows().size());
}

int CoolBar::rowHeight(int first, int last) const {
    int h = 0;
    for (int i = first; i <= last; ++i) {
        const Band& b = bands_[i];
        h = std::max({h, b.minHeight, b.child->sizeHint().height()});
    }
    return h + 2 * kRowPadding;
}

int CoolBar::captionWidth(const Band& b) const {
    return b.caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(b.caption) + 4;
}

int CoolBar::leadWidth(const Band& b) const {
    return kGrip + captionWidth(b) + kGap;
}

int CoolBar::heightForWidth(int) const {
    int h = 0;
    for (const Row& r : rows())
        h += r.height;
    return h;
}

QSize CoolBar::sizeHint() const {
    int w = 0;
    for (const Row& r : rows()) {
        int rowWidth = 0;
        for (int i = r.first; i <= r.last; ++i)
            rowWidth += bands_[i].width;
        w = std::max(w, rowWidth);
    }
    return {w, heightForWidth(w)};
}

QSize CoolBar::minimumSizeHint() const {
    return {kGrip * 4, heightForWidth(0)};
}

void CoolBar::relayout() {
    const int total = width();
    int y = 0;
    for (const Row& r : rows()) {
        int x = 0;
        for (int i = r.first; i <= r.last; ++i) {
            Band& b = bands_[i];
            const int least = leadWidth(b) + b.minWidth;
            // Room the later bands of the row need at their least.
            int reserved = 0;
            for (int j = i + 1; j <= r.last; ++j)
                reserved += leadWidth(bands_[j]) + bands_[j].minWidth;
            int w =
                i == r.last ? total - x : std::min(std::max(b.width, least), total - x - reserved);
            w = std::max(w, least);
            b.rect = QRect(x, y, w, r.height);
            const int lead = leadWidth(b);
            const int childHeight = std::min(r.height - 2 * kRowPadding,
                                             std::max(b.minHeight, b.child->sizeHint().height()));
            b.child->setGeometry(x + lead, y + (r.height - childHeight) / 2,
                                 std::max(1, w - lead - kGap), childHeight);
            x += w;
        }
        y += r.height;
    }
    const int h = heightForWidth(total);
    if (h != lastHeight_) {
        lastHeight_ = h;
        updateGeometry();
        Q_EMIT heightChanged(h);
    }
    update();
}

void CoolBar::resizeEvent(QResizeEvent*) {
    relayout();
}

bool CoolBar::event(QEvent* e) {
    // A child that changes its preferred size (text labels on the toolbar) changes its row.
    if (e->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(e);
}

void CoolBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    for (int i = 0; i < bands_.size(); ++i) {
        const Band& b = bands_[i];
        const QRect& r = b.rect;
        if (borders_) {
            QStyleOptionFrame frame;
            frame.initFrom(this);
            frame.rect = r.adjusted(0, 0, -1, -1);
            frame.lineWidth = 1;
            frame.state |= QStyle::State_Sunken;
            p.setPen(pal.color(QPalette::Dark));
            p.drawRect(frame.rect);
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
        } else if (i > 0 && b.newRow) {
            // A faint line between rows keeps them apart without boxing every band.
            p.setPen(pal.color(QPalette::Midlight));
            p.drawLine(r.left(), r.top(), r.right(), r.top());
        }
        // Grip: two etched vertical lines.
        const int gx = r.left() + 3;
        for (int k = 0; k < 2; ++k) {
            p.setPen(pal.color(QPalette::Dark));
            p.drawLine(gx + 3 * k, r.top() + 4, gx + 3 * k, r.bottom() - 4);
            p.setPen(pal.color(QPalette::Light));
            p.drawLine(gx + 3 * k + 1, r.top() + 4, gx + 3 * k + 1, r.bottom() - 4);
        }
        if (!b.caption.isEmpty()) {
            p.setPen(pal.color(QPalette::WindowText));
            p.drawText(QRect(r.left() + kGrip, r.top(), captionWidth(b), r.height()),
                       Qt::AlignVCenter | Qt::AlignLeft, b.caption);
        }
    }
}

int CoolBar::bandAtGrip(const QPoint& pos) const {
    for (int i = 0; i < bands_.size(); ++i) {
        const QRect& r = bands_[i].rect;
        if (r.contains(pos) && pos.x() < r.left() + kGrip + 2) return i + 1;
    }
    return 0;
}

void CoolBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        dragging_ = bandAtGrip(e->position().toPoint());
        dragStart_ = e->position().toPoint();
    }
    QWidget::mousePressEvent(e);
}

void CoolBar::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (!dragging_) {
        setCursor(bandAtGrip(pos) > 1 ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    const int n = dragging_;
    if (n == 1) return; // the first band always starts the first row
    const QRect r = band(n).rect;
    if (bandNewRow(n) && pos.y() < r.top() - 2) {
        setBandNewRow(n, false); // into the row above
    } else if (!bandNewRow(n) && pos.y() > r.bottom() + 2) {
        setBandNewRow(n, true); // onto a row of its own
    } else if (!bandNewRow(n)) {
        Band& before = band(n - 1);
        const int wanted = pos.x() - before.rect.left();
        const int least = leadWidth(before) + before.minWidth;
        if (wanted >= least && wanted != before.width) {
            before.width = wanted;
            relayout();
        }
    }
}

void CoolBar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) dragging_ = 0;
    if (e->button() == Qt::RightButton) Q_EMIT rightButtonReleased(e->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(e);
}

void CoolBar::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Q_EMIT freeAreaDoubleClicked();
}

} // namespace zarvi
