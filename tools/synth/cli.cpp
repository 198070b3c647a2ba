/*
 * Turns the command line into one call of write_sounds and its outcome into an exit status.
 * Arguments are checked before anything is written; help goes to `out` and errors go to `err`.
 */
#include <ostream>

#include "synth.hpp"

namespace ss::synth {

namespace {
constexpr std::string_view kProgram = "ss-synth";

void usage(std::ostream& out) {
    out << "Usage: " << kProgram << " OUTDIR\n"
        << "Writes the story's sounds into OUTDIR (created if missing) as\n"
        << "16-bit PCM mono " << kSampleRate << " Hz WAV files:\n ";
    for (const Sound& s : sounds()) out << ' ' << s.name << ".wav";
    out << "\nThe output is identical on every run.\n"
        << "Exit status: 0 success, 1 a file could not be written, 2 bad arguments.\n";
}
}  // namespace

int run(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    // A separate first pass, so help wins even after an unknown option.
    for (std::string_view a : args) {
        if (a == "--help" || a == "-h") {
            usage(out);
            return 0;
        }
    }
    for (std::string_view a : args) {
        // A lone "-" is not taken as an option and can name the directory.
        if (a.size() > 1 && a.front() == '-') {
            err << kProgram << ": unknown option '" << a << "' (try --help)\n";
            return 2;
        }
    }
    if (args.size() != 1 || args[0].empty()) {
        err << kProgram << ": expected exactly one OUTDIR argument (try --help)\n";
        return 2;
    }
    // An empty string means success.
    const std::string error = write_sounds(std::filesystem::path(args[0]));
    if (!error.empty()) {
        err << kProgram << ": " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace ss::synth
