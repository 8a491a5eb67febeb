// The long soak: scripts/soak.sh [minutes] runs this. Goes round every level again and again,
// each round with fresh seeds, until the time is up or something breaks.
//   orbelune_soak [--minutes M] [--seed S] [--games-per-level N] [--level L]...
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "soak_run.h"

int main(int argc, char** argv) {
    soak::Options options;
    double minutes = 10;
    options.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!value) {
            std::fprintf(stderr, "orbelune_soak: %s needs a value\n", argv[i]);
            return 2;
        }
        if (arg == "--minutes")
            minutes = std::atof(value);
        else if (arg == "--seed")
            options.seed = std::strtoull(value, nullptr, 10);
        else if (arg == "--games-per-level")
            options.games_per_level = std::atoi(value);
        else if (arg == "--level")
            options.levels.push_back(std::atoi(value));
        else {
            std::fprintf(stderr, "orbelune_soak: unknown option %s\n", argv[i]);
            return 2;
        }
        ++i;
    }
    std::printf("soak for %.1f minutes from seed %llu\n", minutes,
                static_cast<unsigned long long>(options.seed));
    options.deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(minutes * 60 * 1000));
    options.max_failures = 20;
    const soak::Report report = soak::run(options);
    std::printf("%s", soak::summary(report).c_str());
    return report.failures.empty() ? 0 : 1;
}
