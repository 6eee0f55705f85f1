// SPDX-License-Identifier: MIT
#include "AppTestTools.h"
#include "database/DatabaseAddress.h"
#include "database/Engine.h"
#include "database/OpenDatabase.h"

#include <QDir>
#include <QTemporaryDir>

using namespace orvquery;

// Addresses of all kinds of engines, with engines that exist for their places alone.
class TestAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void parts_data();
    void parts();
    void options();
    void secretsAreNotWritten_data();
    void secretsAreNotWritten();
    void passwordsAmongOptions();
    void dataSourceOfManyParts();
    void optionsBesideTheSource();
    void roundTrips_data();
    void roundTrips();
    void malformed_data();
    void malformed();
    void whatLooksLikeAnAddress();
    void filesOfThisComputer();
    void titles();
    void optionsAsText();
    void fileAddressIsToldByContent();
    void sameDatabase();
    void enginesThatCannotBeUsed();
    void whatEnginesCannotDoWithout_data();
    void whatEnginesCannotDoWithout();
    void optionsThatEnginesDoNotKnow_data();
    void optionsThatEnginesDoNotKnow();
};

void TestAddress::initTestCase() {
    const auto engine = [](const char* scheme, const QStringList& others, Engine::Place place) {
        return Engine{QLatin1String(scheme),
                      others,
                      QLatin1String(scheme),
                      QStringLiteral("QSQLITE"),
                      place,
                      -1,
                      nullptr};
    };
    std::vector<Engine> all = {
        engine("sqlite", {QStringLiteral("file")}, Engine::Place::File),
        engine("firebird", {}, Engine::Place::FileOrServer),
        engine("postgresql", {QStringLiteral("postgres")}, Engine::Place::Server),
        engine("mysql", {QStringLiteral("mariadb")}, Engine::Place::Server),
        engine("odbc", {}, Engine::Place::DataSource),
        engine("absent", {}, Engine::Place::Server)};
    all.back().driver = QStringLiteral("QNONE");
    setEngines(all);
}

void TestAddress::cleanupTestCase() {
    setEngines({});
}

void TestAddress::parts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("database");
    const auto row = [](const char* text, const char* host, int port, const char* user,
                        const char* password, const QString& database) {
        QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(host) << port
                            << QString::fromUtf8(user) << QString::fromUtf8(password) << database;
    };
    const auto file = [&](const char* text, const QString& path) {
        row(text, "", -1, "", "", path);
    };
    const QString home = QDir::homePath();

    file("sqlite:///srv/shop.db", "/srv/shop.db");
    file("SQLite:///srv/Shop.DB", "/srv/Shop.DB");
    file("file:///srv/shop.db", "/srv/shop.db");
    file("file://localhost/srv/shop.db", "/srv/shop.db");
    file("sqlite://shop.db", "shop.db");
    file("sqlite://./shop.db", "shop.db");
    file("sqlite://../data/shop.db", "../data/shop.db");
    file("sqlite://data/shop.db", "data/shop.db");
    file("sqlite://~/shop.db", home + "/shop.db");
    file("sqlite:///~/shop.db", home + "/shop.db");
    file("sqlite://~x.db", "~x.db");
    file("sqlite:///a%20b%23c%3F.db", "/a b#c?.db");
    file("sqlite:///a b#c@d:e.db", "/a b#c@d:e.db");
    file("sqlite:///100%.db", "/100%.db");
    file("sqlite:///b%C3%BCcher.db", QStringLiteral("/b\u00fccher.db"));
    file("  sqlite:///srv/shop.db\n", "/srv/shop.db");
    file("sqlite:///C:/data/shop.db", "C:/data/shop.db");
    file("sqlite:///C:\\data\\shop.db", "C:\\data\\shop.db");
    file("sqlite:////server/share/shop.db", "//server/share/shop.db");
    file("firebird:///srv/shop.fdb", "/srv/shop.fdb");
    file("firebird://~/shop.fdb", home + "/shop.fdb");
    file("firebird://./shop.fdb", "shop.fdb");
    file("firebird://../shop.fdb", "../shop.fdb");
    file("firebird:///C:/data/shop.fdb", "C:/data/shop.fdb");
    row("firebird://me:pw@/srv/a@b.fdb", "", -1, "me", "pw", "/srv/a@b.fdb");
    row("firebird://me@./shop.fdb", "", -1, "me", "", "shop.fdb");

    row("firebird://host/alias", "host", -1, "", "", "alias");
    row("firebird://host:3051/alias", "host", 3051, "", "", "alias");
    row("firebird://host//srv/shop.fdb", "host", -1, "", "", "/srv/shop.fdb");
    row("firebird://host/srv/shop.fdb", "host", -1, "", "", "/srv/shop.fdb");
    row("firebird://host/srv%2Fshop.fdb", "host", -1, "", "", "srv/shop.fdb");
    row("firebird://host/C:/data/shop.fdb", "host", -1, "", "", "C:/data/shop.fdb");

    row("postgresql://me:pw@host:5433/db", "host", 5433, "me", "pw", "db");
    row("postgres://host/db", "host", -1, "", "", "db");
    row("postgresql://host", "host", -1, "", "", "");
    row("postgresql://host/", "host", -1, "", "", "");
    row("postgresql://host:/db", "host", -1, "", "", "db");
    row("postgresql:///db", "localhost", -1, "", "", "db");
    row("postgresql://", "localhost", -1, "", "", "");
    row("postgresql://me@/db", "localhost", -1, "me", "", "db");
    row("postgresql://:5433/db", "localhost", 5433, "", "", "db");
    row("postgresql://Host.Example/Db", "Host.Example", -1, "", "", "Db");
    row("postgresql://host/a%2Fb", "host", -1, "", "", "a/b");
    row("mysql://me%40corp:p%2Fw%3A%40@host/db", "host", -1, "me@corp", "p/w:@", "db");
    row("mariadb://me@corp.example:pw@host/db", "host", -1, "me@corp.example", "pw", "db");
    row("mysql://me:p:w@host/db", "host", -1, "me", "p:w", "db");
    row("mysql://me:100%@host/db", "host", -1, "me", "100%", "db");
    row("mysql://me:p#w@host/db", "host", -1, "me", "p#w", "db");
    row("postgresql://[::1]/db", "::1", -1, "", "", "db");
    row("postgresql://me:pw@[2001:db8::7]:5433/db", "2001:db8::7", 5433, "me", "pw", "db");
    row("postgresql://[fe80::1%25eth0]/db", "fe80::1%eth0", -1, "", "", "db");
    row("unknown://host/db", "host", -1, "", "", "db");

    row("odbc://Shop", "", -1, "", "", "Shop");
    row("odbc://Shop/", "", -1, "", "", "Shop");
    row("odbc://My Shop", "", -1, "", "", "My Shop");
    row("odbc://me:pw@My%20Shop", "", -1, "me", "pw", "My Shop");
    row("odbc:///?Driver=x", "", -1, "", "", "");
}

void TestAddress::parts() {
    QFETCH(QString, text);
    const DatabaseAddress address = DatabaseAddress::fromUrl(text);
    QTEST(address.host, "host");
    QTEST(address.port, "port");
    QTEST(address.user, "user");
    QTEST(address.password, "password");
    QTEST(address.database, "database");
}

void TestAddress::options() {
    const DatabaseAddress address = DatabaseAddress::fromUrl(
        QStringLiteral("postgresql://host/db?sslmode=require&application%20name=a%26b&empty="));
    QCOMPARE(address.options.queryItemValue(QStringLiteral("sslmode")), QStringLiteral("require"));
    const QList<std::pair<QString, QString>> items = address.options.queryItems(QUrl::FullyDecoded);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[1].first, QStringLiteral("application name"));
    QCOMPARE(items[1].second, QStringLiteral("a&b"));
    QCOMPARE(items[2].second, QString());
}

void TestAddress::secretsAreNotWritten_data() {
    QTest::addColumn<QString>("text");
    for (const char* text :
         {"postgresql://me:s3cret@host/db", "postgresql://host/db?password=s3cret&user=me",
          "firebird://me:s3cret@/srv/shop.fdb", "odbc://me:s3cret@Shop",
          "odbc:///?Driver={x};PWD=s3cret", "odbc:///?Driver={x};Uid=me;Pwd={s3cret;}",
          "odbc://shop;UID=me;PWD=s3cret", "odbc://shop;UID=me;PWD=s3@s3cret",
          "odbc://shop;UID=me;PWD=s3cret?s3cret&s3cret", "odbc://shop%3BUID%3Dme%3BPWD%3Ds3cret",
          "odbc:///Driver={x};PWD={s3cret;s3cret}", "odbc:///DRIVER=x;pwd = s3cret",
          "postgresql://host/db?sslpassword=s3cret", "odbc://Shop?AccessToken=s3cret"}) {
        QTest::newRow(text) << QString::fromLatin1(text);
    }
}

void TestAddress::secretsAreNotWritten() {
    QFETCH(QString, text);
    const DatabaseAddress address = DatabaseAddress::fromUrl(text);
    QVERIFY2(!address.toUrl().contains(QStringLiteral("s3cret")), qPrintable(address.toUrl()));
    QVERIFY(!address.title().contains(QStringLiteral("s3cret")));
}

void TestAddress::passwordsAmongOptions() {
    const DatabaseAddress address = DatabaseAddress::fromUrl(
        QStringLiteral("postgresql://host/db?password=s3cret&user=me&sslmode=require"));
    QCOMPARE(address.user, QStringLiteral("me"));
    QCOMPARE(address.password, QStringLiteral("s3cret"));
    QCOMPARE(address.toUrl(), QStringLiteral("postgresql://me@host/db?sslmode=require"));
}

void TestAddress::dataSourceOfManyParts() {
    const DatabaseAddress address = DatabaseAddress::fromUrl(
        QStringLiteral("odbc:///?Driver={SQL; Server};Server=h,1433;UID=me;PWD=s3cret"));
    const QList<std::pair<QString, QString>> expected = {
        {QStringLiteral("Driver"), QStringLiteral("{SQL; Server}")},
        {QStringLiteral("Server"), QStringLiteral("h,1433")}};
    QCOMPARE(address.options.queryItems(QUrl::FullyDecoded), expected);
    QCOMPARE(address.user, QStringLiteral("me"));
    QCOMPARE(address.password, QStringLiteral("s3cret"));
    DatabaseAddress written = DatabaseAddress::fromUrl(address.toUrl());
    written.password = address.password;
    QCOMPARE(written, address);
}

void TestAddress::optionsBesideTheSource() {
    const DatabaseAddress named =
        DatabaseAddress::fromUrl(QStringLiteral("odbc://shop;UID=me;PWD=s3@cret?;Port=5"));
    QCOMPARE(named.database, QStringLiteral("shop"));
    QCOMPARE(named.user, QStringLiteral("me"));
    QCOMPARE(named.password, QStringLiteral("s3@cret?"));
    QCOMPARE(named.optionsText(), QStringLiteral("Port=5"));
    QCOMPARE(named.toUrl(), QStringLiteral("odbc://me@shop?Port=5"));
    QCOMPARE(named.title(), QStringLiteral("shop"));
    const DatabaseAddress unnamed =
        DatabaseAddress::fromUrl(QStringLiteral("odbc:///Driver={a; b};Server=h;PWD=s3cret"));
    QCOMPARE(unnamed.database, QString());
    QCOMPARE(unnamed.password, QStringLiteral("s3cret"));
    QCOMPARE(unnamed.optionsText(), QStringLiteral("Driver={a; b}; Server=h"));
    const DatabaseAddress person =
        DatabaseAddress::fromUrl(QStringLiteral("odbc://me:pw@shop;A=b"));
    QCOMPARE(person.user, QStringLiteral("me"));
    QCOMPARE(person.password, QStringLiteral("pw"));
    QCOMPARE(person.database, QStringLiteral("shop"));
}

void TestAddress::roundTrips_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("database");
    const auto row = [](const char* scheme, const char* host, int port, const char* user,
                        const char* database) {
        QTest::addRow("%s %s %s %s", scheme, host, user, database)
            << QString::fromLatin1(scheme) << QString::fromLatin1(host) << port
            << QString::fromLatin1(user) << QString::fromUtf8(database);
    };
    for (const char* path :
         {"/srv/shop.db", "shop.db", "a/b.db", "/a b#c?d%20e&f=g;.db", "C:/x/y.db", "C:\\x\\y.db",
          "/C:/odd.db", "/~/odd.db", "~/odd.db", "~", "../up.db", "//server/share/x.db",
          "\\\\server\\share\\x.db", "/b\303\274cher.db", "a@b:c.db", ""}) {
        row("sqlite", "", -1, "", path);
        row("firebird", "", -1, "me", path);
    }
    for (const char* path : {"alias", "/srv/shop.fdb", "srv/shop.fdb", "C:/x.fdb", "a@b", ""}) {
        row("firebird", "host", 3051, "", path);
    }
    row("postgresql", "host", 5433, "me@corp:x", "db");
    row("postgresql", "::1", -1, "", "a/b?c#d@e");
    row("postgresql", "fe80::1%eth0", 1, "", "db");
    row("postgresql", "localhost", -1, "", "");
    row("odbc", "", -1, "me", "My Shop/2@x");
    row("odbc", "", -1, "", "");
    row("odbc", "", -1, "me", "");
}

void TestAddress::roundTrips() {
    QFETCH(QString, scheme);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, database);
    DatabaseAddress address{scheme, host, port, user, {}, database};
    if (scheme == u"sqlite") address.user.clear();
    address.setOptionsText(QStringLiteral("a=1 + 1; b c=x&y=%41;d={e;f}"));
    const QString url = address.toUrl();
    const DatabaseAddress read = DatabaseAddress::fromUrl(url);
    QVERIFY2(read == address, qPrintable(url + u' ' + read.database));
    QCOMPARE(read.toUrl(), url);
    QVERIFY(!url.contains(u' '));
}

void TestAddress::malformed_data() {
    QTest::addColumn<QString>("text");
    for (const char* text :
         {"", "s3cret", "me:s3cret@host", "://s3cret", "1x://s3cret", "postgresql:/s3cret",
          "postgresql://me:s3cret@host:99999/db", "postgresql://me:s3cret@host:0/db",
          "postgresql://me:s3cret@host:x/db", "postgresql://me:s3/s3cret@host/db",
          "postgresql://me:12/s3cret@host/db", "postgresql://me:12?s3cret@host/db",
          "postgresql://me:s3cret@ho st/db", "postgresql://me:s3cret@[::1/db",
          "postgresql://me:s3cret@[]/db", "postgresql://me:s3cret@[::1]x/db",
          "postgresql://me:s3cret@::1/db"}) {
        QTest::newRow(text) << QString::fromLatin1(text);
    }
}

void TestAddress::malformed() {
    QFETCH(QString, text);
    const QString error = apptest::errorOf([&] { (void)DatabaseAddress::fromUrl(text); });
    QVERIFY2(error.startsWith(QStringLiteral("The address cannot be read: ")) ||
                 error.startsWith(QStringLiteral("An address of a database begins with")),
             qPrintable(error));
    QVERIFY(error.endsWith(u'.'));
    QVERIFY(!error.contains(QStringLiteral("s3")));
}

void TestAddress::whatLooksLikeAnAddress() {
    QVERIFY(DatabaseAddress::isUrl(QStringLiteral("sqlite:///x")));
    QVERIFY(DatabaseAddress::isUrl(QStringLiteral(" PostgreSQL://x")));
    QVERIFY(!DatabaseAddress::isUrl(QStringLiteral("C://x.db")));
    QVERIFY(!DatabaseAddress::isUrl(QStringLiteral("C:\\x.db")));
    QVERIFY(!DatabaseAddress::isUrl(QStringLiteral("/a/b://c.db")));
    QVERIFY(!DatabaseAddress::isUrl(QStringLiteral("shop.db")));
}

void TestAddress::filesOfThisComputer() {
    const auto read = [](const char* text) {
        return DatabaseAddress::fromUrl(QLatin1String(text));
    };
    QVERIFY(read("sqlite:///x.db").isFile());
    QVERIFY(read("firebird:///x.fdb").isFile());
    QVERIFY(!read("firebird://host/x").isFile());
    QVERIFY(!read("postgresql:///x").isFile());
    QVERIFY(!read("odbc://x").isFile());
    QCOMPARE(read("sqlite://shop.db").absolute().database,
             QDir::current().absoluteFilePath(QStringLiteral("shop.db")));
    QCOMPARE(read("firebird://host/shop").absolute(), read("firebird://host/shop"));
    QCOMPARE(read("odbc://shop").absolute(), read("odbc://shop"));
}

void TestAddress::titles() {
    const auto title = [](const char* text) {
        return DatabaseAddress::fromUrl(QLatin1String(text)).title();
    };
    QCOMPARE(title("sqlite:///srv/shop.db"), QStringLiteral("shop.db"));
    QCOMPARE(title("firebird:///srv/shop.fdb"), QStringLiteral("shop.fdb"));
    QCOMPARE(title("firebird://host//srv/shop.fdb"), QStringLiteral("shop.fdb on host"));
    QCOMPARE(title("postgresql://me:pw@host/shop"), QStringLiteral("shop on host"));
    QCOMPARE(title("postgresql://host"), QStringLiteral("host"));
    QCOMPARE(title("odbc://me@My Shop"), QStringLiteral("My Shop"));
    QCOMPARE(title("odbc:///?Driver=x;Server=h"), QStringLiteral("h"));
}

void TestAddress::optionsAsText() {
    DatabaseAddress address;
    address.setOptionsText(QStringLiteral(" sslmode = require ;; Driver={a;b};=x;flag"));
    QCOMPARE(address.optionsText(), QStringLiteral("sslmode=require; Driver={a;b}; flag="));
    DatabaseAddress again;
    again.setOptionsText(address.optionsText());
    QCOMPARE(again, address);
    address.setOptionsText({});
    QCOMPARE(address, DatabaseAddress());
}

void TestAddress::fileAddressIsToldByContent() {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shop.fdb"));
    QVERIFY(apptest::runStatements(path, {QStringLiteral("CREATE TABLE t (x)")}));
    const DatabaseAddress address = databaseAddress(QUrl::fromLocalFile(path).toString());
    QCOMPARE(address.scheme, QStringLiteral("sqlite"));
    QCOMPARE(address.database, path);
    QCOMPARE(databaseAddress(path), address);
    QCOMPARE(apptest::errorOf([] { (void)databaseAddress(QStringLiteral("~/no such file.db")); }),
             QStringLiteral("The database file \"%1/no such file.db\" does not exist.")
                 .arg(QDir::homePath()));
}

void TestAddress::sameDatabase() {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("shop.db"));
    QVERIFY(apptest::runStatements(path, {QStringLiteral("CREATE TABLE t (x)")}));
#ifdef Q_OS_UNIX
    const QString link = folder.filePath(QStringLiteral("link.db"));
    QVERIFY(QFile::link(path, link));
    QVERIFY(isSameDatabase(databaseAddress(path), databaseAddress(link)));
#endif
    const auto isSame = [](const char* left, const char* right) {
        return isSameDatabase(DatabaseAddress::fromUrl(QLatin1String(left)),
                              DatabaseAddress::fromUrl(QLatin1String(right)));
    };
    QVERIFY(isSame("postgresql://me:a@host/shop", "postgresql://me:b@host/shop"));
    QVERIFY(!isSame("postgresql://me@host/shop", "postgresql://you@host/shop"));
    QVERIFY(!isSame("postgresql://me@host/shop", "postgresql://me@host/other"));
    QVERIFY(!isSame("sqlite:///no/a.db", "sqlite:///no/b.db"));
}

void TestAddress::enginesThatCannotBeUsed() {
    const auto errorOf = [](const char* text) {
        return apptest::errorOf(
            [&] { (void)requireEngine(DatabaseAddress::fromUrl(QLatin1String(text))); });
    };
    QCOMPARE(errorOf("oracle://me:s3cret@host/db"),
             QStringLiteral("There is no kind of database called \"oracle\"; addresses begin with "
                            "sqlite://, firebird://, postgresql://, mysql://, odbc://, "
                            "absent://."));
    QCOMPARE(errorOf("absent://me:s3cret@host/db"),
             QStringLiteral("absent databases cannot be opened: Qt's driver QNONE is not "
                            "installed."));
    QCOMPARE(requireEngine(DatabaseAddress::fromUrl(QStringLiteral("postgres://x"))).scheme,
             QStringLiteral("postgresql"));
    Engine engine;
    engine.title = QStringLiteral("PostgreSQL");
    engine.driver = QStringLiteral("QPSQL");
    const bool isThere = QSqlDatabase::isDriverAvailable(engine.driver);
    QCOMPARE(driverProblem(engine),
             isThere ? QString()
                     : QStringLiteral("PostgreSQL databases cannot be opened: Qt's driver QPSQL "
                                      "(package libqt6sql6-psql) is not installed."));
}

void TestAddress::whatEnginesCannotDoWithout_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("sentence");
    const auto row = [](const char* url, const char* sentence) {
        QTest::newRow(url) << QString::fromLatin1(url) << QString::fromLatin1(sentence);
    };
    const char* const noFile = "The database file is not named yet.";
    row("sqlite://", noFile);
    row("sqlite://a.db", "");
    // These take the name of whoever asks, and that one's database or none.
    row("postgresql://localhost/", "");
    row("mariadb://localhost/", "");
    row("firebird://", noFile);
    row("firebird:///a.fdb", "");
    row("firebird://me@host/",
        "The database is not named yet: by its alias or its path on the server.");
    row("firebird://host/shop", "The user is not named yet: Firebird's servers ask for one.");
    row("firebird://me@host/shop", "");
    row("odbc:///", "The address names no data source.");
    row("odbc://shop", "");
    row("odbc:///?Driver=SQLite3", "");
}

// This one and those behind it have the program's own engines.
void TestAddress::whatEnginesCannotDoWithout() {
    setEngines({});
    QFETCH(QString, url);
    qunsetenv("ISC_USER");
    const DatabaseAddress address = DatabaseAddress::fromUrl(url);
    QTEST(missingPart(address), "sentence");
    if (!address.host.isEmpty() && address.user.isEmpty()) {
        // Firebird's library has it from there.
        qputenv("ISC_USER", "me");
        QCOMPARE(missingPart(address), QString());
    }
}

void TestAddress::optionsThatEnginesDoNotKnow_data() {
    setEngines({});
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    const auto row = [](const char* url, const char* name) {
        // Where its driver is not installed that is told first; SQLite's always is.
        const QString scheme = QString::fromLatin1(url).section(u':', 0, 0);
        if (!driverProblem(*engineOf(scheme)).isEmpty()) return;
        QTest::newRow(url) << QString::fromLatin1(url) << QString::fromLatin1(name);
    };
    row("sqlite:///a.db?mode=rw", "mode");
    row("firebird:///a.fdb?role=READERS", "role");
    // The program could not read the texts any more.
    row("firebird:///a.fdb?isc_dpb_lc_ctype=NONE", "isc_dpb_lc_ctype");
    row("firebird:///a.fdb?isc_dpb_sql_role_name=a;b=c", "b");
    row("mariadb://host/shop?charset=latin1", "charset");
    row("mariadb://host/shop?ssl_ca=a%3Bb", "ssl_ca");
    row("postgresql://host/shop?a%20b=c", "a b");
    row("postgresql://host/shop?sslmode=a%3Bb", "sslmode");
}

// Before anything else is tried.
void TestAddress::optionsThatEnginesDoNotKnow() {
    setEngines({});
    QFETCH(QString, url);
    QFETCH(QString, name);
    const DatabaseAddress address = DatabaseAddress::fromUrl(url);
    QCOMPARE(apptest::errorOf([&] { (void)openDatabase(address); }),
             QStringLiteral("The option \"%1\" of the address cannot be used.").arg(name));
}

QTEST_GUILESS_MAIN(TestAddress)
#include "tst_app_address.moc"
