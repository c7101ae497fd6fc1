/*
 * Gives class names their numbers and finds either one from the other. The names are copied into
 * sub-heap blocks, and a global table holds the pointers, with the position in the table serving
 * as the class index. An index stays valid until the table is cleared by `WEP` or by the
 * registry's destructor.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "assets/brimble.h"
#include "assets/src/memory/global_table.h"
#include "assets/src/memory/local_memory.h"

namespace assets {
namespace {

constexpr std::array<const char*, 4> kBuiltInNames{"unknown", "BaseAsset", "AssetBlock", "Skein"};
constexpr size_t kMaxClasses = 16375;

/// Entry i names class i. It is empty, without even the built-in names, until a class is registered.
class ClassRegistry {
public:
    ~ClassRegistry() { Clear(); }

    std::span<const char* const> names() const { return table_.entries(); }

    uint16_t Add(const char* name) {
        // The block is zero-filled, which supplies the terminating null that `memcpy` leaves out.
        // `copy` owns it until `release`, so a table that cannot grow does not leak the name.
        LocalPointer copy = AllocateLocal(std::strlen(name) + 1, kPacked);
        if (!copy) return 0;
        std::memcpy(copy.get(), name, std::strlen(name));

        // The first registered class gets max(0, 4) = 4, and the table grows to 5 entries, with
        // the built-in names in 0 to 3. The next class gets 5.
        const size_t index = std::max(names().size(), kBuiltInNames.size());
        if (!table_.GrowTo(index + 1)) return 0;
        std::copy(kBuiltInNames.begin(), kBuiltInNames.end(), table_.entries().begin());
        table_.entries()[index] = copy.release();
        return index;
    }

    void Clear() {
        // The built-in names are literals, not sub-heap blocks, so freeing starts after them.
        for (size_t index = kBuiltInNames.size(); index < names().size(); ++index) {
            LOCALMEMFREE(const_cast<char*>(names()[index]));
        }
        table_.Clear();
    }

private:
    GlobalTable<const char*, kMaxClasses> table_;
} registry;

}  // namespace
}  // namespace assets

using assets::registry;

uint16_t ASSETCLASSREGISTER(const char* name) {
    if (!name) return 0;
    const auto names = registry.names();
    const auto found = std::find(names.begin(), names.end(), std::string_view(name));
    return found != names.end() ? found - names.begin() : registry.Add(name);
}

const char* QASSETCLASSNAME(uint16_t index) {
    if (index < assets::kBuiltInNames.size()) return assets::kBuiltInNames[index];
    return index < registry.names().size() ? registry.names()[index] : "(no such class)";
}

// Without the test for an empty table, 0 - 1 would wrap around to 65535.
uint16_t QASSETCLASSNAMES() { return registry.names().empty() ? 0 : registry.names().size() - 1; }

int16_t WEP() {
    registry.Clear();
    return 1;
}
