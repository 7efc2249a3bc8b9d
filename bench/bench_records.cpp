// Decoding of the backend's replies against a raw parse of the same bytes: streamed meal lines in three
// chunkings, the day of meals, the profile and the weight history, and a meal line applied to a day's list.

#include "BenchData.h"
#include "BenchMain.h"

#include "FoodLogRecords.h"
#include "MealListModel.h"
#include "NdjsonLineReader.h"
#include "UserRecords.h"

#include <benchmark/benchmark.h>

#include <QByteArrayView>

#include <array>
#include <cstdlib>
#include <ctime>

namespace {

const QByteArray& stream()
{
    static const QByteArray bytes = BenchData::mealStream(6, 5);
    return bytes;
}

enum class Chunking
{
    Whole,
    Uneven,
    Sixteen
};

QList<QByteArrayView> chunks(const QByteArray& bytes, Chunking chunking)
{
    // Sizes as a network read hands them over: a fixed irregular cycle.
    static constexpr std::array<qsizetype, 10> kUneven = {1, 7, 61, 3, 250, 17, 1024, 5, 90, 33};
    QList<QByteArrayView> out;
    QByteArrayView rest(bytes);
    std::size_t next = 0;
    while (!rest.isEmpty()) {
        qsizetype size = rest.size();
        if (chunking == Chunking::Uneven) {
            size = kUneven[next++ % kUneven.size()];
        } else if (chunking == Chunking::Sixteen) {
            size = 16;
        }
        size = std::min(size, rest.size());
        out.append(rest.first(size));
        rest = rest.sliced(size);
    }
    return out;
}

// Processor time of the calling thread, in microseconds.
double threadMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

// The lines read from the chunks and decoded, and in the same iteration the raw parse of the same lines, each timed
// on its own: the two figures ("streamed_us" and "raw_us", per iteration) come from the same moments of the machine,
// so their ratio holds on a machine whose speed changes while the benchmark runs.
void streamedLines(benchmark::State& state, Chunking chunking)
{
    const QList<QByteArrayView> pieces = chunks(stream(), chunking);
    const QList<QByteArray> lines = BenchData::streamLines(stream());
    double streamed = 0;
    double raw = 0;
    for (auto _ : state) {
        const double start = threadMicroseconds();
        NdjsonLineReader reader;
        int meals = 0;
        for (const QByteArrayView piece : pieces) {
            // Read as a const list, as the stream request hands lines on: no detaching copy of an empty list.
            const QList<NdjsonLineReader::Line> read = reader.feed(piece);
            for (const NdjsonLineReader::Line& line : read) {
                const Decoded<MessageChunk> chunk = MessageChunk::parse(line.bytes);
                meals += chunk.ok() && chunk.value().meal ? 1 : 0;
            }
        }
        const double between = threadMicroseconds();
        for (const QByteArray& line : lines) {
            nlohmann::json document = nlohmann::json::parse(line.cbegin(), line.cend());
            benchmark::DoNotOptimize(document);
        }
        const double end = threadMicroseconds();
        streamed += between - start;
        raw += end - between;
        if (meals != 1) {
            state.SkipWithError("the stream did not yield its meal");
            break;
        }
        benchmark::DoNotOptimize(meals);
    }
    state.counters["streamed_us"] = benchmark::Counter(streamed, benchmark::Counter::kAvgIterations);
    state.counters["raw_us"] = benchmark::Counter(raw, benchmark::Counter::kAvgIterations);
}

void BM_StreamedLines_Whole(benchmark::State& state)
{
    streamedLines(state, Chunking::Whole);
}
void BM_StreamedLines_Uneven(benchmark::State& state)
{
    streamedLines(state, Chunking::Uneven);
}
void BM_StreamedLines_16Bytes(benchmark::State& state)
{
    streamedLines(state, Chunking::Sixteen);
}

template <typename Reply> void decodeReply(benchmark::State& state, const QByteArray& body)
{
    for (auto _ : state) {
        Decoded<Reply> reply = Reply::parse(body);
        if (!reply) {
            state.SkipWithError(qPrintable(reply.error().toString()));
            break;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

void rawParse(benchmark::State& state, const QByteArray& body)
{
    for (auto _ : state) {
        nlohmann::json document = nlohmann::json::parse(body.cbegin(), body.cend());
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(state.iterations() * body.size());
}

const QByteArray kDay = BenchData::dayOfMeals(20, 4);
const QByteArray kProfile = BenchData::profile();
const QByteArray kWeights = BenchData::weightHistory(365);

void BM_DayOfMeals_Decode(benchmark::State& state)
{
    decodeReply<FoodLogResponse>(state, kDay);
}
void BM_DayOfMeals_RawParse(benchmark::State& state)
{
    rawParse(state, kDay);
}
void BM_Profile_Decode(benchmark::State& state)
{
    decodeReply<UserResponse>(state, kProfile);
}
void BM_Profile_RawParse(benchmark::State& state)
{
    rawParse(state, kProfile);
}
void BM_WeightHistory_Decode(benchmark::State& state)
{
    decodeReply<UserWeightResponse>(state, kWeights);
}
void BM_WeightHistory_RawParse(benchmark::State& state)
{
    rawParse(state, kWeights);
}

// The meal line of a log decoded and placed over the day's last row, on a day of range(0) meals.
void BM_MealLineIntoDay(benchmark::State& state)
{
    const int meals = int(state.range(0));
    QList<Meal> day;
    for (int i = 0; i < meals; ++i) {
        day.append(Meal::fromJson(BenchData::meal(i, 3)).value());
    }
    MealListModel model;
    model.setMeals(day);
    // Two different meals in turn, so that every line really changes the row.
    const std::array<QByteArray, 2> lines = {
        BenchData::streamLines(stream()).constLast(),
        QByteArray::fromStdString(nlohmann::json{{"message", "done"}, {"meal", BenchData::meal(1, 4)}}.dump())};
    std::size_t next = 0;
    for (auto _ : state) {
        const Decoded<MessageChunk> chunk = MessageChunk::parse(lines[next]);
        model.replace(meals - 1, *chunk.value().meal);
        next ^= 1;
    }
}

} // namespace

BENCHMARK(BM_StreamedLines_Whole);
BENCHMARK(BM_StreamedLines_Uneven);
BENCHMARK(BM_StreamedLines_16Bytes);
BENCHMARK(BM_DayOfMeals_Decode);
BENCHMARK(BM_DayOfMeals_RawParse);
BENCHMARK(BM_Profile_Decode);
BENCHMARK(BM_Profile_RawParse);
BENCHMARK(BM_WeightHistory_Decode);
BENCHMARK(BM_WeightHistory_RawParse);
BENCHMARK(BM_MealLineIntoDay)->Arg(1)->Arg(200);

int main(int argc, char** argv)
{
    // Local times are worked out the way they are on a device: from the system's zone, not from TZ.
    unsetenv("TZ");
    return BenchMain::run(argc, argv, BenchMain::App::Core);
}
