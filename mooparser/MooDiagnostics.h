#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mooparser {

// Collects the faults that the lexer and the parser find, each with the
// document line (counted from 1) it belongs to.
class MooDiagnostics {
public:
    static constexpr std::size_t kMaxMessages = 10;

    void add(int32_t line, std::string text);
    std::size_t count() const { return entries_.size(); }
    // Enough has been found: later messages cannot make the first ten. A few
    // spare entries cover a check that is stamped with the line of the token
    // before the one the lexer has just read.
    bool full() const { return entries_.size() >= kMaxMessages + 4; }

    // The messages ordered by line (ties keep the order in which they were
    // found), at most kMaxMessages, each as "Regel N: text".
    std::vector<std::string> finish() const;

private:
    struct Entry {
        int32_t line;
        std::string text;
    };
    std::vector<Entry> entries_;
};

} // namespace mooparser
