#include "formats/bytes.h"

namespace formats {

// Not inline: where g++ 12 knows the sizes, it sees an overflow inside std::vector's own growth.
void Append(Bytes& target, ByteView bytes) { target.insert(target.end(), bytes.begin(), bytes.end()); }

}  // namespace formats
