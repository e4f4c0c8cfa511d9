// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small file helpers shared by the document file tests.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

inline QByteArray Slurp(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

inline void Spit(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}
