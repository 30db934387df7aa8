/*
 * Wraps to the opposite end: with 5 rows, 7 gives 0 and -3 gives 4.
 */
#include "model/play_order.h"

int WrapRow(int row, int count) {
    if (count <= 0) return -1;
    if (row > count - 1) row = 0;
    if (row < 0) row = count - 1;
    return row;
}
