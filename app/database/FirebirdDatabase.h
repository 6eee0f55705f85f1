// SPDX-License-Identifier: MIT
#pragma once

#include "database/Database.h"

#include <QUrl>

namespace orvquery {

/// A Firebird database: a file opened by the engine within this program, or one of a server. What
/// has parameters in it are its selectable procedures.
class FirebirdDatabase : public Database {
public:
    /// Opens firebird://[user[:password]@host[:port]]/path. Raises orv::Error with one sentence
    /// that says what is wrong.
    explicit FirebirdDatabase(const QUrl& address);

    /// Whether a file that begins with these bytes is a Firebird database.
    [[nodiscard]] static bool isBeginning(const QByteArray& bytes);
    /// As many bytes as it takes to see that.
    static constexpr qsizetype beginningSize = 20;

    [[nodiscard]] QString title() const override;

protected:
    [[nodiscard]] std::vector<TableEntry> readEntries() const override;
    [[nodiscard]] TFieldDefs readColumns(const TableEntry& entry) const override;
    [[nodiscard]] std::vector<TParam> readParameters(const TableEntry& entry) const override;
    [[nodiscard]] bool isDefaultSchema(const QString&) const override { return false; }
    [[nodiscard]] bool takesEmptyBrackets() const override { return false; }

private:
    [[nodiscard]] QSqlQuery run(const QString& statement, const QStringList& values = {}) const;
    [[nodiscard]] QHash<QString, QStringList> inputNames() const;
};

}  // namespace orvquery
