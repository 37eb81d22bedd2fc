// Draw as You Type with the drawing benchmark's rows below the one typed in, ticked, at scale
// 100 and the finest step: for each key typed into row 1, the time from the key event to the
// first paint of the plot that shows its redraw, its coarse pass when the last redraw took
// longer than a frame, and to the paint of its exact pass (median and 95th percentile of
// each), beside one drawing of the same eight rows by DRAW GRAPH(S).
#include "app/form1.h"
#include "app/live_drawing.h"
#include "ui/expression_box.h"
#include "window_rows.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

const QString kTyped = QStringLiteral("Sin(2 * x) * x");
const char *const kOtherRows[] = {"x * x", "2 * x",      "Sqr(Abs(x))", "Exp(-x * x) * 10",
                                  "1 / x", "Cos(x) * x", "x ^ 3 / 100"};

struct TypingWindow {
    Form1 *form = nullptr;
    kurvo::ui::ExpressionBox *box = nullptr;
    QWidget *canvas = nullptr; // the plot's inner area, which paints its image
};

// Notes the first paint of the plot once it has taken a pass of the key's redraw, coarse or
// exact, and the first once no redraw is in flight or waiting.
class ShownWatch : public QObject {
public:
    explicit ShownWatch(const TypingWindow &window)
        : window_(window), passesBefore_(window.form->liveDrawing().passesShown())
    {
        window_.canvas->installEventFilter(this);
    }
    ~ShownWatch() override { window_.canvas->removeEventFilter(this); }
    std::optional<Clock::time_point> first;
    std::optional<Clock::time_point> exact;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        const LiveDrawing &live = window_.form->liveDrawing();
        if (!first && live.passesShown() > passesBefore_)
            first = Clock::now();
        if (!exact && live.isIdle())
            exact = Clock::now();
        return false;
    }

private:
    const TypingWindow &window_;
    int passesBefore_;
};

struct Shown {
    Clock::time_point first;
    Clock::time_point exact;
};

// Runs the window's events until the plot shows the latest redraw; none after 10 s.
std::optional<Shown> untilShown(const TypingWindow &window)
{
    ShownWatch watch(window);
    const Clock::time_point giveUp = Clock::now() + std::chrono::seconds(10);
    while (!watch.exact && Clock::now() < giveUp)
        QCoreApplication::processEvents();
    if (!watch.exact)
        return std::nullopt;
    return Shown{watch.first.value_or(*watch.exact), *watch.exact};
}

TypingWindow &typingWindow()
{
    static TypingWindow window = [] {
        TypingWindow w;
        w.form = new Form1;
        QStringList texts{QString()};
        for (const char *text : kOtherRows)
            texts << QString::fromLatin1(text);
        tickRows(*w.form, texts, QStringLiteral("100"));
        w.form->findChild<QAction *>(QStringLiteral("mnuDrawAsYouType"))->trigger();
        w.form->show();
        if (!QTest::qWaitForWindowExposed(w.form))
            qFatal("the window was not shown");
        w.box = w.form->findChild<kurvo::ui::ExpressionBox *>(QStringLiteral("Text1(0)"));
        w.box->setFocus();
        w.canvas = w.form->findChild<QWidget *>(QStringLiteral("Picture1"))->findChildren<QWidget *>().first();
        return w;
    }();
    return window;
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// The manual time is the first paint's, coarse or exact; the exact paint's are counters.
void BM_KeyToPaint(benchmark::State &state)
{
    TypingWindow &window = typingWindow();
    window.box->clear();
    untilShown(window);
    std::vector<double> first;
    std::vector<double> exact;
    qsizetype typed = 0;
    for (auto _ : state) {
        if (typed == kTyped.size()) {
            window.box->clear();
            untilShown(window);
            typed = 0;
        }
        const Clock::time_point key = Clock::now();
        QTest::keyClick(window.box, kTyped[typed++].toLatin1());
        const std::optional<Shown> shown = untilShown(window);
        if (!shown) {
            state.SkipWithError("the plot did not show the key's redraw");
            break;
        }
        const auto ms = [&](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - key).count(); };
        state.SetIterationTime(ms(shown->first) / 1000);
        first.push_back(ms(shown->first));
        exact.push_back(ms(shown->exact));
    }
    if (!first.empty()) {
        state.counters["median_ms"] = percentile(first, 0.5);
        state.counters["p95_ms"] = percentile(first, 0.95);
        state.counters["exact_median_ms"] = percentile(exact, 0.5);
        state.counters["exact_p95_ms"] = percentile(exact, 0.95);
    }
}
BENCHMARK(BM_KeyToPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same eight rows, the typed one whole, drawn by DRAW GRAPH(S).
void BM_DrawGraphsOfTheseRows(benchmark::State &state)
{
    TypingWindow &window = typingWindow();
    window.box->setText(kTyped);
    untilShown(window);
    for (auto _ : state)
        window.form->Command1_Click();
}
BENCHMARK(BM_DrawGraphsOfTheseRows)->Unit(benchmark::kMillisecond);

} // namespace
