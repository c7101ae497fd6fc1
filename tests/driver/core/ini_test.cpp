#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

using namespace std::string_literals;

std::string ImageOf(const std::string& ini) {
    ScriptedPc pc;
    pc.drive.Write("TEST.INI", ini);
    EXPECT_EQ(pc.Run(), 0) << pc.dos.screen;
    return pc.resident ? std::string(AsText(BytesOf(pc.resident->config))) : std::string(448, '?');
}

TEST(Ini, FillsEverySystemField) {
    const std::string image = ImageOf(
        "[System]\r\n DialMode = "
        "Pulse\r\ndateformat=DD:MM:YY\ndialtimeout=65836\nfillpage=enable\nheaderformat=tofrom\n"
        "dialprefix=9,\nretry=259\nretrydelay=7200\ntimeformat=12\nqueuepath=\"C:\\My Fax\\\"\nheader=enable\n\n"
        "muxport=1C9\ncommadelay=5\nsubaddress=enable\ndevicetype=class1\ndevicesubtype=viva\nqueuesize=258\n"
        "answerrings=3\nspeakermode=off\ninitstring=ATZ\nretry=9");
    EXPECT_EQ(image.substr(0, 13),
              "\x01\x0D"
              "C:\\My Fax\\\0"s);
    EXPECT_EQ(image.substr(149, 27),
              "\xC9P\0\x03"
              "9,\0\0\0\0\0\0"
              "\x03\x02\x2D\0\0"
              "\x04\x01\x09\x0B"
              "\x2C\x01\x20\x1C\x02\x01"s);

    EXPECT_EQ(ImageOf("").substr(149, 27), "\xCBT"s + std::string(12, '\0') + '\x02' + std::string(10, '\0') + "d\0"s);
}

TEST(Ini, WritesEachDeviceTypesLineBlock) {
    const std::string keys =
        "[line0]\ntransmit=enable\nioaddr=1234\nirq=5\nhostrate=19200\nmodemrate=12000\nsid=\"Fax "
        "1\"\nflowcontrol=cts\n"
        "scanlinebytemin=7\nreversebitorder=enable\nabr=enable\nroute=enable\nlinelengthcomp=10\nchannelnum=8\n"
        "dtmfwait=9\ndtmftone=11\nchassisnum=12\nboardnum=13\nnetworkdrive=q:\ndmachannel=3\nhostparity=odd\n"
        "hoststopbits=14\ncountrycode=nz\ndiddigitcount=15\ndidstartcode=immediate\npoll=enable\nxon=11\n"
        "busydetect=disable\ndialtonedetect=disable\n[line 7]\ntransmit=disable\nreceive=enable\n";
    const std::string sid = "Fax 1" + std::string(16, '\0');
    const std::string io = "\x34\x12";
    const struct {
        std::string type;
        char present;
        std::string fields;
    } cases[] = {
        {"fujitsu", 1, io + "\5\4\6" + sid},
        {"hayes", 1, io + "\6" + sid},
        {"class2", '\x81', io + "\5\4\6\1\1\0\7\1"s + sid},
        {"intel", '\xE1', io + "\6" + sid},
        {"biscom", 1, "\6" + sid + io + "\5\x08\1\x09\x0B"},
        {"gamma", 1, "\6" + sid + "\x0C\x0DQ"},
        {"ccp", 1, "\6" + sid + io + "\3"},
        {"canon", 1, "\6" + sid + io + "\5\4\2\x0E"},
        {"class1", 1, "\6" + sid + io + "\5\4\1\1"},
        {"brooktrout", 1, "\6" + sid + io + "\5\3\xFC\1\x0F\1\0"s},
        {"dce", 1, "\6" + sid + io + "\5\4\1\1\x0A"},
        {"dialogic", 1, "\6" + sid},
    };
    for (const auto& [type, present, fields] : cases) {
        std::string expected = present + "\1\0"s + fields;
        expected.resize(7 * expected.size());
        expected += present + "\0\1"s + fields;
        expected.resize(272);
        std::string ini = "[system]\ndevicetype=";
        ini += type;
        ini += "\n";
        ini += keys;
        EXPECT_EQ(ImageOf(ini).substr(176), expected) << type;
    }
    EXPECT_EQ(ImageOf("[system]\ndevicetype=docit\n" + keys).substr(176), std::string(272, '\0'));
}

TEST(Ini, ShowsWhatIsWrong) {
    const std::string intel = "[system]\ndevicetype=intel\n";
    const std::pair<std::string, std::string> cases[] = {
        {"retry=3\n", "retry"},
        {"[system]\n; A Comment\n", ";acomment"},
        {"[system]\nretry2=3\n", "retry2=3"},
        {"[system]\nRetry=3x\n", "retry"},
        {"[system]\nirq=3\n", "irq"},
        {"[system]\nmuxport=0xCB\n", "muxport"},
        {"[system]\ndevicesubtype=tr112\ndevicetype=brooktrout\n", "devicesubtype"},
        {"[system]\ndialprefix=12345678\n", "dialprefix"},
        {intel + "[line0]\nsid=123456789012345678901\n", "sid"},
        {intel + "[line8]\n", "[line8]"},
        {intel + "[line1]x\n", "[line1]x"},
        {"[line0]\n[line1]\n", "[line1]"},
        {"[system]\ndevicetype=ferrari\n[line0]\nirq=1\n", "[line0]"},
        {std::string(600, 'a') + "\n", std::string(511, 'a')},
    };
    ScriptedPc pc;
    for (const auto& [ini, shown] : cases) {
        pc.drive.Write("TEST.INI", ini);
        EXPECT_EQ(pc.Run(), 1) << ini;
        EXPECT_THAT(pc.dos.screen, EndsWith("\r\nINI syntax error : " + shown));
    }
}

}  // namespace
}  // namespace driver
