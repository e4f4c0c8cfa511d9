// SPDX-License-Identifier: GPL-3.0-or-later
// moo-tokens FILE          one output line per token: LINE<TAB>START<TAB>KIND<TAB>TEXT
// moo-tokens --bench FILE  scans the file repeatedly and prints the scanner's throughput
//
// Lines are cut as the editor reads a document: CR LF, LF, CR and NUL each end a line,
// and a break at the very end of the file adds no empty line. Every line is scanned as
// the editor scans it, through the highlighter base interface, with the line state
// carried from each line to the next.

#include "SynHighlighterLambdaMOO.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <time.h>

namespace {

std::optional<std::string> ReadWholeFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

// A line is the run up to the next CR, LF or NUL (or the end of the data); after it one
// CR, then one LF, then one NUL are skipped where they follow. Each line is stored
// NUL-terminated, as the scanner wants it.
std::vector<std::string> SplitLines(std::string_view data) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < data.size()) {
    std::size_t end = pos;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n' && data[end] != '\0') ++end;
    lines.emplace_back(data.substr(pos, end - pos));
    pos = end;
    if (pos < data.size() && data[pos] == '\r') ++pos;
    if (pos < data.size() && data[pos] == '\n') ++pos;
    if (pos < data.size() && data[pos] == '\0') ++pos;
  }
  return lines;
}

void AppendNumber(std::string& out, long long value) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%lld", value);
  out.append(buf, static_cast<std::size_t>(n));
}

void AppendTokenText(std::string& out, const char* text, std::int32_t length) {
  static constexpr char hex[] = "0123456789abcdef";
  for (std::int32_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c <= 126 && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
}

bool WriteAll(const std::string& out) {
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
}

int Dump(const std::vector<std::string>& lines) {
  TSynLambdaMOOSyn moo;
  TSynCustomHighlighter& hl = moo;
  std::string out;
  hl.ResetLineState();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const char* text = lines[i].c_str();
    hl.StartLine(text, static_cast<std::int32_t>(i));
    while (!hl.AtLineEnd()) {
      AppendNumber(out, static_cast<long long>(i) + 1);
      out.push_back('\t');
      AppendNumber(out, hl.TokenStart());
      out.push_back('\t');
      AppendNumber(out, hl.TokenKind());
      out.push_back('\t');
      const std::string token = hl.TokenText();
      AppendTokenText(out, token.data(), static_cast<std::int32_t>(token.size()));
      out.push_back('\n');
      hl.NextToken();
    }
    if (out.size() >= (1u << 20)) {
      if (!WriteAll(out)) return 1;
      out.clear();
    }
  }
  if (!WriteAll(out) || std::fflush(stdout) != 0) return 1;
  return 0;
}

// One pass over all lines as the editor recomputes its stored line states: StartLine,
// NextToken until AtLineEnd, then LineState. Answers the number of tokens (end-of-line
// tokens excluded); the states are folded into `check` so the work cannot be dropped.
std::uint64_t ScanPass(TSynCustomHighlighter& hl, const std::vector<std::string>& lines,
                       std::uint64_t& check) {
  std::uint64_t tokens = 0;
  hl.ResetLineState();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    hl.StartLine(lines[i].c_str(), static_cast<std::int32_t>(i));
    for (; !hl.AtLineEnd(); hl.NextToken()) ++tokens;
    check = check * 31 + hl.LineState() + static_cast<std::uint64_t>(hl.TokenStart());
  }
  return tokens;
}

// CPU time of this thread: time the scheduler gives to other work is not counted.
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

int Bench(const std::string& data, const std::vector<std::string>& lines) {
  TSynLambdaMOOSyn moo;
  std::uint64_t lineBytes = 0;
  for (const std::string& line : lines) lineBytes += line.size();

  std::uint64_t check = 0;
  const std::uint64_t tokensPerPass = ScanPass(moo, lines, check);  // warm-up
  // At least two CPU seconds and five passes. Work elsewhere on the machine can only slow
  // a pass down, so the fastest pass is shown beside the mean.
  int passes = 0;
  double seconds = 0;
  double best = 0;
  do {
    const double start = ThreadSeconds();
    ScanPass(moo, lines, check);
    const double pass = ThreadSeconds() - start;
    best = passes == 0 ? pass : std::min(best, pass);
    seconds += pass;
    ++passes;
  } while (seconds < 2.0 || passes < 5);

  const double mean = seconds / passes;
  const auto bytes = static_cast<double>(lineBytes);
  const auto tokens = static_cast<double>(tokensPerPass);
  std::printf("file: %zu bytes, %zu lines, %llu bytes of line text, %llu tokens\n", data.size(),
              lines.size(), static_cast<unsigned long long>(lineBytes),
              static_cast<unsigned long long>(tokensPerPass));
  std::printf("passes: %d, %.3f s of CPU time (check %llu)\n", passes, seconds,
              static_cast<unsigned long long>(check));
  std::printf("mean pass: %.1f MB/s, %.1f million tokens/s\n", bytes / mean / 1e6,
              tokens / mean / 1e6);
  std::printf("best pass: %.1f MB/s, %.1f million tokens/s\n", bytes / best / 1e6,
              tokens / best / 1e6);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool bench = argc == 3 && std::strcmp(argv[1], "--bench") == 0;
  if (argc != 2 && !bench) {
    std::fprintf(stderr, "usage: moo-tokens [--bench] FILE\n");
    return 2;
  }
  const char* path = argv[argc - 1];
  const std::optional<std::string> data = ReadWholeFile(path);
  if (!data) {
    std::fprintf(stderr, "moo-tokens: cannot read %s\n", path);
    return 1;
  }
  const std::vector<std::string> lines = SplitLines(*data);
  return bench ? Bench(*data, lines) : Dump(lines);
}
