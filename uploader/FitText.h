#pragma once

#include <QLabel>
#include <algorithm>

// Template widths fit the small dialog font of the original layout; a label whose text is wider
// in the font it has here grows to the right rather than lose the end of its text.
inline void widenToText(QLabel* label)
{
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
}
