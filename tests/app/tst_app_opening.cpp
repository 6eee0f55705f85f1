// SPDX-License-Identifier: MIT
#include "AppTestTools.h"
#include "connections/SavedConnections.h"
#include "criteria/ORVQDWherePanel.h"
#include "database/BackgroundDatabase.h"
#include "database/Engine.h"
#include "database/OpenDatabase.h"
#include "database/SqliteDatabase.h"
#include "documents/RecoveryFolder.h"
#include "querybuilder/ORVQDWindow.h"
#include "toolkit/Services.h"
#include "window/ConnectionDialog.h"
#include "window/DatabaseOpener.h"
#include "window/KeepQueryDialog.h"
#include "window/MainWindow.h"
#include "window/PasswordDialog.h"
#include "window/RecentMenu.h"
#include "workarea/ORVQDFloatPanel.h"

#include <QAbstractItemView>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <deque>

using namespace orvquery;

namespace {

// What the engine of the tests has: one database behind a password.
QString servedFile;
int timesOpened = 0;

std::unique_ptr<Database> openServed(const DatabaseAddress& address) {
    ++timesOpened;
    if (address.host == u"down") throw orv::Error(QStringLiteral("The server does not answer."));
    if (address.user != u"me") throw LoginError(QStringLiteral("There is no such user."));
    if (address.password != u"right") throw LoginError(QStringLiteral("The password is wrong."));
    return std::make_unique<SqliteDatabase>(servedFile);
}

// A database of a file whose list has been read.
std::unique_ptr<BackgroundDatabase> listed(const QString& path) {
    auto database = std::make_unique<BackgroundDatabase>(databaseAddress(path));
    QEventLoop loop;
    QObject::connect(database.get(), &BackgroundDatabase::listed, &loop, &QEventLoop::quit);
    QObject::connect(database.get(), &BackgroundDatabase::failed, &loop, &QEventLoop::quit);
    database->refresh();
    loop.exec();
    return database;
}

std::unique_ptr<Database> openFile(const DatabaseAddress& address) {
    return std::make_unique<SqliteDatabase>(address.database);
}

}  // namespace

class TestOpening : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void passwordIsAskedForUntilItIsRight();
    void passwordIsKeptForTheSession();
    void givingUpKeepsTheDatabase();
    void passwordOfTheEnvironment();
    void passwordOfTheEnvironmentIsNotForFiles();
    void failureKeepsTheDatabase();
    void keptQueryHasTheColumnsOfTheOther();
    void keptQueryTellsWhatIsMissing();
    void keptQueryLeavesTypedText();
    void keptQueryKeepsColumnsThatAreGone();
    void keptQueryKeepsItsLayout();
    void queryThatCannotBeWrittenIsKept();
    void emptiedDiagram();
    void cancelledQuestionKeepsEverything();
    void emptyDiagramIsNoQuestion();
    void presentDatabaseIsReadAgain();
    void presentSampleKeepsItsQuery();
    void droppedFileIsOpened();
    void droppedOntoTheStatement();
    void wrongDrops_data();
    void wrongDrops();
    void otherDragsGoTheirWay();
    void recentMenusAreToldApart();
    void openedOnesAreRecent();
    void missingFilesCannotBeChosen();
    void namedOnesAreInTheMenu();
    void sampleIsNotRemembered();
    void connectingAgainAfterFailure();
    void lateOpening();
    void laterWishWins();
    void windowGoesWhileOpening();

private:
    [[nodiscard]] TorvQueryBuilder& builder() const {
        return *m_window->findChild<TorvQueryBuilder*>();
    }
    template <typename Widget>
    Widget* child(const char* name) const {
        return m_window->findChild<Widget*>(QLatin1String(name));
    }
    [[nodiscard]] QString title() const {
        return m_window->windowTitle().remove(QStringLiteral("Untitled[*] - "));
    }
    [[nodiscard]] QPlainTextEdit& editor() const { return *child<QPlainTextEdit>("statement"); }
    [[nodiscard]] int boxes() const { return builder().ListOfTables->TablesCount(); }
    [[nodiscard]] QStringList fieldsOf(int box) const {
        QStringList names;
        for (const auto& item : builder().WorkArea->Tables(box)->Items) names += item->Name;
        return names;
    }

    void load(const char* statement) const {
        editor().setPlainText(QLatin1String(statement));
        QTest::keyClick(&editor(), Qt::Key_Return, Qt::ControlModifier);
    }
    void answerKeep(KeepQueryDialog::Choice choice) {
        m_answers.push_back([choice](QDialog& dialog) {
            return qobject_cast<KeepQueryDialog*>(&dialog) ? int(choice) : -1;
        });
    }
    // Types into the question for a password; notes what it says.
    void answerPassword(const char* user, const char* password) {
        m_answers.push_back([=, this](QDialog& dialog) {
            auto* problem = dialog.findChild<QLabel*>(QStringLiteral("problem"));
            if (!qobject_cast<PasswordDialog*>(&dialog)) return -1;
            m_told += problem->isHidden() ? QStringLiteral("-") : problem->text();
            dialog.findChild<QLineEdit*>(QStringLiteral("user"))->setText(QLatin1String(user));
            dialog.findChild<QLineEdit*>(QStringLiteral("password"))
                ->setText(QLatin1String(password));
            return int(QDialog::Accepted);
        });
    }
    void cancelNext() {
        m_answers.push_back([](QDialog&) { return int(QDialog::Rejected); });
    }
    static bool drop(QWidget* target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        data.setText(QStringLiteral("a text beside it"));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &event);
        QCoreApplication::processEvents();
        return event.isAccepted();
    }
    QStringList recentTexts() {
        auto* menu = child<RecentMenu>("recent");
        Q_EMIT menu->aboutToShow();
        QStringList texts;
        const auto actions = menu->actions();
        for (const QAction* action : actions) {
            if (action->isSeparator()) continue;
            texts += (action->isEnabled() ? QString() : QStringLiteral("-")) + action->text();
        }
        return texts;
    }
    void chooseRecent(const QString& text) {
        (void)recentTexts();
        const auto actions = child<RecentMenu>("recent")->actions();
        for (QAction* action : actions) {
            if (action->text() == text) return action->trigger();
        }
        QFAIL(qPrintable(text));
    }

    std::unique_ptr<MainWindow> m_window;
    std::deque<std::function<int(QDialog&)>> m_answers;
    QStringList m_messages;
    QStringList m_told;
    QTemporaryDir m_folder;
    QString m_shop;
    QString m_other;
};

void TestOpening::initTestCase() {
    m_shop = m_folder.filePath(QStringLiteral("shop.db"));
    m_other = m_folder.filePath(QStringLiteral("other.db"));
    servedFile = m_folder.filePath(QStringLiteral("served.db"));
    QVERIFY(apptest::runStatements(
        m_shop, {"CREATE TABLE orders (id INT, city TEXT)", "CREATE TABLE people (name TEXT)"}));
    QVERIFY(apptest::runStatements(m_other, {"CREATE TABLE orders (id INT, total INT)"}));
    QVERIFY(apptest::runStatements(servedFile, {"CREATE TABLE things (x INT)"}));
    setEngines({Engine{QStringLiteral("sqlite"),
                       {QStringLiteral("file")},
                       QStringLiteral("SQLite"),
                       QStringLiteral("QSQLITE"),
                       Engine::Place::File,
                       -1,
                       openFile},
                Engine{QStringLiteral("served"),
                       {},
                       QStringLiteral("Served"),
                       QStringLiteral("QSQLITE"),
                       Engine::Place::Server,
                       1,
                       openServed}});
}

void TestOpening::cleanupTestCase() {
    setEngines({});
}

void TestOpening::init() {
    QSettings(QStringLiteral("orvquery"), QStringLiteral("orvquery")).clear();
    QDir(RecoveryFolder().path()).removeRecursively();
    m_messages.clear();
    m_told.clear();
    m_answers.clear();
    timesOpened = 0;
    orv::setMessageService([this](const orv::MessageRequest& request) {
        m_messages += request.text;
        return orv::MessageAnswer::Ok;
    });
    orv::setDialogRunner([this](QDialog& dialog) {
        if (m_answers.empty()) {
            m_messages += QStringLiteral("unexpected: ") + dialog.windowTitle();
            return int(QDialog::Rejected);
        }
        const auto answer = m_answers.front();
        m_answers.pop_front();
        return answer(dialog);
    });
    Options options;
    options.database = m_shop;
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_window->begin(options);
    QCOMPARE(title(), QStringLiteral("shop.db - orvquery"));
}

void TestOpening::cleanup() {
    m_window.reset();
    orv::setMessageService({});
    orv::setDialogRunner({});
    qunsetenv("ORVQUERY_PASSWORD");
    QVERIFY(m_answers.empty());
    // A connection that is slow to close goes on by itself for a moment after its window.
    QTRY_COMPARE(QSqlDatabase::connectionNames(), QStringList());
}

void TestOpening::passwordIsAskedForUntilItIsRight() {
    answerPassword("", "x");
    answerPassword("me", "wrong");
    answerPassword("me", "right");
    QVERIFY(m_window->openDatabase(QStringLiteral("served://host/things")));
    const QStringList told = {QStringLiteral("-"), QStringLiteral("There is no such user."),
                              QStringLiteral("The password is wrong.")};
    QCOMPARE(m_told, told);
    QCOMPARE(title(), QStringLiteral("served.db - orvquery"));
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(SavedConnections().recent().front().toUrl(),
             QStringLiteral("served://me@host/things"));
}

void TestOpening::passwordIsKeptForTheSession() {
    answerPassword("me", "right");
    QVERIFY(m_window->openDatabase(QStringLiteral("served://me@host/things")));
    QVERIFY(m_window->openDatabase(m_shop));
    QVERIFY(m_window->openDatabase(QStringLiteral("served://me@host/things")));
    QCOMPARE(timesOpened, 3);
    // It is the password of that database alone.
    cancelNext();
    QVERIFY(!m_window->openDatabase(QStringLiteral("served://me@other/things")));
    QSettings settings(QStringLiteral("orvquery"), QStringLiteral("orvquery"));
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys) {
        QVERIFY(!settings.value(key).toStringList().join(u' ').contains(QStringLiteral("right")));
    }
}

void TestOpening::givingUpKeepsTheDatabase() {
    load("select id from orders");
    cancelNext();
    QVERIFY(!m_window->openDatabase(QStringLiteral("served://me@host/things")));
    QCOMPARE(title(), QStringLiteral("shop.db - orvquery"));
    QCOMPARE(boxes(), 1);
    QCOMPARE(m_messages, QStringList());
}

void TestOpening::passwordOfTheEnvironment() {
    qputenv("ORVQUERY_PASSWORD", "right");
    QVERIFY(m_window->openDatabase(QStringLiteral("served://me@host/things")));
    QCOMPARE(timesOpened, 1);
    const auto errorOf = [](const char* address) {
        return apptest::errorOf([&] { (void)openDatabase(QLatin1String(address)); });
    };
    QCOMPARE(errorOf("served://me@host/things"), QStringLiteral("(no error)"));
    // One that is given counts more.
    QCOMPARE(errorOf("served://me:wrong@host/things"), QStringLiteral("The password is wrong."));
}

void TestOpening::passwordOfTheEnvironmentIsNotForFiles() {
    qputenv("ORVQUERY_PASSWORD", "right");
    const auto database = openDatabase(m_shop);
    QCOMPARE(database->settings().password, QString());
}

void TestOpening::failureKeepsTheDatabase() {
    load("select id from orders");
    QVERIFY(!m_window->openDatabase(QStringLiteral("served://me@down/things")));
    QCOMPARE(m_messages, QStringList{QStringLiteral("The server does not answer.")});
    QVERIFY(!m_window->openDatabase(QStringLiteral("served://me:s3cret@host:x/things")));
    QCOMPARE(m_messages.size(), 2);
    QVERIFY(!m_messages.last().contains(QStringLiteral("s3cret")));
    QCOMPARE(title(), QStringLiteral("shop.db - orvquery"));
    QCOMPARE(boxes(), 1);
    QCOMPARE(SavedConnections().recent().size(), std::size_t(1));
}

void TestOpening::keptQueryHasTheColumnsOfTheOther() {
    load("select o.id from orders o where o.id > 5");
    const QString statement = builder().GetSQLStatment();
    answerKeep(KeepQueryDialog::Keep);
    QVERIFY(m_window->openDatabase(m_other));
    QCOMPARE(title(), QStringLiteral("other.db - orvquery"));
    QCOMPARE(builder().GetSQLStatment(), statement);
    QCOMPARE(editor().toPlainText(), QString(statement).remove(u'\r'));
    QVERIFY(child<QListWidget>("findings")->isHidden());
    QCOMPARE(m_messages, QStringList());
    // CITY is gone: nothing needs it.
    QCOMPARE(fieldsOf(0), (QStringList{"ID", "TOTAL"}));
    load("select o.total from orders o");
    QVERIFY(child<QListWidget>("findings")->isHidden());
}

void TestOpening::keptQueryTellsWhatIsMissing() {
    load("select o.id, p.name from orders o join people p on p.name = o.id where p.name > 'B'");
    const QString statement = builder().GetSQLStatment();
    answerKeep(KeepQueryDialog::Keep);
    QVERIFY(m_window->openDatabase(m_other));
    QCOMPARE(boxes(), 2);
    QCOMPARE(builder().GetSQLStatment(), statement);
    QCOMPARE(editor().toPlainText(), QString(statement).remove(u'\r'));
    QCOMPARE(m_messages,
             QStringList{"other.db has no PEOPLE; the query keeps what it knows of them."});
}

void TestOpening::keptQueryKeepsColumnsThatAreGone() {
    load("select o.id from orders o where o.city = 'Rome'");
    const QString statement = builder().GetSQLStatment();
    answerKeep(KeepQueryDialog::Keep);
    QVERIFY(m_window->openDatabase(m_other));
    QCOMPARE(builder().GetSQLStatment(), statement);
    QCOMPARE(fieldsOf(0), (QStringList{"ID", "TOTAL", "CITY"}));
    QCOMPARE(m_messages, QStringList{"other.db has no column ORDERS.CITY; the query keeps it."});
}

void TestOpening::keptQueryKeepsItsLayout() {
    load("select o.id, p.name from orders o, people p where o.id > 5");
    builder().WorkArea->Tables(0)->SetLeft(321);
    builder().WherePanel->rootRow()->SubRows->Row(0)->Muted = true;
    const QString alias = builder().WorkArea->Tables(0)->GetAlias();
    answerKeep(KeepQueryDialog::Keep);
    QVERIFY(m_window->openDatabase(m_other));
    QCOMPARE(builder().WorkArea->Tables(0)->GetAlias(), alias);
    QCOMPARE(builder().WorkArea->Tables(0)->Left, 321);
    QVERIFY(builder().WherePanel->rootRow()->SubRows->Row(0)->Muted);
}

void TestOpening::keptQueryLeavesTypedText() {
    load("select o.id, p.name from orders o, people p");
    editor().setPlainText(QStringLiteral("select 17"));
    answerKeep(KeepQueryDialog::Keep);
    QVERIFY(m_window->openDatabase(m_other));
    QCOMPARE(editor().toPlainText(), QStringLiteral("select 17"));
    QCOMPARE(boxes(), 2);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().contains(QStringLiteral("PEOPLE")));
}

void TestOpening::queryThatCannotBeWrittenIsKept() {
    load("select 1, count(*) from orders");
    QTest::mouseClick(child<QWidget>("loadAnyway"), Qt::LeftButton);
    const QString reason = apptest::errorOf([this] { (void)builder().GetSQLStatment(); });
    QVERIFY(reason != QStringLiteral("(no error)"));
    answerKeep(KeepQueryDialog::Keep);
    QVERIFY(m_window->openDatabase(m_other));
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(boxes(), 1);
    QCOMPARE(apptest::errorOf([this] { (void)builder().GetSQLStatment(); }), reason);
}

void TestOpening::emptiedDiagram() {
    load("select id from orders");
    answerKeep(KeepQueryDialog::Empty);
    QVERIFY(m_window->openDatabase(m_other));
    QCOMPARE(boxes(), 0);
    QCOMPARE(editor().toPlainText(), QString());
}

void TestOpening::cancelledQuestionKeepsEverything() {
    load("select id from orders");
    const QString text = editor().toPlainText();
    answerKeep(KeepQueryDialog::Cancel);
    QVERIFY(!m_window->openDatabase(m_other));
    QCOMPARE(title(), QStringLiteral("shop.db - orvquery"));
    QCOMPARE(editor().toPlainText(), text);
    QCOMPARE(boxes(), 1);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(SavedConnections().recent().front().database, m_shop);
}

void TestOpening::emptyDiagramIsNoQuestion() {
    QVERIFY(m_window->openDatabase(m_other));
    QCOMPARE(m_messages, QStringList());
}

// Also under another name of the file.
void TestOpening::presentDatabaseIsReadAgain() {
    load("select id from orders where id > 5");
    const QString statement = builder().GetSQLStatment();
    const QAbstractItemModel* list = child<QAbstractItemView>("tables")->model();
    const int tables = list->rowCount();
    QVERIFY(apptest::runStatements(m_shop, {"CREATE TABLE later (x INT)"}));
    const QString otherName = m_folder.filePath(QStringLiteral("./shop.db"));
    for (const QString& path : {m_shop, otherName}) {
        QVERIFY(m_window->openDatabase(path));
        QTRY_COMPARE(list->rowCount(), tables + 1);
        QCOMPARE(builder().GetSQLStatment(), statement);
        QCOMPARE(boxes(), 1);
    }
    QVERIFY(apptest::runStatements(m_shop, {"DROP TABLE later"}));
    QVERIFY(m_window->openDatabase(m_shop));
    QTRY_COMPARE(list->rowCount(), tables);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(SavedConnections().recent().size(), std::size_t(1));
}

void TestOpening::presentSampleKeepsItsQuery() {
    QVERIFY(m_window->openSample());
    load("select 17 from customers");
    QVERIFY(m_window->openSample());
    QVERIFY(builder().GetSQLStatment().contains(QStringLiteral("17")));
    builder().Clear();
    QVERIFY(m_window->openSample());
    QVERIFY(boxes() > 1);
}

void TestOpening::droppedFileIsOpened() {
    QVERIFY(drop(m_window.get(), {QUrl::fromLocalFile(m_other)}));
    QCOMPARE(title(), QStringLiteral("other.db - orvquery"));
}

void TestOpening::droppedOntoTheStatement() {
    QVERIFY(drop(editor().viewport(), {QUrl::fromLocalFile(m_other)}));
    QCOMPARE(title(), QStringLiteral("other.db - orvquery"));
    QCOMPARE(editor().toPlainText(), QString());
}

void TestOpening::wrongDrops_data() {
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("message");
    const QString folder = m_folder.path();
    QTest::newRow("several") << QStringList{QUrl::fromLocalFile(m_shop).toString(),
                                            QUrl::fromLocalFile(m_other).toString()}
                             << "Only one database can be open: drop one file alone.";
    QTest::newRow("elsewhere") << QStringList{"https://host/shop.db"}
                               << "Only files of this computer can be opened by dropping them.";
    QTest::newRow("folder") << QStringList{QUrl::fromLocalFile(folder).toString()}
                            << QStringLiteral("The database file \"%1\" is a folder.").arg(folder);
}

void TestOpening::wrongDrops() {
    QFETCH(QStringList, urls);
    QFETCH(QString, message);
    QVERIFY(drop(m_window.get(), QUrl::fromStringList(urls)));
    QCOMPARE(m_messages, QStringList{message});
    QCOMPARE(title(), QStringLiteral("shop.db - orvquery"));
}

void TestOpening::otherDragsGoTheirWay() {
    QMimeData data;
    data.setText(QStringLiteral("select 1"));
    QDragEnterEvent overWindow(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    overWindow.setAccepted(false);
    QCoreApplication::sendEvent(m_window.get(), &overWindow);
    QVERIFY(!overWindow.isAccepted());
    QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(editor().viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QCoreApplication::sendEvent(editor().viewport(), &event);
    QCOMPARE(editor().toPlainText(), QStringLiteral("select 1"));
}

void TestOpening::recentMenusAreToldApart() {
    QCOMPARE(child<RecentMenu>("recent")->title().remove(u'&'), QStringLiteral("Recent databases"));
    QCOMPARE(child<QMenu>("recentQueries")->title().remove(u'&'), QStringLiteral("Recent queries"));
}

void TestOpening::openedOnesAreRecent() {
    QVERIFY(m_window->openDatabase(m_other));
    const QString folder = m_folder.path();
    const QStringList expected = {QStringLiteral("other.db in ") + folder,
                                  QStringLiteral("shop.db in ") + folder,
                                  QStringLiteral("&Forget all opened")};
    QCOMPARE(recentTexts(), expected);
    chooseRecent(expected[1]);
    QCOMPARE(title(), QStringLiteral("shop.db - orvquery"));
    QCOMPARE(recentTexts().first(), expected[1]);
    chooseRecent(expected[2]);
    QCOMPARE(recentTexts(), QStringList{QStringLiteral("-Nothing was opened yet")});
}

void TestOpening::missingFilesCannotBeChosen() {
    const QString gone = m_folder.filePath(QStringLiteral("gone & lost.db"));
    QVERIFY(QFile::copy(m_other, gone));
    QVERIFY(m_window->openDatabase(gone));
    QVERIFY(m_window->openDatabase(m_shop));
    QVERIFY(QFile::remove(gone));
    QStringList expected = {
        QStringLiteral("shop.db in ") + m_folder.path(),
        QStringLiteral("-gone && lost.db in %1 (not found)").arg(m_folder.path()),
        QStringLiteral("Forget those &not found"), QStringLiteral("&Forget all opened")};
    QCOMPARE(recentTexts(), expected);
    chooseRecent(expected[2]);
    QCOMPARE(recentTexts(), QStringList({expected[0], expected[3]}));
}

void TestOpening::namedOnesAreInTheMenu() {
    SavedConnections().save({QStringLiteral("R&D"), databaseAddress(m_other)});
    QCOMPARE(recentTexts().first(), QStringLiteral("R&&D"));
    chooseRecent(QStringLiteral("R&&D"));
    QCOMPARE(title(), QStringLiteral("other.db - orvquery"));
}

void TestOpening::sampleIsNotRemembered() {
    QVERIFY(m_window->openSample());
    QVERIFY(boxes() > 0);
    QCOMPARE(SavedConnections().recent().size(), std::size_t(1));
    QCOMPARE(SavedConnections().recent().front().database, m_shop);
    // A query that is kept is not replaced by that of the sample.
    load("select 17 from orders");
    answerKeep(KeepQueryDialog::Keep);
    QVERIFY(m_window->openDatabase(m_shop));
    answerKeep(KeepQueryDialog::Keep);
    QVERIFY(m_window->openSample());
    QVERIFY(builder().GetSQLStatment().contains(QStringLiteral("17")));
}

void TestOpening::connectingAgainAfterFailure() {
    QStringList states;
    const auto answer = [&](const char* address) {
        m_answers.push_back([&states, address](QDialog& dialog) {
            auto* asked = qobject_cast<ConnectionDialog*>(&dialog);
            if (asked == nullptr) return int(QDialog::Rejected);
            states += asked->findChild<QLabel*>(QStringLiteral("state"))->text();
            states += asked->findChild<QLineEdit*>(QStringLiteral("address"))->text();
            auto* name = asked->findChild<QLineEdit*>(QStringLiteral("name"));
            states += name->text();
            asked->setAddress(DatabaseAddress::fromUrl(QLatin1String(address)),
                              name->text() + u'+');
            return int(QDialog::Accepted);
        });
    };
    answer("served://me:right@down/things");
    answer("served://me:right@host/things");
    QTest::keyClick(m_window.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList expected = {QString(),
                                  QStringLiteral("sqlite://") + m_shop,
                                  QString(),
                                  QStringLiteral("The server does not answer."),
                                  QStringLiteral("served://me@down/things"),
                                  QStringLiteral("+")};
    QCOMPARE(states, expected);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(title(), QStringLiteral("served.db - orvquery"));
    // It is saved under its name once it is open, not before.
    const std::vector<SavedConnection> saved = {
        {QStringLiteral("++"),
         DatabaseAddress::fromUrl(QStringLiteral("served://me@host/things"))}};
    QCOMPARE(SavedConnections().named(), saved);
}

void TestOpening::lateOpening() {
    m_window = std::make_unique<MainWindow>();
    int boxesBefore = -1;
    m_window->opener().setEngineCall(
        [&](const DatabaseAddress&, const std::function<void(Opening)>& call) {
            QTimer::singleShot(0, m_window.get(), [&, call] {
                boxesBefore = boxes();
                call({listed(m_other), {}, false});
            });
        });
    const QString query = m_folder.filePath(QStringLiteral("query.sql"));
    QVERIFY(apptest::writeFile(query, "select id from orders"));
    Options options;
    options.database = m_other;
    options.load = query;
    m_window->begin(options);
    QCOMPARE(boxesBefore, 0);
    QCOMPARE(title(), QStringLiteral("other.db - orvquery"));
    QCOMPARE(boxes(), 1);
}

void TestOpening::laterWishWins() {
    std::vector<std::function<void(Opening)>> calls;
    bool isOtherOpen = false;
    m_window->opener().setEngineCall(
        [&](const DatabaseAddress&, const std::function<void(Opening)>& call) {
            calls.push_back(call);
            QTimer::singleShot(0, m_window.get(), [&, isFirst = calls.size() == 1] {
                if (isFirst) {
                    isOtherOpen = m_window->openDatabase(m_other);
                    return;
                }
                calls.at(0)({nullptr, QStringLiteral("Late."), false});
                calls.at(1)({listed(m_other), {}, false});
            });
        });
    QVERIFY(!m_window->openDatabase(QStringLiteral("served://me@down/things")));
    QVERIFY(isOtherOpen);
    QCOMPARE(m_messages, QStringList());
    QCOMPARE(title(), QStringLiteral("other.db - orvquery"));
}

void TestOpening::windowGoesWhileOpening() {
    m_window->opener().setEngineCall(
        [&](const DatabaseAddress&, const std::function<void(Opening)>& call) {
            QTimer::singleShot(0, qApp, [&, call] {
                m_window.reset();
                call({listed(m_other), {}, false});
                call({nullptr, QStringLiteral("Late."), true});
            });
        });
    QVERIFY(!m_window->openDatabase(m_other));
    QVERIFY(!m_window);
    QCOMPARE(m_messages, QStringList());
}

QTEST_MAIN(TestOpening)
#include "tst_app_opening.moc"
