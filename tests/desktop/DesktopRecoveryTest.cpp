// SPDX-License-Identifier: GPL-3.0-or-later
// Recovery with the built editor on a private X server: it is typed at, killed with
// SIGKILL once its recovery copy holds the text, and started again; what the user gets
// back is judged by the window that offers it and the bytes saved from it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProcess.h"
#include "XvfbDisplay.h"

namespace {

namespace fs = std::filesystem;

constexpr auto Timeout = std::chrono::seconds(60);
const std::string CaptionPrefix = "Tolmar Editor - ";

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class DesktopRecovery : public ::testing::Test {
protected:
  DesktopRecovery() {
    char pattern[] = "/tmp/tolmar-recovery-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    FFolder = pattern;
    for (const char* sub : {"home", "runtime", "state"}) fs::create_directory(FFolder / sub);
  }

  ~DesktopRecovery() override {
    FEditor.reset();
    std::error_code ignored;
    fs::remove_all(FFolder, ignored);
  }

  fs::path Path(const std::string& name) const { return FFolder / name; }

  void Start(const fs::path& file) {
    TChildSpec spec;
    spec.Argv = {TOLMAR_EDITOR, file.string()};
    spec.Env = {{"DISPLAY", FX.name()},
                {"QT_QPA_PLATFORM", "xcb"},
                {"HOME", Path("home")},
                {"XDG_CONFIG_HOME", Path("home/.config")},
                {"XDG_RUNTIME_DIR", Path("runtime")},
                {"XDG_STATE_HOME", Path("state")}};
    spec.Folder = FFolder;
    spec.LogPath = Path("editor.log");
    FEditor = std::make_unique<TChildProcess>(spec);
  }

  // Waits for a shown window whose title `matches` and gives it the focus.
  template <typename F>
  void Focus(F matches, const std::string& what) {
    TXWindow found = 0;
    WaitUntil(
        [&] {
          for (const TXWindowInfo& w : FX.shownWindows()) {
            if (matches(w.Title)) found = w.Id;
          }
          return found != 0 || !FEditor->running();
        },
        Timeout);
    ASSERT_NE(found, 0u) << "waited in vain for " << what << "; shown: " << FX.titles()
                         << "\neditor output:\n"
                         << Slurp(Path("editor.log"));
    FX.focus(found);
  }

  void FocusTitled(const std::string& title) {
    Focus([&](const std::string& t) { return t == title; }, "\"" + title + "\"");
  }

  // Waits until a recovery copy holds `text`.
  bool CopyHolds(const std::string& text) {
    const fs::path folder = Path("state/tolmar-editor");
    return WaitUntil(
        [&] {
          std::error_code error;
          for (const auto& entry : fs::directory_iterator(folder, error)) {
            if (entry.path().extension() == ".recovery" &&
                Slurp(entry.path()).find(text) != std::string::npos)
              return true;
          }
          return false;
        },
        Timeout);
  }

  // Starts the editor on `file`, types `typed` at the start of the text (or of the line
  // `down` lines below it) and kills the editor once its recovery copy holds the result
  // `text`.
  void TypeAndKill(const fs::path& file, const std::string& typed, const std::string& text,
                   int down = 0) {
    Start(file);
    FocusTitled(CaptionPrefix + file.string());
    for (int i = 0; i < down; ++i) FX.pressChord("Down");
    FX.typeText(typed);
    ASSERT_TRUE(CopyHolds(text)) << "no recovery copy holds the typed text";
    FEditor->stop(SIGKILL);
  }

  fs::path FFolder;
  TXvfbDisplay FX;
  std::unique_ptr<TChildProcess> FEditor;
};

TEST_F(DesktopRecovery, KilledEditorStartedAgainOnThePathGivesTheTextBack) {
  const fs::path verb = Path("verb.moo");
  std::ofstream(verb, std::ios::binary) << "abcd\nefgh\n";
  TypeAndKill(verb, "XYZ", "XYZabcd\nefgh\n");
  EXPECT_EQ(Slurp(verb), "abcd\nefgh\n");

  Start(verb);
  FocusTitled("Herstelkopie");
  FX.pressChord("Return");  // Yes, the default
  FocusTitled(CaptionPrefix + verb.string() + "*");
  EXPECT_EQ(Slurp(verb), "abcd\nefgh\n");  // nothing written before the user saves
  FX.pressChord("ctrl+s");
  ASSERT_TRUE(WaitUntil([&] { return Slurp(verb) == "XYZabcd\nefgh\n"; }, Timeout)) << Slurp(verb);
}

// A MOO client removes its temp file when the editor ends: the next start, on another
// file, offers the text in a second, untitled window.
TEST_F(DesktopRecovery, OrphanedTextOpensInASecondWindow) {
  const fs::path gone = Path("client-1.moo");
  const fs::path next = Path("client-2.moo");
  std::ofstream(gone, std::ios::binary) << "lost\n";
  std::ofstream(next, std::ios::binary) << "other\n";
  TypeAndKill(gone, "QQ", "QQlost\n");
  fs::remove(gone);

  Start(next);
  FocusTitled("Herstelkopieën");
  FX.pressChord("Return");
  FocusTitled(CaptionPrefix + "Naamloos*");
  FocusTitled(CaptionPrefix + next.string());
}

// A client whose upload failed leaves its file in place, and the next edit gets a new temp
// path: the text that never reached the file is offered all the same.
TEST_F(DesktopRecovery, TextOfAFileLeftBehindOpensInASecondWindow) {
  const fs::path left = Path("client-1.moo");
  const fs::path next = Path("client-2.moo");
  std::ofstream(left, std::ios::binary) << "lost\n";
  std::ofstream(next, std::ios::binary) << "other\n";
  TypeAndKill(left, "QQ", "QQlost\n");
  ASSERT_EQ(Slurp(left), "lost\n");

  Start(next);
  FocusTitled("Herstelkopieën");
  FX.pressChord("Return");
  FocusTitled(CaptionPrefix + "Naamloos*");
  FocusTitled(CaptionPrefix + next.string());
}

// The same verb edited again: the lost text goes into the new document, and Ctrl+S writes
// it to the new temp file, from where the client uploads it.
TEST_F(DesktopRecovery, SameVerbsTextGoesIntoTheDocumentAndIsSavedThere) {
  const std::string verb = "@program #12:go this none this\nreturn 1;\n.\n";
  const std::string typed = "@program #12:go this none this\nQQreturn 1;\n.\n";
  const fs::path left = Path("client-1.moo");
  const fs::path next = Path("client-2.moo");
  std::ofstream(left, std::ios::binary) << verb;
  std::ofstream(next, std::ios::binary) << verb;
  TypeAndKill(left, "QQ", typed, 1);

  Start(next);
  FocusTitled("Herstelkopie van #12:go");
  FX.pressChord("Return");  // Yes, the default
  FocusTitled(CaptionPrefix + next.string() + "*");
  EXPECT_EQ(Slurp(next), verb);  // nothing written before the user saves
  FX.pressChord("ctrl+s");
  ASSERT_TRUE(WaitUntil([&] { return Slurp(next) == typed; }, Timeout)) << Slurp(next);
  EXPECT_EQ(Slurp(left), verb);
  EXPECT_EQ(FX.titles().find("Naamloos"), std::string::npos) << FX.titles();
}

}  // namespace
