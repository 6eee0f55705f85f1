// SPDX-License-Identifier: MIT
#include "criteria/ORVQDConditionReader.h"
#include "documents/DocumentFile.h"
#include "documents/DocumentLines.h"
#include "documents/OtherKeys.h"
#include "documents/QueryDocument.h"
#include "documents/RefreshedQuery.h"
#include "support/BuilderTools.h"
#include "tables/SchemaFile.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

using namespace orvquery;
using orvtest::errorOf;

namespace {

const QString name = QStringLiteral("The file \"q.orvq\"");

QueryDocument read(const QByteArray& content) {
    return readDocument(content, name);
}

QString errorIn(const QByteArray& content) {
    return errorOf([&] {
        const QueryDocument document = read(content);
        Q_UNUSED(document);
    });
}

// A query with something of everything that a state can hold.
void fill(orvtest::HostedBuilder& on) {
    TParams params;
    params.Items.push_back({QStringLiteral("SINCE"), ftString});
    params.Items.back().ParamType = ptInput;
    params.Items.back().Value = QStringLiteral("a \"text\"\tof two words");
    on.host.addProc(QStringLiteral("TOP"), {QStringLiteral("ID")}, params);
    on.builder.LoadSQL(QStringLiteral(
        "SELECT DISTINCT e.DEPT_NO, COUNT(*) AS N FROM EMPLOYEE e LEFT JOIN DEPT d ON "
        "e.DEPT_NO = d.DEPT_NO WHERE (e.SALARY > 5 OR d.BUDGET IS NULL) AND NOT (d.DEPARTMENT = "
        "'x' AND e.EMP_NO < 7) GROUP BY e.DEPT_NO HAVING COUNT(*) > 1 ORDER BY N DESC LIMIT 5"));
    on.addProc(QStringLiteral("TOP"));
    on.table(QStringLiteral("D"))->SetLeft(300);
}

QueryDocument documentOf(TorvQueryBuilder& builder) {
    QueryDocument document;
    document.setState(builder.SaveState());
    return document;
}

QJsonObject objectIn(const QJsonObject& query, const char* list, int index) {
    return query.value(QLatin1String(list)).toArray().at(index).toObject();
}

QJsonObject withKey(QJsonObject object, const char* key, const QJsonValue& value) {
    object.insert(QLatin1String(key), value);
    return object;
}

QJsonObject queryOn(const QString& table, const QStringList& columns) {
    QJsonArray fields;
    for (const QString& column : columns) {
        fields += QJsonObject{{"name", column}, {"type", "String"}, {"checked", false}};
    }
    const QJsonObject box = {{"name", table}, {"alias", table}, {"fields", fields}};
    return {{"tables", QJsonArray{box}}};
}

QStringList fieldsIn(const QJsonObject& query) {
    QStringList names;
    const QJsonArray fields = objectIn(query, "tables", 0).value("fields").toArray();
    for (const auto& field : fields) names += field.toObject().value("name").toString();
    return names;
}

// The same query with a key of somebody else in one of a list's parts.
QJsonObject withKeyIn(QJsonObject query, const char* list, int index, const char* key,
                      const QJsonValue& value) {
    QJsonArray parts = query.value(QLatin1String(list)).toArray();
    parts[index] = withKey(parts[index].toObject(), key, value);
    query.insert(QLatin1String(list), parts);
    return query;
}

}  // namespace

class TestDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyFactHasALine();
    void keysComeInAFixedOrder();
    void textsStayAsTheyAre();
    void statementFileKeepsItsLineBreaks_data();
    void statementFileKeepsItsLineBreaks();
    void typedTextTakesTheLineBreaksOfItsFile();
    void queryComesBack();
    void deepestQueryComesBack();
    void readAndWrittenIsTheSame();
    void movedBoxIsOneLine();
    void typedTextComesBack();
    void passwordIsNeverWritten();
    void databaseBesideTheFileIsNamedFromThere();
    void laterVersionIsRefused();
    void otherTextsAreRefused_data();
    void otherTextsAreRefused();
    void senselessStateIsRefused();
    void fileCutShortIsRefused();
    void otherKeysSurvive();
    void otherKeysOfPartsSurviveChanges();
    void otherKeysOfConditionsSurvive();
    void otherKeysComeBackWithTheirBox();
    void keysTheProgramKnowsAreItsOwn();
    void columnsAreThoseOfTheSource();
    void columnsThatAreNeededStay_data();
    void columnsThatAreNeededStay();
    void missingTablesStayAsTheyAre();
};

void TestDocument::everyFactHasALine() {
    orvtest::HostedBuilder on;
    on.builder.LoadSQL(QStringLiteral("SELECT A FROM T WHERE A = 1"));
    on.table(QStringLiteral("T"))->SetLeft(10);
    on.table(QStringLiteral("T"))->SetTop(20);
    on.table(QStringLiteral("T"))->SetWidth(130);
    on.table(QStringLiteral("T"))->SetHeight(90);
    QueryDocument document = documentOf(on.builder);
    document.database = {QStringLiteral("shop.db"), QStringLiteral("sqlite:///srv/shop.db"), {}};
    const QList<QByteArray> lines = documentText(document).split('\n');
    QCOMPARE(lines.first(), QByteArray("{"));
    QCOMPARE(lines[1], QByteArray("  \"format\": \"orvquery query\","));
    QCOMPARE(lines[2], QByteArray("  \"version\": 1,"));
    QCOMPARE(lines[3], QByteArray("  \"database\": {"));
    QCOMPARE(lines[4], QByteArray("    \"name\": \"shop.db\","));
    QCOMPARE(lines[5], QByteArray("    \"address\": \"sqlite:///srv/shop.db\""));
    QVERIFY(lines.contains("        \"bounds\": [10, 20, 130, 90],"));
    QVERIFY(
        lines.contains("          {\"name\": \"A\", \"type\": \"String\", \"checked\": true},"));
    QVERIFY(
        lines.contains("        {\"func\": \"\", \"field\": \"A\", \"operator\": \"=\", "
                       "\"argFunc\": \"\", \"arguments\": [\"1\"]}"));
    QVERIFY(lines.contains("    \"distinct\": false,"));
    QCOMPARE(lines.last(), QByteArray());
}

void TestDocument::keysComeInAFixedOrder() {
    const QJsonObject object = {{"zebra", 1},
                                {"alias", "a"},
                                {"name", "n"},
                                {"bounds", QJsonArray{1, 2}},
                                {"apple", QJsonObject()}};
    QCOMPARE(documentLines(object),
             QByteArray("{\n  \"name\": \"n\",\n  \"alias\": \"a\",\n  \"bounds\": [1, 2],\n"
                        "  \"apple\": {},\n  \"zebra\": 1\n}\n"));
}

void TestDocument::textsStayAsTheyAre() {
    QString text = QStringLiteral("\"\\/ \n\t\r") + QChar(1) + QChar(0xe4) + QChar(0x2028) +
                   QChar::fromUcs4(0x1f600).operator QStringView().toString();
    const QByteArray lines = documentLines({{"a", text}, {"b", QJsonArray{true, {}, 2.5}}});
    QCOMPARE(lines.count('\n'), 8);
    const QJsonObject back = QJsonDocument::fromJson(lines).object();
    QCOMPARE(back.value("a").toString(), text);
    QCOMPARE(back.value("b").toArray(), (QJsonArray{true, {}, 2.5}));
}

void TestDocument::queryComesBack() {
    orvtest::HostedBuilder on;
    fill(on);
    const QByteArray state = on.builder.SaveState();
    const QByteArray text = documentText(documentOf(on.builder));
    orvtest::HostedBuilder other;
    other.builder.RestoreState(read(text).state());
    QJsonObject before = QJsonDocument::fromJson(state).object();
    QJsonObject after = QJsonDocument::fromJson(other.builder.SaveState()).object();
    before.remove(QStringLiteral("report"));  // of the text that was loaded
    after.remove(QStringLiteral("report"));
    QCOMPARE(after, before);
}

// All levels of the file are read: those of the document are around those of the state.
void TestDocument::deepestQueryComesBack() {
    QString condition = QStringLiteral("t.c = 3");
    for (int depth = 0; depth < orv::deepestCondition; ++depth) {
        const char* around = depth % 2 ? "t.a = 1 or (" : "t.b = 2 and (";
        condition = QLatin1String(around) + condition + u')';
    }
    orvtest::HostedBuilder on(true);
    on.builder.LoadSQL("select t.a from t where " + condition);
    orvtest::HostedBuilder other(true);
    other.builder.RestoreState(read(documentText(documentOf(on.builder))).state());
    QCOMPARE(other.builder.GetSQLStatment(), on.builder.GetSQLStatment());
}

void TestDocument::readAndWrittenIsTheSame() {
    orvtest::HostedBuilder on;
    fill(on);
    QueryDocument document = documentOf(on.builder);
    document.database = {
        QStringLiteral("shop on host"), QStringLiteral("postgresql://me@host/shop"), {}};
    document.typed = QStringLiteral("SELECT\n  half");
    const QByteArray text = documentText(document);
    const QueryDocument back = read(text);
    QCOMPARE(documentText(back), text);
    QCOMPARE(back.statement, on.builder.GetSQLStatment());
    QVERIFY(back.database.isSame(document.database));
    QCOMPARE(back.query, document.query);
}

void TestDocument::movedBoxIsOneLine() {
    orvtest::HostedBuilder on;
    fill(on);
    const QList<QByteArray> before = documentText(documentOf(on.builder)).split('\n');
    on.table(QStringLiteral("D"))->SetLeft(310);
    const QList<QByteArray> after = documentText(documentOf(on.builder)).split('\n');
    QCOMPARE(after.size(), before.size());
    QByteArrayList changed;
    for (qsizetype line = 0; line < after.size(); ++line) {
        if (after[line] != before[line]) changed += after[line].trimmed();
    }
    QCOMPARE(changed.size(), 1);
    QVERIFY(changed.front().startsWith("\"bounds\": [310, "));
}

void TestDocument::typedTextComesBack() {
    for (const char* typed : {"", "SELECT", "SELECT 1\n", "\n\n", "a\n\nb"}) {
        QueryDocument document;
        document.typed = QString::fromLatin1(typed);
        QCOMPARE(read(documentText(document)).typed, document.typed);
    }
    QVERIFY(!read(documentText({})).typed);
    // As somebody may write it by hand.
    const QueryDocument written =
        read("{\"format\": \"orvquery query\", \"version\": 1, \"typed\": \"SELECT 1\"}");
    QCOMPARE(written.typed, QStringLiteral("SELECT 1"));
}

void TestDocument::passwordIsNeverWritten() {
    QueryDocument document;
    document.database.address = QStringLiteral("postgresql://me:s3cret@host/shop?password=s3cret");
    QVERIFY(!documentText(document).contains("s3cret"));
    const QueryDocument written = read(
        "{\"format\": \"orvquery query\", \"version\": 1,\n"
        " \"database\": {\"address\": \"postgresql://me:s3cret@host/shop\"}}");
    QCOMPARE(written.database.address, QStringLiteral("postgresql://me@host/shop"));
}

void TestDocument::databaseBesideTheFileIsNamedFromThere() {
    DocumentDatabase database;
    const QString folder = QStringLiteral("/srv/work");
    database.address = QStringLiteral("sqlite:///srv/work/data/shop.db");
    QCOMPARE(database.relativeTo(folder).address, QStringLiteral("sqlite://./data/shop.db"));
    QVERIFY(database.relativeTo(folder).absoluteIn(folder).isSame(database));
    QCOMPARE(database.relativeTo(folder).absoluteIn(QStringLiteral("/new")).address,
             QStringLiteral("sqlite:///new/data/shop.db"));
    for (const char* elsewhere :
         {"sqlite:///srv/shop.db", "sqlite:///srv/workshop/shop.db", "postgresql://me@host/shop",
          "firebird://host/shop", "odbc://NAME", "nonsense"}) {
        database.address = QString::fromLatin1(elsewhere);
        QCOMPARE(database.relativeTo(folder).address, database.address);
        QCOMPARE(database.absoluteIn(folder).address, database.address);
    }
    DocumentDatabase described;
    described.schema = QStringLiteral("/srv/work/s.json");
    QCOMPARE(described.relativeTo(folder).schema, QStringLiteral("s.json"));
    QCOMPARE(described.relativeTo(folder).absoluteIn(folder).schema, described.schema);
}

void TestDocument::laterVersionIsRefused() {
    QByteArray text = documentText({});
    text.replace("\"version\": 1", "\"version\": 2");
    QCOMPARE(errorIn(text),
             QStringLiteral("The file \"q.orvq\" was saved by a later version of orvquery (its "
                            "format is 2, this program knows up to 1); it is left as it is."));
}

void TestDocument::otherTextsAreRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("what");
    const QByteArray head = "{\"format\": \"orvquery query\", \"version\": 1, ";
    QTest::newRow("empty") << QByteArray() << "it is empty.";
    QTest::newRow("blank") << QByteArray(" \n") << "it is empty.";
    QTest::newRow("no JSON") << QByteArray("SELECT 1") << "it is no JSON from line 1 on (";
    QTest::newRow("marks of a merge") << head + "\n<<<<<<< mine\n\"a\": 1}"
                                      << "it is no JSON from line 2 on (";
    QTest::newRow("list") << QByteArray("[1]") << "it is no JSON object.";
    QTest::newRow("other JSON") << QByteArray("{\"ORDERS\": []}")
                                << "it does not begin with \"format\": \"orvquery query\".";
    QTest::newRow("no version") << QByteArray("{\"format\": \"orvquery query\"}")
                                << "it has no version.";
    QTest::newRow("odd version") << QByteArray(
                                        "{\"format\": \"orvquery query\", \"version\": \"1\"}")
                                 << "it has no version.";
    QTest::newRow("version 0") << QByteArray("{\"format\": \"orvquery query\", \"version\": 0}")
                               << "it has no version.";
    QTest::newRow("query") << head + "\"query\": 5}"
                           << "\"query\" is no object.";
    QTest::newRow("database") << head + "\"database\": []}"
                              << "\"database\" is no object.";
    QTest::newRow("address") << head + "\"database\": {\"address\": 1}}"
                             << "\"address\" is no text.";
    QTest::newRow("sample") << head + "\"database\": {\"sample\": 1}}"
                            << "\"sample\" is neither true nor false.";
    QTest::newRow("typed") << head + "\"typed\": 5}"
                           << "\"typed\" is no list of lines.";
    QTest::newRow("lines") << head + "\"statement\": [\"a\", 1]}"
                           << "\"statement\" is no list of lines.";
}

void TestDocument::otherTextsAreRefused() {
    QFETCH(QByteArray, content);
    QFETCH(QString, what);
    const QString error = errorIn(content);
    QVERIFY2(error.startsWith(name + QStringLiteral(" is no query file: ") + what),
             qPrintable(error));
    QVERIFY2(error.endsWith(u'.'), qPrintable(error));
    // What it is no text at all is told by its line.
    QCOMPARE(errorIn("{\n\xff}"), name + QStringLiteral(" is not valid UTF-8 text (line 2)."));
}

void TestDocument::senselessStateIsRefused() {
    const QString error = errorIn(
        "{\"format\": \"orvquery query\", \"version\": 1,\n"
        " \"query\": {\"joins\": [{\"kind\": \"klInnerJoin\", \"table1\": \"A\", "
        "\"table2\": \"B\"}]}}");
    QCOMPARE(error, name + QStringLiteral(" cannot be opened. The state cannot be restored: "
                                          "joins[0] names an unknown table: A."));
}

void TestDocument::fileCutShortIsRefused() {
    orvtest::HostedBuilder on;
    fill(on);
    const QByteArray text = documentText(documentOf(on.builder));
    // Without the last line feed nothing is missing.
    QCOMPARE(documentText(read(text.chopped(1))), text);
    for (qsizetype size = 0; size < text.size() - 1; ++size) {
        QVERIFY2(errorIn(text.left(size)) != QStringLiteral("(no error)"),
                 qPrintable(QString::number(size)));
    }
}

void TestDocument::otherKeysSurvive() {
    const QByteArray text =
        "{\n"
        "  \"format\": \"orvquery query\",\n"
        "  \"version\": 1,\n"
        "  \"database\": {\n"
        "    \"name\": \"shop\",\n"
        "    \"colour\": \"red\"\n"
        "  },\n"
        "  \"query\": {\n"
        "    \"tables\": [\n"
        "      {\"name\": \"T\", \"alias\": \"T\", \"fields\": [], \"note\": \"ours\"}\n"
        "    ],\n"
        "    \"paper\": [1, 2]\n"
        "  },\n"
        "  \"author\": {\n"
        "    \"id\": 9007199254740993,\n"
        "    \"who\": \"Ann\"\n"
        "  },\n"
        "  \"tags\": [\n"
        "    \"monthly\",\n"
        "    \"draft\"\n"
        "  ]\n"
        "}\n";
    QCOMPARE(documentText(read(text)), text);
}

void TestDocument::otherKeysOfPartsSurviveChanges() {
    orvtest::HostedBuilder on;
    fill(on);
    QJsonObject query = documentOf(on.builder).query;
    query = withKey(query, "paper", QStringLiteral("A4"));
    QStringList names;
    for (int box = 0; box < 3; ++box) {
        names += objectIn(query, "tables", box).value("name").toString();
        query = withKeyIn(query, "tables", box, "note", names.back());
    }
    query = withKeyIn(query, "joins", 0, "why", QStringLiteral("keys"));
    query = withKeyIn(query, "links", 0, "width", 2);
    on.builder.RestoreState(QJsonDocument(query).toJson());
    const OtherKeys others(query, documentOf(on.builder).query);
    // Unchanged, it is the same again.
    QCOMPARE(others.addedTo(documentOf(on.builder).query), query);

    on.builder.WorkArea->bringToFront(on.table(QStringLiteral("E")));
    on.addTable(QStringLiteral("ORDERS"));
    on.table(QStringLiteral("D"))->SetAlias(QStringLiteral("DD"));
    const QJsonObject saved = others.addedTo(documentOf(on.builder).query);
    QCOMPARE(saved.value("paper").toString(), QStringLiteral("A4"));
    QCOMPARE(saved.value("tables").toArray().size(), 4);
    QSet<QString> noted;
    for (int box = 0; box < 4; ++box) {
        const QJsonObject table = objectIn(saved, "tables", box);
        if (!table.contains(QStringLiteral("note"))) continue;
        QCOMPARE(table.value("note"), table.value("name"));
        noted += table.value("name").toString();
    }
    QCOMPARE(noted, QSet<QString>(names.begin(), names.end()));
    QVERIFY(!noted.contains(QStringLiteral("ORDERS")));
}

void TestDocument::otherKeysOfConditionsSurvive() {
    orvtest::HostedBuilder on;
    on.builder.LoadSQL(QStringLiteral("SELECT A FROM T WHERE A = 1 AND B = 2"));
    QJsonObject query = documentOf(on.builder).query;
    QJsonObject where = query.value("where").toObject();
    where = withKeyIn(where, "rows", 1, "note", QStringLiteral("second"));
    query.insert(QStringLiteral("where"), withKey(where, "title", QStringLiteral("root")));
    on.builder.RestoreState(QJsonDocument(query).toJson());
    const OtherKeys others(query, documentOf(on.builder).query);
    on.builder.LoadSQL(QStringLiteral("SELECT A FROM T WHERE C = 5 AND B = 2 AND A = 1"));
    const QJsonObject saved =
        others.addedTo(documentOf(on.builder).query).value("where").toObject();
    QCOMPARE(saved.value("title").toString(), QStringLiteral("root"));
    QCOMPARE(objectIn(saved, "rows", 0).value("note"), QJsonValue(QJsonValue::Undefined));
    QCOMPARE(objectIn(saved, "rows", 1).value("note").toString(), QStringLiteral("second"));
    QCOMPARE(objectIn(saved, "rows", 2).value("note"), QJsonValue(QJsonValue::Undefined));
}

void TestDocument::otherKeysComeBackWithTheirBox() {
    orvtest::HostedBuilder on;
    on.builder.LoadSQL(QStringLiteral("SELECT T.A FROM T, U"));
    const QJsonObject plain = documentOf(on.builder).query;
    QJsonObject query = withKeyIn(plain, "tables", 0, "note", 1);
    const OtherKeys others(query, plain);
    on.builder.Clear();
    QVERIFY(others.addedTo(documentOf(on.builder).query).value("tables").toArray().isEmpty());
    on.builder.RestoreState(QJsonDocument(plain).toJson());
    QCOMPARE(others.addedTo(documentOf(on.builder).query), query);
}

// One that the program has read is gone when the program no longer writes it.
void TestDocument::keysTheProgramKnowsAreItsOwn() {
    orvtest::HostedBuilder on;
    on.builder.LoadSQL(QStringLiteral("SELECT T.A FROM T"));
    const QJsonObject plain = documentOf(on.builder).query;
    const QJsonObject query = withKeyIn(plain, "tables", 0, "collapsed", true);
    on.builder.RestoreState(QJsonDocument(query).toJson());
    const OtherKeys others(query, documentOf(on.builder).query);
    QCOMPARE(objectIn(documentOf(on.builder).query, "tables", 0).value("collapsed"), true);
    QVERIFY(!objectIn(others.addedTo(plain), "tables", 0).contains("collapsed"));
}

void TestDocument::columnsAreThoseOfTheSource() {
    QJsonObject query = queryOn(QStringLiteral("T"), {"A", "B"});
    query.insert(QStringLiteral("allFields"), QJsonArray{"T.A", "T.B"});
    const SchemaFile source(R"({"T": [["N", "ftInteger"], ["b", "ftDate"], ["A", "ftString"]]})",
                            QString());
    const RefreshedQuery result = refreshed(query, source);
    QCOMPARE(fieldsIn(result.query), (QStringList{"N", "B", "A"}));
    QCOMPARE(result.missingColumns, QStringList());
    const QJsonObject box = objectIn(result.query, "tables", 0);
    QCOMPARE(objectIn(box, "fields", 0).value("type").toString(), QStringLiteral("Integer"));
    QCOMPARE(objectIn(box, "fields", 1).value("type").toString(), QStringLiteral("Date"));
    // They follow from the columns.
    QVERIFY(!result.query.contains("allFields"));
    // The same columns again change nothing.
    QCOMPARE(refreshed(result.query, source).query, result.query);
}

void TestDocument::columnsThatAreNeededStay_data() {
    QTest::addColumn<QJsonObject>("part");
    QTest::addColumn<bool>("stays");
    const auto row = [](const char* name, const char* key, const char* json, bool stays) {
        QJsonObject part;
        const QJsonDocument value = QJsonDocument::fromJson(QByteArray("[") + json + "]");
        part.insert(QLatin1String(key), value.array().first());
        QTest::newRow(name) << part << stays;
    };
    row("nothing", "tail", R"("")", false);
    row("column", "columns", R"([["X", "", "T.GONE"]])", true);
    row("column without its table", "columns", R"([["X", "", "GONE + 1"]])", true);
    row("name of a column", "columns", R"([["GONE", "", "T.A"]])", false);
    row("another table's", "columns", R"([["X", "", "U.GONE"]])", false);
    row("longer name", "columns", R"([["X", "", "T.GONE2 + T.A_GONE"]])", false);
    row("condition", "where", R"({"group": "All", "rows": [{"field": "t.gone"}]})", true);
    row("operand", "where", R"({"group": "All", "rows": [{"arguments": ["1", "T.GONE"]}]})", true);
    row("text", "where", R"({"group": "All", "rows": [{"arguments": ["'GONE'"]}]})", false);
    row("group in a group", "having",
        R"({"group": "All", "rows": [{"group": "Any", "rows": [{"field": "GONE"}]}]})", true);
    row("link", "links", R"([{"table1": "U", "field1": "A", "table2": "T", "field2": "GONE"}])",
        true);
    row("link of another", "links",
        R"([{"table1": "U", "field1": "GONE", "table2": "T", "field2": "A"}])", false);
    row("join", "joins", R"([{"text": "T.GONE > 5"}])", true);
    row("tail", "tail", R"("FOR UPDATE OF GONE")", true);
}

void TestDocument::columnsThatAreNeededStay() {
    QFETCH(QJsonObject, part);
    QFETCH(bool, stays);
    QJsonObject query = queryOn(QStringLiteral("T"), {"GONE", "A"});
    query.insert(part.begin().key(), part.begin().value());
    const SchemaFile source(R"({"T": [["A", "ftString"]]})", QString());
    const RefreshedQuery result = refreshed(query, source);
    QCOMPARE(fieldsIn(result.query), stays ? (QStringList{"A", "GONE"}) : QStringList{"A"});
    QCOMPARE(result.missingColumns, stays ? QStringList{"T.GONE"} : QStringList());
}

void TestDocument::missingTablesStayAsTheyAre() {
    const QJsonObject query = queryOn(QStringLiteral("T"), {"A"});
    const SchemaFile other(R"({"U": [["A", "ftString"]]})", QString());
    const SchemaFile procedure(R"({"T": {"fields": [["B", "ftInteger"]], "params": []}})",
                               QString());
    for (const SchemaFile* source : {&other, &procedure}) {
        const RefreshedQuery result = refreshed(query, *source);
        QCOMPARE(result.query, query);
        QCOMPARE(result.missingTables, QStringList{"T"});
    }
}

void TestDocument::statementFileKeepsItsLineBreaks_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("LF") << QByteArray("select a\nfrom b -- c\nwhere d = 'e'\n");
    QTest::newRow("CR LF") << QByteArray("select a\r\nfrom b -- c\r\nwhere d = 'e'\r\n");
    QTest::newRow("LF quoted in CR LF") << QByteArray("select 'a\nb'\r\nfrom c\r\n");
    QTest::newRow("CR LF quoted in LF") << QByteArray("select 'a\r\nb'\nfrom c\n");
}

void TestDocument::statementFileKeepsItsLineBreaks() {
    QFETCH(QByteArray, content);
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.sql"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    const OpenedFile opened = openFile(path);
    QCOMPARE(statementText(opened.document.statement, opened.lineBreak, false), content);
    // The diagram's statement has CR LF, and its texts have what they have.
    const QByteArray lineBreak = opened.lineBreak.toLatin1();
    QCOMPARE(
        statementText(QStringLiteral("SELECT 'a\nb', 'c\r\nd'\r\nFROM e"), opened.lineBreak, false),
        "SELECT 'a\nb', 'c\r\nd'" + lineBreak + "FROM e" + lineBreak);
}

// An editor has one kind of them.
void TestDocument::typedTextTakesTheLineBreaksOfItsFile() {
    const QString typed = QStringLiteral("select 'a\nb'\nfrom c");
    QCOMPARE(statementText(typed, QStringLiteral("\r\n"), true),
             QByteArray("select 'a\r\nb'\r\nfrom c\r\n"));
    QCOMPARE(statementText(typed, QStringLiteral("\n"), true),
             QByteArray("select 'a\nb'\nfrom c\n"));
}

QTEST_MAIN(TestDocument)
#include "tst_app_document.moc"
