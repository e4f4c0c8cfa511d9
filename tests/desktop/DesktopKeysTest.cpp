// SPDX-License-Identifier: GPL-3.0-or-later
// The built editor under a private X server, driven through XTEST as a keyboard drives it.
// Each row of the table starts the editor on a small file, plays a script of keys and
// window steps, and judges what the user gets: the bytes saved, a window that appears, or
// the editor ending. See README.md beside this file for the script's words.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "XvfbDisplay.h"

namespace {

struct TKeyCase {
  const char* Name;
  const char* Keys;                           // the script
  const char* Saved = nullptr;                // bytes that `File` must be saved with
  const char* Window = nullptr;               // title of a window that must appear
  bool Exits = false;                         // the editor must end by itself (exit code 0)
  const char* Before = "abcd\nefgh\nijkl\n";  // `File` before the start
  const char* File = "v.moo";                 // opened at the start, unless `Untitled`
  bool Untitled = false;      // start without a file; `File` is only where Saved looks
  const char* Layout = "us";  // keyboard layout of the X server
  // For keys whose effect waits for the editor's own background work (the check after a
  // pause): while the file is not yet saved as `Saved`, these keys take the attempt back
  // (and save), and the script is played again, until the time limit. The script should
  // change nothing while the work is not done, so it does not keep postponing it.
  const char* Again = nullptr;
  const char* Clipboard = nullptr;  // UTF-8 text on the clipboard before the script
  const char* Copied = nullptr;     // UTF-8 text the clipboard must hold after it
  // "2:bookmark": the gutter shows the named sign (bookmark, error, warning) on the second
  // line shown, and on no other.
  const char* Gutter = nullptr;
};

// clang-format off
const TKeyCase KeyCases[] = {
  // Bookmarks come from the digit keys, also when Shift turns them into symbols.
  {.Name = "SetAndGotoBookmark1", .Keys = "Down ctrl+shift+1 ctrl+End ctrl+1 'X' ctrl+s", .Saved = "abcd\nXefgh\nijkl\n"},
  {.Name = "Bookmarks0And9", .Keys = "ctrl+shift+0 Down Down ctrl+shift+9 ctrl+Home ctrl+9 'X' ctrl+0 'Y' ctrl+s", .Saved = "Yabcd\nefgh\nXijkl\n"},
  // Each bookmark set shows its sign beside its line; set again there, it goes.
  {.Name = "BookmarkShowsItsSign", .Keys = "Down ctrl+shift+1", .Gutter = "2:bookmark"},
  {.Name = "BookmarkSetElsewhereMovesItsSign", .Keys = "ctrl+shift+1 Down Down ctrl+shift+1", .Gutter = "3:bookmark"},
  {.Name = "BookmarkOnFrenchLayout", .Keys = "Down ctrl+shift+ampersand ctrl+End ctrl+ampersand 'X' ctrl+s", .Saved = "abcd\nXefgh\nijkl\n", .Layout = "fr"},
  // Selection modes and other Ctrl+Shift+letter bindings beside the menus' Ctrl+letter.
  {.Name = "ColumnSelectDeletesABlock", .Keys = "ctrl+shift+c shift+Down shift+Right shift+Right Delete ctrl+s", .Saved = "cd\ngh\nijkl\n"},
  {.Name = "NormalSelectEndsColumnMode", .Keys = "ctrl+shift+c ctrl+shift+n shift+Down shift+Right Delete ctrl+s", .Saved = "fgh\nijkl\n"},
  {.Name = "LineSelectTakesWholeLines", .Keys = "Right ctrl+shift+l shift+Down Delete ctrl+s", .Saved = "\nijkl\n"},
  // Line mode copies whole lines with their breaks: pasted at a line's start, they go in
  // above it.
  {.Name = "LineModeCopyPastesLinesAbove", .Keys = "ctrl+shift+l shift+Down ctrl+c ctrl+shift+n ctrl+Home Down Down ctrl+v ctrl+s", .Saved = "abcd\nefgh\nabcd\nefgh\nijkl\n", .Copied = "abcd\nefgh\n"},
  {.Name = "RedoAfterUndo", .Keys = "'XY' ctrl+z ctrl+shift+z ctrl+s", .Saved = "XYabcd\nefgh\nijkl\n"},
  // Each undo takes back something seen: a run of typing, a line break with its indent.
  {.Name = "UndoTakesBackTheTypingThenTheLineBreak", .Keys = "End Return 'x = 1;' Return 'y = 2;' ctrl+z ctrl+z ctrl+s", .Saved = "  abcd\n  x = 1;\nefgh\n", .Before = "  abcd\nefgh\n"},
  {.Name = "FourUndosTakeBackTwoTypedLines", .Keys = "End Return 'x = 1;' Return 'y = 2;' ctrl+z ctrl+z ctrl+z ctrl+z ctrl+s", .Saved = "  abcd\nefgh\n", .Before = "  abcd\nefgh\n"},
  {.Name = "DeleteToLineEndAndDeleteLine", .Keys = "Right Right ctrl+shift+y Down ctrl+y ctrl+s", .Saved = "ab\nijkl\n"},
  // A character the 8-bit document cannot hold is left out, typed or pasted; the rest of
  // a paste goes in (the é as its byte).
  {.Name = "TypedEuroIsLeftOut", .Keys = "'x' @sym:EuroSign 'y' ctrl+s", .Saved = "xyabcd\nefgh\nijkl\n"},
  {.Name = "PastedEuroIsLeftOutTheRestGoesIn", .Keys = "ctrl+v ctrl+s", .Saved = "1 2 \xe9" "abcd\nefgh\nijkl\n", .Clipboard = "1 \xe2\x82\xac" "2 \xc3\xa9"},
  // The menus' own shortcuts.
  {.Name = "CutAndPaste", .Keys = "shift+End ctrl+x Down ctrl+v ctrl+s", .Saved = "\nabcdefgh\nijkl\n"},
  {.Name = "CopyAndPaste", .Keys = "shift+Right shift+Right ctrl+c ctrl+End ctrl+v ctrl+s", .Saved = "abcd\nefgh\nijklab\n"},
  {.Name = "CtrlNAsksToSave", .Keys = "'X' ctrl+n", .Window = "Wijzigingen opslaan"},
  {.Name = "CtrlOOpensTheOpenDialog", .Keys = "ctrl+o", .Window = "Openen"},
  {.Name = "CtrlFOpensSearch", .Keys = "ctrl+f", .Window = "Zoeken/ Vervangen"},
  {.Name = "CtrlPAsksPrintOptions", .Keys = "ctrl+p", .Window = "Print opties"},
  // What the user sees of trailing blanks is what is saved.
  {.Name = "EndAfterTypedBlank", .Keys = "End ' ' End 'X' ctrl+s", .Saved = "abcdX\nefgh\nijkl\n"},
  // Closing with unsaved changes asks; each answer.
  {.Name = "CloseAnsweredYesSaves", .Keys = "'X' @close <Wijzigingen opslaan> Return", .Saved = "Xabcd\nefgh\nijkl\n", .Exits = true},
  {.Name = "CloseAnsweredNoDiscards", .Keys = "'X' @close <Wijzigingen opslaan> n", .Exits = true},
  {.Name = "CloseAnsweredCancelKeepsEditing", .Keys = "'X' @close <Wijzigingen opslaan> Escape <main> 'Y' ctrl+s", .Saved = "XYabcd\nefgh\nijkl\n"},
  {.Name = "CloseCleanAsksNothing", .Keys = "@close", .Exits = true},
  {.Name = "CloseThenCancelledSaveAsKeepsText", .Keys = "'abc' @close <Wijzigingen opslaan> Return <Opslaan op schijf> Escape <main> ctrl+s <Opslaan op schijf> 'n.moo' Return", .Saved = "abc\r\n", .File = "n.moo", .Untitled = true},
  // The MOO aids: Ctrl+Space completes; a call tip opens at each "(" after a built-in,
  // and Enter, Tab and Escape typed while it shows do what they always do.
  {.Name = "CtrlSpaceCompletesAUniquePrefix", .Keys = "ctrl+End Return 'endwh' ctrl+space ctrl+s", .Saved = "x = 1;\nendwhile\n", .Before = "x = 1;\n"},
  // A word in a comment is no candidate: the prefix stays unique.
  {.Name = "CtrlSpaceSkipsCommentWords", .Keys = "ctrl+End Return 'endwh' ctrl+space ctrl+s", .Saved = "/* endwhilst */\nx = 1;\nendwhile\n", .Before = "/* endwhilst */\nx = 1;\n"},
  {.Name = "EnterAndTabWithACallTipOpen", .Keys = "ctrl+End Return '  y = notify(' Return 'player,' Return 'z = tostr(' Tab '1);' ctrl+s", .Saved = "x = 1;\n  y = notify(\n  player,\n  z = tostr(  1);\n", .Before = "x = 1;\n"},
  {.Name = "EscapeWithACallTipOpenTypesNothing", .Keys = "End ' y = abs(' Escape '1);' ctrl+s", .Saved = "x = 1; y = abs(1);\n", .Before = "x = 1;\n"},
  // Faults of a client's verb file (lines 3 and 5) are marked a moment after it opens.
  // Shift+F8 from the top wraps to the last fault, F8 goes on from the top to the first,
  // the next and around to the first again; each time to the faulty token, before which
  // Backspace takes one byte. Until the faults are marked the keys change nothing.
  {.Name = "F8AndShiftF8VisitTheFaults", .Keys = "ctrl+Home shift+F8 BackSpace ctrl+Home F8 F8 F8 BackSpace ctrl+s", .Saved = "@program #12:go this none this\nx = 1;\ny =;\nz = 2;\nnotify(player, tostrnosuch(z)));\n.\n", .Before = "@program #12:go this none this\nx = 1;\ny = ;\nz = 2;\nnotify(player, tostr(nosuch(z)));\n.\n", .Again = "ctrl+z ctrl+z ctrl+s"},
  // What the server compiles but will fail on when it runs gets a warning sign on its line
  // a moment after the file opens: a variable never assigned, one assigned on some paths
  // only, a built-in called with too many arguments or a literal it refuses, code after a
  // return.
  {.Name = "NeverAssignedVariableIsMarked", .Keys = "", .Before = "x = 1;\nreturn plaeyr;\n", .Gutter = "2:warning"},
  // (No block here: the fold margin's box would join the rows of two line numbers.)
  {.Name = "VariableAssignedOnOnePathIsMarked", .Keys = "", .Before = "x = 1;\nx = args && (y = 1);\nreturn y;\n", .Gutter = "3:warning"},
  {.Name = "BuiltinArityIsMarked", .Keys = "", .Before = "x = 1;\ny = length(x, 2);\nreturn y;\n", .Gutter = "2:warning"},
  {.Name = "RefusedLiteralIsMarked", .Keys = "", .Before = "x = 1;\nreturn length(5);\n", .Gutter = "2:warning"},
  {.Name = "CodeAfterReturnIsMarked", .Keys = "", .Before = "x = 1;\nreturn x;\nx = 2;\n", .Gutter = "3:warning"},
  // Ctrl+. puts the offered name in place of a misspelt one; each fix is one undo step.
  // Until the faults are marked the keys change nothing.
  {.Name = "QuickFixTakesTheOfferedName", .Keys = "Down ctrl+period ctrl+s", .Saved = "x = 1;\nreturn player;\n", .Before = "x = 1;\nreturn plaeyr;\n", .Again = "ctrl+z ctrl+s"},
  {.Name = "QuickFixesUndoneOneAtATime", .Keys = "Down ctrl+period End ctrl+period ctrl+z ctrl+s", .Saved = "x = 1;\nreturn {player, thsi};\n", .Before = "x = 1;\nreturn {plaeyr, thsi};\n", .Again = "ctrl+z ctrl+z ctrl+s"},
  {.Name = "QuickFixOfAnUnknownBuiltin", .Keys = "ctrl+period ctrl+s", .Saved = "return tostr(1);\n", .Before = "return tostrr(1);\n", .Again = "ctrl+z ctrl+s"},
  // F2 renames the variable under the caret at every place of the verb, whatever the case
  // it is written in; the dialog keeps a name that is taken, and one undo takes a rename
  // back.
  {.Name = "F2RenamesEveryPlace", .Keys = "Down End Left Left F2 <Variabele hernoemen> 'count' Return <main> ctrl+s", .Saved = "count = 1;\ny = count + count;\nreturn y;\n", .Before = "x = 1;\ny = x + X;\nreturn y;\n"},
  {.Name = "F2KeepsTheDialogForATakenName", .Keys = "F2 <Variabele hernoemen> 'y' Return 'total' Return <main> ctrl+s", .Saved = "ytotal = 1;\ny = ytotal + ytotal;\nreturn y;\n", .Before = "x = 1;\ny = x + X;\nreturn y;\n"},
  {.Name = "F2RenameUndoneInOneStep", .Keys = "F2 <Variabele hernoemen> 'a' Return <main> F2 <Variabele hernoemen> 'b' Return <main> ctrl+z ctrl+s", .Saved = "a = 1;\ny = a + a;\nreturn y;\n", .Before = "x = 1;\ny = x + X;\nreturn y;\n"},
  // "Code opmaken" (Ctrl+Shift+F) lays a verb out as the server lists it: the upload's
  // first and last line and the comment stay; one undo takes it all back; the caret stays
  // on its statement; faulty code stays as it is.
  {.Name = "CtrlShiftFFormatsTheVerb", .Keys = "ctrl+shift+f ctrl+s", .Saved = "@program #12:go this none this\n/* greet */\nif (x)\n  notify(player, \"hi\");\nendif\n.\n", .Before = "@program #12:go this none this\n/* greet */ IF(x) NOTIFY( player,\"hi\" ) ; EndIf\n.\n"},
  {.Name = "FormatUndoneInOneStep", .Keys = "ctrl+shift+f ctrl+z ctrl+s", .Saved = "IF(x) y=1; EndIf\n", .Before = "IF(x) y=1; EndIf\n"},
  {.Name = "FormatKeepsTheCaretOnItsStatement", .Keys = "Down ctrl+shift+f 'W' ctrl+s", .Saved = "x = 1;\ny = 2;\nWz = 3;\n", .Before = "x=1;y=2;\nz=3;\n"},
  {.Name = "FormatLeavesFaultyCode", .Keys = "ctrl+shift+f 'W' ctrl+s", .Saved = "Wif (x) y=1;\n", .Before = "if (x) y=1;\n"},
  // Ctrl+G asks for a line. In a client's local-edit file the number is the server's by
  // default (its line 2 is the editor's line 3); with the box cleared it is the editor's;
  // for a client that sends an empty line after each line the server's line 4 is the
  // editor's line 3. A plain file counts as the gutter does.
  {.Name = "GotoLineTakesTheServersNumber", .Keys = "ctrl+g <Ga naar regel> '2' Return <main> 'X' ctrl+s", .Saved = "@program #12:go this none this\nx = 1;\nXy = 2;\nz = 3;\n.\n", .Before = "@program #12:go this none this\nx = 1;\ny = 2;\nz = 3;\n.\n"},
  {.Name = "GotoLineTakesTheEditorsNumberWithTheBoxCleared", .Keys = "ctrl+g <Ga naar regel> Tab space shift+Tab '2' Return <main> 'X' ctrl+s", .Saved = "@program #12:go this none this\nXx = 1;\ny = 2;\nz = 3;\n.\n", .Before = "@program #12:go this none this\nx = 1;\ny = 2;\nz = 3;\n.\n"},
  {.Name = "GotoLineTakesADoublingClientsNumber", .Keys = "ctrl+g <Ga naar regel> Tab Tab space shift+Tab shift+Tab '4' Return <main> 'X' ctrl+s", .Saved = "@program #12:go this none this\nx = 1;\nXy = 2;\nz = 3;\n.\n", .Before = "@program #12:go this none this\nx = 1;\ny = 2;\nz = 3;\n.\n"},
  {.Name = "GotoLineInAPlainFile", .Keys = "ctrl+g <Ga naar regel> '2' Return <main> 'X' ctrl+s", .Saved = "abcd\nXefgh\nijkl\n"},
  // The server's 5 through a doubling client is the empty line sent after the editor's
  // line 3: the caret goes to that code line, as a fault's message there names it.
  {.Name = "GotoLineTakesADoublingClientsOddNumberToTheLineBefore", .Keys = "ctrl+g <Ga naar regel> Tab Tab space shift+Tab shift+Tab '5' Return <main> 'X' ctrl+s", .Saved = "@program #12:go this none this\nx = 1;\nXy = 2;\nz = 3;\n.\n", .Before = "@program #12:go this none this\nx = 1;\ny = 2;\nz = 3;\n.\n"},
  // A number beyond the document is answered in the dialog, which stays for another
  // (the number typed is selected, so the next one replaces it).
  {.Name = "GotoLineBeyondTheEndStaysForAnotherNumber", .Keys = "ctrl+g <Ga naar regel> '9' Return '2' Return <main> 'X' ctrl+s", .Saved = "abcd\nXefgh\nijkl\n"},
  {.Name = "GotoLineBeyondTheServersEndStaysForAnotherNumber", .Keys = "ctrl+g <Ga naar regel> '5' Return '4' Return <main> 'X' ctrl+s", .Saved = "@program #12:go this none this\nx = 1;\ny = 2;\nz = 3;\nX.\n", .Before = "@program #12:go this none this\nx = 1;\ny = 2;\nz = 3;\n.\n"},
};
// clang-format on

constexpr auto Timeout = std::chrono::seconds(60);

// The gutter in a picture of the screen: the gutter's blue, the white of its line numbers,
// and the colours of its signs.
constexpr unsigned GutterBlue = 0x3A6EA5;
// A pixel of a line number: white, or the light blue where the font's smoothing blends it
// into the gutter (a thin digit, "1", may have no pixel of pure white).
bool NumberPixel(unsigned rgb) {
  return ((rgb >> 16) & 0xFF) >= 0x80 && ((rgb >> 8) & 0xFF) >= 0xA0 && (rgb & 0xFF) >= 0xC0;
}
unsigned SignColour(const std::string& name) {
  if (name == "bookmark") return 0x1E8C3C;
  if (name == "error") return 0xD02020;
  if (name == "warning") return 0xE09800;
  throw std::runtime_error("unknown sign " + name);
}

// Whether the sign of `colour` is shown beside the `line`-th line shown (from 1) and
// beside no other; `seen` tells what was found instead. Lines are told apart by the rows
// of their light numbers in the gutter, the widest run of the gutter's blue across the
// middle of the screen.
bool SignOnlyOn(const TXPicture& p, int line, unsigned colour, std::string& seen) {
  if (p.Height == 0) return false;
  int from = 0, to = 0;
  for (int x = 0, run = 0; x < p.Width; ++x) {
    run = p.at(x, p.Height / 2) == GutterBlue ? run + 1 : 0;
    if (run > to - from) from = x - run + 1, to = x + 1;
  }
  std::vector<std::pair<int, int>> bands;  // rows of each line's number
  std::vector<int> signRows;
  for (int y = 0; y < p.Height; ++y) {
    // Rows above and below the gutter (the tool bar's light grey) are no line's.
    if (p.at(from, y) != GutterBlue) continue;
    bool white = false, sign = false;
    for (int x = from; x < to; ++x) {
      white = white || NumberPixel(p.at(x, y));
      sign = sign || p.at(x, y) == colour;
    }
    if (white && !bands.empty() && bands.back().second == y - 1)
      bands.back().second = y;
    else if (white)
      bands.push_back({y, y});
    if (sign) signRows.push_back(y);
  }
  seen = "gutter x " + std::to_string(from) + ".." + std::to_string(to) + ", " +
         std::to_string(bands.size()) + " line bands, sign rows";
  for (int y : signRows) seen += " " + std::to_string(y);
  if (int(bands.size()) < std::max(line, 2) || signRows.empty()) return false;
  const int pitch = bands[1].first - bands[0].first;
  const int top = bands[line - 1].first - pitch / 2;
  const int bottom = bands[line - 1].second + pitch / 2;
  return std::all_of(signRows.begin(), signRows.end(),
                     [&](int y) { return y >= top && y <= bottom; });
}
const std::string CaptionPrefix = "Tolmar Editor - ";

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct TFileStamp {
  bool Exists = false;
  ino_t Inode = 0;
  timespec Modified{};
  off_t Size = 0;
  bool operator==(const TFileStamp& o) const {
    return Exists == o.Exists && Inode == o.Inode && Modified.tv_sec == o.Modified.tv_sec &&
           Modified.tv_nsec == o.Modified.tv_nsec && Size == o.Size;
  }
};

TFileStamp StampOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_ino, st.st_mtim, st.st_size};
}

// One run of the editor for one case: its folder, home, X server and process.
class TEditorRun {
public:
  // `home`: the user's home folder, kept from one run to the next; empty for one of the
  // run's own.
  explicit TEditorRun(const TKeyCase& c, const std::string& home = {}) : FCase(c) {
    char pattern[] = "/tmp/tolmar-desktop-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    FFolder = pattern;
    const std::string userHome = home.empty() ? FFolder + "/home" : home;
    mkdir(userHome.c_str(), 0700);
    mkdir((FFolder + "/runtime").c_str(), 0700);
    FFile = FFolder + "/" + c.File;
    if (!c.Untitled) std::ofstream(FFile, std::ios::binary) << c.Before;
    FBefore = StampOf(FFile);
    if (std::string(c.Layout) != "us") FX.setLayout(c.Layout);

    TChildSpec spec;
    spec.Argv = {TOLMAR_EDITOR};
    if (!c.Untitled) spec.Argv.push_back(FFile);
    // The editor runs on the X server whatever platform the test suite chose for itself.
    spec.Env = {{"DISPLAY", FX.name()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"HOME", userHome},
                {"XDG_CONFIG_HOME", userHome + "/.config"},
                {"XDG_STATE_HOME", userHome + "/.local/state"},
                {"XDG_RUNTIME_DIR", FFolder + "/runtime"}};
    spec.Folder = FFolder;
    spec.LogPath = FFolder + "/editor.log";
    FEditor = std::make_unique<TChildProcess>(spec);
    if (c.Clipboard) FX.offerClipboard(c.Clipboard);
  }

  ~TEditorRun() {
    FEditor->stop();
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }

  // The editor's main window, once it is the only window shown (no box or dialog open).
  TXWindow mainWindowAlone() {
    TXWindow found = 0;
    const bool ok = WaitUntil(
        [&] {
          const auto shown = FX.shownWindows();
          found =
              shown.size() == 1 && shown[0].Title.rfind(CaptionPrefix, 0) == 0 ? shown[0].Id : 0;
          return found != 0 || !FEditor->running();
        },
        Timeout);
    if (!ok || !found) fail("the main window alone");
    return found;
  }

  TXWindow windowTitled(const std::string& title) {
    TXWindow found = 0;
    WaitUntil(
        [&] {
          for (const TXWindowInfo& w : FX.shownWindows()) {
            if (w.Title == title) found = w.Id;
          }
          return found != 0 || !FEditor->running();
        },
        Timeout);
    if (!found) fail("a window titled \"" + title + "\"");
    return found;
  }

  void play(const std::string& script) {
    FMain = mainWindowAlone();
    FX.focus(FMain);
    size_t i = 0;
    while (i < script.size()) {
      if (script[i] == ' ') {
        ++i;
        continue;
      }
      const char open = script[i];
      if (open == '\'' || open == '<') {
        const size_t close = script.find(open == '\'' ? '\'' : '>', i + 1);
        if (close == std::string::npos) throw std::runtime_error("unclosed step in script");
        const std::string inner = script.substr(i + 1, close - i - 1);
        i = close + 1;
        if (open == '\'') {
          FX.typeText(inner);
        } else if (inner == "main") {
          FX.focus(FMain = mainWindowAlone());
        } else {
          FX.focus(windowTitled(inner));
        }
        continue;
      }
      const size_t end = std::min(script.find(' ', i), script.size());
      const std::string word = script.substr(i, end - i);
      i = end;
      if (word == "@close") {
        FX.requestClose(FMain);
      } else if (word.rfind("@sym:", 0) == 0) {
        FX.typeSymbol(word.substr(5));
      } else {
        FX.pressChord(word);
      }
    }
  }

  // Plays the script and, for a case with `Again`, plays it again until the file is saved
  // as expected (or the time is up; judge() then tells what was saved).
  void playUntilSaved() {
    const auto deadline = std::chrono::steady_clock::now() + Timeout;
    play(FCase.Keys);
    while (FCase.Again && FCase.Saved && std::chrono::steady_clock::now() < deadline) {
      waitSaved();
      if (Slurp(FFile) == FCase.Saved) return;
      FBefore = StampOf(FFile);
      play(FCase.Again);
      waitSaved();
      FBefore = StampOf(FFile);
      play(FCase.Keys);
    }
  }

  void judge() {
    if (FCase.Window) windowTitled(FCase.Window);
    if (FCase.Saved) {
      waitSaved();
      EXPECT_EQ(Slurp(FFile), FCase.Saved);
    }
    if (FCase.Gutter) {
      const std::string spec = FCase.Gutter;
      const size_t colon = spec.find(':');
      const int line = std::stoi(spec.substr(0, colon));
      const unsigned colour = SignColour(spec.substr(colon + 1));
      std::string seen;
      if (!WaitUntil([&] { return SignOnlyOn(FX.picture(), line, colour, seen); }, Timeout))
        ADD_FAILURE() << "no " << spec << " sign alone in the gutter; " << seen;
    }
    // Asked once the script is done (saved), so the copy in it has been made.
    if (FCase.Copied) {
      EXPECT_EQ(FX.clipboardText(), FCase.Copied);
    }
    if (FCase.Exits) {
      if (!WaitUntil([&] { return !FEditor->running(); }, Timeout)) fail("the editor to end");
      EXPECT_EQ(FEditor->exitCode(), 0);
      if (!FCase.Saved && !FCase.Untitled) {
        EXPECT_EQ(Slurp(FFile), FCase.Before);
      }
    }
  }

private:
  // Saved: the file was replaced and the caption lost its "*" (or the editor ended).
  void waitSaved() {
    const bool saved = WaitUntil(
        [&] {
          if (StampOf(FFile) == FBefore) return false;
          if (!FEditor->running()) return true;
          for (const TXWindowInfo& w : FX.shownWindows()) {
            if (w.Title.rfind(CaptionPrefix, 0) == 0 && w.Title.back() != '*') return true;
          }
          return false;
        },
        Timeout);
    if (!saved) fail("the file saved");
  }

  [[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error("waited in vain for " + what + "; shown: " + FX.titles() +
                             (FEditor->running() ? "" : "; the editor has ended") +
                             "\neditor output:\n" + Slurp(FFolder + "/editor.log"));
  }

  const TKeyCase& FCase;
  std::string FFolder;
  std::string FFile;
  TFileStamp FBefore;
  TXvfbDisplay FX;
  std::unique_ptr<TChildProcess> FEditor;
  TXWindow FMain = 0;
};

class DesktopKeys : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(DesktopKeys, GiveWhatTheUserExpects) {
  const TKeyCase& c = GetParam();
  SCOPED_TRACE(c.Keys);
  try {
    TEditorRun run(c);
    run.playUntilSaved();
    run.judge();
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopKeys, ::testing::ValuesIn(KeyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// "Ga naar regel" keeps the answer for a doubling client from one start to the next: the
// box ticked in the first run holds in the second, where the server's 4 is the editor's
// line 3.
TEST(DesktopGotoLine, TheDoublingClientIsRememberedAtTheNextStart) {
  char pattern[] = "/tmp/tolmar-desktop-home-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string home = pattern;
  const char* verb = "@program #12:go this none this\nx = 1;\ny = 2;\nz = 3;\n.\n";
  const TKeyCase runs[] = {
      {.Name = "FirstStartTicksTheBox",
       .Keys =
           "ctrl+g <Ga naar regel> Tab Tab space shift+Tab shift+Tab '2' Return <main> 'X' ctrl+s",
       .Saved = "@program #12:go this none this\nXx = 1;\ny = 2;\nz = 3;\n.\n",
       .Before = verb},
      {.Name = "NextStartCountsDoubled",
       .Keys = "ctrl+g <Ga naar regel> '4' Return <main> 'X' ctrl+s",
       .Saved = "@program #12:go this none this\nx = 1;\nXy = 2;\nz = 3;\n.\n",
       .Before = verb},
  };
  for (const TKeyCase& c : runs) {
    SCOPED_TRACE(c.Name);
    try {
      TEditorRun run(c, home);
      run.playUntilSaved();
      run.judge();
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}

// Code opmaken on a verb the server compiles, however long its chains: the editor lists
// it as the server does (the saved file) and lives on.
TEST(DesktopFormat, LongChainsAreListedAndTheEditorLives) {
  auto repeated = [](const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
  };
  const struct {
    const char* Name;
    std::string Before, Saved;
  } cases[] = {
      {"Properties50000", "x=y" + repeated(".p", 50000) + ";\n",
       "x = y" + repeated(".p", 50000) + ";\n"},
      {"Sum60000", "x=y" + repeated("+y", 59999) + ";\n",
       "x = y" + repeated(" + y", 59999) + ";\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TKeyCase keys{.Name = c.Name,
                        .Keys = "ctrl+shift+f ctrl+s",
                        .Saved = c.Saved.c_str(),
                        .Before = c.Before.c_str()};
    try {
      TEditorRun run(keys);
      run.playUntilSaved();
      run.judge();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }
}

}  // namespace
