// A row sampled on several threads and drawn exactly as one thread draws it. The row's x
// range is cut into chunks of consecutive samples. The evaluator's x at each chunk's first
// sample is found first, on the drawing's own evaluator, by the same step statements the
// samples run, so it is the same double; the chunks are then sampled in any order by the
// threads of a pool and by the drawing's own thread while it waits, each on its own
// evaluator, into buffers of their own. Drawing the row
// takes the chunks in order: the points of each chunk go into the raster, up to the first
// chunk that failed, which the drawing's own sampler runs again from its first sample, so
// that the failure, its message, the points before it and the evaluator's state are the
// ones a single thread leaves.
#pragma once

#include "eval/script_control.h"
#include "plot/graph_sampler.h"
#include "plot/joined_points.h"
#include "plot/plot_state.h"
#include "plot/point_writer.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace kurvo::plot {

// The threads a drawing samples on: KURVO_THREADS when it is a whole number from 1 to
// kMaxDrawingThreads, else as many as the machine has cores.
inline constexpr int kMaxDrawingThreads = 64;
int drawingThreads();

// Rows of fewer samples are sampled on the drawing's own thread: there the hand-over costs
// more than the threads save. What a row gains is a matter of its work, which is not known
// before it is sampled. Measured on two cores (BM_BreakEven, a drawing of one row): at 2,001
// samples every row takes twice as long or more on two threads; at 20,001 and 50,001 the
// cheapest row (`2 * x`) loses about 0.1 ms while a heavy one gains 0.3 and 0.8 ms; from
// 100,001 on the cheapest row gains a little and a heavy one 40 per cent.
inline constexpr std::size_t kChunkedRowSamples = 50000;

class ChunkedRow {
public:
    // `threads` samplers, each with an evaluator of its own and the decimal separator of
    // `evaluator`: the calling thread's and those of a pool of threads - 1. The bounds, the
    // step and the statements are the drawing's.
    ChunkedRow(int threads, ScriptControl &evaluator, const PlotState &state, const RowStatements &statements,
               Sampling sampling);
    // Stops the threads and waits for them to leave.
    ~ChunkedRow();
    ChunkedRow(const ChunkedRow &) = delete;
    ChunkedRow &operator=(const ChunkedRow &) = delete;

    // Whether the row can be sampled in chunks: no Rnd, whose sequence is the evaluator's.
    bool takes(std::string_view text);

    // Starts sampling the row whose text takes() has just compiled, after `sampler`, the
    // drawing's own, has begun it. False when a step statement failed on the way to a
    // chunk: the row is then sampled the plain way.
    bool start(GraphSampler &sampler, const PlotState &state, std::string_view text, const Raster &raster, bool joined);

    // Samples chunks on the calling thread, then waits for the pool's, for about `msecs`
    // milliseconds at most (a chunk begun is finished); true once all are sampled.
    bool wait(int msecs);

    // The threads stop after their current chunk; the row is not drawn.
    void cancel();

    // Draws the sampled row into `points`' raster, joined through `joined` when it is set,
    // and leaves CurrentX, CurrentY and the evaluator as a single thread would. A failed
    // chunk, or a raster whose shape changed meanwhile, is sampled again from its start by
    // `sampler`, which then holds the row's failure.
    void draw(GraphSampler &sampler, PlotState &state, const PointWriter &points, JoinedPointWriter *joined);

private:
    struct Worker;
    struct Chunk {
        FixedPoint firstX;       // CurrentX of its first sample
        std::size_t samples = 0; // how many
        eval::Value x;           // the evaluator's x at its first sample
        // What its sampling gave: the buffer entries it filled, whether it failed (or was
        // never sampled in full), and CurrentX, CurrentY and the evaluator's x after it.
        std::size_t filled = 0;
        bool failed = true;
        FixedPoint endX;
        eval::Value endY;
        eval::Value endEvaluatorX;
    };

    bool plan(GraphSampler &sampler, const PlotState &state);
    void run(Worker &worker);
    // Waits for the row after the `seen`-th; false when the drawing ends instead.
    bool awaitRow(std::uint64_t seen);
    // The next chunk to sample, if one is left that may be drawn.
    std::optional<std::size_t> takeChunk();
    void sample(Worker &worker, std::size_t index);
    // Whether every chunk the drawing needs is sampled.
    bool allSampled() const;
    void drawChunk(const Chunk &chunk, std::size_t index, const PointWriter &points, JoinedPointWriter *joined) const;

    ScriptControl &evaluator_;
    std::optional<eval::PreparedExpression> expression_; // the row on the drawing's evaluator
    eval::PreparedExpression x_;                         // "x" on it
    eval::PreparedVariable xVariable_;
    std::string_view text_;
    bool joined_ = false;
    Raster raster_;         // the shape the chunks' points were placed in
    std::int64_t step_ = 0; // StepSize, raw
    std::size_t chunkSamples_ = 0;
    std::vector<Chunk> chunks_;
    // Each chunk fills its own part: from its first sample's index on, a pixel offset per
    // point (a run on the same pixel kept once), or for joined points a value per sample,
    // NaN for a gap. Only what a chunk filled is read, so they are never cleared.
    std::unique_ptr<qsizetype[]> offsets_;
    std::unique_ptr<double[]> values_;
    std::size_t offsetsSize_ = 0;
    std::size_t valuesSize_ = 0;
    std::atomic<std::size_t> nextChunk_{0};
    std::atomic<std::size_t> firstFailed_{0}; // chunks after it need not be sampled
    std::atomic<bool> cancelled_{false};
    // Set once a chunk's sampling has ended, failed or not; the drawing needs every chunk up
    // to the first failed one.
    std::unique_ptr<std::atomic<bool>[]> sampled_;
    // The pool's threads stay with the drawing from its first chunked row to its end, and
    // wait between rows: a thread woken for each row would come a row's tenth late. Rows
    // begun, the pool's threads not yet done with the current one (the next row waits for
    // them before it reuses the chunks), and those not yet gone; each lowered under the lock.
    std::atomic<std::uint64_t> rowsBegun_{0};
    std::atomic<std::size_t> atRow_{0};
    std::atomic<std::size_t> alive_{0};
    std::atomic<bool> closing_{false};
    // Shut once the drawing ends: a pool thread that comes to the drawing later leaves at
    // once, without it, and the drawing's end does not wait for it to come.
    struct Gate {
        std::mutex mutex;
        bool shut = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
    bool threadsStarted_ = false;
    // Waits spin a moment before they sleep, where every thread has a core of its own.
    bool spin_ = false;
    std::mutex doneMutex_;
    // Woken when a chunk is sampled and when a pool thread leaves a row or the drawing.
    std::condition_variable done_;
    // Woken when a row begins or the drawing ends.
    std::condition_variable rowBegins_;
    // The calling thread's first, then the pool's.
    std::vector<std::unique_ptr<Worker>> workers_;
};

} // namespace kurvo::plot
