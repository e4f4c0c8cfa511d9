// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QWidget>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

#include "Announcer.h"
#include "LineNoticeRule.h"

namespace {

TEST(LineNoticeRule, SpeaksOnArrivalAndWhenAskedOnce) {
  struct TStep {
    const char* What;
    bool Request;
    int Line;
    bool Spoken;
  };
  const TStep steps[] = {
      {"the start, on line 1", false, 1, false},
      {"a check finds a fault there", false, 1, false},
      {"an arrow onto line 3", false, 3, true},
      {"typing on line 3", false, 3, false},
      {"a new check words line 3's fault anew", false, 3, false},
      {"F8 to another fault on line 3", true, 3, true},
      {"F8 where the caret stands already", true, 3, true},
      {"off the line", false, 4, true},
      {"back onto it", false, 3, true},
  };
  TLineNoticeRule rule;
  rule.caretAt(1);
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.What);
    if (s.Request) rule.request();
    EXPECT_EQ(rule.caretAt(s.Line), s.Spoken);
    EXPECT_FALSE(rule.requested());
  }
}

// What Qt sends assistive tools: one record per event.
struct TSent {
  QAccessible::Event Type;
  QAccessible::Role Role;
  QString Name;
  QString Value;  // a value change's text
};
std::vector<TSent> Sent;

void Record(QAccessibleEvent* event) {
  QAccessibleInterface* iface = event->accessibleInterface();
  if (!iface) return;
  TSent s{event->type(), iface->role(), iface->text(QAccessible::Name), {}};
  if (event->type() == QAccessible::ValueChanged)
    s.Value = static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
  Sent.push_back(s);
}

class Announcer : public ::testing::Test {
protected:
  void SetUp() override {
    Sent.clear();
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(Record);
    window.setStatusBar(bar);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override {
    QAccessible::installUpdateHandler(nullptr);
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
  }
  // The notifications that became showing, by their text.
  static QStringList Shown() {
    QStringList shown;
    for (const TSent& s : Sent) {
      if (s.Type == QAccessible::ObjectShow && s.Role == QAccessible::Notification)
        shown.append(s.Name);
    }
    return shown;
  }
  static QStringList ValueChanges() {
    QStringList values;
    for (const TSent& s : Sent) {
      if (s.Type == QAccessible::ValueChanged) values.append(s.Value);
    }
    return values;
  }
  QMainWindow window;
  QStatusBar* bar = new QStatusBar;
};

// Each system's way, and each way on any system: a Notification shown anew for each notice
// (AT-SPI), a value change with its text (UI Automation's notification).
TEST_F(Announcer, ANoticeReachesAssistiveToolsEachWay) {
  const TNoticeWay system = SystemNoticeWay();
  const struct {
    const char* What;
    TNoticeWay Way;
  } ways[] = {{"this system's", system}, {"shown", {true, false}}, {"value change", {true, true}}};
  for (const auto& [what, way] : ways) {
    SCOPED_TRACE(what);
    Sent.clear();
    auto* announcer = new TAnnouncer(bar, way);
    announcer->announce(QStringLiteral("Regel 3: fout"));
    announcer->announce(QStringLiteral("Regel 3: fout"));     // F8 again: said again
    announcer->show(QStringLiteral("Regel 3: andere fout"));  // a new check: not said
    announcer->announce(QStringLiteral("Geen fouten gevonden"), 4000);
    const QStringList spoken = {"Regel 3: fout", "Regel 3: fout", "Geen fouten gevonden"};
    EXPECT_EQ(Shown(), spoken);
    EXPECT_EQ(ValueChanges(), way.ValueChange ? spoken : QStringList());
    EXPECT_EQ(bar->currentMessage(), QStringLiteral("Geen fouten gevonden"));
    delete announcer;
  }
#ifdef _WIN32
  EXPECT_TRUE(system.ValueChange);
#else
  EXPECT_FALSE(system.ValueChange);
#endif
}

// "Read status bar" reads the bar's name: its message, or "Statusbalk" without one. The
// notice itself lies outside the bar, so the message is read once.
TEST_F(Announcer, TheStatusBarIsNamedByItsMessage) {
  TAnnouncer announcer(bar);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::StatusBar);
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Statusbalk"));
  announcer.announce(QStringLiteral("De code was al opgemaakt"));
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("De code was al opgemaakt"));
  EXPECT_FALSE(bar->isAncestorOf(announcer.notice()));
  announcer.withdraw(QStringLiteral("iets anders"));
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("De code was al opgemaakt"));
  announcer.withdraw(QStringLiteral("De code was al opgemaakt"));
  EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Statusbalk"));
  // Gone from the bar, the notice stops showing.
  EXPECT_FALSE(announcer.notice()->isVisible());
}

// Sighted users see what they saw: the notice takes no room and paints nothing.
TEST_F(Announcer, TheNoticeTakesNoRoom) {
  TAnnouncer announcer(bar);
  announcer.announce(QStringLiteral("Niet opgemaakt: Regel 2: fout"));
  ASSERT_NE(announcer.notice(), nullptr);
  EXPECT_TRUE(announcer.notice()->isVisible());
  EXPECT_TRUE(announcer.notice()->geometry().isEmpty());
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
