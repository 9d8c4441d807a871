// Scratch directories and modal-dialog dismissal for the widget tests.
#include "test_support.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>


ScratchDirectory::ScratchDirectory()
    : m_previous(QDir::currentPath())
{
    if (!m_dir.isValid() || !QDir::setCurrent(m_dir.path()))
        ADD_FAILURE() << "cannot make a scratch working directory";
}

ScratchDirectory::~ScratchDirectory()
{
    QDir::setCurrent(m_previous);
}

QString ScratchDirectory::path() const
{
    // The canonical form is what a program working here sees as its directory.
    return QDir(m_dir.path()).canonicalPath();
}

QString ScratchDirectory::filePath(const QString &name) const
{
    return path() + QLatin1Char('/') + name;
}

void ScratchDirectory::write(const QString &name, const QByteArray &contents) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        ADD_FAILURE() << "cannot write " << name.toStdString();
}

void dismissNextModalDialog(std::function<void(QWidget *)> examine)
{
    // The dialog shows itself inside its own event loop, so poll from there; give up
    // (and fail) rather than wait forever if none ever comes.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer,
                     [timer, attempts = 0, examine = std::move(examine)]() mutable {
                         QWidget *modal = QApplication::activeModalWidget();
                         if (!modal && ++attempts <= 1000)
                             return;
                         timer->stop();
                         timer->deleteLater();
                         if (!modal) {
                             ADD_FAILURE() << "no modal dialog appeared";
                             return;
                         }
                         examine(modal);
                         if (auto *dialog = qobject_cast<QDialog *>(modal))
                             dialog->accept();
                     });
    timer->start();
}
