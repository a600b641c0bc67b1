// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaMethod>
#include <QTest>

#include <cstring>
#include <vector>

namespace korvanel::test {

// True when the class has a test function of this name, a data tag after ':' aside.
inline bool hasTestFunction(const QMetaObject& meta, const char* argument) {
    const char* colon = std::strchr(argument, ':');
    const QByteArray name =
        colon != nullptr ? QByteArray(argument, colon - argument) : QByteArray(argument);
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        if (meta.method(i).name() == name) {
            return true;
        }
    }
    return false;
}

// Runs one test class with the options given, and only the named functions it has: a test
// function can be run by name from an executable that holds several classes.
template <class Test> int runTest(int argc, char** argv) {
    Test test;
    std::vector<char*> args{argv[0]};
    bool named = false;
    bool anyOwn = false;
    for (int i = 1; i < argc; ++i) {
        const bool option = argv[i][0] == '-';
        // Options that take a value keep it with them.
        const bool takesValue =
            option &&
            (std::strcmp(argv[i], "-o") == 0 || std::strcmp(argv[i], "-maxwarnings") == 0 ||
             std::strcmp(argv[i], "-eventdelay") == 0 || std::strcmp(argv[i], "-keydelay") == 0 ||
             std::strcmp(argv[i], "-mousedelay") == 0);
        if (option) {
            args.push_back(argv[i]);
            if (takesValue && i + 1 < argc) {
                args.push_back(argv[++i]);
            }
            continue;
        }
        named = true;
        if (hasTestFunction(Test::staticMetaObject, argv[i])) {
            anyOwn = true;
            args.push_back(argv[i]);
        }
    }
    if (named && !anyOwn) {
        return 0;
    }
    return QTest::qExec(&test, static_cast<int>(args.size()), args.data());
}

// Runs several test classes from one executable, in order; fails when any of them fails.
template <class... Tests> int runTests(int argc, char** argv) {
    int status = 0;
    ((status |= runTest<Tests>(argc, argv)), ...);
    return status;
}

} // namespace korvanel::test
