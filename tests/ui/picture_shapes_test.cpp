// The pieces of a vector image of the plot without a window: lit pixels merged into
// rectangles, and the key's text for a row.
#include "ui/pixel_rects.h"
#include "ui/plot_legend.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

#include <array>

class PictureShapesTest : public QObject {
    Q_OBJECT

private slots:
    // Painted over the image below them, the rectangles give the drawn image back pixel for
    // pixel, each pixel once; runs along a row and equal runs below them are one rectangle.
    void litPixelsBecomeMergedRectangles()
    {
        QImage under(40, 30, QImage::Format_RGB32);
        under.fill(Qt::white);
        {
            QPainter painter(&under);
            painter.setPen(Qt::red);
            painter.drawLine(0, 15, 39, 15);
            painter.setPen(Qt::blue);
            painter.drawLine(20, 0, 20, 29);
        }
        const QRgb black = qRgb(0, 0, 0), green = qRgb(0, 128, 0), red = qRgb(255, 0, 0);
        QImage drawn = under;
        drawn.setPixel(3, 1, green); // first from the top
        for (int y = 2; y < 5; ++y)  // an upright run: one rectangle
            drawn.setPixel(5, y, black);
        for (int x = 8; x < 12; ++x) // a square, crossing nothing: one rectangle
            for (int y = 4; y < 8; ++y)
                drawn.setPixel(x, y, black);
        drawn.setPixel(20, 15, black); // on both lines
        drawn.setPixel(30, 15, green); // on the red line
        drawn.setPixel(31, 20, red);   // the red line's colour, off it
        // Random points of three colours all over, lines too.
        QRandomGenerator random(7);
        for (int i = 0; i < 200; ++i)
            drawn.setPixel(random.bounded(40), random.bounded(30), std::array{black, green, red}[random.bounded(3)]);

        const std::vector<kurvo::ui::ColourRects> shapes = kurvo::ui::litPixelRects(drawn, under);
        QImage painted = under;
        QImage covered(under.size(), QImage::Format_RGB32);
        covered.fill(0);
        for (const kurvo::ui::ColourRects &colour : shapes)
            for (const QRect &rect : colour.rects)
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x) {
                        QCOMPARE(covered.pixel(x, y), qRgb(0, 0, 0)); // once only
                        covered.setPixel(x, y, qRgb(1, 1, 1));
                        painted.setPixel(x, y, colour.rgb);
                    }
        QCOMPARE(painted, drawn);
        QVERIFY(shapes.size() == 3);
        QCOMPARE(shapes[0].rgb, green);

        // Alone, each run is one rectangle.
        QImage runs = under;
        for (int y = 2; y < 5; ++y)
            runs.setPixel(5, y, black);
        for (int x = 8; x < 12; ++x)
            for (int y = 4; y < 8; ++y)
                runs.setPixel(x, y, green);
        const std::vector<kurvo::ui::ColourRects> merged = kurvo::ui::litPixelRects(runs, under);
        QCOMPARE(merged.size(), std::size_t(2));
        QCOMPARE(merged[0].rects, std::vector<QRect>({QRect(5, 2, 1, 3)}));
        QCOMPARE(merged[1].rects, std::vector<QRect>({QRect(8, 4, 4, 4)}));
    }

    // A row's text in the key: whole when it fits, else elided in the middle; a failed row
    // keeps its mark; line breaks show as blanks.
    void legendTextsAreElidedInTheMiddle()
    {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(11);
        const QFontMetrics metrics(font);
        const QString longText = QStringLiteral("Sin(x) + ") + QString(QStringLiteral("Cos(x) * 2 + ")).repeated(20)
            + QStringLiteral("Exp(-x)");
        using kurvo::ui::LegendRow;
        using kurvo::ui::PlotLegend;
        QCOMPARE(PlotLegend::shownText(LegendRow{1, Qt::black, QStringLiteral("x * x"), false}, font, 300),
                 QStringLiteral("x * x"));
        QCOMPARE(PlotLegend::shownText(LegendRow{2, Qt::blue, QStringLiteral("Sqr(x)"), true}, font, 300),
                 QStringLiteral("Sqr(x) (failed)"));
        QCOMPARE(PlotLegend::shownText(LegendRow{3, Qt::red, QStringLiteral("x\n+ 1"), false}, font, 300),
                 QStringLiteral("x + 1"));
        for (const bool failed : {false, true}) {
            const QString shown = PlotLegend::shownText(LegendRow{4, Qt::red, longText, failed}, font, 300);
            QVERIFY2(metrics.horizontalAdvance(shown) <= 300, qPrintable(shown));
            QVERIFY2(shown.startsWith(QStringLiteral("Sin(x) + Cos(x)")), qPrintable(shown));
            QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
            QVERIFY2(shown.endsWith(failed ? QStringLiteral("Exp(-x) (failed)") : QStringLiteral("Exp(-x)")),
                     qPrintable(shown));
        }
    }
};

QTEST_MAIN(PictureShapesTest)
#include "picture_shapes_test.moc"
