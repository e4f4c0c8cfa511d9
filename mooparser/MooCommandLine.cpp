// SPDX-License-Identifier: GPL-3.0-or-later
#include "MooCommandLine.h"

#include "MooFormatIo.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

namespace mooparser::cli {

namespace fs = std::filesystem;

namespace {

// A name as the tools take it (UTF-8, see MooFormatIo.h) as the file system's path.
fs::path pathOf(const std::string& name) {
  // The u8string makes the path read the bytes as UTF-8; a plain std::string would be taken in the
  // system's own narrow encoding, which on Windows need not be UTF-8.
  return fs::path(std::u8string(name.begin(), name.end()));
}

}  // namespace

std::optional<std::string> readWhole(const std::string& path) {
  std::string text;
  if (path == "-") {
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) text.append(buffer, n);
    // fread gives 0 both at the end and on a failure; only ferror tells them apart, and a partly
    // read text is dropped.
    if (std::ferror(stdin)) return std::nullopt;
    return text;
  }
  std::error_code error;
  // A directory is refused first, because some systems let one be opened as a file. An error from
  // this test is ignored, as ReadFile then decides.
  if (fs::is_directory(pathOf(path), error) || !mooformat::ReadFile(path, text))
    return std::nullopt;
  return text;
}

std::string_view lineBreakOf(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos || text[at] == '\n') return "\n";
  // "a\r\nb" finds the '\r' at 1 with '\n' behind it and gives "\r\n"; "a\rb" gives "\r".
  return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

std::string withLineBreaks(std::string_view text, std::string_view lineBreak) {
  // Only '\n' is replaced and a '\r' is copied as it stands, so the text should come in with bare
  // "\n" breaks, or "\r\n" would grow to "\r\r\n".
  if (lineBreak == "\n") return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n')
      out += lineBreak;
    else
      out += c;
  }
  return out;
}

bool replaceFile(const std::string& path, std::string_view content) {
  std::error_code linkError;
  // Through a link to the file it names, which keeps the link a link.
  const fs::path name = pathOf(path);
  const fs::path target = fs::is_symlink(name, linkError) ? fs::canonical(name, linkError) : name;
  if (linkError) return false;
  fs::path temporary = target;
  // The suffix is added to the file name itself ("a.moo" becomes "a.moo.moo-format-new"), so both
  // names share a directory and the rename stays within it.
  temporary += ".moo-format-new";
  std::error_code error;
  const fs::perms permissions = fs::status(target, error).permissions();
  {
    // The inner block closes the stream before the rename, which Windows may refuse for an open
    // file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Flushing brings out a late write failure, such as a full disk, while the old file is still
    // untouched.
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temporary, error);
      return false;
    }
  }
  if (!error) fs::permissions(temporary, permissions, error);
  fs::rename(temporary, target, error);
  if (error) {
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

std::string_view version() { return TOLMAR_VERSION; }

std::vector<std::string> arguments(int argc, char** argv) {
  // Must come before the first read or write, so that Windows does not translate line breaks.
  mooformat::BinaryStandardStreams();
  return mooformat::Arguments(argc, argv);
}

std::optional<int> readCommandLine(int argc, char** argv, std::string_view tool,
                                   std::string_view usage,
                                   const std::function<bool(std::string_view)>& option,
                                   std::vector<std::string>& files) {
  bool onlyFiles = false;
  for (const std::string& given : arguments(argc, argv)) {
    const std::string_view arg = given;
    // Once "--" is seen, every argument is a file name, even "--help" or a second "--". A lone "-"
    // is tested before the options because it names standard input.
    if (onlyFiles || arg == "-" || !arg.starts_with("-")) {
      files.emplace_back(arg);
    } else if (arg == "--") {
      onlyFiles = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << usage;
      return 0;
    } else if (arg == "--version") {
      std::cout << tool << " (Tolmar Editor) " << version() << '\n';
      return 0;
    } else if (!option(arg)) {
      // Arguments are handled from left to right, so a wrong option before --help ends here with
      // 2, while one after it is never reached.
      std::cerr << tool << ": onbekende of dubbele optie '" << arg << "'\n" << usage;
      return 2;
    }
  }
  if (files.empty()) files.emplace_back("-");
  return std::nullopt;
}

}  // namespace mooparser::cli
