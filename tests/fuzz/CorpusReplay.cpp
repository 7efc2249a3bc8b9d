// Replays fuzz inputs through a fuzz target's entry point once each, without libFuzzer: the test that runs every
// seed and every reproduced crash of a target in the ordinary build.
//
//     fuzz_replay_<target> [file or folder...]
//
// Without arguments it replays the target's own corpus folder. A folder stands for every file in it. Fails when
// there was nothing to replay, so a moved corpus cannot pass unnoticed; a fault in the code under test ends the
// run as it would in the fuzzer.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& argument)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(argument)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argument)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());
    } else if (std::filesystem::is_regular_file(argument)) {
        files.push_back(argument);
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::filesystem::path> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        arguments.emplace_back(PLATEWISE_FUZZ_CORPUS);
    }
    std::size_t replayed = 0;
    for (const std::filesystem::path& argument : arguments) {
        for (const std::filesystem::path& file : inputsOf(argument)) {
            std::ifstream stream(file, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
            if (!stream.good() && !stream.eof()) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            std::fprintf(stderr, "replaying %s\n", file.c_str());
            // A heap block of exactly the file's size, as the fuzzer passes it, so that a sanitized build sees any
            // read past the input.
            const auto input = std::make_unique<std::uint8_t[]>(bytes.size());
            std::copy(bytes.begin(), bytes.end(), input.get());
            LLVMFuzzerTestOneInput(input.get(), bytes.size());
            ++replayed;
        }
    }
    if (replayed == 0) {
        std::fprintf(stderr, "no input to replay\n");
        return 1;
    }
    std::printf("replayed %zu inputs\n", replayed);
    return 0;
}
