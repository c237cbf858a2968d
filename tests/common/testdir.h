#pragma once
// A fresh temporary working directory for one test: the process changes into
// it and returns to the previous directory when the object goes.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestDir
{
public:
    TestDir() : m_old(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~TestDir() { QDir::setCurrent(m_old); }
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Copies a template file made by the build (rezEmpty.xml, Tavel-sostav.xlsx, ...)
    // into the working directory.
    bool copyTemplate(const QString &name) const
    {
        return QFile::copy(QStringLiteral(TAVEL_TEMPLATES_DIR "/") + name, m_dir.filePath(name));
    }
    static QByteArray readAll(const QString &name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool writeAll(const QString &name, const QByteArray &bytes)
    {
        QFile f(name);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

private:
    QString m_old;
    QTemporaryDir m_dir;
};
