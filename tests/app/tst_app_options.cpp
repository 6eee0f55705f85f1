// SPDX-License-Identifier: MIT
#include "AppTestTools.h"
#include "batch/Options.h"
#include "documents/DocumentFile.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

using namespace orvquery;

namespace {

// Those of the help's list and of its first lines, without repetition and sorted.
QStringList found(const QString& text, const QString& pattern) {
    QStringList names;
    auto matches = QRegularExpression(pattern).globalMatch(text);
    while (matches.hasNext()) names += matches.next().captured(1);
    names.removeDuplicates();
    names.sort();
    return names;
}

QString helpPattern() {
    return QStringLiteral("--([a-z][a-z-]*)");
}

QString packagingFile(const QString& name) {
    QFile file(QStringLiteral(ORV_PACKAGING "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothing();
    void everything();
    void compared();
    void queryNamedAlone();
    void queryForOutputs_data();
    void queryForOutputs();
    void queryFileForTheWindow();
    void parameters();
    void outputs_data();
    void outputs();
    void wrongUse_data();
    void wrongUse();
    void helpNamesEveryOption();
    void shellsCompleteEveryOption_data();
    void shellsCompleteEveryOption();
    void manualDescribesEveryOption();
    void manualDescribesWhatStandsAlone();
    void bashCompletes_data();
    void bashCompletes();
    void desktopKnowsQueryFiles();
};

void TestOptions::nothing() {
    const Options options = parseOptions({});
    QCOMPARE(options.output, Output::Window);
    QVERIFY(!options.database && !options.schema && !options.load);
    QVERIFY(options.keepMeaning);
    QVERIFY(!options.strict);
}

void TestOptions::everything() {
    const Options options = parseOptions(
        {"--database", "a.db", "--load=-", "--classic", "--strict", "--run", "--format=csv"});
    QCOMPARE(options.output, Output::Run);
    QCOMPARE(options.database.value(), QStringLiteral("a.db"));
    QCOMPARE(options.load.value(), QStringLiteral("-"));
    QVERIFY(!options.keepMeaning);
    QVERIFY(options.strict);
    QCOMPARE(options.format, RowFormat::Csv);
    QCOMPARE(parseOptions({"a=b.db", "--state"}).database.value(), QStringLiteral("a=b.db"));
    QCOMPARE(parseOptions({"--state", "a.db"}).database.value(), QStringLiteral("a.db"));
    QCOMPARE(parseOptions({"--load", "a=b.sql"}).load.value(), QStringLiteral("a=b.sql"));
    QCOMPARE(parseOptions({"--load=a=b.sql"}).load.value(), QStringLiteral("a=b.sql"));
    QCOMPARE(parseOptions({"--load", "-x.sql"}).load.value(), QStringLiteral("-x.sql"));
}

void TestOptions::compared() {
    QCOMPARE(parseOptions({"--diff", "a.sql", "b.sql", "c.db"}).compared,
             QStringList({"a.sql", "b.sql"}));
    QCOMPARE(parseOptions({"--diff", "a.sql", "b.sql", "c.db"}).database.value(),
             QStringLiteral("c.db"));
    QCOMPARE(parseOptions({"--diff=a.sql", "-"}).compared, QStringList({"a.sql", "-"}));
}

void TestOptions::queryNamedAlone() {
    const Options query = parseOptions({"b.orvq"});
    QCOMPARE(query.output, Output::Window);
    QCOMPARE(query.document.value(), QStringLiteral("b.orvq"));
    QVERIFY(!query.database);
    const Options both = parseOptions({"a.db", "b.SQL"});
    QCOMPARE(both.document.value(), QStringLiteral("b.SQL"));
    QCOMPARE(both.database.value(), QStringLiteral("a.db"));
    // The name of a database on a server.
    const Options server = parseOptions({"postgresql://me@host/a.sql"});
    QCOMPARE(server.database.value(), QStringLiteral("postgresql://me@host/a.sql"));
    QVERIFY(!server.document);
    // As a desktop hands over what was double clicked.
    const Options address = parseOptions({"file:///tmp/my%20queries/a.orvq"});
    QCOMPARE(address.document.value(), QStringLiteral("/tmp/my queries/a.orvq"));
    QVERIFY(!address.database);
}

void TestOptions::queryForOutputs_data() {
    QTest::addColumn<QStringList>("output");
    for (const QStringList& output :
         {QStringList{"--print"}, QStringList{"--explain"}, QStringList{"--state"},
          QStringList{"--run"}, QStringList{"--render", "a.png"}}) {
        QTest::newRow(qPrintable(output.front())) << output;
    }
}

// A query that is named alone is the same as one that --load names.
void TestOptions::queryForOutputs() {
    QFETCH(QStringList, output);
    for (const char* name : {"b.orvq", "b.sql"}) {
        const Options options = parseOptions(output + QStringList{QLatin1String(name), "c.db"});
        QCOMPARE(options.load.value(), QLatin1String(name));
        QVERIFY(!options.document);
        QCOMPARE(options.database.value(), QStringLiteral("c.db"));
    }
}

// The text of a statement that is loaded belongs to no file.
void TestOptions::queryFileForTheWindow() {
    const Options query = parseOptions({"--load", "a.ORVQ"});
    QCOMPARE(query.document.value(), QStringLiteral("a.ORVQ"));
    QVERIFY(!query.load);
    const Options statement = parseOptions({"--load", "a.sql"});
    QCOMPARE(statement.load.value(), QStringLiteral("a.sql"));
    QVERIFY(!statement.document);
}

void TestOptions::parameters() {
    const Options options =
        parseOptions({"--run", "--load", "q.sql", "--param", "x=1", "--param=:Name=a=b", "--param",
                      "EMPTY=", "--param-null", "none", "--param", "P= --x "});
    using Value = std::optional<QString>;
    QCOMPARE(options.parameters.size(), 5);
    QCOMPARE(options.parameters.value("X"), Value("1"));
    QCOMPARE(options.parameters.value("NAME"), Value("a=b"));
    QCOMPARE(options.parameters.value("EMPTY"), Value(""));
    QVERIFY(options.parameters.contains("NONE") && !options.parameters.value("NONE"));
    QCOMPARE(options.parameters.value("P"), Value(" --x "));
}

void TestOptions::outputs_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("output");
    const auto row = [](const QStringList& arguments, Output output) {
        QTest::newRow(qPrintable(arguments.join(u' '))) << arguments << int(output);
    };
    row({"--print", "--load", "q"}, Output::Print);
    row({"--explain", "--load", "-"}, Output::Explain);
    row({"--diff", "a", "b"}, Output::Compare);
    row({"--state"}, Output::State);
    row({"--list", "f"}, Output::StateOfEach);
    row({"--list", "f", "--state"}, Output::StateOfEach);
    row({"--render", "a.PNG", "--load", "q"}, Output::Render);
    row({"--render=a.b.svg", "--load", "-"}, Output::Render);
    row({"--render=a.pdf", "--load", "-"}, Output::Render);
    row({"--run", "--load", "q", "--format", "json"}, Output::Run);
    row({"--run", "--load", "q", "--format", "tsv"}, Output::Run);
    row({"--help", "--print", "--run"}, Output::Help);
    row({"-h"}, Output::Help);
    row({"--version"}, Output::Version);
    row({"--schema", "s.json"}, Output::Window);
}

void TestOptions::outputs() {
    QFETCH(QStringList, arguments);
    QFETCH(int, output);
    QCOMPARE(int(parseOptions(arguments).output), output);
}

void TestOptions::wrongUse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const auto row = [](const QStringList& arguments, const char* message) {
        QTest::newRow(qPrintable(arguments.join(u' ')))
            << arguments << QString::fromLatin1(message);
    };
    row({"--foo"}, "unknown option \"--foo\"");
    row({"-print"}, "unknown option \"-print\"");
    row({"--prin"}, "unknown option \"--prin\"");
    row({"--"}, "unknown option \"--\"");
    row({"a.db", "b.db"}, "two databases are named, \"a.db\" and \"b.db\"");
    row({"--database", "a.db", "b.db"}, "two databases are named, \"a.db\" and \"b.db\"");
    row({"--database", "a.db", "a.db"}, "two databases are named, \"a.db\" and \"a.db\"");
    row({"a.db", "--database", "b.db"}, "two databases are named, \"a.db\" and \"b.db\"");
    row({"--database=a.db", "--database=b.db"}, "two databases are named, \"a.db\" and \"b.db\"");
    row({"a.db", "--database="}, "--database needs a value");
    row({"a.db", "--schema", "s"}, "--database and --schema exclude each other");
    row({"a.db", "postgresql://me:s3cret@host/shop"},
        "two databases are named, \"a.db\" and \"postgresql://me@host/shop\"");
    row({"postgresql://me:s3/cret@host/shop", "a.db"},
        "two databases are named, \"postgresql://...\" and \"a.db\"");
    row({"--databas=postgresql://me:s3cret@host/shop"}, "unknown option \"--databas\"");
    row({"-"}, "unexpected argument \"-\"");
    row({""}, "unexpected argument \"\"");
    row({"a.orvq", "b.sql"}, "two queries are named, \"a.orvq\" and \"b.sql\"");
    row({"a.orvq", "--load", "b.sql"}, "\"a.orvq\" and --load exclude each other");
    row({"--diff", "a", "b", "c.sql"}, "\"c.sql\" and --diff exclude each other");
    row({"--list", "f", "c.orvq"}, "\"c.orvq\" and --list exclude each other");
    row({"--load"}, "--load needs a value");
    row({"--load="}, "--load needs a value");
    row({"--load", ""}, "--load needs a value");
    row({"--load", "--print"}, "--load needs a value");
    row({"--print=x"}, "--print takes no value");
    row({"--print", "--print"}, "--print is there twice");
    row({"--load", "a", "--load", "b"}, "--load is there twice");
    row({"--print", "--state"}, "--print and --state exclude each other");
    row({"--print", "--run"}, "--print and --run exclude each other");
    row({"--print", "--explain"}, "--print and --explain exclude each other");
    row({"--explain", "--state"}, "--explain and --state exclude each other");
    row({"--list", "f", "--explain"}, "--list and --explain exclude each other");
    row({"--diff", "a"}, "--diff needs two files");
    row({"--diff"}, "--diff needs two files");
    row({"--diff", "a", "--print"}, "--diff needs two files");
    row({"--diff", "-", "-"}, "--diff reads standard input once");
    row({"--diff", "a", "b", "--diff", "c", "d"}, "--diff is there twice");
    row({"--diff", "a", "b", "--print"}, "--print and --diff exclude each other");
    row({"--diff", "a", "b", "--load", "c"}, "--load and --diff exclude each other");
    row({"--explain=x"}, "--explain takes no value");
    row({"--run", "--render", "a.png"}, "--run and --render exclude each other");
    row({"--list", "f", "--print"}, "--list and --print exclude each other");
    row({"--list", "f", "--load", "a"}, "--load and --list exclude each other");
    row({"--database", "a", "--schema", "b"}, "--database and --schema exclude each other");
    row({"--format", "csv"}, "--format goes with --run alone");
    row({"--print", "--format", "csv"}, "--format goes with --run alone");
    row({"--run", "--format", "xml"}, "unknown format \"xml\": it is table, csv, tsv or json");
    row({"--run", "--format", "CSV"}, "unknown format \"CSV\": it is table, csv, tsv or json");
    row({"--render", "a.jpg"}, "--render writes a file named .png, .svg or .pdf, not \"a.jpg\"");
    row({"--render", "svg"}, "--render writes a file named .png, .svg or .pdf, not \"svg\"");
    row({"--run", "--param"}, "--param needs a value");
    row({"--run", "--param", "X"}, "--param needs NAME=VALUE, not \"X\"");
    row({"--run", "--param", "=5"}, "--param needs NAME=VALUE, not \"=5\"");
    row({"--run", "--param-null="}, "--param-null needs a value");
    row({"--run", "--param", "x=1", "--param", ":X=2"}, "the parameter X is there twice");
    row({"--run", "--param", "X=1", "--param-null", "x"}, "the parameter X is there twice");
    row({"--param", "X=1"}, "--param goes with --run alone");
    row({"--print", "--param-null", "X"}, "--param-null goes with --run alone");
    row({"--print"}, "--print needs a query, which --load FILE names");
    row({"--explain"}, "--explain needs a query, which --load FILE names");
    row({"a.db", "--run"}, "--run needs a query, which --load FILE names");
    row({"--render", "a.png"}, "--render needs a query, which --load FILE names");
    row({"--schema", "s", "--run"}, "--run needs a database; a --schema file has no rows");
}

void TestOptions::wrongUse() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    try {
        (void)parseOptions(arguments);
        QFAIL("no error");
    } catch (const UsageError& error) {
        QCOMPARE(error.Message(), message);
    }
}

void TestOptions::helpNamesEveryOption() {
    const QString help = helpText();
    for (const char* name :
         {"--database", "--schema", "--load", "--list", "--classic", "--strict", "--print",
          "--explain", "--state", "--run", "--diff", "QUERY", "--format", "--param", "--param-null",
          "--render", "--help", "--version", "Exit status"}) {
        QVERIFY2(help.contains(QLatin1String(name)), name);
    }
    const QStringList lines = help.split(u'\n');
    for (const QString& line : lines) QVERIFY2(line.size() <= 100, qPrintable(line));
}

void TestOptions::shellsCompleteEveryOption_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("bash") << QStringLiteral("completion/orvquery.bash")
                          << QStringLiteral("(?<=[ \"|])--([a-z][a-z-]*)");
    QTest::newRow("zsh") << QStringLiteral("completion/_orvquery")
                         << QStringLiteral("(?<=['*),])--([a-z][a-z-]*)");
    QTest::newRow("fish") << QStringLiteral("completion/orvquery.fish")
                          << QStringLiteral(" -l ([a-z-]+)");
}

void TestOptions::shellsCompleteEveryOption() {
    QFETCH(QString, file);
    QFETCH(QString, pattern);
    QString text = packagingFile(file);
    // The one list of bash, not what follows single options.
    if (const auto list = text.indexOf(QStringLiteral("compgen -W \"--")); list >= 0) {
        text = text.mid(list, text.indexOf(u')', list) - list);
    }
    QCOMPARE(found(text, pattern), found(helpText(), helpPattern()));
}

void TestOptions::manualDescribesEveryOption() {
    QString text = packagingFile(QStringLiteral("orvquery.1.in"));
    text = text.mid(text.indexOf(QStringLiteral(".SH OPTIONS")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const QString described = QStringLiteral("(?m)^\\.TP\n\\.B[IR]? (?:-h \", \" )?--([a-z-]+)");
    QCOMPARE(found(text, described), found(helpText(), helpPattern()));
}

// What the first lines of the help name in capitals is an argument of its own or a value.
void TestOptions::manualDescribesWhatStandsAlone() {
    const QString help = helpText();
    const QString usage = help.left(help.indexOf(QStringLiteral("\n\n")));
    QString manual = packagingFile(QStringLiteral("orvquery.1.in"));
    const auto words = found(usage, QStringLiteral("\\b([A-Z]{3,})\\b"));
    QCOMPARE(words, QStringList({"FILE", "FORMAT", "NAME", "QUERY", "VALUE"}));
    for (const QString& word : words) QVERIFY2(manual.contains(word), qPrintable(word));
    QVERIFY(manual.contains(QStringLiteral(".TP\n.I QUERY\n")));
    const QString synopsis = manual.mid(manual.indexOf(QStringLiteral(".SH SYNOPSIS")),
                                        manual.indexOf(QStringLiteral(".SH DESCRIPTION")) -
                                            manual.indexOf(QStringLiteral(".SH SYNOPSIS")));
    // One for each of the help's.
    QCOMPARE(synopsis.count(QStringLiteral(".B orvquery\n")),
             usage.count(QStringLiteral("orvquery ")));
    for (const char* name : {"QUERY", "load", "list", "diff"}) {
        QVERIFY2(synopsis.contains(QLatin1String(name)), name);
    }
}

void TestOptions::bashCompletes_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("expected");
    QTest::newRow("an option") << QStringList{"orvquery", "--ex"} << "--explain";
    QTest::newRow("the comparison") << QStringList{"orvquery", "--di"} << "--diff";
    QTest::newRow("a query") << QStringList{"orvquery", "qu"} << "query one.orvq";
    QTest::newRow("the first query") << QStringList{"orvquery", "--diff", "qu"} << "query one.orvq";
    QTest::newRow("the second query")
        << QStringList{"orvquery", "--diff", "a", "qu"} << "query one.orvq";
    QTest::newRow("a format") << QStringList{"orvquery", "--format", "c"} << "csv";
    QTest::newRow("a format behind its sign")
        << QStringList{"orvquery", "--format", "=", "t"} << "table\ntsv";
    QTest::newRow("a parameter's name") << QStringList{"orvquery", "--param", "q"} << "";
}

void TestOptions::bashCompletes() {
    QFETCH(QStringList, words);
    QFETCH(QString, expected);
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    QVERIFY2(!bash.isEmpty(), "There is no bash, though ./dev runs in it.");
    const QTemporaryDir folder;
    QVERIFY(apptest::writeFile(folder.filePath(QStringLiteral("query one.orvq")), "{}"));
    QProcess process;
    process.setWorkingDirectory(folder.path());
    process.start(bash, QStringList{"--norc", "-c",
                                    ". \"$0\"; COMP_WORDS=(\"$@\"); COMP_CWORD=$(($# - 1)); "
                                    "_orvquery; printf '%s\\n' \"${COMPREPLY[@]}\"",
                                    ORV_PACKAGING "/completion/orvquery.bash"} +
                            words);
    QVERIFY(process.waitForFinished());
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()).trimmed(), expected);
}

// The type is the same wherever it is named, and a file that the program writes is one.
void TestOptions::desktopKnowsQueryFiles() {
    const QString type = QStringLiteral("application/x-orvquery+json");
    const QString desktop = packagingFile(QStringLiteral("orvquery.desktop"));
    const QStringList types = found(desktop, QStringLiteral("(?m)^MimeType=(.*)$"));
    QCOMPARE(types.size(), 1);
    QVERIFY(types.front().split(u';').contains(type));
    QVERIFY(desktop.contains(QStringLiteral("\nExec=orvquery %u\n")));

    QXmlStreamReader reader(packagingFile(QStringLiteral("orvquery-mime.xml")));
    QString described;
    QString parent;
    QStringList globs;
    QStringList magic;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (reader.name() == u"mime-type")
            described = attributes.value(QLatin1String("type")).toString();
        if (reader.name() == u"sub-class-of")
            parent = attributes.value(QLatin1String("type")).toString();
        if (reader.name() == u"glob")
            globs += attributes.value(QLatin1String("pattern")).toString();
        if (reader.name() == u"match") magic += attributes.value(QLatin1String("value")).toString();
    }
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(described, type);
    QCOMPARE(parent, QStringLiteral("application/json"));
    QCOMPARE(globs, QStringList{"*.orvq"});
    QCOMPARE(int(documentKind(QStringLiteral("a.orvq"))), int(DocumentKind::Query));
    const QByteArray begin = documentText({}).left(64);
    for (const QString& part : magic) QVERIFY2(begin.contains(part.toUtf8()), qPrintable(part));
    QCOMPARE(magic.size(), 2);

    const QString install = packagingFile(QStringLiteral("desktop.cmake"));
    QVERIFY(install.contains(QStringLiteral("orvquery-mime.xml")));
    QVERIFY(install.contains(QString(type).replace(u'/', u'-') + QStringLiteral(".svg")));
}

QTEST_GUILESS_MAIN(TestOptions)
#include "tst_app_options.moc"
