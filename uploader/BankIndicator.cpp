/*
 * A QLabel that shows a bank state picture at 24 pixels, starting with the waiting picture.
 */
#include "BankIndicator.h"

#include "UploaderIcons.h"

BankIndicator::BankIndicator(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setIconId(UploaderIcons::BankWaiting);
}

void BankIndicator::setIconId(int id)
{
    // An unchanged id keeps the current pixmap and does not load it again.
    if (id == iconId_)
        return;
    iconId_ = id;
    setPixmap(UploaderIcons::pixmap(id, 24));
}
