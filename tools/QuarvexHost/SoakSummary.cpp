/*
 * Turns the text lines of many rounds into counts per check. A round goes BeginRound, ReadLine for
 * each line, EndRound; the seed, the reported checks and the two flags belong to the current
 * round, while the tallies, failures and notes grow over the whole soak. The closing count tells
 * EndRound whether the round was complete; without it the order of the checks shows which one was
 * running. Print and Progress only read what has been gathered.
 */
#include "QuarvexHost/SoakSummary.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace QuarvexHost {

namespace {

const char *const kTookOpening = " (in ";

std::string Number(const char *pattern, double value) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// "N passed, N failed, N skipped (seed S)", the last line of a round that ran to its end.
bool IsClosing(const std::string &line) {
    return line.find(" passed, ") != std::string::npos && line.find(" failed, ") != std::string::npos &&
           line.find(" skipped (seed ") != std::string::npos;
}

// The seconds of a trailing " (in X s)", removed from text; negative without one.
double TakeTime(std::string &text) {
    // In "48000 Hz (in 1.5 s)" the opening is found at 8, the number starts 5 characters on, and
    // strtod must stop exactly at the final " s)". The result is 1.5 and text becomes "48000 Hz".
    const size_t at = text.rfind(kTookOpening);
    if (at == std::string::npos || text.size() < at + 8 || text.compare(text.size() - 3, 3, " s)") != 0) {
        return -1;
    }
    char *end = nullptr;
    const double seconds = std::strtod(text.c_str() + at + 5, &end);
    if (end != text.c_str() + text.size() - 3) {
        return -1;
    }
    text.erase(at);
    return seconds;
}

// The highest "peak X dBFS" of a figure; false when it names none.
bool FindPeak(const std::string &text, double *decibels) {
    // The first figure is taken as it is, since levels are usually negative and a start at 0 would
    // beat them: "peak -3.1 dBFS, peak -1.2 dBFS" gives -1.2. A "peak " without a number and the
    // unit behind it is passed over.
    bool found = false;
    for (size_t at = text.find("peak "); at != std::string::npos; at = text.find("peak ", at + 5)) {
        char *end = nullptr;
        const double value = std::strtod(text.c_str() + at + 5, &end);
        if (end != text.c_str() + at + 5 && std::string(end).rfind(" dBFS", 0) == 0) {
            *decibels = found ? std::max(*decibels, value) : value;
            found = true;
        }
    }
    return found;
}

} // namespace

CSoakSummary::SCheckTally &CSoakSummary::Tally(const std::string &check) {
    // A check that is not in the list given at the start is added at its end, so that Print and
    // Progress, which go through m_checks, show it too.
    if (std::find(m_checks.begin(), m_checks.end(), check) == m_checks.end()) {
        m_checks.push_back(check);
    }
    return m_tallies[check];
}

void CSoakSummary::BeginRound(uint64_t seed) {
    // Rounds are counted when they end, so only the first round finds 0 here.
    if (m_rounds == 0) {
        m_firstSeed = seed;
    }
    m_seed = seed;
    m_reported.clear();
    m_lastCrashed = false;
    m_closed = false;
}

void CSoakSummary::ReadLine(const std::string &line) {
    if (IsClosing(line)) {
        m_closed = true;
        return;
    }
    const bool pass = line.rfind("PASS ", 0) == 0;
    const bool fail = line.rfind("FAIL ", 0) == 0;
    const bool skip = line.rfind("SKIP ", 0) == 0;
    if (!pass && !fail && !skip) {
        return;
    }
    const size_t space = line.find(' ', 5);
    // The three words with their space are 5 characters long: "FAIL state round 3: ..." gives the
    // check "state" and the text "round 3: ...".
    const std::string check = line.substr(5, space == std::string::npos ? std::string::npos : space - 5);
    std::string text = space == std::string::npos ? std::string() : line.substr(space + 1);
    SCheckTally &tally = Tally(check);
    // TakeTime also cuts the time from text, so the failure noted below is without it. Without a
    // time it gives -1, which leaves slowest alone.
    tally.slowest = std::max(tally.slowest, TakeTime(text));
    double peak = 0;
    if (FindPeak(text, &peak)) {
        tally.peakDecibels = tally.hasPeak ? std::max(tally.peakDecibels, peak) : peak;
        tally.hasPeak = true;
    }
    m_reported.push_back(check);
    // The words are those ReportCrash prints for an unhandled exception. Each check's line sets
    // the flag anew, so it tells of the last one only.
    m_lastCrashed = fail && text.find("crashed with exception") != std::string::npos;
    if (pass) {
        ++tally.passed;
    } else if (skip) {
        ++tally.skipped;
    } else {
        ++tally.failed;
        m_failures.push_back(check + " (seed " + std::to_string(m_seed) + "): " + text);
    }
}

void CSoakSummary::EndRound(const std::string &ending) {
    ++m_rounds;
    if (m_closed) {
        return;
    }
    std::string running;
    // Checks run in the order of m_checks and print a line when done, so the first without one was
    // running: with "state" reported and "presets" not, it is "presets".
    for (const std::string &check : m_checks) {
        if (std::find(m_reported.begin(), m_reported.end(), check) == m_reported.end()) {
            running = check;
            break;
        }
    }
    std::string note = "seed " + std::to_string(m_seed) + ": the round's process ended (" + ending + ")";
    // The crash's own FAIL line has already been counted, so only the note is added here; a check
    // that ended without a line gets its failure below.
    if (m_lastCrashed) {
        note += " when " + m_reported.back() + " crashed";
    } else if (!running.empty()) {
        note += " while " + running + " ran";
        ++Tally(running).failed;
        m_failures.push_back(running + " (seed " + std::to_string(m_seed) + "): the round's process ended (" + ending +
                             ") while it ran");
    }
    m_cutShort.push_back(note);
}

std::string CSoakSummary::Progress() const {
    // Each step of a check's failed count also adds an entry to m_failures, so the counts in
    // brackets add up to this total.
    std::string line =
        "after " + std::to_string(m_rounds) + " rounds: " + std::to_string(m_failures.size()) + " failures";
    std::string counts;
    for (const std::string &check : m_checks) {
        const auto found = m_tallies.find(check);
        if (found != m_tallies.end() && found->second.failed > 0) {
            counts += (counts.empty() ? "" : ", ") + check + " " + std::to_string(found->second.failed);
        }
    }
    return counts.empty() ? line : line + " (" + counts + ")";
}

void CSoakSummary::Print(std::ostream &out, double seconds) const {
    out << "soak summary: " << m_rounds << " rounds in " << Number("%.1f", seconds / 60) << " min";
    if (m_rounds > 0) {
        out << ", seeds " << m_firstSeed << " to " << m_seed;
    }
    if (!m_cutShort.empty()) {
        out << ", " << m_cutShort.size() << " cut short";
    }
    out << "\n";
    for (const std::string &check : m_checks) {
        const auto found = m_tallies.find(check);
        // A check that has printed no line has no tally and is shown with zeros; operator[] would
        // insert one, which a const method cannot do.
        const SCheckTally tally = found == m_tallies.end() ? SCheckTally() : found->second;
        out << "  " << check << ": " << tally.passed << " passed, " << tally.failed << " failed, " << tally.skipped
            << " skipped";
        if (tally.slowest >= 0) {
            out << ", slowest " << Number("%.1f", tally.slowest) << " s";
        }
        if (tally.hasPeak) {
            out << ", peak " << Number("%.2f", tally.peakDecibels) << " dBFS";
        }
        out << "\n";
    }
    out << m_failures.size() << " failures" << (m_failures.empty() ? "" : ":") << "\n";
    for (const std::string &failure : m_failures) {
        out << "  " << failure << "\n";
    }
    if (!m_cutShort.empty()) {
        out << "rounds cut short:\n";
        for (const std::string &note : m_cutShort) {
            out << "  " << note << "\n";
        }
    }
}

} // namespace QuarvexHost
