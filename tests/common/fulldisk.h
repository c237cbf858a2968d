#pragma once
// A working directory whose disk can be made full for one test. When the
// process may mount (root), the directory is a small tmpfs of its own, and
// fill() takes up its last free byte; otherwise fill() sets this process's
// file-size limit to 0, so that every write fails as it would on a full disk.
// Files put there before fill() stay readable afterwards.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

class FullDisk
{
public:
    FullDisk() : m_old(QDir::currentPath())
    {
        const QByteArray path = QFile::encodeName(m_dir.path());
        m_mounted = geteuid() == 0 && mount("tmpfs", path.constData(), "tmpfs", 0, "size=256k") == 0;
        QDir::setCurrent(m_dir.path());
    }
    ~FullDisk()
    {
        release();
        QDir::setCurrent(m_old);
        if (m_mounted)
            umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool onTmpfs() const { return m_mounted; }
    QString path() const { return m_dir.path(); }

    void fill()
    {
        if (m_mounted) {
            QFile filler(QStringLiteral(".filler"));
            if (filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
                const QByteArray block(4096, 'x');
                while (filler.write(block) == block.size()) {
                }
                const QByteArray one(1, 'x');
                while (filler.write(one) == 1) {
                }
            }
            return;
        }
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        rlimit l = m_limit;
        l.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &l);
        m_limited = true;
    }
    // The tmpfs made read-only, as a working directory the user may not
    // write in (root passes over mere permissions). False without tmpfs.
    bool makeReadOnly()
    {
        if (!m_mounted)
            return false;
        const QByteArray path = QFile::encodeName(m_dir.path());
        m_readOnly = mount("tmpfs", path.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=256k") == 0;
        return m_readOnly;
    }
    // Space again (the filler goes) or the old limit back.
    void release()
    {
        if (m_readOnly)
            mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", MS_REMOUNT, "size=256k");
        m_readOnly = false;
        if (m_limited)
            setrlimit(RLIMIT_FSIZE, &m_limit);
        m_limited = false;
        if (m_mounted)
            QFile::remove(QStringLiteral(".filler"));
    }

private:
    QString m_old;
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_limited = false;
    bool m_readOnly = false;
    rlimit m_limit{};
};
