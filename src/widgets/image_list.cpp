/*
 * Looks pictures up by index, lending references that a later Add can invalidate.
 */
#include "image_list.h"

const TPicture& TImageList::Get(int index) const {
    if (index < 0 || index >= Count()) return none_;
    return pictures_[size_t(index)];
}
