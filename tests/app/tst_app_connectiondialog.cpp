// SPDX-License-Identifier: MIT
#include "ConnectionDesk.h"
#include "window/ConnectionForm.h"

#include <QCheckBox>
#include <QDir>

using namespace orvquery;

// The dialog over engines that exist for their places alone.
class TestConnectionDialog : public QObject, protected apptest::ConnectionDesk {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUp(); }
    void cleanupTestCase() { tearDown(); }
    void init() { begin(); }
    void cleanup() { end(); }

    void fieldsDependOnKind_data();
    void fieldsDependOnKind();
    void missingDriverCannotBeChosen();
    void defaultPortIsShown();
    void typedAddressFillsForm();
    void formWritesAddress();
    void passwordOfSourceIsNotWritten();
    void noHostIsThisComputer();
    void passwordMovesOutOfTheLine();
    void passwordIsHiddenUntilShown();
    void malformedAddressIsTold();
    void hostDecidesWhetherItIsAFile();
    void savedOneFillsForm();
    void savingAndForgetting();
    void renamingInTheList();
    void enterConnects();
    void connectNeedsAFile();
    void whatIsMissingIsTold();
    void typedNameIsHandedOver();
    void takenNameIsTold();
    void beginsWithTheLastOne();
    void rowsAreAligned_data();
    void rowsAreAligned();
    void everyKeyIsThereOnce_data();
    void everyKeyIsThereOnce();
    void problemIsShown();
    void keysReachEverything();
};

void TestConnectionDialog::fieldsDependOnKind_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("file") << "sqlite" << QStringList{"database", "browse", "options"};
    QTest::newRow("either") << "firebird" << QStringList{"host",     "port",   "user",   "password",
                                                         "database", "browse", "options"};
    QTest::newRow("server") << "postgresql" << QStringList{"host",     "port",     "user",
                                                           "password", "database", "options"};
    QTest::newRow("data source") << "odbc"
                                 << QStringList{"user", "password", "database", "options"};
}

void TestConnectionDialog::fieldsDependOnKind() {
    QFETCH(QString, scheme);
    QFETCH(QStringList, fields);
    choose(qPrintable(scheme));
    QStringList shown;
    for (const char* name : {"host", "port", "user", "password", "database", "browse", "options"}) {
        if (child<QWidget>(name)->isVisible()) shown += QLatin1String(name);
    }
    QCOMPARE(shown, fields);
    QCOMPARE(m_dialog->address().scheme, scheme);
}

void TestConnectionDialog::missingDriverCannotBeChosen() {
    QCOMPARE(kind().count(), 5);
    const QModelIndex absent = kind().model()->index(3, 0);
    QCOMPARE(absent.data().toString(), QStringLiteral("Absent"));
    QVERIFY(!(absent.flags() & Qt::ItemIsEnabled));
    const QString why =
        QStringLiteral("Absent databases cannot be opened: Qt's driver QNONE is not installed.");
    QCOMPARE(absent.data(Qt::ToolTipRole).toString(), why);
    QVERIFY(kind().model()->index(2, 0).flags() & Qt::ItemIsEnabled);
    type("address", QStringLiteral("absent://host/db"));
    QCOMPARE(state(), why);
    QCOMPARE(m_dialog->address().scheme, QStringLiteral("sqlite"));
}

void TestConnectionDialog::defaultPortIsShown() {
    choose("postgresql");
    QCOMPARE(child<QLineEdit>("port")->placeholderText(), QStringLiteral("5432"));
    QCOMPARE(m_dialog->address().port, -1);
    type("port", QStringLiteral("54x33"));
    QCOMPARE(m_dialog->address().port, 5433);
    QCOMPARE(field("address"), QStringLiteral("postgresql://localhost:5433/"));
}

void TestConnectionDialog::typedAddressFillsForm() {
    type("address", QStringLiteral("postgresql://me@[::1]:5433/shop?sslmode=require"));
    QCOMPARE(state(), QString());
    QCOMPARE(kind().currentText(), QStringLiteral("PostgreSQL"));
    QCOMPARE(field("host"), QStringLiteral("::1"));
    QCOMPARE(field("port"), QStringLiteral("5433"));
    QCOMPARE(field("user"), QStringLiteral("me"));
    QCOMPARE(field("database"), QStringLiteral("shop"));
    QCOMPARE(field("options"), QStringLiteral("sslmode=require"));
    // What a person types is not rewritten meanwhile.
    QCOMPARE(field("address"), QStringLiteral("postgresql://me@[::1]:5433/shop?sslmode=require"));
}

void TestConnectionDialog::formWritesAddress() {
    choose("firebird");
    type("host", QStringLiteral("host"));
    type("port", QStringLiteral("3051"));
    type("user", QStringLiteral("me@corp"));
    type("password", QStringLiteral("s3cret"));
    type("database", QStringLiteral("/srv/shop.fdb"));
    type("options", QStringLiteral("role=x; lc=y z"));
    QCOMPARE(field("address"),
             QStringLiteral("firebird://me%40corp@host:3051//srv/shop.fdb?role=x&lc=y%20z"));
    QCOMPARE(m_dialog->address().password, QStringLiteral("s3cret"));
    DatabaseAddress expected = DatabaseAddress::fromUrl(field("address"));
    expected.password = QStringLiteral("s3cret");
    QCOMPARE(m_dialog->address(), expected);
}

void TestConnectionDialog::passwordOfSourceIsNotWritten() {
    choose("odbc");
    type("database", QStringLiteral("shop;UID=me;PWD=s3cret"));
    QCOMPARE(field("address"), QStringLiteral("odbc://me@shop"));
    QCOMPARE(m_dialog->address().password, QStringLiteral("s3cret"));
}

void TestConnectionDialog::noHostIsThisComputer() {
    choose("postgresql");
    QCOMPARE(child<QLineEdit>("host")->placeholderText(), QStringLiteral("localhost"));
    type("database", QStringLiteral("shop"));
    QCOMPARE(m_dialog->address().host, QStringLiteral("localhost"));
    choose("sqlite");
    type("database", QStringLiteral("~/shop.db"));
    QCOMPARE(m_dialog->address().database, QDir::homePath() + QStringLiteral("/shop.db"));
}

void TestConnectionDialog::passwordMovesOutOfTheLine() {
    type("address", QStringLiteral("postgresql://me:s3cret@host/shop"));
    QCOMPARE(field("password"), QStringLiteral("s3cret"));
    child<QLineEdit>("options")->setFocus();
    QCOMPARE(field("address"), QStringLiteral("postgresql://me@host/shop"));
    QCOMPARE(m_dialog->address().password, QStringLiteral("s3cret"));
    // The line never has one; going on with it does not lose the one in the field.
    child<QLineEdit>("address")->end(false);
    QTest::keyClicks(child<QLineEdit>("address"), QStringLiteral("2"));
    QCOMPARE(m_dialog->address().database, QStringLiteral("shop2"));
    QCOMPARE(m_dialog->address().password, QStringLiteral("s3cret"));
}

void TestConnectionDialog::passwordIsHiddenUntilShown() {
    choose("postgresql");
    auto* password = child<QLineEdit>("password");
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    child<QCheckBox>("showPassword")->click();
    QCOMPARE(password->echoMode(), QLineEdit::Normal);
    child<QCheckBox>("showPassword")->click();
    QCOMPARE(password->echoMode(), QLineEdit::Password);
}

void TestConnectionDialog::malformedAddressIsTold() {
    type("address", QStringLiteral("postgresql://me:s3cret@host:x/"));
    QVERIFY(state().startsWith(QStringLiteral("The address cannot be read: ")));
    QVERIFY(!state().contains(QStringLiteral("s3cret")));
    // Nothing else can be done with it.
    click("connect");
    QVERIFY(m_dialog->isVisible());
    click("test");
    click("save");
    QCOMPARE(list().count(), 0);
    QCOMPARE(m_started.available(), 0);
    type("address", QStringLiteral("nothing://host/db"));
    QVERIFY(state().startsWith(QStringLiteral("There is no kind of database called \"nothing\"")));
    // A field that is filled in by hand counts again.
    type("database", QStringLiteral("x.db"));
    QCOMPARE(state(), QString());
}

void TestConnectionDialog::hostDecidesWhetherItIsAFile() {
    choose("firebird");
    QVERIFY(child<QPushButton>("browse")->isEnabled());
    QVERIFY(!child<QLineEdit>("port")->isEnabled());
    QCOMPARE(child<QLineEdit>("database")->accessibleName(), QStringLiteral("Database file"));
    type("host", QStringLiteral("h"));
    QVERIFY(!child<QPushButton>("browse")->isEnabled());
    QVERIFY(child<QLineEdit>("port")->isEnabled());
    QCOMPARE(child<QLineEdit>("database")->accessibleName(), QStringLiteral("Database"));
}

void TestConnectionDialog::savedOneFillsForm() {
    SavedConnections().save({QStringLiteral("Shop"), DatabaseAddress::fromUrl(QStringLiteral(
                                                         "postgresql://me@host/shop"))});
    SavedConnections().save(
        {QStringLiteral("File"), DatabaseAddress::fromUrl(QStringLiteral("sqlite:///a.db"))});
    reopen();
    QCOMPARE(list().count(), 2);
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {},
                      list().visualItemRect(list().item(1)).center());
    QCOMPARE(field("name"), QStringLiteral("Shop"));
    QCOMPARE(field("host"), QStringLiteral("host"));
    QCOMPARE(field("address"), QStringLiteral("postgresql://me@host/shop"));
    QTest::keyClick(&list(), Qt::Key_Up);
    QCOMPARE(field("name"), QStringLiteral("File"));
    QCOMPARE(m_dialog->address().database, QStringLiteral("/a.db"));
}

void TestConnectionDialog::savingAndForgetting() {
    type("address", QStringLiteral("postgresql://me:s3cret@host/shop"));
    QVERIFY(!child<QPushButton>("forget")->isEnabled());
    click("save");
    QCOMPARE(field("name"), QStringLiteral("shop on host"));
    QCOMPARE(state(), QStringLiteral("Saved, without the password."));
    const std::vector<SavedConnection> expected = {
        {QStringLiteral("shop on host"),
         DatabaseAddress::fromUrl(QStringLiteral("postgresql://me@host/shop"))}};
    QCOMPARE(SavedConnections().named(), expected);
    QCOMPARE(m_dialog->address().password, QStringLiteral("s3cret"));
    QCOMPARE(list().currentItem()->text(), QStringLiteral("shop on host"));
    click("forget");
    QCOMPARE(list().count(), 0);
    QVERIFY(SavedConnections().named().empty());
}

void TestConnectionDialog::renamingInTheList() {
    const DatabaseAddress address = DatabaseAddress::fromUrl(QStringLiteral("sqlite:///a.db"));
    SavedConnections().save({QStringLiteral("a"), address});
    SavedConnections().save({QStringLiteral("b"), address});
    reopen();
    list().setCurrentRow(0);
    list().item(0)->setText(QStringLiteral(" new  name "));
    QCOMPARE(list().item(0)->text(), QStringLiteral("new name"));
    QCOMPARE(field("name"), QStringLiteral("new name"));
    QCOMPARE(SavedConnections().named().front().name, QStringLiteral("new name"));
    list().item(0)->setText(QStringLiteral("a"));
    QCOMPARE(state(), QStringLiteral("There is a connection called \"a\" already."));
    QCOMPARE(list().item(0)->text(), QStringLiteral("new name"));
}

void TestConnectionDialog::enterConnects() {
    const QSignalSpy accepted(m_dialog.get(), &QDialog::accepted);
    type("database", m_database);
    QTest::keyClick(child<QLineEdit>("database"), Qt::Key_Return);
    QCOMPARE(accepted.size(), 1);
    QCOMPARE(m_dialog->address().database, m_database);

    reopen();
    const QSignalSpy again(m_dialog.get(), &QDialog::accepted);
    type("address", QStringLiteral("postgresql://host/shop"));
    QTest::keyClick(child<QLineEdit>("address"), Qt::Key_Enter);
    QCOMPARE(again.size(), 1);
}

void TestConnectionDialog::connectNeedsAFile() {
    const QSignalSpy accepted(m_dialog.get(), &QDialog::accepted);
    click("connect");
    QCOMPARE(state(), QStringLiteral("The database file is not named yet."));
    QCOMPARE(accepted.size(), 0);
    choose("postgresql");
    click("connect");
    QCOMPARE(accepted.size(), 1);
}

void TestConnectionDialog::whatIsMissingIsTold() {
    const QSignalSpy accepted(m_dialog.get(), &QDialog::accepted);
    const auto tell = [&](const char* button, const char* sentence, const char* field) {
        m_dialog->setProblem(QString());
        click(button);
        QCOMPARE(state(), QLatin1String(sentence));
        QCOMPARE(m_dialog->focusWidget()->objectName(), QLatin1String(field));
    };
    choose("firebird");
    tell("test", "The database file is not named yet.", "database");
    type("host", QStringLiteral("h"));
    tell("test", "No database.", "database");
    tell("connect", "No database.", "database");
    type("database", QStringLiteral("shop"));
    tell("test", "No user.", "user");
    tell("connect", "No user.", "user");
    QVERIFY(!child<QProgressBar>("busy")->isVisible());
    QCOMPARE(m_started.available(), 0);
    QCOMPARE(accepted.size(), 0);
    type("user", QStringLiteral("me"));
    click("connect");
    QCOMPARE(accepted.size(), 1);
}

void TestConnectionDialog::typedNameIsHandedOver() {
    SavedConnections().save({QStringLiteral("Shop"), DatabaseAddress::fromUrl(QStringLiteral(
                                                         "postgresql://me@host/shop"))});
    reopen();
    QCOMPARE(m_dialog->typedName(), QString());
    // One of the list is saved already, and may be changed for this once.
    list().setCurrentRow(0);
    QCOMPARE(field("name"), QStringLiteral("Shop"));
    QCOMPARE(m_dialog->typedName(), QString());
    type("name", QStringLiteral(" My  shop "));
    QCOMPARE(m_dialog->typedName(), QStringLiteral("My shop"));
    click("save");
    QCOMPARE(m_dialog->typedName(), QString());
    // It comes back when the connection failed.
    m_dialog->setAddress(DatabaseAddress::fromUrl(QStringLiteral("postgresql://host/new")),
                         QStringLiteral("New"));
    QCOMPARE(field("name"), QStringLiteral("New"));
    QCOMPARE(m_dialog->typedName(), QStringLiteral("New"));
    QVERIFY(list().currentItem() == nullptr);
}

void TestConnectionDialog::takenNameIsTold() {
    SavedConnections().save({QStringLiteral("Shop"), DatabaseAddress::fromUrl(QStringLiteral(
                                                         "postgresql://me@host/shop"))});
    const QSignalSpy accepted(m_dialog.get(), &QDialog::accepted);
    type("name", QStringLiteral("Shop"));
    type("address", QStringLiteral("postgresql://me@host/other"));
    click("connect");
    QCOMPARE(state(),
             QStringLiteral("There is a connection called \"Shop\" already; Save puts this one in "
                            "its place."));
    QCOMPARE(accepted.size(), 0);
    QCOMPARE(m_dialog->focusWidget()->objectName(), QStringLiteral("name"));
    type("address", QStringLiteral("postgresql://me@host/shop"));
    click("connect");
    QCOMPARE(accepted.size(), 1);
}

void TestConnectionDialog::beginsWithTheLastOne() {
    QCOMPARE(m_dialog->address().scheme, QStringLiteral("sqlite"));
    const DatabaseAddress shop =
        DatabaseAddress::fromUrl(QStringLiteral("postgresql://me@host:5433/shop?a=b"));
    SavedConnections().use(shop);
    reopen();
    QCOMPARE(m_dialog->address(), shop);
    QCOMPARE(field("address"), QStringLiteral("postgresql://me@host:5433/shop?a=b"));
    QCOMPARE(field("name"), QString());
    QCOMPARE(m_dialog->focusWidget()->objectName(), QStringLiteral("password"));
    // Under its name, when it has one.
    SavedConnections().save({QStringLiteral("Shop"), shop});
    reopen();
    QCOMPARE(field("name"), QStringLiteral("Shop"));
    QCOMPARE(list().currentItem()->text(), QStringLiteral("Shop"));
    QVERIFY(child<QPushButton>("forget")->isEnabled());
    QCOMPARE(m_dialog->typedName(), QString());
    // One whose driver has gone meanwhile is of no use.
    SavedConnections().use(DatabaseAddress::fromUrl(QStringLiteral("absent://host/db")));
    reopen();
    QCOMPARE(m_dialog->address(), shop);
    QCOMPARE(state(), QString());
}

void TestConnectionDialog::rowsAreAligned_data() {
    QTest::addColumn<QString>("scheme");
    for (const char* scheme : {"sqlite", "firebird", "postgresql", "odbc"}) {
        QTest::newRow(scheme) << QString::fromLatin1(scheme);
    }
}

void TestConnectionDialog::rowsAreAligned() {
    QFETCH(QString, scheme);
    choose(qPrintable(scheme));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QList<int> labels;
    QList<int> fields;
    const auto all = m_dialog->findChildren<QLabel*>();
    for (const QLabel* label : all) {
        if (!label->isVisible() || label->buddy() == nullptr || label->buddy() == &list()) continue;
        labels += label->mapTo(m_dialog.get(), QPoint()).x();
        fields += label->buddy()->mapTo(m_dialog.get(), QPoint()).x();
    }
    QVERIFY(labels.size() >= 5);
    QCOMPARE(labels, QList<int>(labels.size(), labels.front()));
    QCOMPARE(fields, QList<int>(fields.size(), fields.front()));
}

void TestConnectionDialog::everyKeyIsThereOnce_data() {
    rowsAreAligned_data();
}

void TestConnectionDialog::everyKeyIsThereOnce() {
    QFETCH(QString, scheme);
    choose(qPrintable(scheme));
    QStringList keys;
    const auto take = [&](const QString& text) {
        const QString key = QKeySequence::mnemonic(text).toString();
        QVERIFY2(!key.isEmpty(), qPrintable(text));
        QVERIFY2(!keys.contains(key), qPrintable(text));
        keys += key;
    };
    const auto buttons = m_dialog->findChildren<QAbstractButton*>();
    for (const QAbstractButton* button : buttons) {
        if (button->isVisible() && !button->text().isEmpty()) take(button->text());
    }
    const auto labels = m_dialog->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        if (label->isVisible() && label->buddy() != nullptr) take(label->text());
    }
    QVERIFY(keys.size() >= 12);
}

void TestConnectionDialog::problemIsShown() {
    DatabaseAddress address = DatabaseAddress::fromUrl(QStringLiteral("postgresql://host/shop"));
    address.password = QStringLiteral("pw");
    m_dialog->setAddress(address);
    m_dialog->setProblem(QStringLiteral("The server does not answer."));
    QCOMPARE(state(), QStringLiteral("The server does not answer."));
    QCOMPARE(m_dialog->address(), address);
}

void TestConnectionDialog::keysReachEverything() {
    choose("firebird");
    type("host", QStringLiteral("h"));
    list().setFocus();
    QStringList order;
    for (int step = 0; step < 20; ++step) {
        QWidget* focus = m_dialog->focusWidget();
        const QString name = focus->objectName();
        if (order.contains(name)) break;
        order += name;
        bool isLabelled =
            !focus->accessibleName().isEmpty() || qobject_cast<QAbstractButton*>(focus) != nullptr;
        const auto labels = m_dialog->findChildren<QLabel*>();
        for (const QLabel* label : labels) isLabelled = isLabelled || label->buddy() == focus;
        QVERIFY2(isLabelled, qPrintable(name));
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    const QStringList expected = {"connections", "name",     "kind",         "host",     "port",
                                  "user",        "password", "showPassword", "database", "options",
                                  "address",     "test",     "save",         "connect",  "cancel"};
    QCOMPARE(order, expected);
}

QTEST_MAIN(TestConnectionDialog)
#include "tst_app_connectiondialog.moc"
