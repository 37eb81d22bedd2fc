// Writing the densest drawing (eight rows, scale 100, step 0.001) as a file, as Save Plot
// As... writes it: a PNG of the plot image beside an SVG and a PDF of its shapes. Each
// reports its file's size.
#include "app/form1.h"
#include "app/plot_area.h"
#include "app/plot_copy.h"
#include "window_rows.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const char *const kRows[] = {"Sin(x)",          "x * x / 100",      "Cos(x) * 50",     "x",
                             "Sqr(Abs(x)) * 5", "Exp(x / 30) * 10", "Sin(x / 7) * 80", "x ^ 3 / 10000"};

PlotArea *densePlot()
{
    static PlotArea *area = [] {
        auto *form = new Form1;
        QStringList texts;
        for (const char *text : kRows)
            texts << QString::fromLatin1(text);
        tickRows(*form, texts, QStringLiteral("100"));
        form->Command1_Click();
        return form->findChild<PlotArea *>(QStringLiteral("Picture1"));
    }();
    return area;
}

void BM_WriteImage(benchmark::State &state, kurvo::ui::ImageFormat format, const char *name)
{
    PlotArea *area = densePlot();
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QLatin1String(name));
    for (auto _ : state) {
        if (writePlotCopy(*area, false, format, file)) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(file).size());
}
BENCHMARK_CAPTURE(BM_WriteImage, png, kurvo::ui::ImageFormat::Png, "plot.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteImage, svg, kurvo::ui::ImageFormat::Svg, "plot.svg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WriteImage, pdf, kurvo::ui::ImageFormat::Pdf, "plot.pdf")->Unit(benchmark::kMillisecond);

} // namespace
