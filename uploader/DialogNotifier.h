#pragma once

#include "TransferNotice.h"

class CUploadDlg;

// Carries the worker's notices to the dialog's thread by Qt queued calls: a sent notice waits
// until the dialog has handled it, a posted one is only queued. The dialog joins the worker
// before it goes, so it outlives every call.
class DialogNotifier : public TransferListener {
public:
    explicit DialogNotifier(CUploadDlg& dialog);
    void sent(const TransferNotice& notice) override;
    void posted(const TransferNotice& notice) override;

private:
    CUploadDlg& dialog_;
};
