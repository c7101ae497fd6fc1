#pragma once

#include <string_view>

#include "mailconv/items/item_list.h"

namespace mailconv {

/// Makes the subject the title of the first text item. One too long for that is also written out at the item's top.
void SetSubject(VimItemList& items, std::string_view subject);

}  // namespace mailconv
