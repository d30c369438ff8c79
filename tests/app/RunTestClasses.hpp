#pragma once
// One test program holding several QtTest classes: a test function named on the command line runs
// in the one class that has it (each function is its own ctest entry), no name runs them all.
#include <QByteArray>
#include <QObject>
#include <QTest>
#include <initializer_list>

inline int RunTestClasses(int argc, char** argv, std::initializer_list<QObject*> tests) {
  const bool named = argc > 1 && argv[1][0] != '-';
  int result = 0;
  bool ran = false;
  for (QObject* test : tests) {
    if (named && test->metaObject()->indexOfMethod(QByteArray(argv[1]) + "()") < 0) continue;
    ran = true;
    result |= QTest::qExec(test, argc, argv);
  }
  if (!ran) qCritical("No test function %s", argv[1]);
  return ran ? result : 1;
}
