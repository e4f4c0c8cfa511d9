#include "MooBuiltins.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace mooparser {

namespace {

// Sorted, lower case. The 128 functions of the LambdaMOO 1.8.3 server, the
// functions this MOO adds (ansi and group functions, isa, us_time), pass(),
// which the compiler treats as a call, and ftime(), which real databases call
// and which the server keeps compiling when it loads them.
constexpr std::array<std::string_view, 143> kBuiltins = {
    "abs", "acos", "add_property", "add_verb", "ansi_cutoff", "ansi_delete",
    "ansi_escape", "asin", "atan", "binary_hash", "boot_player",
    "buffered_output_length", "call_function", "caller_perms", "callers", "ceil",
    "children", "chparent", "clear_property", "connected_players",
    "connected_seconds", "connection_name", "connection_option",
    "connection_options", "cos", "cosh", "create", "crypt", "ctime",
    "db_disk_size", "decode_binary", "delete_property", "delete_verb",
    "disassemble", "dump_database", "encode_binary", "equal", "escape_ansi",
    "eval", "exp", "floatstr", "floor", "flush_input", "force_input", "ftime",
    "function_info", "groupwise_equiv", "idle_seconds", "index",
    "is_clear_property", "is_group", "is_groupmember", "is_member", "is_player",
    "isa", "kill_task", "length", "listappend", "listdelete", "listen",
    "listeners", "listinsert", "listset", "load_server_options",
    "log", "log10", "log_cache_stats", "match", "max", "max_object",
    "memory_usage", "min", "move", "notify", "notify_ansi", "object_bytes",
    "open_network_connection", "output_delimiters", "parent", "parse_ansi",
    "pass", "players", "properties", "property_info", "queue_info",
    "queued_tasks", "raise", "random", "read", "read_http", "recycle",
    "renumber", "reset_max_object", "resume", "rindex", "rmatch",
    "seconds_left", "server_log", "server_version", "set_connection_option",
    "set_group_flag", "set_player_flag", "set_property_info", "set_task_perms",
    "set_verb_args", "set_verb_code", "set_verb_info", "setadd", "setremove",
    "shutdown", "sin", "sinh", "sqrt", "strcmp", "string_hash", "strip_ansi",
    "strsub", "substitute", "suspend", "tan", "tanh", "task_id", "task_stack",
    "ticks_left", "time", "tofloat", "toint", "toliteral", "tonum", "toobj",
    "tostr", "trunc", "typeof", "unlisten", "us_time", "valid", "value_bytes",
    "value_hash", "verb_args", "verb_cache_stats", "verb_code", "verb_info",
    "verbs",
};

constexpr bool isSorted()
{
    for (std::size_t i = 1; i < kBuiltins.size(); ++i)
        if (!(kBuiltins[i - 1] < kBuiltins[i]))
            return false;
    return true;
}
static_assert(isSorted(), "kBuiltins must stay sorted for the binary search");

} // namespace

bool isBuiltinFunction(std::string_view name)
{
    constexpr std::size_t kLongest = 24;
    if (name.empty() || name.size() > kLongest)
        return false;
    char lower[kLongest];
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        lower[i] = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return std::binary_search(kBuiltins.begin(), kBuiltins.end(),
                              std::string_view(lower, name.size()));
}

} // namespace mooparser

namespace mooparser {

int editDistance(std::string_view a, std::string_view b, int limit)
{
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    const int n = static_cast<int>(a.size());
    const int m = static_cast<int>(b.size());
    if (n - m > limit || m - n > limit)
        return limit + 1;
    // Three rows of the Damerau-Levenshtein table.
    std::vector<int> before(m + 1), previous(m + 1), current(m + 1);
    for (int j = 0; j <= m; ++j)
        previous[j] = j;
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int rowBest = current[0];
        for (int j = 1; j <= m; ++j) {
            const bool same = lower(a[i - 1]) == lower(b[j - 1]);
            int d = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
                lower(a[i - 2]) == lower(b[j - 1]))
                d = std::min(d, before[j - 2] + 1);
            current[j] = d;
            rowBest = std::min(rowBest, d);
        }
        if (rowBest > limit)
            return limit + 1;
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[m];
}

std::string_view nearestBuiltin(std::string_view name)
{
    const int limit = name.size() < 5 ? 1 : 2;
    std::string_view best;
    int bestDistance = limit + 1;
    for (std::string_view candidate : kBuiltins) {
        const int d = editDistance(name, candidate, limit);
        if (d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

} // namespace mooparser
