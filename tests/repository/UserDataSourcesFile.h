#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The user data sources file is the one ODBCINI names, for as long as this lives.
class ScopedUserDataSourcesFile {
public:
    explicit ScopedUserDataSourcesFile(const QString& path) : previous_(qgetenv("ODBCINI"))
    {
        qputenv("ODBCINI", QFile::encodeName(path));
    }
    ~ScopedUserDataSourcesFile() { qputenv("ODBCINI", previous_); }
    ScopedUserDataSourcesFile(const ScopedUserDataSourcesFile&) = delete;
    ScopedUserDataSourcesFile& operator=(const ScopedUserDataSourcesFile&) = delete;

private:
    QByteArray previous_;
};
