#include "ui/plot_legend.h"

#include "ui/look.h"

#include <QFontMetrics>
#include <QPainter>

namespace kurvo::ui {

namespace {

// In pixels: the margins, a line, the number's column, the swatch and the gaps between.
constexpr int kMargin = 8;
constexpr int kLineHeight = 17;
constexpr int kNumberWidth = 12;
constexpr int kSwatch = 11;
constexpr int kGap = 6;
constexpr int kTextLeft = kMargin + kNumberWidth + kGap + kSwatch + kGap;

const QString &failedMark()
{
    static const QString mark = QStringLiteral(" (failed)");
    return mark;
}

} // namespace

PlotLegend::PlotLegend(std::vector<LegendRow> rows, int width) : rows_(std::move(rows)), width_(width)
{
    // The axis numbers' size, at a fixed pixel size so that every image shows it alike.
    font_ = tahoma(8.25);
    font_.setPixelSize(11);
}

int PlotLegend::height() const
{
    return rows_.empty() ? 0 : kMargin + static_cast<int>(rows_.size()) * kLineHeight + kMargin;
}

QString PlotLegend::shownText(const LegendRow &row, const QFont &font, int width)
{
    // One line: a line break in a row's text shows as a blank.
    QString text = row.text;
    for (QChar &c : text)
        if (c.isSpace())
            c = QLatin1Char(' ');
    const QFontMetrics metrics(font);
    const QString mark = row.failed ? failedMark() : QString();
    const int room = std::max(0, width - metrics.horizontalAdvance(mark));
    return metrics.elidedText(text, Qt::ElideMiddle, room) + mark;
}

void PlotLegend::paint(QPainter &painter) const
{
    if (rows_.empty())
        return;
    painter.save();
    painter.fillRect(QRect(0, 0, width_, height()), Qt::white);
    painter.setFont(font_);
    const int textWidth = width_ - kTextLeft - kMargin;
    int top = kMargin;
    for (const LegendRow &row : rows_) {
        painter.setPen(Qt::black);
        painter.drawText(QRect(kMargin, top, kNumberWidth, kLineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(row.number));
        painter.fillRect(QRect(kMargin + kNumberWidth + kGap, top + (kLineHeight - kSwatch) / 2, kSwatch, kSwatch),
                         row.color);
        painter.drawText(QRect(kTextLeft, top, textWidth, kLineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText(row, font_, textWidth));
        top += kLineHeight;
    }
    painter.restore();
}

} // namespace kurvo::ui
