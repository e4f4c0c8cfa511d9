#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The built editor as a screen reader meets it, through AT-SPI on a private Xvfb display
and session bus: the names of the editor and of the boxes of the search and print options
windows, the text and caret the editor answers, the fault message made known as F8 lands
on a faulty line (a Notification object that becomes showing with the text, which a screen
reader speaks), a clean Check Syntax's "Geen fouten gevonden", the status bar read by its
message, and the menu bar reached by F10 and by Alt alone.

    AccessibilityTest.py /path/to/tolmar-editor [unittest arguments]
"""

import os
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_session import AtspiSession, atspi, descendants, pump, wait_until  # noqa: E402

EDITOR = None
# The stand-in validator libraries of the validator tests.
FAKE_LIBS = os.environ.get("TOLMAR_FAKE_LIBS", "")
TIMEOUT = 60.0
# The colours of an error's and a warning's sign and underline.
ERROR_RED = 0xD02020
WARNING_AMBER = 0xE09800
# One desktop for all cases: the accessibility client joins the bus of the first session
# it sees and stays with it.
SESSION = None
KINDS = ("object:property-change:accessible-name", "object:text-changed",
         "object:text-caret-moved", "window:activate", "object:state-changed:showing")


def setUpModule():
    global SESSION
    SESSION = AtspiSession().start()


def tearDownModule():
    SESSION.stop()


class EditorCase(unittest.TestCase):
    """One editor on one file; it ends with the case."""

    def start(self, text, name="v.moo", library=None):
        """Starts the editor on a file holding `text`. `library`: the editor runs from a
        folder of its own with that stand-in library as its parser.so ("" for none)."""
        self.session = SESSION
        self.Atspi = atspi()
        folder = os.path.join(self.session.folder, self.id().rsplit(".", 1)[-1] +
                              ("" if library is None else "-" + (library or "none")))
        os.makedirs(folder, exist_ok=True)
        self.path = os.path.join(folder, name)
        with open(self.path, "wb") as f:
            f.write(text)
        self.events = []
        self.listener = self.Atspi.EventListener.new(lambda e: self.events.append(
            (e.type, e.source, e.any_data, e.detail1, e.detail2)))
        for kind in KINDS:
            self.listener.register(kind)
        self.addCleanup(self.deregister)
        editor = EDITOR
        if library is not None:
            editor = os.path.join(folder, "program", "tolmar-editor")
            os.makedirs(os.path.dirname(editor), exist_ok=True)
            for program_file in ("tolmar-editor", "tolmar-validator-host"):
                shutil.copy2(os.path.join(os.path.dirname(EDITOR), program_file),
                             os.path.dirname(editor))
            if library:
                shutil.copy2(os.path.join(FAKE_LIBS, library + ".so"),
                             os.path.join(os.path.dirname(editor), "parser.so"))
        program = self.session.start_program([editor, self.path], cwd=folder,
                                             extra_env={"HOME": folder,
                                                        "XDG_STATE_HOME": folder + "/state"})
        self.addCleanup(self.end_program, program)
        self.app = self.wait(lambda: self.application("Tolmar Editor"), "the editor on the bus")
        # Every answer is asked of the editor afresh, never taken from the client's cache.
        self.app.set_cache_mask(self.Atspi.Cache.NONE)
        self.editor = self.wait(lambda: self.find(self.app, self.Atspi.Role.TEXT, part="Code van "),
                                "the editor control")
        self.activate_main()
        self.key("ctrl+Home")
        self.wait(lambda: self.text(self.editor).get_caret_offset() == 0, "the caret at the start")

    def activate_main(self):
        # A click into the text activates the window and gives the editor the focus (there
        # is no window manager to give the focus back when a window closes).
        ext = self.editor.get_extents(self.Atspi.CoordType.SCREEN)
        self.session.keys.click(ext.x + ext.width // 2, ext.y + ext.height // 2)
        self.wait(lambda: self.editor.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                  "the editor focused")

    def end_program(self, program):
        self.session.end(program)
        # Gone from the bus before the next case looks for its own.
        wait_until(lambda: self.application("Tolmar Editor") is None, 30,
                   pump=lambda: pump(self.Atspi))

    def deregister(self):
        for kind in KINDS:
            self.listener.deregister(kind)

    def wait(self, condition, what, timeout=TIMEOUT):
        value = wait_until(condition, timeout, pump=lambda: pump(self.Atspi))
        if not value:
            self.fail("waited in vain for " + what)
        return value

    def key(self, chord):
        self.session.keys.chord(chord)

    def application(self, name):
        desktop = self.Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        return None

    def find(self, root, role, name=None, prefix=None, part=None):
        for node in descendants(root):
            try:
                if node.get_role() != role:
                    continue
                n = node.get_name()
            except Exception:
                continue
            if (name is None or n == name) and (prefix is None or n.startswith(prefix)) \
                    and (part is None or part in n):
                return node
        return None

    def window(self, title):
        for i in range(self.app.get_child_count()):
            w = self.app.get_child_at_index(i)
            if w is not None and w.get_name() == title and \
                    w.get_state_set().contains(self.Atspi.StateType.SHOWING):
                return w
        return None

    @staticmethod
    def text(node):
        return node.get_text_iface() or node

    def names_heard(self, source):
        """The names a listener was told of for `source`, as it reads them on the event."""
        heard = []
        for kind, src, _data, _d1, _d2 in self.events:
            if kind == "object:property-change:accessible-name" and src == source:
                heard.append(src.get_name())
        return heard

    def notices(self):
        """The texts of the Notification objects that became showing, in order: what a
        screen reader speaks as they appear."""
        said = []
        for kind, src, _data, d1, _d2 in self.events:
            try:
                if kind == "object:state-changed:showing" and d1 == 1 and \
                        src.get_role() == self.Atspi.Role.NOTIFICATION:
                    said.append(src.get_name())
            except Exception:
                continue
        return said


class EditorNamesAndText(EditorCase):
    def test_editor_is_named_and_answers_its_text_caret_and_point(self):
        # 8-bit text: é is one byte and one character. Plain text, so no check marks the é.
        content = b"x = \"caf\xe9\";\nreturn x;\n"
        self.start(content, "v.txt")
        self.assertEqual(self.editor.get_name(), "Code van v.txt")
        states = self.editor.get_state_set()
        for state in (self.Atspi.StateType.EDITABLE, self.Atspi.StateType.MULTI_LINE,
                      self.Atspi.StateType.FOCUSABLE):
            self.assertTrue(states.contains(state), state)
        t = self.text(self.editor)
        stored = content.decode("latin-1").rstrip("\n")  # lines joined by LF, none after the last
        self.assertEqual(t.get_character_count(), len(stored))
        self.assertEqual(t.get_text(0, -1), stored)
        line = t.get_text_at_offset(14, self.Atspi.TextBoundaryType.LINE_START)
        self.assertEqual((line.content, line.start_offset, line.end_offset), ("return x;", 12, 21))
        # The caret and the selection follow the keys.
        self.key("Down")
        self.key("End")
        self.wait(lambda: t.get_caret_offset() == 21, "the caret at the end of line 2")
        self.key("shift+Home")
        self.wait(lambda: t.get_n_selections() == 1, "a selection")
        sel = t.get_selection(0)
        self.assertEqual((sel.start_offset, sel.end_offset), (12, 21))
        # The character at a point is the one drawn there: the é of "café".
        box = t.get_character_extents(8, self.Atspi.CoordType.SCREEN)
        self.assertGreater(box.width, 0)
        at = t.get_offset_at_point(box.x + box.width // 2, box.y + box.height // 2,
                                   self.Atspi.CoordType.SCREEN)
        self.assertEqual(at, 8)
        self.assertEqual(t.get_text(at, at + 1), "\u00e9")
        # Typing is told as an insertion at the caret, in characters.
        self.events.clear()
        self.key("End")
        self.key("z")
        self.wait(lambda: any(k == "object:text-changed:insert" and d == "z"
                              for k, _s, d, _a, _b in self.events), "the insertion told")
        insert = [e for e in self.events if e[0] == "object:text-changed:insert"][-1]
        self.assertEqual((insert[3], insert[4]), (21, 1))
        self.assertEqual(t.get_text(12, -1), "return x;z")
        # The status bar's position panel reads as it shows.
        panel = self.wait(lambda: self.find(self.app, self.Atspi.Role.LABEL, prefix="Regel/Karakter"),
                          "the position panel")
        self.wait(lambda: panel.get_name() == "Regel/Karakter: 2/11", "the panel at 2/11")


    def test_a_character_the_document_cannot_hold_is_left_out_and_named(self):
        self.start(b"x = 1;\n", "v.txt")
        t = self.text(self.editor)
        self.events.clear()
        self.key("a")
        self.session.keys.symbol("EuroSign")
        self.key("b")
        self.wait(lambda: t.get_text(0, -1) == "abx = 1;", "the text around the refused character")
        self.wait(lambda: any("\u20ac" in n for n in self.notices()),
                  "the refused character named")
        heard = [n for n in self.notices() if "\u20ac" in n][-1]
        self.assertIn("U+20AC", heard)
        self.assertIn("niet ingevoegd", heard)


class FaultsMadeKnown(EditorCase):
    def test_f8_makes_the_fault_message_known_and_arrows_too(self):
        self.start(b"x = 1;\ny = 2;\nz = ;\nreturn x;\n")
        t = self.text(self.editor)
        # The check comes a moment after the start; until its marks are there F8 finds
        # nothing, so it is pressed again until the caret lands on line 3.
        def landed():
            self.events.clear()
            self.key("F8")
            return wait_until(lambda: t.get_caret_offset() >= 14, 1.0, pump=lambda: pump(self.Atspi))
        self.wait(landed, "F8 to reach the faulty line")
        heard = self.wait(lambda: self.notices(), "the fault made known")[-1]
        self.assertTrue(heard.startswith("Regel 3:"), heard)
        # The editor's name says what it holds, nothing else.
        self.assertEqual(self.editor.get_name(), "Code van v.moo")
        self.assertEqual(self.names_heard(self.editor), [])
        # The status bar is read by its message; the caret panel stays beside it.
        bar = self.find(self.app, self.Atspi.Role.STATUS_BAR)
        self.assertEqual(bar.get_name(), heard)
        # Leaving the line takes the message away; coming back with an arrow brings it again.
        self.key("Up")
        self.wait(lambda: bar.get_name() == "Statusbalk", "the message gone")
        self.events.clear()
        self.key("Down")
        self.wait(lambda: any(n.startswith("Regel 3:") for n in self.notices()),
                  "the fault made known after Down")
        # Shift+F8 goes back to it from below, and says so again.
        self.key("ctrl+End")
        self.wait(lambda: bar.get_name() == "Statusbalk", "the message gone at the end")
        self.events.clear()
        self.key("shift+F8")
        self.wait(lambda: any(n.startswith("Regel 3:") for n in self.notices()),
                  "the fault made known after Shift+F8")
        self.assertEqual(self.names_heard(self.editor), [])

    def test_run_time_warnings_are_shown_with_the_caret_on_their_line(self):
        # Code the server compiles that fails when it runs: the status bar names each
        # line's warning as the caret comes onto it, and a second warning on a line once
        # the caret stands after it.
        self.start(b"if (args)\n  y = 1;\nendif\nz = length(1, 2);\n"
                   b"notify(player, tostr(y, length(5)));\nreturn plaeyr;\nx = 2;\n")
        bar = self.find(self.app, self.Atspi.Role.STATUS_BAR)
        # (key, what the status bar then starts with, and ends with)
        expected = (
            ("Down", None, None),
            ("Down", None, None),
            ("Down", "Regel 4: waarschuwing: length() neemt 1 argument, hier 2: E_ARGS", ""),
            ("Down", "Regel 5: waarschuwing: variabele 'y' is mogelijk niet toegekend", ""),
            ("End", "Regel 5: waarschuwing: length() wil als argument 1 een lijst of string", ""),
            ("Down", "Regel 6: waarschuwing: variabele 'plaeyr' is nooit toegekend: E_VARNF",
             "(bedoelde je 'player'?)"),
            ("Down", "Regel 7: waarschuwing: deze code draait nooit: ze volgt op 'return'", ""),
        )
        for key, start, end in expected:
            with self.subTest(key=key, shown=start):
                self.key(key)
                if start is None:
                    self.wait(lambda: bar.get_name() == "Statusbalk", "no message")
                else:
                    self.wait(lambda: bar.get_name().startswith(start) and
                              bar.get_name().endswith(end), "the status bar to show " + start)

    def test_a_clean_check_says_geen_fouten_gevonden(self):
        self.start(b"x = 1;\nreturn x;\n")
        button = self.wait(lambda: self.find(self.app, self.Atspi.Role.PUSH_BUTTON,
                                             name="Controleer Syntax"), "the check button")
        self.wait(lambda: button.get_state_set().contains(self.Atspi.StateType.ENABLED),
                  "the check button enabled")
        # Reached without a mouse: Ctrl+Tab leaves the editor for the tool bar (Escape goes
        # back), Tab goes from button to button, Space presses.
        first = self.find(self.app, self.Atspi.Role.PUSH_BUTTON, name="Nieuw")
        self.key("ctrl+Tab")
        self.wait(lambda: first.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                  "the focus on the first button")
        self.key("Escape")
        self.wait(lambda: self.editor.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                  "the focus back in the editor")
        self.key("ctrl+Tab")
        for _ in range(6):
            self.key("Tab")
        self.wait(lambda: button.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                  "the focus on the check button")
        self.events.clear()
        self.key("space")
        self.wait(lambda: "Geen fouten gevonden" in self.notices(),
                  "\"Geen fouten gevonden\" made known")
        # The check takes the focus back to the text.
        self.assertTrue(self.editor.get_state_set().contains(self.Atspi.StateType.FOCUSED))


    def test_f8_and_shift_f8_show_the_whole_faulty_token_with_room_around_it(self):
        # Long lines, wider than the window; the unknown function "nosuch" is the fault.
        # Each case: the text, the keys before the jump, the jump.
        cases = (
            ("at the right end, ahead", b'x = "' + b"a" * 200 + b'"; y = nosuch(1);\n', "ctrl+Home", "F8"),
            ("in the middle, ahead", b'x = "' + b"a" * 150 + b'"; y = nosuch(1); z = "' + b"b" * 150 + b'";\n',
             "ctrl+Home", "F8"),
            ("at the left end, behind", b'y = nosuch(1); x = "' + b"a" * 200 + b'";\n', "End", "shift+F8"),
            ("in the middle, behind", b'x = "' + b"a" * 150 + b'"; y = nosuch(1); z = "' + b"b" * 150 + b'";\n',
             "End", "shift+F8"),
        )
        for name, content, before, jump in cases:
            with self.subTest(name):
                try:
                    self.jump_to_the_token(content, before, jump)
                finally:
                    self.doCleanups()

    def jump_to_the_token(self, content, before, jump):
        self.start(content)
        t = self.text(self.editor)
        token = content.index(b"nosuch")
        # Unscrolled, the first character stands where the text begins.
        text_left = t.get_character_extents(0, self.Atspi.CoordType.SCREEN).x
        ext = self.editor.get_extents(self.Atspi.CoordType.SCREEN)
        text_right = ext.x + ext.width - 2
        # Until the faults are marked the jump finds nothing; it is tried again.
        def landed():
            self.key(before)
            self.key(jump)
            return wait_until(lambda: t.get_caret_offset() == token, 1.0,
                              pump=lambda: pump(self.Atspi))
        self.wait(landed, jump + " to reach the fault")
        # The token and two characters on either side are in view.
        for offset in range(token - 2, token + len("nosuch") + 2):
            box = t.get_character_extents(offset, self.Atspi.CoordType.SCREEN)
            self.assertGreaterEqual(box.x, text_left, offset - token)
            self.assertLessEqual(box.x + box.width, text_right, offset - token)

    def test_a_folded_block_shows_the_worst_sign_of_the_faults_it_hides(self):
        # Each case: the text (an "if" on line 1 to fold), the colour its fold line must
        # show in the gutter and the one it must not.
        cases = (
            ("an error", b"if (1)\n  x = ;\nendif\nreturn 1;\n", ERROR_RED, WARNING_AMBER),
            ("a warning", b"if (1)\n  y = 9999999999;\nendif\nreturn 1;\n", WARNING_AMBER, ERROR_RED),
            ("a warning and an error", b"if (1)\n  y = 9999999999;\n  x = ;\nendif\nreturn 1;\n",
             ERROR_RED, WARNING_AMBER),
        )
        for name, content, shown, not_shown in cases:
            with self.subTest(name):
                try:
                    self.fold_the_first_line(content, shown, not_shown)
                finally:
                    self.doCleanups()

    def fold_the_first_line(self, content, shown, not_shown):
        self.start(content)
        t = self.text(self.editor)
        first = t.get_character_extents(0, self.Atspi.CoordType.SCREEN)
        second = t.get_character_extents(content.index(b"\n") + 1, self.Atspi.CoordType.SCREEN)
        ext = self.editor.get_extents(self.Atspi.CoordType.SCREEN)
        # The gutter left of the fold margin (12 pixels beside the text), row by row.
        def row(box):
            return self.session.keys.colours(ext.x, box.y, first.x - 14 - ext.x, box.height)
        self.wait(lambda: row(second) & {ERROR_RED, WARNING_AMBER}, "a fault marked on line 2")
        self.assertFalse(row(first) & {ERROR_RED, WARNING_AMBER})
        # The fold margin's box on line 1 folds the block.
        self.session.keys.click(first.x - 7, first.y + first.height // 2)
        self.wait(lambda: shown in row(first), "the sign on the folded line")
        self.assertNotIn(not_shown, row(first))

    def test_a_fault_marked_ends_geen_fouten_gevonden(self):
        # After a clean check, an edit on line 1 leaves an "if" open: the fault is marked at
        # the end of the code, on line 2, away from the caret. Once its sign is on the
        # screen, the status bar no longer says that there are none.
        self.start(b"x = 1;\ny = x;\n")
        self.press_check_button()
        self.wait(lambda: "Geen fouten gevonden" in self.notices(), "\"Geen fouten gevonden\" made known")
        for key in ("i", "f", "space", "parenleft", "1", "parenright", "space"):
            self.key(key)
        ext = self.editor.get_extents(self.Atspi.CoordType.SCREEN)
        self.wait(lambda: ERROR_RED in self.session.keys.colours(ext.x, ext.y, ext.width, ext.height),
                  "the fault marked")
        self.assertEqual(self.status_bar().get_name(), "Statusbalk")

    def status_bar(self):
        return self.wait(lambda: self.find(self.app, self.Atspi.Role.STATUS_BAR), "the status bar")

    def press_check_button(self):
        button = self.wait(lambda: self.find(self.app, self.Atspi.Role.PUSH_BUTTON,
                                             name="Controleer Syntax"), "the check button")
        self.wait(lambda: button.get_state_set().contains(self.Atspi.StateType.ENABLED),
                  "the check button enabled")
        self.key("ctrl+Tab")
        for _ in range(6):
            self.key("Tab")
        self.wait(lambda: button.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                  "the focus on the check button")
        self.key("space")

    def check_button(self):
        return self.wait(lambda: self.find(self.app, self.Atspi.Role.PUSH_BUTTON,
                                           name="Controleer Syntax"), "the check button")

    def test_the_grey_check_button_says_why(self):
        for library, why in (("", "Geen controlebibliotheek: parser.so niet gevonden naast het programma"),
                             ("not_a_library", "De controlebibliotheek parser.so laadt niet: ")):
            with self.subTest(library=library):
                self.start(b"return 1;\n", library=library)
                button = self.check_button()
                self.wait(lambda: button.get_description().startswith(why), "the reason told")
                self.assertFalse(button.get_state_set().contains(self.Atspi.StateType.ENABLED))
                if library:
                    # The loader's own words follow: the file is no library.
                    self.assertGreater(len(button.get_description()), len(why))
                self.doCleanups()

    def test_a_crash_while_typing_is_told_in_the_status_bar(self):
        # The stand-in library crashes on a first line "crash", which the check after the
        # start sends it.
        self.start(b"crash\nreturn 1;\n", library="crashes")
        self.wait(lambda: any("vastgelopen" in n for n in self.notices()), "the crash told")
        self.assertTrue(self.status_bar().get_name().startswith(
            "De controlebibliotheek is vastgelopen; de fouten in de code worden niet gemarkeerd."),
            self.status_bar().get_name())

    def test_a_check_that_takes_its_time_says_so_and_the_button_waits(self):
        # The stand-in library answers once the release file exists. A plain text file: no
        # checks while typing.
        release = os.path.join(SESSION.folder, "release-" + self.id().rsplit(".", 1)[-1])
        self.start(("wait:%s\n" % release).encode(), "v.txt", library="hangs")
        button = self.check_button()
        self.wait(lambda: button.get_state_set().contains(self.Atspi.StateType.ENABLED),
                  "the check button enabled")
        self.press_check_button()
        busy = "Controleer Syntax: de controlebibliotheek is nog bezig\u2026"
        self.wait(lambda: busy in self.notices(), "the running check told")
        self.wait(lambda: not button.get_state_set().contains(self.Atspi.StateType.ENABLED),
                  "the button waiting")
        self.assertEqual(button.get_description(), busy)
        open(release, "w").close()
        box = self.wait(lambda: self.window("Code bevat fouten"), "the answer's box")
        # Answered: while the box is open, the status bar no longer says that it runs.
        self.wait(lambda: self.status_bar().get_name() != busy, "the running check no longer told")
        self.key("Return")
        self.wait(lambda: self.window("Code bevat fouten") is None, "the box closed")
        self.wait(lambda: button.get_state_set().contains(self.Atspi.StateType.ENABLED),
                  "the button enabled again")
        self.assertEqual(button.get_description(), "Controleer Syntax")

    def test_check_syntax_results_are_read_from_their_box(self):
        # A fault and a warning: the box says faults; warnings alone: it says warnings.
        for text, title in ((b"x = ;\ny = 9999999999;\nreturn x;\n", "Code bevat fouten"),
                            (b"y = 9999999999;\nreturn y;\n", "Code bevat waarschuwingen")):
            with self.subTest(title=title):
                self.check_syntax_box(text, title)

    def check_syntax_box(self, content, title):
        self.start(content)
        button = self.wait(lambda: self.find(self.app, self.Atspi.Role.PUSH_BUTTON,
                                             name="Controleer Syntax"), "the check button")
        self.wait(lambda: button.get_state_set().contains(self.Atspi.StateType.ENABLED),
                  "the check button enabled")
        self.key("ctrl+Tab")
        for _ in range(6):
            self.key("Tab")
        self.wait(lambda: button.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                  "the focus on the check button")
        self.key("space")
        box = self.wait(lambda: self.window(title), "the box with the messages")
        self.assertEqual(box.get_role(), self.Atspi.Role.ALERT)
        said = [n.get_name() for n in descendants(box)]
        self.assertTrue(any(s.startswith("Regel 1:") for s in said), said)
        self.key("Return")
        self.wait(lambda: self.window(title) is None, "the box closed")
        self.doCleanups()


class MenuBarFromTheKeyboard(EditorCase):
    # Alt pressed alone does the same: MainWindowTest checks it. A lone Alt_L sent through
    # XTEST on this bare Xvfb does not reach the menu bar (xdotool's on a desk with a window
    # manager does); why is not known yet.
    def test_f10_opens_the_menu_bar_on_bestand(self):
        self.start(b"return 1;\n")
        bar = self.find(self.app, self.Atspi.Role.MENU_BAR)
        bestand = bar.get_child_at_index(0)
        self.assertEqual(bestand.get_name(), "Bestand")
        for _ in range(2):  # and again after Escape
            self.key("F10")
            self.wait(lambda: not self.editor.get_state_set().contains(
                self.Atspi.StateType.FOCUSED), "the focus out of the editor")
            self.assertTrue(bestand.get_state_set().contains(self.Atspi.StateType.FOCUSED))
            self.key("Escape")
            self.wait(lambda: self.editor.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                      "the focus back in the editor")


class WindowsAndBoxes(EditorCase):
    def test_goto_line_says_the_servers_lines_and_answers_a_number_beyond_them(self):
        self.start(b"@program #12:go this none this\nx = 1;\ny = 2;\nz = 3;\n.\n")
        self.key("ctrl+g")
        dialog = self.wait(lambda: self.window("Ga naar regel"), "the dialog")
        said = lambda: [n.get_name() for n in descendants(dialog)]
        self.assertIn("Op de server: regel 1-3 is de code, regel 4 het einde ervan.", said())
        number = self.wait(lambda: self.find(dialog, self.Atspi.Role.TEXT), "the number box")
        self.wait(lambda: number.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                  "the focus in the number box")
        self.key("9")
        self.key("Return")
        problem = "Regel 9 bestaat niet: geef een regelnummer van 1 tot en met 4."
        self.wait(lambda: problem in said(), "the number answered in the dialog")
        self.assertEqual(number.get_description(), problem)
        # Ticking the doubling client's box: the server counts twice as many lines.
        self.key("Tab")
        self.key("Tab")
        self.key("space")
        self.wait(lambda: "Op de server: regel 1-7 is de code, regel 8 het einde ervan." in said(),
                  "the doubled span")
        self.key("Escape")
        self.wait(lambda: self.window("Ga naar regel") is None, "the dialog closed")

    def test_search_and_print_options_windows_name_their_boxes_and_close_on_escape(self):
        self.start(b"return 1;\n")
        self.key("ctrl+f")
        search = self.wait(lambda: self.window("Zoeken/ Vervangen"), "the search window")
        wanted = self.wait(lambda: self.find(search, self.Atspi.Role.TEXT, name="Zoeken naar:"),
                           "the search box named")
        self.assertIsNotNone(self.find(search, self.Atspi.Role.TEXT, name="Vervangen door:"))
        labels = [r for r in wanted.get_relation_set()
                  if r.get_relation_type() == self.Atspi.RelationType.LABELLED_BY]
        self.assertTrue(labels and labels[0].get_target(0).get_name() == "Zoeken naar:")
        self.wait(lambda: wanted.get_state_set().contains(self.Atspi.StateType.FOCUSED),
                  "the focus in the search box")
        self.key("Escape")
        self.wait(lambda: self.window("Zoeken/ Vervangen") is None, "the search window closed")

        self.activate_main()
        self.key("ctrl+p")
        options = self.wait(lambda: self.window("Print opties"), "the print options window")
        for name in ("Syntax markeren", "Regelnummering"):
            self.assertIsNotNone(self.find(options, self.Atspi.Role.CHECK_BOX, name=name), name)
        for name in ("OK", "Annuleren"):
            self.assertIsNotNone(self.find(options, self.Atspi.Role.PUSH_BUTTON, name=name), name)
        self.key("Escape")
        self.wait(lambda: self.window("Print opties") is None, "the options window closed")
        # Cancelled: no print dialog follows.
        self.assertFalse(wait_until(lambda: any(self.window(t) for t in ("Afdrukken", "Print")), 1.0))

    def test_the_question_box_reads_its_text(self):
        self.start(b"return 1;\n")
        self.key("x")
        self.wait(lambda: self.app.get_child_at_index(0).get_name().endswith("*"), "the change")
        self.key("ctrl+n")
        box = self.wait(lambda: self.window("Wijzigingen opslaan"), "the question box")
        self.assertEqual(box.get_role(), self.Atspi.Role.ALERT)
        said = [n.get_name() for n in descendants(box)] + [box.get_description()]
        self.assertTrue(any("Wil je de wijzigingen opslaan" in s for s in said), said)
        self.key("Escape")
        self.wait(lambda: self.window("Wijzigingen opslaan") is None, "the box answered")


if __name__ == "__main__":
    EDITOR = os.path.abspath(sys.argv.pop(1))
    unittest.main()
