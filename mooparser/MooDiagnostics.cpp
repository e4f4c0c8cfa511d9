#include "MooDiagnostics.h"

#include <algorithm>

namespace mooparser {

void MooDiagnostics::add(int32_t line, std::string text, uint32_t column, uint32_t length)
{
    if (column == 0)
        length = 0;
    if (text.rfind("waarschuwing:", 0) != 0)
        hasError_ = true;
    entries_.push_back(Entry{line, column, length, std::move(text)});
}

std::vector<std::string> MooDiagnostics::finish() const
{
    std::vector<std::string> out;
    for (MooMessage& m : finishPlaced())
        out.push_back(std::move(m.text));
    return out;
}

std::vector<MooMessage> MooDiagnostics::finishPlaced() const
{
    std::vector<Entry> sorted = entries_;
    auto byLine = [](const Entry& a, const Entry& b) { return a.line < b.line; };
    std::stable_sort(sorted.begin(), sorted.end(), byLine);
    if (sorted.size() > kMaxMessages) {
        // Faults go before warnings into the ten places: many warnings must not hide the
        // fault that keeps the code from compiling.
        std::stable_partition(sorted.begin(), sorted.end(), [](const Entry& e) {
            return e.text.rfind("waarschuwing:", 0) != 0;
        });
        sorted.resize(kMaxMessages);
        std::stable_sort(sorted.begin(), sorted.end(), byLine);
    }
    std::vector<MooMessage> out;
    for (const Entry& e : sorted) {
        if (out.size() == kMaxMessages)
            break;
        MooMessage m;
        m.text = "Regel " + std::to_string(e.line) + ": " + e.text;
        m.line = e.line;
        m.column = e.column;
        m.length = e.length;
        m.warning = e.text.rfind("waarschuwing:", 0) == 0;
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace mooparser
