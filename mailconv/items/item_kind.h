#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "mailconv/base/strings.h"
#include "mailconv/records/cd_record.h"

namespace mailconv {

/// Graphic and forward items are only modes of the layout: none is ever listed.
enum class VimItemKind : uint16_t { FileItem, FaxItem, TextItem, GraphicItem, ForwardItem };

/// In a body, an item begins with a paragraph in the kind's style whose runs are the kind's label and the title.
struct ItemKindTexts {
    std::string_view styleName;
    std::string_view label;
    int listTypeCode;
};

inline constexpr std::array<ItemKindTexts, 5> kItemKinds = {{
    {"||FileItem", "Attached File:", 3},
    {"||FaxItem", "New Fax Item:", 4},
    {"||TextItem", "New Text Item:", 1},
    {"||GraphicItem", "New Graphics Item:", 2},
    {"||ForwardItem", "New Forward Item:", 0},
}};

constexpr const ItemKindTexts& TextsOf(VimItemKind kind) { return kItemKinds[static_cast<size_t>(kind)]; }

inline std::optional<VimItemKind> ItemKindOfStyle(const StyleName& style) {
    for (size_t kind = 0; kind < kItemKinds.size(); ++kind) {
        if (CompareNoCase(style.name.view(), kItemKinds[kind].styleName) == 0) return static_cast<VimItemKind>(kind);
    }
    return std::nullopt;
}

}  // namespace mailconv
