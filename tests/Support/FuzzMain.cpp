// The driver of every fuzz target (tests/Fuzz/<Reader>Fuzz.cpp, which defines
// LLVMFuzzerTestOneInput): replays the seeds, then feeds the target mutations of them for a fixed
// budget, from a fixed random seed, so that a run can be repeated exactly. Faults are found by the
// sanitizers the native build carries; the input that caused one is saved first.
//
//   <Reader>Fuzz [--seconds S] [--runs N] [--seed X] [--max-len L] [seed files or folders...]
//
// A file named directly is replayed only when no budget is given, which is how a saved input is
// reproduced.
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

const Input *current = nullptr;

void SaveCurrentInput() {
    if (!current)
        return;
    const char *name = "fuzz-failure.bin";
    if (std::FILE *file = std::fopen(name, "wb")) {
        std::fwrite(current->data(), 1, current->size(), file);
        std::fclose(file);
    }
    std::fprintf(stderr, "fuzz: the failing input (%zu bytes) is in %s\n", current->size(), name);
}

// A failed assertion inside a library aborts without passing through the sanitizers: the input is
// saved here too, and the abort then goes on as the default action.
void SaveCurrentInputOnAbort(int signal) {
    SaveCurrentInput();
    std::signal(signal, SIG_DFL);
}

void Run(const Input &input) {
    current = &input;
    // A copy of exactly the input's size, so that any read past its end is caught.
    std::vector<uint8_t> copy(input);
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
    current = nullptr;
}

bool ReadFile(const std::filesystem::path &path, Input &input) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    input.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Small, format-agnostic changes: the seeds carry the structure.
class CMutator {
public:
    CMutator(uint32_t seed, size_t maxLength) : m_random(seed), m_maxLength(maxLength) {}

    Input Mutate(const std::vector<Input> &corpus) {
        Input input = corpus[Below(corpus.size())];
        const size_t changes = 1 + Below(4);
        for (size_t i = 0; i < changes; ++i)
            Change(input, corpus);
        if (input.size() > m_maxLength)
            input.resize(m_maxLength);
        return input;
    }

private:
    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }
    uint8_t Byte() { return static_cast<uint8_t>(Below(256)); }

    void Change(Input &input, const std::vector<Input> &corpus) {
        static const uint8_t kInteresting[] = {0x00, 0x01, 0x7f, 0x80, 0xff, '<', '>',
                                               '"',  '/',  '=',  '&',  '0',  '9', '-'};
        switch (Below(input.empty() ? 2 : 9)) {
        case 0: // insert random bytes
        {
            const size_t at = Below(input.size() + 1), count = 1 + Below(8);
            for (size_t i = 0; i < count; ++i)
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), Byte());
            break;
        }
        case 1: // splice in a piece of another input
        {
            const Input &other = corpus[Below(corpus.size())];
            if (other.empty())
                break;
            const size_t from = Below(other.size()), count = 1 + Below(other.size() - from);
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(Below(input.size() + 1)),
                         other.begin() + static_cast<std::ptrdiff_t>(from),
                         other.begin() + static_cast<std::ptrdiff_t>(from + count));
            break;
        }
        case 2: // flip a bit
            input[Below(input.size())] ^= static_cast<uint8_t>(1u << Below(8));
            break;
        case 3: // a random byte
            input[Below(input.size())] = Byte();
            break;
        case 4: // a boundary byte or a markup character
            input[Below(input.size())] = kInteresting[Below(sizeof kInteresting)];
            break;
        case 5: // erase a run
        {
            const size_t at = Below(input.size()), count = 1 + Below(std::min<size_t>(input.size() - at, 16));
            input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                        input.begin() + static_cast<std::ptrdiff_t>(at + count));
            break;
        }
        case 6: // duplicate a run
        {
            const size_t at = Below(input.size()), count = 1 + Below(std::min<size_t>(input.size() - at, 16));
            const Input run(input.begin() + static_cast<std::ptrdiff_t>(at),
                            input.begin() + static_cast<std::ptrdiff_t>(at + count));
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(Below(input.size() + 1)), run.begin(), run.end());
            break;
        }
        case 7: // a boundary 32-bit value, little-endian, where a stored count or size may be
        {
            static const uint32_t kValues[] = {0, 1, 0x7f, 0x80, 0xff, 0xffff, 0x7fffffff, 0x80000000, 0xffffffff};
            const uint32_t value = kValues[Below(std::size(kValues))];
            const size_t at = Below(input.size());
            for (size_t i = 0; i < 4 && at + i < input.size(); ++i)
                input[at + i] = static_cast<uint8_t>(value >> (8 * i));
            break;
        }
        default: // cut the end off
            input.resize(Below(input.size()));
            break;
        }
    }

    std::mt19937 m_random;
    size_t m_maxLength;
};

} // namespace

int main(int argc, char **argv) {
    double seconds = 0;
    unsigned long long runs = 0;
    uint32_t seed = 1;
    size_t maxLength = 4096;
    std::vector<std::filesystem::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--seconds" && hasValue)
            seconds = std::atof(argv[++i]);
        else if (arg == "--runs" && hasValue)
            runs = std::strtoull(argv[++i], nullptr, 10);
        else if (arg == "--seed" && hasValue)
            seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        else if (arg == "--max-len" && hasValue)
            maxLength = std::strtoul(argv[++i], nullptr, 10);
        else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "fuzz: unknown option %s\n", arg.c_str());
            return 2;
        } else
            paths.emplace_back(arg);
    }
    __sanitizer_set_death_callback(SaveCurrentInput);
    std::signal(SIGABRT, SaveCurrentInputOnAbort);

    std::vector<Input> corpus{Input()};
    for (const std::filesystem::path &path : paths) {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(path)) {
            for (const auto &entry : std::filesystem::directory_iterator(path))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
        } else
            files.push_back(path);
        for (const std::filesystem::path &file : files) {
            Input input;
            if (!ReadFile(file, input)) {
                std::fprintf(stderr, "fuzz: cannot read %s\n", file.string().c_str());
                return 2;
            }
            corpus.push_back(std::move(input));
        }
    }
    for (const Input &input : corpus)
        Run(input);
    if (seconds <= 0 && runs == 0) {
        std::printf("fuzz: replayed %zu inputs\n", corpus.size());
        return 0;
    }

    CMutator mutator(seed, maxLength);
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    unsigned long long done = 0;
    while ((runs == 0 || done < runs) && (seconds <= 0 || (done % 64 != 0 || elapsed() < seconds))) {
        Run(mutator.Mutate(corpus));
        ++done;
    }
    std::printf("fuzz: %zu seeds, %llu mutated inputs in %.1f s (seed %u)\n", corpus.size(), done, elapsed(), seed);
    return 0;
}
