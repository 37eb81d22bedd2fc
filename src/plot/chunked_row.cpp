#include "plot/chunked_row.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <string>

namespace kurvo::plot {

namespace {

// Chunks a thread gets on average in a row: enough that a slow stretch of the row does not
// leave the other threads idle, and that a cancelled drawing stops soon.
constexpr std::size_t kChunksPerThread = 16;
constexpr std::size_t kMinChunkSamples = 1024;

// Stands for a sample without a point among a joined row's values.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// A chunk's points as pixel offsets, a run on the same pixel kept once: they all get the
// row's colour, so only the set of pixels counts.
struct OffsetRecorder {
    const Raster *raster;
    qsizetype *offsets;
    std::size_t *filled;

    void point(FixedPoint x, double y) const
    {
        const qsizetype offset = pixelOffset(*raster, x, y);
        if (offset >= 0 && (*filled == 0 || offsets[*filled - 1] != offset))
            offsets[(*filled)++] = offset;
    }
    void gap() const {}
};

// A chunk's values, one a sample, for the lines between them.
struct ValueRecorder {
    double *values;
    std::size_t *filled;

    void point(FixedPoint, double y) const { values[(*filled)++] = y; }
    void gap() const { values[(*filled)++] = kGap; }
};

bool sameShape(const Raster &a, const Raster &b)
{
    return a.stride == b.stride && a.deviceScale == b.deviceScale && a.width == b.width && a.height == b.height
        && a.mapping.originX == b.mapping.originX && a.mapping.originY == b.mapping.originY
        && a.mapping.factorX == b.mapping.factorX && a.mapping.factorY == b.mapping.factorY;
}

// Spins until `ready` holds, for at most `limit`; whether it held.
template <typename Ready>
bool spinUntil(Ready ready, std::chrono::steady_clock::time_point limit)
{
    for (int i = 0;; ++i) {
        if (ready())
            return true;
        if (i % 64 == 63 && std::chrono::steady_clock::now() >= limit)
            return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

// How long a wait spins before it sleeps: longer than a thread takes to wake, shorter than
// any row.
constexpr std::chrono::microseconds kSpin{200};

void lowerToMin(std::atomic<std::size_t> &value, std::size_t candidate)
{
    std::size_t now = value.load();
    while (candidate < now && !value.compare_exchange_weak(now, candidate)) {
    }
}

// The drawing's pool threads, kept between drawings: starting and ending a thread costs as
// much as sampling a short row. An idle one ends after a second, so that the threads of a
// closed window are soon gone; the rest end with the program.
class DrawingPool : public QThreadPool {
public:
    DrawingPool()
    {
        setObjectName(QStringLiteral("Kurvo drawing"));
        setMaxThreadCount(kMaxDrawingThreads);
        setExpiryTimeout(1000);
    }
};
Q_GLOBAL_STATIC(DrawingPool, drawingPool)

} // namespace

int drawingThreads()
{
    if (const char *text = std::getenv("KURVO_THREADS")) {
        char *end = nullptr;
        const long count = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && count >= 1 && count <= kMaxDrawingThreads)
            return static_cast<int>(count);
    }
    return std::clamp(QThread::idealThreadCount(), 1, kMaxDrawingThreads);
}

// A thread's own evaluator and plot state, so that nothing a sample writes is shared.
struct ChunkedRow::Worker {
    ScriptControl evaluator;
    PlotState state;
    GraphSampler sampler;
    std::optional<eval::PreparedExpression> expression; // the row
    eval::PreparedExpression x;
    eval::PreparedVariable xVariable;
    // The buffer entries of its chunk so far: the thread's own, so that no other thread's
    // writes share its cache line.
    std::size_t filled = 0;

    Worker(ScriptControl &model, const PlotState &plot, const RowStatements &statements, Sampling sampling)
        : state(plot), sampler(evaluator, state, statements, sampling), x(evaluator.prepareExpression("x")),
          xVariable(evaluator.engine().prepareVariable("x"))
    {
        // Its fast paths are the fastest: every path gives the same values.
        evaluator.engine().setDecimalSeparator(model.engine().decimalSeparator());
    }
};

ChunkedRow::ChunkedRow(int threads, ScriptControl &evaluator, const PlotState &state, const RowStatements &statements,
                       Sampling sampling)
    : evaluator_(evaluator), x_(evaluator.prepareExpression("x")), xVariable_(evaluator.engine().prepareVariable("x"))
{
    for (int i = 0; i < threads; ++i)
        workers_.push_back(std::make_unique<Worker>(evaluator, state, statements, sampling));
    spin_ = threads <= QThread::idealThreadCount();
}

ChunkedRow::~ChunkedRow()
{
    cancel();
    {
        const std::lock_guard lock(gate_->mutex);
        gate_->shut = true;
    }
    {
        const std::lock_guard lock(doneMutex_);
        closing_ = true;
    }
    rowBegins_.notify_all();
    // A thread leaves under the lock, after its last use of the row.
    std::unique_lock lock(doneMutex_);
    done_.wait(lock, [this] { return alive_.load(std::memory_order_acquire) == 0; });
}

bool ChunkedRow::wait(int msecs)
{
    // The calling thread samples as a pool thread does, between its events.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(msecs);
    Worker &own = *workers_.front();
    while (std::chrono::steady_clock::now() < deadline) {
        const std::optional<std::size_t> index = takeChunk();
        if (!index)
            break;
        sample(own, *index);
    }
    if (spin_
        && spinUntil([this] { return allSampled(); }, std::min(deadline, std::chrono::steady_clock::now() + kSpin)))
        return true;
    std::unique_lock lock(doneMutex_);
    return done_.wait_until(lock, deadline, [this] { return allSampled(); });
}

bool ChunkedRow::allSampled() const
{
    // A chunk after the first failed one is not drawn, nor waited for.
    const std::size_t last = std::min(firstFailed_.load(), chunks_.size() - 1);
    for (std::size_t i = 0; i <= last; ++i)
        if (!sampled_[i].load(std::memory_order_acquire))
            return false;
    return true;
}

void ChunkedRow::cancel()
{
    cancelled_ = true;
}

bool ChunkedRow::takes(std::string_view text)
{
    expression_.emplace(evaluator_.prepareExpression(text));
    return !evaluator_.engine().drawsRandom(*expression_);
}

bool ChunkedRow::start(GraphSampler &sampler, const PlotState &s, std::string_view text, const Raster &raster,
                       bool joined)
{
    // The last row's pool threads may still be at a chunk after its failed one.
    {
        std::unique_lock lock(doneMutex_);
        done_.wait(lock, [this] { return atRow_.load(std::memory_order_acquire) == 0; });
    }
    text_ = text;
    joined_ = joined;
    raster_ = raster;
    if (chunks_.empty() && !plan(sampler, s))
        return false;
    for (std::size_t i = 0; i < chunks_.size(); ++i) {
        chunks_[i].filled = 0;
        chunks_[i].failed = true;
        sampled_[i].store(false, std::memory_order_relaxed);
    }
    const std::size_t samples = chunks_.size() * chunkSamples_;
    if (joined && valuesSize_ < samples) {
        values_ = std::make_unique_for_overwrite<double[]>(samples);
        valuesSize_ = samples;
    } else if (!joined && offsetsSize_ < samples) {
        offsets_ = std::make_unique_for_overwrite<qsizetype[]>(samples);
        offsetsSize_ = samples;
    }
    nextChunk_ = 0;
    firstFailed_ = chunks_.size();
    Worker &own = *workers_.front();
    own.expression.emplace(own.evaluator.prepareExpression(text_));
    {
        const std::lock_guard lock(doneMutex_);
        atRow_ = workers_.size() - 1;
        rowsBegun_.fetch_add(1, std::memory_order_release);
    }
    rowBegins_.notify_all();
    if (!threadsStarted_) {
        threadsStarted_ = true;
        for (std::size_t i = 1; i < workers_.size(); ++i)
            drawingPool()->start([this, w = workers_[i].get(), gate = gate_] {
                {
                    const std::lock_guard lock(gate->mutex);
                    if (gate->shut)
                        return;
                    alive_.fetch_add(1, std::memory_order_relaxed);
                }
                run(*w);
            });
    }
    return true;
}

// Every row of a drawing starts the evaluator alike and steps its x alike, so the chunks'
// first x values, worked out for the first row, hold for the others.
bool ChunkedRow::plan(GraphSampler &sampler, const PlotState &s)
{
    step_ = s.StepSize.raw();
    const auto samples = static_cast<std::size_t>((s.CurrentX.raw() - s.XMin.raw()) / step_) + 1;
    const std::size_t threads = workers_.size();
    chunkSamples_ = std::max(kMinChunkSamples,
                             (samples + threads * kChunksPerThread - 1) / (threads * kChunksPerThread));
    std::vector<Chunk> chunks((samples + chunkSamples_ - 1) / chunkSamples_);
    // The evaluator's x at each chunk's first sample, by the steps of the samples before.
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        Chunk &chunk = chunks[i];
        const std::size_t first = i * chunkSamples_;
        chunk.firstX = FixedPoint::fromRaw(s.CurrentX.raw() - static_cast<std::int64_t>(first) * step_);
        chunk.samples = std::min(chunkSamples_, samples - first);
        if (i > 0 && !sampler.stepX(x_, chunkSamples_))
            return false;
        try {
            chunk.x = evaluator_.engine().Eval(x_);
        } catch (const eval::ScriptError &) {
            return false;
        }
    }
    chunks_ = std::move(chunks);
    sampled_ = std::make_unique<std::atomic<bool>[]>(chunks_.size());
    return true;
}

void ChunkedRow::run(Worker &worker)
{
    std::uint64_t seen = 0;
    while (awaitRow(seen)) {
        // Sees all that start() wrote for the row before it counted it.
        seen = rowsBegun_.load(std::memory_order_acquire);
        worker.expression.emplace(worker.evaluator.prepareExpression(text_));
        while (const std::optional<std::size_t> index = takeChunk())
            sample(worker, *index);
        const std::lock_guard lock(doneMutex_);
        if (atRow_.fetch_sub(1, std::memory_order_acq_rel) == 1)
            done_.notify_all();
    }
    const std::lock_guard lock(doneMutex_);
    if (alive_.fetch_sub(1, std::memory_order_acq_rel) == 1)
        done_.notify_all();
}

bool ChunkedRow::awaitRow(std::uint64_t seen)
{
    const auto ready = [&] {
        return closing_.load(std::memory_order_acquire) || rowsBegun_.load(std::memory_order_acquire) != seen;
    };
    if (!(spin_ && spinUntil(ready, std::chrono::steady_clock::now() + kSpin))) {
        std::unique_lock lock(doneMutex_);
        rowBegins_.wait(lock, ready);
    }
    return !closing_.load(std::memory_order_acquire);
}

std::optional<std::size_t> ChunkedRow::takeChunk()
{
    if (cancelled_ || nextChunk_.load(std::memory_order_relaxed) >= chunks_.size())
        return std::nullopt;
    const std::size_t index = nextChunk_.fetch_add(1);
    // A chunk after a failed one is never drawn.
    if (cancelled_ || index >= chunks_.size() || index > firstFailed_)
        return std::nullopt;
    return index;
}

void ChunkedRow::sample(Worker &worker, std::size_t index)
{
    Chunk &chunk = chunks_[index];
    PlotState &s = worker.state;
    s.EvalError = false;
    s.CurrentX = chunk.firstX;
    s.XMin = FixedPoint::fromRaw(chunk.firstX.raw() - static_cast<std::int64_t>(chunk.samples - 1) * s.StepSize.raw());
    const std::size_t first = index * chunkSamples_;
    worker.filled = 0;
    try {
        if (joined_)
            worker.sampler.sampleFrom(text_, *worker.expression, worker.xVariable, chunk.x,
                                      ValueRecorder{values_.get() + first, &worker.filled});
        else
            worker.sampler.sampleFrom(text_, *worker.expression, worker.xVariable, chunk.x,
                                      OffsetRecorder{&raster_, offsets_.get() + first, &worker.filled});
        if (s.EvalError) {
            lowerToMin(firstFailed_, index);
        } else {
            chunk.filled = worker.filled;
            chunk.endX = s.CurrentX;
            chunk.endY = s.CurrentY;
            chunk.endEvaluatorX = worker.evaluator.engine().Eval(worker.x);
            chunk.failed = false;
        }
    } catch (const std::exception &) {
        // Whatever went wrong, the drawing's own sampler runs the chunk again and tells.
        lowerToMin(firstFailed_, index);
    }
    sampled_[index].store(true, std::memory_order_release);
    const std::lock_guard lock(doneMutex_);
    done_.notify_all();
}

void ChunkedRow::drawChunk(const Chunk &chunk, std::size_t index, const PointWriter &points,
                           JoinedPointWriter *joined) const
{
    const std::size_t first = index * chunkSamples_;
    if (!joined) {
        for (std::size_t i = 0; i < chunk.filled; ++i)
            setPixel(points.raster, offsets_[first + i], points.rgb);
        return;
    }
    for (std::size_t i = 0; i < chunk.filled; ++i) {
        const double y = values_[first + i];
        if (std::isnan(y))
            joined->gap();
        else
            joined->point(FixedPoint::fromRaw(chunk.firstX.raw() - static_cast<std::int64_t>(i) * step_), y);
    }
}

void ChunkedRow::draw(GraphSampler &sampler, PlotState &state, const PointWriter &points, JoinedPointWriter *joined)
{
    // The threads placed the points in the raster of the row's start; another shape (the
    // plot resized meanwhile) places them anew.
    std::size_t firstFailed = 0;
    if (joined || sameShape(raster_, points.raster))
        while (firstFailed < chunks_.size() && !chunks_[firstFailed].failed)
            ++firstFailed;
    for (std::size_t i = 0; i < firstFailed; ++i)
        drawChunk(chunks_[i], i, points, joined);
    if (firstFailed < chunks_.size()) {
        const Chunk &chunk = chunks_[firstFailed];
        state.CurrentX = chunk.firstX;
        if (firstFailed > 0)
            state.CurrentY = chunks_[firstFailed - 1].endY;
        if (joined)
            sampler.sampleFrom(text_, *expression_, xVariable_, chunk.x, *joined);
        else
            sampler.sampleFrom(text_, *expression_, xVariable_, chunk.x, points);
        return;
    }
    const Chunk &last = chunks_.back();
    state.CurrentX = last.endX;
    state.CurrentY = last.endY;
    evaluator_.engine().setVariable(xVariable_, last.endEvaluatorX);
}

} // namespace kurvo::plot
