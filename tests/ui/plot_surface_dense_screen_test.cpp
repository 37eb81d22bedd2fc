// Runs with QT_SCALE_FACTOR=2: two device pixels to a logical pixel.
#include "ui/plot_surface.h"

#include <QTest>

using kurvo::ui::PlotSurface;

class DenseScreenTest : public QObject {
    Q_OBJECT

private slots:
    void keepsTheImageAtDeviceResolution()
    {
        PlotSurface surface;
        surface.resize(577, 577);
        surface.Scale(-10, 10, 10, -10);
        QCOMPARE(surface.deviceScale(), 2);
        QCOMPARE(surface.image().size(), QSize(1146, 1146));
        // Mapping stays in logical pixels.
        QCOMPARE(surface.pixelX(10), 573);

        // A line is one logical pixel wide and sharp: two device pixels, no blending. (A
        // point's block: plot_image_test_ratio_2.)
        surface.Cls();
        const int p = surface.pixelX(0);
        const QImage &image = surface.image();
        surface.setForeColor(Qt::blue);
        surface.Line(-5, 5, -5, -5);
        const int x = surface.pixelX(-5);
        QCOMPARE(image.pixelColor(2 * x, 2 * p), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(2 * x + 1, 2 * p), QColor(Qt::blue));
        QCOMPARE(image.pixelColor(2 * x + 2, 2 * p), QColor(Qt::white));
        QCOMPARE(image.pixelColor(2 * x - 1, 2 * p), QColor(Qt::white));
    }
};

QTEST_MAIN(DenseScreenTest)
#include "plot_surface_dense_screen_test.moc"
