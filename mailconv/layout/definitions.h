#pragma once

#include <cstdint>
#include <map>

#include "mailconv/base/block.h"
#include "mailconv/records/cd_record.h"

namespace mailconv {

/// The paragraph definitions that the body has given so far.
class ParagraphDefinitions {
public:
    /// The first definition of an id stays.
    void Add(const ParagraphDefinition& definition) {
        nodes_.try_emplace(definition.id, BlockType::ParagraphDefinition, definition);
    }

    /// The default definition when none has this id.
    ParagraphDefinition Find(uint16_t id) const {
        const auto node = nodes_.find(id);
        return node != nodes_.end() ? *node->second : ParagraphDefinition{};
    }

private:
    std::map<uint16_t, Held<ParagraphDefinition>> nodes_;
};

}  // namespace mailconv
