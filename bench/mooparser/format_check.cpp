// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the formatter against a folder of verbs that are server listings
// already (for example ../shared/corpus/verbs): each must come out unchanged,
// and so must a messy rewrite of each: every operand in parentheses, reserved
// words, error codes and built-in function names in random case, random blanks,
// tabs and line breaks between the tokens (none at all beside brackets, commas
// and semicolons). Usage: mooparser_format_check FOLDER [--show]
// (--show prints the first differing rewrite in full). Each of these, and each verb cut
// short (most of them faulty then), must also come out of the statement-by-statement
// listing as out of the whole tree's (MooFormatter::formatWholeTree): the same text,
// places and fault. Exit status 1 when a verb does not come out as it went in.
#include "MooBuiltins.h"
#include "MooDiagnostics.h"
#include "MooFormatter.h"
#include "MooLexer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace mooparser;

namespace {

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

MooFormatted format(const std::string& text, bool fullyParenthesized = false) {
  const std::vector<std::string> lines = splitLines(text);
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return MooFormatter::format(views, fullyParenthesized);
}

bool standsAlone(Tok t) {
  switch (t) {
    case Tok::LParen:
    case Tok::RParen:
    case Tok::LBracket:
    case Tok::RBracket:
    case Tok::LBrace:
    case Tok::RBrace:
    case Tok::Comma:
    case Tok::Semicolon: return true;
    default: return false;
  }
}

std::string randomCase(std::string_view word, std::mt19937& random) {
  std::string out(word);
  for (char& c : out) {
    const bool upper = random() % 2 == 0;
    if (upper && c >= 'a' && c <= 'z')
      c = char(c - 'a' + 'A');
    else if (!upper && c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  }
  return out;
}

bool same(const MooFormatted& a, const MooFormatted& b) {
  if (a.ok != b.ok || a.text != b.text || a.fault != b.fault || a.faultLine != b.faultLine ||
      a.places.size() != b.places.size())
    return false;
  for (std::size_t i = 0; i < a.places.size(); ++i)
    if (a.places[i].from != b.places[i].from || a.places[i].to != b.places[i].to) return false;
  return true;
}

// Whether TEXT comes out of both ways of listing alike.
bool listsAlike(const std::string& text, bool fullyParenthesized = false) {
  const std::vector<std::string> lines = splitLines(text);
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  return same(MooFormatter::format(views, fullyParenthesized),
              MooFormatter::formatWholeTree(views, fullyParenthesized));
}

// The same program written messily, token by token.
std::string messy(const std::string& text, std::mt19937& random) {
  static const char* const kGaps[] = {" ", "  ", "\t", "\n", " \n   ", "\n\n\t"};
  const std::vector<std::string> lines = splitLines(text);
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  MooDiagnostics diagnostics;
  MooLexer lexer(views, 1, diagnostics);
  std::vector<Token> tokens;
  for (Token t = lexer.next(); t.kind != Tok::Eof; t = lexer.next()) tokens.push_back(t);
  std::string out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const Tok previous = i > 0 ? tokens[i - 1].kind : Tok::Eof;
    if (i > 0 && !((standsAlone(t.kind) || standsAlone(previous)) && random() % 2 == 0))
      out += kGaps[random() % std::size(kGaps)];
    const std::string_view word = lexer.text(t);
    // A built-in function's name in a call; not a verb or property name.
    const bool builtin = t.kind == Tok::Ident && previous != Tok::Dot && previous != Tok::Colon &&
                         previous != Tok::Dollar && i + 1 < tokens.size() &&
                         tokens[i + 1].kind == Tok::LParen && isBuiltinFunction(word);
    if (isReservedWord(t.kind) || t.kind == Tok::ErrorLit || builtin)
      out += randomCase(word, random);
    else
      out += word;
  }
  return out + "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER [--show]\n";
    return 2;
  }
  const bool show = argc > 2 && std::string(argv[2]) == "--show";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(argv[1]))
    if (entry.path().extension() == ".moo") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  int changed = 0, messyChanged = 0, refused = 0, unlike = 0;
  std::mt19937 random(20);
  for (const fs::path& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    const MooFormatted plain = format(original);
    const std::string cut = original.substr(0, original.size() * 2 / 3);
    if (!listsAlike(original) || !listsAlike(original, true) || !listsAlike(cut)) {
      ++unlike;
      std::cout << path.filename().string() << ": listed otherwise from the whole tree\n";
    }
    if (!plain.ok) {
      ++refused;
      std::cout << path.filename().string() << ": refused: " << plain.fault << "\n";
      continue;
    }
    if (plain.text != original) {
      ++changed;
      std::cout << path.filename().string() << ": changed\n";
      continue;
    }
    const std::string rewrite = messy(format(original, true).text, random);
    const MooFormatted back = format(rewrite);
    if (!listsAlike(rewrite)) {
      ++unlike;
      std::cout << path.filename().string() << ": rewrite listed otherwise from the whole tree\n";
    }
    if (!back.ok || back.text != original) {
      if (show && messyChanged == 0)
        std::cout << "---- rewrite\n"
                  << rewrite << "---- formatted\n"
                  << (back.ok ? back.text : back.fault + "\n") << "----\n";
      ++messyChanged;
      std::cout << path.filename().string() << ": messy rewrite comes out otherwise\n";
    }
  }
  std::cout << files.size() << " verbs: " << changed << " changed, " << refused << " refused, "
            << messyChanged << " messy rewrites differ, " << unlike
            << " listed otherwise from the whole tree\n";
  return changed + refused + messyChanged + unlike == 0 ? 0 : 1;
}
