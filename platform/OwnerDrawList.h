#pragma once
#include <QRect>
#include <functional>

class QAbstractItemView;
class QPainter;

namespace lumarest {

// The owner-draw event of a list's item: paints the item at index into rect on canvas.
using ListDrawHandler = std::function<void(int index, QPainter& canvas, QRect rect, bool selected)>;

// Makes every item of the list the given height and drawn by the handler (a list box drawn by its
// window). The canvas is saved before and restored after each item.
void setOwnerDrawItems(QAbstractItemView* list, int itemHeight, ListDrawHandler draw);

} // namespace lumarest
