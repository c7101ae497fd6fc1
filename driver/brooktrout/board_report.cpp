/*
 * Turns the blocks in which a board describes itself into readable lines on a TextWriter. Private
 * helpers supply the model name and the hex text, and the two print functions lay out the fields
 * around them.
 */
#include "driver/brooktrout/board_report.h"

namespace driver::brooktrout {
namespace {

std::string_view ModelText(uint8_t hardwareVersion) {
    switch (hardwareVersion) {
        case 1: return " TR111 or TR111MC";
        case 2: return " TR111WG";
        case 4: return " TR112 Loop Start";
        case 5: return " TR112 DID";
        case 6: return " TR112 T1";
        // The names bring their own leading space, so an unlisted version adds nothing after the
        // number.
        default: return "";
    }
}

std::string HexBytes(ByteView bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += HexByte(byte);
    return text;
}

}  // namespace

void PrintIdentity(TextWriter& out, const BoardIdentityBlock& identity) {
    out.PutLine(AsText(identity.name), " ", identity.number, " DAA ID ", HexBytes(identity.daaId), " CPU ",
                HexByte(identity.cpu));
}

void PrintBoardInfo(TextWriter& out, const BoardInfoBlock& info, const BoardFamily& family) {
    out.Put("Software Version ", info.majorVersion, ".", info.minorVersion);
    // The sum is an int, so a yearsSince90 of 5 prints as 95.
    out.Put(" Date ", info.month, "/", info.day, "/", 90 + info.yearsSince90);
    out.PutLine(" DIS ", HexByte(info.dis), " ID ", AsText(info.identification));
    out.Put("Hardware Version ", info.hardwareVersion, ModelText(info.hardwareVersion));
    out.Put(" Checksum ", HexWord(info.checksum));
    if (family.loadable) {
        const auto& version = info.firmwareVersion;
        out.PutLine(" Firmware Version ", version[0], ".", version[1], ".", version[2], " DAA ID ",
                    HexBytes(info.daaId));
        out.PutLine("Enhanced Options ", HexByte(info.enhancedOptions), " Speech Capabilities ",
                    HexByte(info.speechCapabilities));
    }
    // For a board that is not loadable, this ends the line that holds the checksum. For a loadable
    // one it adds an empty line.
    out.NewLine();
}

}  // namespace driver::brooktrout
