// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QUrl>
#include <QUrlQuery>

namespace orvquery {

/// Where a database is, in the terms of its engine: taken from an address such as
/// "postgresql://user@host:5432/shop?sslmode=require", or put together in a dialog. A plain value.
///
/// How an address is read depends on where its engine has its databases (Engine::Place):
///   a file          sqlite:///srv/shop.db, sqlite://shop.db, sqlite://~/shop.db
///   a server        postgresql://user:password@host:port/shop?option=value
///   either          firebird:///srv/shop.fdb, firebird://host/alias, firebird://host//srv/shop.fdb
///   a data source   odbc://user@NAME, odbc:///?Driver=...;Server=...
struct DatabaseAddress {
    QString scheme;     ///< of the engine, as Engine::scheme has it
    QString host = {};  ///< empty for files and data sources
    int port = -1;      ///< the engine's own when -1
    QString user = {};
    QString password = {};
    QString database = {};   ///< a name, a file's path, or what the engine takes in its place
    QUrlQuery options = {};  ///< what the engine takes besides, by its own names

    /// Takes an address apart; `scheme` is in lower case, and that of a server without a host is on
    /// this computer. A scheme that no engine has is read as that of a server. Raises orv::Error
    /// when it cannot be read; the text shows nothing that might be a part of a password.
    [[nodiscard]] static DatabaseAddress fromUrl(const QString& address);

    /// Whether a text looks like an address, rather than the name of a file.
    [[nodiscard]] static bool isUrl(const QString& text);

    /// A file's path with "~" in front replaced by the home folder.
    [[nodiscard]] static QString pathFromHome(const QString& path);

    /// The address as one line, without the password and without options that hold a secret.
    [[nodiscard]] QString toUrl() const;

    /// Whether the database is a file of this computer.
    [[nodiscard]] bool isFile() const;

    /// The same address wherever the program runs: the path of a file is made absolute.
    [[nodiscard]] DatabaseAddress absolute() const;

    /// What people read as its name: that of the file without its folder, or "shop on host".
    [[nodiscard]] QString title() const;

    /// The options as a person types them, "name=value; name=value", and back.
    [[nodiscard]] QString optionsText() const;
    void setOptionsText(const QString& text);

    friend bool operator==(const DatabaseAddress&, const DatabaseAddress&) = default;
};

/// Whether two addresses lead to one database in the same way, whatever the password; a file may
/// go by several names.
[[nodiscard]] bool isSameDatabase(const DatabaseAddress& left, const DatabaseAddress& right);

}  // namespace orvquery
