#pragma once

// Answers real QMessageBoxes as a player does: a timer finds the modal box,
// gives it the focus first (a click on it would, and that closes an open cell
// editor), then presses Enter. What each box said is kept in order.

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>

class RealBoxAnswerer final
{
public:
    RealBoxAnswerer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (!box->isActiveWindow()) {
                box->activateWindow();
                return;
            }
            answered.append(box->text());
            QTest::keyClick(box, Qt::Key_Return);
        });
        m_timer.start();
    }

    QStringList answered;

private:
    QTimer m_timer;
};
