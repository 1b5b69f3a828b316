/*
 * Hands each transfer notice to the dialog's OnTransferNotify on the dialog's thread: sent() waits
 * until it has been handled, posted() only queues it.
 */
#include "DialogNotifier.h"

#include <QMetaObject>
#include <QThread>

#include "CUploadDlg.h"

DialogNotifier::DialogNotifier(CUploadDlg& dialog) : dialog_(dialog) {}

void DialogNotifier::sent(const TransferNotice& notice)
{
    CUploadDlg* dialog = &dialog_;
    // A blocking queued call made from the dialog's own thread would wait on itself, so there the
    // notice is handled directly.
    if (QThread::currentThread() == dialog->thread()) {
        dialog->OnTransferNotify(notice);
        return;
    }
    QMetaObject::invokeMethod(dialog, [dialog, notice] { dialog->OnTransferNotify(notice); },
                              Qt::BlockingQueuedConnection);
}

void DialogNotifier::posted(const TransferNotice& notice)
{
    CUploadDlg* dialog = &dialog_;
    QMetaObject::invokeMethod(dialog, [dialog, notice] { dialog->OnTransferNotify(notice); }, Qt::QueuedConnection);
}
