// `kurvo --export` into whatever the name points at: a regular file is replaced whole
// through its links, a named pipe's reader and /dev/null take the image, "-" and /dev/stdout
// are standard output, and a socket or a folder is refused, saying what it is, with nothing
// made. Of the machine's devices only /dev/null is written.
#include "program_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using kurvo::testing::finishedRun;
using kurvo::testing::kurvoProgram;
using kurvo::testing::ProgramRun;
using kurvo::testing::runKurvo;

namespace {

// Returns the file's whole contents, or an empty array if it cannot be opened, so a missing file
// never equals the non-empty reference image.
QByteArray bytesOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

const QStringList kRows = {QStringLiteral("Sin(x) * 5"), QStringLiteral("x / 2")};

// Options in `more` go before "--" and the rows after it, so for example exportTo("-",
// {"--format", "svg"}) gives --export - --format svg -- Sin(x) * 5 x / 2.
QStringList exportTo(const QString &file, const QStringList &more = {})
{
    return QStringList{QStringLiteral("--export"), file} + more + QStringList{QStringLiteral("--")} + kRows;
}

} // namespace

class ExportTargetsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    // Set once by initTestCase, which QtTest runs before the other slots; every later comparison
    // of image bytes is against this value.
    QByteArray png_; // the rows' PNG as written to a regular file

    QString path(const QString &name) const { return QDir(dir_.path()).filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const ProgramRun run = runKurvo(exportTo(path(QStringLiteral("plot.png"))));
        QCOMPARE(run.exitCode, 0);
        png_ = bytesOf(path(QStringLiteral("plot.png")));
        // Checking the PNG signature keeps an empty or failed read from becoming the reference
        // that later slots compare against.
        QVERIFY(png_.startsWith("\x89PNG"));
    }

    void aNamedPipesReaderGetsTheWholeImage()
    {
        const QString pipe = path(QStringLiteral("pipe.png"));
        // Mode 0600 makes a pipe only this user can open; the export has to stream into it.
        QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // The reader may come after the writer: the command waits for it, as any tool does.
        QProcess kurvo;
        kurvo.start(kurvoProgram(), exportTo(pipe));
        QProcess reader;
        reader.start(QStringLiteral("cat"), {pipe});
        // The export's open of the pipe for writing can only finish once cat opens it for reading.
        const ProgramRun run = finishedRun(kurvo);
        QCOMPARE(run.exitCode, 0);
        QVERIFY(reader.waitForFinished(60000));
        QCOMPARE(reader.readAllStandardOutput(), png_);
        // The name must still be a pipe afterwards, not a regular file put in its place.
        QVERIFY(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile());
    }

    void standardOutputAndDevNullTakeTheImage()
    {
        ProgramRun run = runKurvo(exportTo(QStringLiteral("-")));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, png_);

        run = runKurvo(exportTo(QStringLiteral("/dev/stdout")));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, png_);

        run = runKurvo(exportTo(QStringLiteral("-"), {QStringLiteral("--format"), QStringLiteral("svg")}));
        QCOMPARE(run.exitCode, 0);
        // An SVG written to standard output is checked by its XML start, its svg element and its
        // closing tag.
        QVERIFY(run.out.startsWith("<?xml"));
        QVERIFY(run.out.contains("<svg"));
        QVERIFY(run.out.trimmed().endsWith("</svg>"));

        run = runKurvo(exportTo(QStringLiteral("/dev/null")));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        // /dev/null must still be a character device after the export, so it was written to and
        // not replaced by a regular file.
        struct stat info {};
        QCOMPARE(stat("/dev/null", &info), 0);
        QVERIFY(S_ISCHR(info.st_mode));
    }

    void aLinkStaysALinkToTheReplacedFile()
    {
        const QString target = path(QStringLiteral("kept/target.png"));
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old bytes");
        old.close();
        const QString link = path(QStringLiteral("link.png"));
        // The link's target is relative, so it resolves against the link's own folder.
        QVERIFY(QFile::link(QStringLiteral("kept/target.png"), link));

        const ProgramRun run = runKurvo(exportTo(link));
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        QCOMPARE(bytesOf(target), png_);
        // Listing hidden files too, the target's folder holds only target.png, so the export left
        // no other file beside it.
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("target.png")});
    }

    void aSocketOrAFolderIsRefusedSayingWhatItIs()
    {
        const QString socketFile = path(QStringLiteral("socket.png"));
        const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listening >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(socketFile);
        // Strictly less than, because strcpy also copies the terminating zero into the fixed-size
        // sun_path.
        QVERIFY(name.size() < static_cast<qsizetype>(sizeof address.sun_path));
        std::strcpy(address.sun_path, name.constData());
        // Binding creates the socket file at that path, which the export must then refuse.
        QCOMPARE(bind(listening, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

        const QString folder = path(QStringLiteral("folder.png"));
        QVERIFY(QDir().mkpath(folder));
        const struct {
            QString file;
            const char *what;
        } cases[] = {{socketFile, "Is a socket, not a regular file"}, {folder, "Is a folder, not a regular file"}};
        for (const auto &c : cases) {
            // The listing includes hidden and system entries, so any file the refused export made
            // would change it.
            const QStringList before = QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);
            const ProgramRun run = runKurvo(exportTo(c.file));
            // Exit status 3 is the one the other tests expect for a file that could not be
            // written.
            QCOMPARE(run.exitCode, 3);
            QCOMPARE(run.err, "kurvo: could not write " + QFile::encodeName(c.file) + ": " + c.what + "\n");
            QCOMPARE(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
            // The folder named as the target stays empty, so nothing was written inside it either.
            QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        }
        close(listening);
    }
};

// No GUI application is needed, because only the launched program draws.
QTEST_GUILESS_MAIN(ExportTargetsTest)
#include "export_targets_test.moc"
