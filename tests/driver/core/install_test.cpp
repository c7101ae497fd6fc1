#include <optional>

#include "tests/driver/core/core_test.h"

namespace driver {
namespace {

constexpr uint8_t kHooked[] = {0x2F, 0x08, 0x28, 0x13};

std::vector<pc::Vector> Vectors(ScriptedPc& pc) {
    std::vector<pc::Vector> vectors;
    for (const uint8_t number : kHooked) vectors.push_back(pc.pc.cpu.GetVector(number));
    return vectors;
}

std::string Cfg(uint8_t minor, uint8_t deviceType, size_t size) {
    std::string image(size, '\0');
    image[0] = 1;
    image[1] = static_cast<char>(minor);
    image[149] = '\xCB';
    image[168] = static_cast<char>(deviceType);
    return image;
}

TEST(Install, StaysResidentOnceAndUnloadsWithoutATrace) {
    ScriptedPc pc({.emsPages = 4});
    const auto vectors = Vectors(pc);
    const uint16_t freeSegment = pc.dos.FirstFreeSegment();
    pc.Configure("queuesize=1025");

    ASSERT_EQ(pc.Run("/l1"), 0);
    EXPECT_THAT(pc.dos.screen, testing::StartsWith("Multi-Line Device Driver  Version 01.09.27\r\n"));
    EXPECT_THAT(pc.dos.screen,
                EndsWith("\r\n\r\nHardware Selected: Scripted\r\n\r\nDriver Successfully Installed!\r\n"));
    EXPECT_THAT(pc.Transactions(), ElementsAre("Scripted Reboot V01.09.27 CSEG " + HexWord(freeSegment + 0x10)));
    EXPECT_EQ(pc.pc.ems.freePages(), 2);
    EXPECT_GT(pc.dos.FirstFreeSegment(), pc.Cas(CasFunction::GetDataSegment).ax);

    EXPECT_EQ(pc.Run(), 6);
    EXPECT_THAT(pc.dos.screen, EndsWith("CAS already installed\r\n"));

    EXPECT_EQ(pc.Run("/U"), 0);
    EXPECT_THAT(pc.dos.screen, EndsWith("CAS unloaded\r\n"));
    EXPECT_EQ(pc.script.shutdowns, 1);
    EXPECT_EQ(Vectors(pc), vectors);
    EXPECT_EQ(pc.pc.ems.freePages(), 4);
    EXPECT_EQ(pc.dos.FirstFreeSegment(), freeSegment);
}

TEST(Install, RefusesToUnloadWhileBusyOrHookedOver) {
    ScriptedPc pc;
    pc.Install();
    const pc::InterruptHandler later = [](pc::Registers&) {};
    const pc::Vector drivers = pc.pc.cpu.GetVector(0x28);
    pc.pc.cpu.SetVector(0x28, &later);
    EXPECT_EQ(pc.Run("/U"), 5);
    EXPECT_THAT(pc.dos.screen, EndsWith("CAS unload failure\r\n"));
    pc.pc.cpu.SetVector(0x28, drivers);

    pc.script.callsEnd = false;
    pc.Submit(Memo(pc));
    pc.RunTicks(5);
    EXPECT_EQ(pc.CasResult(CasFunction::UnloadDriver), -521);
    EXPECT_EQ(pc.script.shutdowns, 0);
}

TEST(Install, EachFailureHasItsMessageAndExitCode) {
    const auto cfg = [](const std::string& image) {
        return [image](ScriptedPc& pc) {
            pc.drive.Remove("TEST.INI");
            pc.drive.Write("CASDRV.CFG", image);
        };
    };
    const struct {
        std::function<void(ScriptedPc&)> prepare;
        const char* switches;
        int exitCode;
        std::string message;
    } cases[] = {
        {[](auto& pc) { pc.drive.Remove("TEST.INI"); }, "", 1, "Cannot open configuration file"},
        {cfg(Cfg(13, 11, 447)), "", 2, "Cannot read configuration file"},
        {cfg(Cfg(12, 11, 448)), "", 2, "Incorrect configuration file version"},
        {cfg(Cfg(13, 4, 448)), "", 2, "Incorrect configuration file version"},
        {cfg(Cfg(13, 11, 449)), "/U", 4, "CAS not installed"},
        {[](auto& pc) { pc.Configure("queuesize=1025"); }, "", 7, "EMS allocate page failure"},
        {[](auto&) {}, "/NOE/NOC /P=C:\\NONE", 8, "Cannot create CHRONO.DAT"},
        {[](auto& pc) { pc.FailFrom(FileCall::Open, "CHRONO.DAT"); }, "/noe /noc", 9, "Cannot open CHRONO.DAT"},
        {[](auto& pc) { pc.script.boardsWork = false; }, "", 10, "Fax Hardware Test Failure"},
    };
    for (const auto& [prepare, switches, exitCode, message] : cases) {
        SCOPED_TRACE(message);
        ScriptedPc pc({.emsPages = 1});
        const auto vectors = Vectors(pc);
        pc.Configure();
        prepare(pc);
        EXPECT_EQ(pc.Run(switches), exitCode);
        EXPECT_THAT(pc.dos.screen, EndsWith("\r\n\r\n" + message + "\r\n"));
        EXPECT_EQ(Vectors(pc), vectors);
        EXPECT_EQ(pc.script.shutdowns, exitCode >= 7 ? 1 : 0);
        EXPECT_EQ(pc.dos.files.OpenHandles(), 0);
    }
}

TEST(Install, RejectsBadSwitches) {
    ScriptedPc pc;
    pc.Configure();
    for (const char* switches : {"L", "/X", "/T2:1", "/T0", "/D", "/P", "/NOX", "/U /L", "/L12", "/"}) {
        EXPECT_EQ(pc.Run(switches), 3) << switches;
        EXPECT_THAT(pc.dos.screen, EndsWith("Command line syntax error\r\n"));
    }
}

TEST(Install, TakesTheFirstConfigurationFileThatOpens) {
    const Lines names{"TEST.INI", "TEST.CFG", "CASDRV.INI", "CASDRV.CFG"};
    for (size_t first = 0; first < names.size(); ++first) {
        ScriptedPc pc;
        for (size_t i = first; i < names.size(); ++i) {
            std::string cfg = Cfg(13, 11, 448);
            cfg[161] = static_cast<char>(i);
            pc.drive.Write(names[i], i % 2 == 1 ? cfg : "[system]\nanswerrings=" + std::to_string(i) + "\n");
        }
        ASSERT_EQ(pc.Run(), 0);
        EXPECT_EQ(pc.CasResult(CasFunction::AutoReceive), first);
    }
}

TEST(Install, TakesTheCoverLabelsFromLangIniAndTheSwitchesCutToTheirRoom) {
    const std::string longTo(60, 't'), longFrom(20, 'f');
    const struct {
        std::optional<std::string> languageFile;
        std::string switches;
        std::string to, from;
    } cases[] = {
        {std::nullopt, "", "  To: Ann", "From: Bob"},
        {"An:\r\nVon:\r\n", "/D:Dear", "Dear Ann", "Von: Bob"},
        {"A:\nB:", "", "A: Ann", "From: Bob"},
        {"A:\nB:\n", "/S:\"Sent by\" /D:x", "x Ann", "Sent by Bob"},
        {"", "/D:\"" + longTo + "\"/S:" + longFrom, std::string(47, 't') + " Ann", std::string(14, 'f') + " Bob"},
        {longTo + "\n" + longFrom + "\n", "", std::string(47, 't') + " Ann", std::string(14, 'f') + " Bob"},
    };
    for (const auto& [languageFile, switches, to, from] : cases) {
        SCOPED_TRACE(switches);
        ScriptedPc pc;
        if (languageFile) pc.drive.Write("LANG.INI", *languageFile);
        pc.Install("", switches);
        ControlFile task = Memo(pc);
        task.header.coverFlag = CoverFlag::Full;
        task.header.toName = "Ann";
        task.header.fromName = "Bob";
        pc.Complete(task);
        EXPECT_THAT(ReadTestFont(pc.script.calls.at(0).pages.at(0)), ElementsAre(testing::_, to, from, testing::_));
    }
}

TEST(Install, ChoosesTheIndexStore) {
    const struct {
        uint16_t emsPages;
        std::string size;
        const char* switches;
        int pagesTaken;
        const char* file;
    } cases[] = {
        {8, "100", "/NOC", 1, nullptr},
        {8, "100", "/NOE", 0, nullptr},
        {8, "100", "/NOE/NOE/NOC", 1, nullptr},
        {0, "4095", "", 0, nullptr},
        {0, "4096", "", 0, "FAX/QUEUE/CHRONO.DAT"},
        {8, "100", "/P=C:\\FAX/NOE/NOC", 0, "FAX/CHRONO.DAT"},
    };
    for (const auto& [emsPages, size, switches, pagesTaken, file] : cases) {
        SCOPED_TRACE(size + switches);
        ScriptedPc pc({.emsPages = emsPages});
        pc.Install("queuesize=" + size, switches);
        EXPECT_EQ(emsPages - pc.pc.ems.freePages(), pagesTaken);
        if (file == nullptr) {
            EXPECT_THAT(pc.QueueDirectory(), IsEmpty());
        } else {
            EXPECT_EQ(pc.drive.Read(file), Bytes(std::stoi(size) * size_t{16}));
        }
    }
}

TEST(Install, DetectsAMicroChannel) {
    for (const bool microChannel : {false, true}) {
        ScriptedPc pc({.microChannel = microChannel});
        pc.Install();
        EXPECT_EQ(pc.resident->microChannel, microChannel);
    }
}

}  // namespace
}  // namespace driver
