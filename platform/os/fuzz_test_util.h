#pragma once
// Tests only: a mutation fuzzer of our own for the readers of outside data. It starts from a few
// sound inputs (seeds), mutates them at random (bit flips, bytes of interest, cuts, copies, splices
// and words of the format) and hands each mutant to the reader under test for a short, bounded
// time. The run is reproducible from its seed; TAVRIN_FUZZ_SECONDS and TAVRIN_FUZZ_SEED make it
// longer or different. The fixed cases (inputs that once failed) belong with the seeds.
//
// The body checks what must hold for every input (no crash, no hang, an error or a sound result)
// with the usual expectations; at the first failure the run stops and prints the input.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace platform::os::testing {

class MutationFuzzer {
public:
    explicit MutationFuzzer(std::vector<std::string> seeds, std::vector<std::string> words = {})
        : seeds_(std::move(seeds)), words_(std::move(words)) {
        if (seeds_.empty())
            seeds_.emplace_back();
        const char* seed = std::getenv("TAVRIN_FUZZ_SEED");
        random_.seed(seed != nullptr ? static_cast<uint32_t>(std::strtoul(seed, nullptr, 10)) : 13u);
        if (const char* seconds = std::getenv("TAVRIN_FUZZ_SECONDS"))
            budget_ = std::chrono::milliseconds(static_cast<int64_t>(std::atof(seconds) * 1000));
    }

    // The longest a mutant may grow.
    MutationFuzzer& MaxSize(size_t bytes) {
        maxSize_ = bytes;
        return *this;
    }
    // How long the run lasts, unless TAVRIN_FUZZ_SECONDS says otherwise.
    MutationFuzzer& Budget(std::chrono::milliseconds time) {
        if (std::getenv("TAVRIN_FUZZ_SECONDS") == nullptr)
            budget_ = time;
        return *this;
    }

    // Runs every seed as it is, then mutants until the time is up; the number of inputs run.
    template <class Body> size_t Run(Body body) {
        size_t count = 0;
        for (const std::string& seed : seeds_)
            if (!RunOne(body, seed, count))
                return count;
        // A floor of mutants keeps the run meaningful on a slow or loaded machine.
        const auto end = std::chrono::steady_clock::now() + budget_;
        for (size_t mutants = 0; mutants < minMutants_ || std::chrono::steady_clock::now() < end; ++mutants) {
            std::string input = seeds_[Below(seeds_.size())];
            const size_t rounds = 1 + Below(4);
            for (size_t i = 0; i < rounds; ++i)
                Mutate(input);
            if (!RunOne(body, input, count))
                break;
        }
        return count;
    }

    // The input in a printable form: C escapes for every byte that is not plain text.
    static std::string Printable(std::string_view input) {
        std::string out;
        for (unsigned char c : input) {
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '"') {
                out += static_cast<char>(c);
            } else {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\x%02x", c);
                out += escape;
            }
        }
        return out;
    }

private:
    template <class Body> bool RunOne(Body& body, const std::string& input, size_t& count) {
        ++count;
        const bool failedBefore = ::testing::Test::HasFailure();
        body(std::string_view(input));
        if (!failedBefore && ::testing::Test::HasFailure()) {
            ADD_FAILURE() << "after " << count << " inputs, this input failed: \"" << Printable(input)
                          << "\"";
            return false;
        }
        return true;
    }

    size_t Below(size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

    void Mutate(std::string& s) {
        static constexpr uint8_t kInteresting[] = {0,    1,   0x7f, 0x80, 0xff, '\n', '\r', ' ',
                                                   '\\', '"', '{',  '}',  '[',  ']',  '.',  '#',
                                                   '%',  '=', '-',  '0',  '9',  0x1f, 0x8b};
        switch (Below(10)) {
        case 0: // flip a bit
            if (!s.empty())
                s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
            break;
        case 1: // a byte of interest
            if (!s.empty())
                s[Below(s.size())] = static_cast<char>(kInteresting[Below(sizeof kInteresting)]);
            break;
        case 2: // a random byte inserted
            s.insert(s.begin() + static_cast<std::ptrdiff_t>(Below(s.size() + 1)),
                     static_cast<char>(Below(256)));
            break;
        case 3: { // a run removed
            if (s.empty())
                break;
            size_t at = Below(s.size());
            s.erase(at, 1 + Below(std::min<size_t>(s.size() - at, 16)));
            break;
        }
        case 4: { // a run repeated
            if (s.empty())
                break;
            size_t at = Below(s.size());
            std::string run = s.substr(at, 1 + Below(std::min<size_t>(s.size() - at, 64)));
            size_t times = 1 + Below(Below(8) == 0 ? 2000 : 4);
            std::string copies;
            for (size_t i = 0; i < times && copies.size() + s.size() < maxSize_; ++i)
                copies += run;
            s.insert(Below(s.size() + 1), copies);
            break;
        }
        case 5: // cut short
            s.resize(Below(s.size() + 1));
            break;
        case 6: { // a part of another seed spliced in
            const std::string& other = seeds_[Below(seeds_.size())];
            if (other.empty())
                break;
            size_t from = Below(other.size());
            s.insert(Below(s.size() + 1), other.substr(from, 1 + Below(other.size() - from)));
            break;
        }
        case 7: // a word of the format
            if (!words_.empty())
                s.insert(Below(s.size() + 1), words_[Below(words_.size())]);
            break;
        case 8: { // a 32-bit number overwritten, either byte order
            if (s.size() < 4)
                break;
            static constexpr uint32_t kNumbers[] = {0,           1,    0x7fffffffu, 0x80000000u,
                                                    0xffffffffu, 5000, 4999,        65535};
            uint32_t n = kNumbers[Below(std::size(kNumbers))];
            size_t at = Below(s.size() - 3);
            bool big = Below(2) == 0;
            for (size_t i = 0; i < 4; ++i)
                s[at + i] = static_cast<char>(n >> (8 * (big ? 3 - i : i)));
            break;
        }
        default: // two bytes swapped
            if (s.size() >= 2) {
                size_t a = Below(s.size()), b = Below(s.size());
                std::swap(s[a], s[b]);
            }
            break;
        }
        if (s.size() > maxSize_)
            s.resize(maxSize_);
    }

    std::vector<std::string> seeds_;
    std::vector<std::string> words_;
    std::mt19937 random_;
    size_t maxSize_ = 64 * 1024;
    std::chrono::milliseconds budget_{1500};
    size_t minMutants_ = 64;
};

} // namespace platform::os::testing
