/*
 * Maintains the tracking records for `new`, constructors and destructors, and turns an exception
 * code into a throw to the current block. Adding and removing go straight to the tracking table.
 * The throw path reads the settings that the three setters leave behind, so the file and line must
 * be set before `ASSETMANAGERTHROW` is called.
 */
#include <array>
#include <cstdio>
#include <string>

#include "assets/asset_block.h"
#include "assets/brimble.h"
#include "assets/tracking_table.h"
#include "formats/bytes.h"
#include "platform/windows/message_box.h"

namespace {

/// A constructor does not know how large its object is.
constexpr uint16_t kConstructedSize = 4;

struct ExceptionSettings {
    bool showMessages = false;
    const char* file = "(nowhere)";
    int16_t line = 0;
} settings;

bool UserWantsThrow(uint16_t code) {
    std::array<char, sizeof "00:00"> shown{};
    // The two bytes are shown in hexadecimal: 276 is 0x0114 and appears as "01:14".
    std::snprintf(shown.data(), shown.size(), "%02x:%02x", formats::HighByte(code), formats::LowByte(code));
    const std::string text = "Exception (code " + std::string(shown.data()) + ")\r\n\r\nfrom\tfile " + settings.file +
                             "\r\n\tline " + std::to_string(settings.line) + "\r\n\r\nThrow?";
    return win::MessageBox({.caption = "Throw", .text = text, .buttons = win::Buttons::YesNo}) != win::Reply::No;
}

}  // namespace

void ASSETMANAGERNEW(void* address, uint16_t size, uint16_t classIndex, AssetBlock* owner) {
    assets::ADDTRACKINGRECORD({address, owner, _GETCURRENTSKEINID(), size, classIndex, true});
}

void ASSETMANAGERCONSTRUCT(BaseAsset* object, uint16_t classIndex) {
    assets::ADDTRACKINGRECORD(
        {object, assets::CurrentBlock(), _GETCURRENTSKEINID(), kConstructedSize, classIndex, false});
}

int16_t ASSETMANAGERDELETE(void* address) { return assets::REMOVETRACKINGRECORD(address); }

int16_t ASSETMANAGERDESTROY(BaseAsset* object) { return assets::REMOVETRACKINGRECORD(object); }

uint32_t ASSETMANAGERFIND(const void* address, _TAGMEMMAN* out) {
    const _TAGMEMMAN* record = assets::FindRecord(address);
    if (!record) return 0;
    if (out) *out = *record;
    // The difference counts from 0, and adding 1 keeps 0 free to mean "no record": the first entry
    // gives 1.
    return record - assets::TrackingRecords().data() + 1;
}

// Null becomes empty text because `UserWantsThrow` appends the pointer to a string, which must not
// be given null.
void ASSETMANAGERSETFILE(const char* file) { settings.file = file ? file : ""; }

void ASSETMANAGERSETLINE(int16_t line) { settings.line = line; }

void ASSETMANAGERSHOWMESSAGES(int16_t on) { settings.showMessages = on != 0; }

void ASSETMANAGERTHROW(uint16_t code) {
    if (settings.showMessages && !UserWantsThrow(code)) return;
    AssetBlock* block = assets::CurrentBlock();
    if (!block) return;
    const int16_t* buffer = block->QCATCHBUF();
    // A block can be current while nobody is inside its `Catch`. Then this returns, and the call
    // that failed goes on to report 0 or null.
    if (win::IsCatching(buffer)) win::Throw(buffer, static_cast<int16_t>(code));
}
