// SPDX-License-Identifier: GPL-3.0-or-later
// The production line's records when signals end the real program: a number taken is never
// lost without a line that names it, the line's exit code is the process's, and the prompt of
// --repeat gives way to a signal.
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Generous: eight programmings of a 128-byte part share two cores.
constexpr int finishWithinMs = 60'000;

// The exit code as a shell reports it: 128 plus the signal's number for a process a signal
// ended.
int shellCode(int status) {
    constexpr int signalBase = 128;
    return WIFSIGNALED(status) ? signalBase + WTERMSIG(status) : WEXITSTATUS(status);
}

// The program, started with its standard output and error in files of their own and its
// standard input from /dev/null or a pipe that the test holds open.
class Run {
  public:
    Run(const QString& folder, const QString& name, const QStringList& args, bool inputPipe)
        : out_(folder + "/" + name + ".out"), err_(folder + "/" + name + ".err") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        int input[2] = {-1, -1};
        if (inputPipe) {
            QCOMPARE(::pipe(input), 0);
            posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
            posix_spawn_file_actions_addclose(&actions, input[1]);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        }
        const QByteArray out = QFile::encodeName(out_);
        const QByteArray err = QFile::encodeName(err_);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<QByteArray> words{QByteArray(KORVANEL_CLI)};
        for (const QString& arg : args) {
            words.push_back(arg.toUtf8());
        }
        std::vector<char*> argv;
        for (QByteArray& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        const int spawned =
            ::posix_spawn(&pid_, KORVANEL_CLI, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (inputPipe) {
            ::close(input[0]);
            input_ = input[1];
        }
        QCOMPARE(spawned, 0);
    }
    ~Run() {
        if (!status_ && pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (input_ >= 0) {
            ::close(input_);
        }
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    void signal(int number) const { ::kill(pid_, number); }

    // The shell's exit code, or none while it runs.
    std::optional<int> poll() {
        int status = 0;
        if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = shellCode(status);
        }
        return status_;
    }
    std::optional<int> waitEnd(int ms = finishWithinMs) {
        for (int waited = 0; !poll() && waited < ms; waited += 10) {
            QThread::msleep(10);
        }
        return status_;
    }
    bool waitForError(const QByteArray& text, int ms = finishWithinMs) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (error().contains(text)) {
                return true;
            }
            if (poll()) {
                return error().contains(text);
            }
            QThread::msleep(10);
        }
        return false;
    }
    QByteArray output() const { return read(out_); }
    QByteArray error() const { return read(err_); }

  private:
    static QByteArray read(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString out_;
    QString err_;
    pid_t pid_ = -1;
    int input_ = -1;
    std::optional<int> status_;
};

// Every line of the log, which must each be a JSON object; none when one is not.
std::optional<std::vector<QJsonObject>> logLines(const QString& name) {
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::vector<QJsonObject>();
    }
    const QByteArray text = file.readAll();
    std::vector<QJsonObject> lines;
    if (text.isEmpty()) {
        return lines;
    }
    if (!text.endsWith('\n')) {
        qWarning("the log does not end with a line break");
        return std::nullopt;
    }
    for (const QByteArray& line : text.chopped(1).split('\n')) {
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            qWarning("not a JSON line: %s", line.constData());
            return std::nullopt;
        }
        lines.push_back(doc.object());
    }
    return lines;
}

} // namespace

class CliLineSignalsTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList program(const QString& image, const QString& state, bool log) const {
        QStringList args{"--port", "simulator",      "--part", "24C01",         "--serial-at",
                         "0x70",   "--serial-bytes", "2",      "--serial-file", path(state)};
        if (log) {
            args << "--log" << path("line.log");
        }
        return args << "program" << path(image);
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(path("config")).constData(), 1);
        ::setenv("HOME", QFile::encodeName(dir_.path()).constData(), 1);
        // The messages compared are Serbian, whatever the system's language.
        ::setenv("LC_ALL", "C.UTF-8", 1);
    }
    void init() {
        QFile::remove(path("line.log"));
        write("image.bin", QByteArray(64, '\x5A'));
        write("serial.txt", "700\n");
    }

    // Ctrl+C stops the programming, and a SIGTERM that comes before the run has written its
    // record ends the program at once: the number it took is still named, in the log or, with
    // none, on standard error, and the log line gives the exit code the shell sees.
    void aNumberTakenIsNamedWhateverEndsTheRun_data() {
        QTest::addColumn<bool>("log");
        QTest::newRow("in the log") << true;
        QTest::newRow("on standard error") << false;
    }
    void aNumberTakenIsNamedWhateverEndsTheRun() {
        QFETCH(bool, log);
        Run run(dir_.path(), "run", program("image.bin", "serial.txt", log), false);
        QVERIFY(run.waitForError("Serijski broj 700.\n"));
        run.signal(SIGINT);
        run.signal(SIGTERM);
        QCOMPARE(run.waitEnd(), std::optional<int>(128 + SIGTERM));
        QCOMPARE(read("serial.txt"), QByteArray("701\n"));
        QVERIFY2(run.error().contains("Serijski broj 700 je potrosen"), run.error().constData());
        const auto lines = logLines(path("line.log"));
        QVERIFY(lines);
        QCOMPARE(lines->size(), log ? std::size_t{1} : std::size_t{0});
        if (log) {
            const QJsonObject& line = lines->front();
            QCOMPARE(line["serial"].toInteger(), 700);
            QCOMPARE(line["result"].toString(), QString("stopped"));
            QCOMPARE(line["exitCode"].toInt(), 128 + SIGTERM);
            QVERIFY(line["message"].toString().contains("700"));
        }
    }

    // A signal at the prompt for the next chip ends the line at once, with its summary, while
    // standard input stays open and silent.
    void aSignalAtThePromptEndsTheLine_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int{SIGINT};
        QTest::newRow("SIGTERM") << int{SIGTERM};
    }
    void aSignalAtThePromptEndsTheLine() {
        QFETCH(int, signal);
        Run run(
            dir_.path(), "line",
            {"--port", "simulator", "--part", "24C01", "--repeat", "program", path("image.bin")},
            true);
        QVERIFY(run.waitForError("Umetnite sledeci cip i pritisnite Enter (q za kraj)\n"));
        run.signal(signal);
        QCOMPARE(run.waitEnd(5000), std::optional<int>(128 + signal));
        QVERIFY2(run.output().contains("Ukupno cipova: 1, ispravnih: 1, neispravnih: 0."),
                 run.output().constData());
    }

    // A gang of eight on one state, half of them naming it through a link, and one log,
    // stopped and killed at random: no number is given twice, every number taken is on a chip
    // that passed or in a line that says why not, every line is JSON, and every line's exit
    // code is its process's. KORVANEL_GANG_ROUNDS sets how many rounds (3 by default),
    // KORVANEL_GANG_SEED another schedule of signals.
    void aGangKilledAtRandomKeepsEveryNumber() {
        constexpr int gang = 8;
        const int rounds = qEnvironmentVariableIntValue("KORVANEL_GANG_ROUNDS") > 0
                               ? qEnvironmentVariableIntValue("KORVANEL_GANG_ROUNDS")
                               : 3;
        QVERIFY(QFile::link(path("serial.txt"), path("serial-link")));
        // The same schedule of signals on every run, unless KORVANEL_GANG_SEED asks for another.
        const auto seed = qEnvironmentVariableIntValue("KORVANEL_GANG_SEED");
        QRandomGenerator random(seed != 0 ? static_cast<quint32>(seed) : 25U);
        std::map<QString, int> codes; // the exit code of the run of each image
        for (int round = 0; round < rounds; ++round) {
            std::vector<std::unique_ptr<Run>> runs;
            std::vector<QString> images;
            for (int i = 0; i < gang; ++i) {
                const QString image = QString("image-%1-%2.bin").arg(round).arg(i);
                write(image, QByteArray(64, static_cast<char>(i)));
                images.push_back(path(image));
                runs.push_back(std::make_unique<Run>(
                    dir_.path(), image,
                    program(image, i % 2 == 0 ? "serial-link" : "serial.txt", true), false));
            }
            // Each run gets none, one or two of SIGINT and SIGTERM, at random times within
            // the two seconds a programming and its verification take.
            struct Signal {
                int at;
                int run;
                int number;
            };
            std::vector<Signal> kills;
            for (int i = 0; i < gang; ++i) {
                const int count = random.bounded(3);
                int at = random.bounded(1500);
                for (int s = 0; s < count; ++s) {
                    kills.push_back({at, i, random.bounded(2) == 0 ? SIGINT : SIGTERM});
                    at += random.bounded(1000);
                }
            }
            std::sort(kills.begin(), kills.end(),
                      [](const Signal& a, const Signal& b) { return a.at < b.at; });
            int now = 0;
            for (const Signal& s : kills) {
                QThread::msleep(static_cast<unsigned long>(s.at - now));
                now = s.at;
                runs[static_cast<std::size_t>(s.run)]->signal(s.number);
            }
            for (int i = 0; i < gang; ++i) {
                const auto code = runs[static_cast<std::size_t>(i)]->waitEnd();
                QVERIFY2(code, "a run did not end");
                codes[images[static_cast<std::size_t>(i)]] = *code;
            }
        }

        const auto lines = logLines(path("line.log"));
        QVERIFY(lines);
        const qint64 first = 700;
        const qint64 next = read("serial.txt").trimmed().toLongLong();
        std::set<qint64> named;
        int stopped = 0;
        int atOnce = 0; // written by a signal's handler
        for (const QJsonObject& line : *lines) {
            stopped += line["result"].toString() == "stopped" ? 1 : 0;
            atOnce += line["message"].toString().contains("potrosen") ? 1 : 0;
            const QString image = line["file"].toString();
            QVERIFY2(codes.count(image) == 1, qPrintable(image));
            QCOMPARE(line["exitCode"].toInt(), codes[image]);
            if (line.contains("serial")) {
                const qint64 serial = line["serial"].toInteger();
                QVERIFY2(named.insert(serial).second, qPrintable(QString::number(serial)));
                QVERIFY(serial >= first && serial < next);
                QVERIFY(line["result"].toString() == "ok" || line.contains("error"));
            }
        }
        QCOMPARE(static_cast<qint64>(named.size()), next - first);
        QVERIFY(QFileInfo(path("serial-link")).isSymLink());
        qInfo("%d rounds: %lld numbers taken, %zu lines, %d of stopped runs, %d of them written "
              "as a signal ended the program",
              rounds, next - first, lines->size(), stopped, atOnce);
    }
};

QTEST_GUILESS_MAIN(CliLineSignalsTest)
#include "cli_line_signals_test.moc"
