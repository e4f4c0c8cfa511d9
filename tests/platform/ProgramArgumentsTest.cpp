// SPDX-License-Identifier: GPL-3.0-or-later
// The executable's folder and the command line as the platform layer reads them, from a
// program started here with a known command line. On Windows the command line is one
// string that the program splits itself, by CommandLineToArgvW's rules, from its Unicode
// form; elsewhere the arguments arrive one by one.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

struct TStarted {
  QString Folder;
  QStringList Arguments;
};

// Starts the printing program; on Windows `commandLine` is its command line after the
// program's name, elsewhere `arguments` are its arguments.
TStarted Start(const QString& commandLine, const QStringList& arguments) {
  QProcess process;
  process.setProgram(QStringLiteral(PRINT_ARGUMENTS));
#ifdef _WIN32
  Q_UNUSED(arguments);
  process.setNativeArguments(commandLine);
#else
  Q_UNUSED(commandLine);
  process.setArguments(arguments);
#endif
  process.start();
  EXPECT_TRUE(process.waitForFinished(60000)) << process.errorString().toStdString();
  QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
  for (QString& line : lines)
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  TStarted started;
  if (!lines.isEmpty()) started.Folder = lines.takeFirst();
  started.Arguments = lines;
  return started;
}

}  // namespace

TEST(ProgramArguments, SplitAsTheSystemDoes) {
  struct Case {
    const char* name;
    QString commandLine;  // Windows
    QStringList expected;
  };
  const QList<Case> cases = {
      {"a path with a blank, unquoted: two arguments, joined again by the editor",
       QStringLiteral(R"(C:\Mijn Verbs\x.moo)"),
       {QStringLiteral(R"(C:\Mijn)"), QStringLiteral(R"(Verbs\x.moo)")}},
      {"a quoted path: one argument, quotes removed",
       QStringLiteral(R"("C:\Mijn Verbs\x.moo")"),
       {QStringLiteral(R"(C:\Mijn Verbs\x.moo)")}},
      {"blanks and tabs between arguments",
       QStringLiteral("a \t  b"),
       {QStringLiteral("a"), QStringLiteral("b")}},
      {"backslashes before a closing quote",
       QStringLiteral(R"("C:\Verbs\\" x.moo)"),
       {QStringLiteral(R"(C:\Verbs\)"), QStringLiteral("x.moo")}},
      {"an escaped quote", QStringLiteral(R"(a\"b)"), {QStringLiteral(R"(a"b)")}},
      {"letters beyond the ANSI code page",
       QStringLiteral("\"C:\\W\u00e9rk\\\u0446\u65e5 \u00fc.moo\""),
       {QStringLiteral("C:\\W\u00e9rk\\\u0446\u65e5 \u00fc.moo")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Start(c.commandLine, c.expected).Arguments, c.expected);
  }
}

TEST(ProgramFolder, IsTheExecutablesFolderWithItsSeparator) {
  const TStarted started = Start(QString(), {});
  const QString folder = QFileInfo(QStringLiteral(PRINT_ARGUMENTS)).absolutePath();
#ifdef _WIN32
  // Up to and including the last backslash of the module's path.
  EXPECT_TRUE(started.Folder.endsWith(QLatin1Char('\\'))) << started.Folder.toStdString();
  EXPECT_EQ(QDir::fromNativeSeparators(started.Folder)
                .compare(folder + QLatin1Char('/'), Qt::CaseInsensitive),
            0)
      << started.Folder.toStdString();
#else
  EXPECT_EQ(started.Folder, folder + QLatin1Char('/'));
#endif
}
