// SPDX-License-Identifier: MIT
#include "AppTestTools.h"
#include "connections/SavedConnections.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace orvquery;

class TestConnections : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();

    void lastUsedComesFirst();
    void recentOnesAreBounded();
    void filesAreKeptByTheirFullPath();
    void namesAreKept();
    void useBringsNamedOnesForward();
    void savingAgainReplaces();
    void renaming();
    void forgetting();
    void passwordsAreNeverWritten();
    void malformedSettingsArePassedOver_data();
    void malformedSettingsArePassedOver();

private:
    static DatabaseAddress address(const char* url) {
        return DatabaseAddress::fromUrl(QLatin1String(url));
    }
    [[nodiscard]] QStringList names() const {
        QStringList names;
        for (const SavedConnection& each : m_connections.named()) names += each.name;
        return names;
    }
    [[nodiscard]] QStringList recent() const {
        QStringList urls;
        for (const DatabaseAddress& each : m_connections.recent()) urls += each.toUrl();
        return urls;
    }

    SavedConnections m_connections;
};

void TestConnections::init() {
    QSettings(QStringLiteral("orvquery"), QStringLiteral("orvquery")).clear();
    QCOMPARE(m_connections.named(), std::vector<SavedConnection>());
    QCOMPARE(m_connections.recent(), std::vector<DatabaseAddress>());
}

void TestConnections::lastUsedComesFirst() {
    m_connections.use(address("sqlite:///a.db"));
    m_connections.use(address("firebird://me@host/shop"));
    m_connections.use(address("sqlite:///a.db"));
    QCOMPARE(recent(), QStringList({"sqlite:///a.db", "firebird://me@host/shop"}));
}

void TestConnections::recentOnesAreBounded() {
    for (int number = 0; number < 15; ++number) {
        m_connections.use(address(qPrintable(QStringLiteral("sqlite:///%1.db").arg(number))));
    }
    QCOMPARE(recent().size(), qsizetype(SavedConnections::mostRecent));
    QCOMPARE(recent().first(), QStringLiteral("sqlite:///14.db"));
    QCOMPARE(recent().last(), QStringLiteral("sqlite:///5.db"));
}

void TestConnections::filesAreKeptByTheirFullPath() {
    m_connections.use(address("sqlite://shop.db"));
    QCOMPARE(m_connections.recent().front().database,
             QDir::current().absoluteFilePath(QStringLiteral("shop.db")));
}

void TestConnections::namesAreKept() {
    m_connections.save({QStringLiteral("  Shop, \"old\" %20;  a=b "),
                        address("firebird://me@host:3051//srv/a b.fdb?role=x")});
    const std::vector<SavedConnection> expected = {
        {QStringLiteral("Shop, \"old\" %20; a=b"),
         address("firebird://me@host:3051//srv/a b.fdb?role=x")}};
    QCOMPARE(m_connections.named(), expected);
    QCOMPARE(apptest::errorOf([&] {
                 m_connections.save({QStringLiteral(" "), {}});
             }),
             QStringLiteral("A connection is saved under a name."));
    QCOMPARE(m_connections.named(), expected);
}

void TestConnections::useBringsNamedOnesForward() {
    m_connections.save({QStringLiteral("a"), address("sqlite:///a.db")});
    m_connections.save({QStringLiteral("b"), address("sqlite:///b.db")});
    m_connections.save({QStringLiteral("c"), address("sqlite:///c.db")});
    QCOMPARE(names(), QStringList({"c", "b", "a"}));
    m_connections.use(address("sqlite:///a.db"));
    QCOMPARE(names(), QStringList({"a", "c", "b"}));
}

void TestConnections::savingAgainReplaces() {
    m_connections.save({QStringLiteral("a"), address("sqlite:///a.db")});
    m_connections.save({QStringLiteral("a"), address("sqlite:///other.db")});
    QCOMPARE(names(), QStringList({"a"}));
    QCOMPARE(m_connections.named().front().address, address("sqlite:///other.db"));
}

void TestConnections::renaming() {
    m_connections.save({QStringLiteral("a"), address("sqlite:///a.db")});
    m_connections.save({QStringLiteral("b"), address("sqlite:///b.db")});
    m_connections.rename(QStringLiteral("a"), QStringLiteral(" new "));
    QCOMPARE(names(), QStringList({"b", "new"}));
    m_connections.rename(QStringLiteral("none"), QStringLiteral("x"));
    m_connections.rename(QStringLiteral("b"), QStringLiteral("b"));
    QCOMPARE(
        apptest::errorOf([&] { m_connections.rename(QStringLiteral("b"), QStringLiteral("new")); }),
        QStringLiteral("There is a connection called \"new\" already."));
    QCOMPARE(apptest::errorOf([&] { m_connections.rename(QStringLiteral("b"), QString()); }),
             QStringLiteral("A connection is saved under a name."));
    QCOMPARE(names(), QStringList({"b", "new"}));
}

void TestConnections::forgetting() {
    m_connections.save({QStringLiteral("a"), address("sqlite:///a.db")});
    m_connections.use(address("sqlite:///a.db"));
    m_connections.use(address("sqlite:///b.db"));
    m_connections.use(address("sqlite:///c.db"));
    m_connections.forget(QStringLiteral("none"));
    m_connections.forget(QStringLiteral("a"));
    QCOMPARE(names(), QStringList());
    m_connections.forgetRecent(address("sqlite:///b.db"));
    QCOMPARE(recent(), QStringList({"sqlite:///c.db", "sqlite:///a.db"}));
    m_connections.forgetAllRecent();
    QCOMPARE(recent(), QStringList());
}

void TestConnections::passwordsAreNeverWritten() {
    const DatabaseAddress secret =
        address("firebird://me:s3cret@host/shop?password=s3cret&sslpassword=s3cret");
    m_connections.save({QStringLiteral("a"), secret});
    m_connections.use(secret);
    QSettings settings(QStringLiteral("orvquery"), QStringLiteral("orvquery"));
    const QStringList keys = settings.allKeys();
    QCOMPARE(keys.size(), 2);
    for (const QString& key : keys) {
        const QString text = settings.value(key).toStringList().join(u' ');
        QVERIFY2(!text.contains(QStringLiteral("s3cret")), qPrintable(text));
    }
    QCOMPARE(m_connections.named().front().address, address("firebird://me@host/shop"));
    // Found again, though it is opened with the password.
    m_connections.forgetRecent(secret);
    QCOMPARE(recent(), QStringList());
}

void TestConnections::malformedSettingsArePassedOver_data() {
    QTest::addColumn<QVariant>("value");
    QTest::newRow("number") << QVariant(17);
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\xff", 2));
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("a"), 1}});
    QTest::newRow("other lines") << QVariant(
        QStringList{"", " ", "nonsense", "postgresql://me:pw@host:x/ name", "sqlite:///a.db"});
}

void TestConnections::malformedSettingsArePassedOver() {
    QFETCH(QVariant, value);
    QSettings settings(QStringLiteral("orvquery"), QStringLiteral("orvquery"));
    settings.setValue(QStringLiteral("connections"), value);
    settings.setValue(QStringLiteral("recent"), value);
    QCOMPARE(names(), QStringList());
    for (const QString& url : recent()) QCOMPARE(url, QStringLiteral("sqlite:///a.db"));
    m_connections.use(address("sqlite:///b.db"));
    m_connections.save({QStringLiteral("b"), address("sqlite:///b.db")});
    QCOMPARE(recent().first(), QStringLiteral("sqlite:///b.db"));
    QCOMPARE(names(), QStringList({"b"}));
}

QTEST_GUILESS_MAIN(TestConnections)
#include "tst_app_connections.moc"
