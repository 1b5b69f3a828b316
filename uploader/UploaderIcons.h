#pragma once

#include <QIcon>
#include <QPixmap>

// The uploader's pictures, drawn here: 128 program (a hand-held terminal), 134 Abort, 135 Send,
// 137 a terminal cabled to a computer, 138 bank waiting (red tick), 139 bank sent (green tick),
// 140 bank being sent (yellow tick).
namespace UploaderIcons {

enum Id { Program = 128, Abort = 134, Send = 135, Cabled = 137, BankWaiting = 138, BankSent = 139, BankSending = 140 };

QPixmap pixmap(int id, int size = 32);
QIcon icon(int id);

} // namespace UploaderIcons
