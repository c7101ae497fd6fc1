#pragma once

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/boards/satisfaxtion/software.h"
#include "platform/pc/pc.h"

namespace boards::satisfaxtion {

/// What a test can make wrong with a board, at any time.
struct Defects {
    bool idCounterStuck = false;
    bool loaderSilent = false;
    bool interruptNeverAsserted = false;
    bool interruptAlwaysAsserted = false;
    /// It is never ready for a command.
    bool dead = false;
    size_t largestGrant = std::numeric_limits<size_t>::max();
    /// May change the bytes of the response to a command. Without any, there is no response.
    std::function<void(const Message& command, formats::Bytes& response)> forge;
};

/// A SatisFAXtion board: its ports, and the way from its reset to its running software.
class Board final : public pc::PortDevice {
public:
    /// Whether the ports of a board at that address are free.
    static bool Fits(const pc::PortBus& bus, uint16_t ioBase);

    Board(pc::Pc& pc, Exchange& exchange, int number, uint16_t ioBase);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;
    ~Board() { pc_.ports.Detach(*this); }

    uint8_t ReadPort(uint16_t port) override;
    void WritePort(uint16_t port, uint8_t value) override;

    /// Where the host has broken the protocol.
    const std::vector<std::string>& faults() const { return faults_; }
    bool InCall() const { return modem_.InCall(); }
    formats::ByteView memory() { return window_.memory(); }
    bool inRunMode() const { return runMode_; }

    void Post(const Message& message) { mailbox_.Post(message); }
    /// Ends any call with this error number.
    void ReportError(uint8_t number) { modem_.Fail(static_cast<CallError>(number)); }
    /// The call stands still until the host ends it.
    void Stall() { modem_.Stall(); }

    /// Where the loader wants the software.
    static constexpr uint32_t kLoadAddress = 0x12340;

    uint8_t irqJumper = 5;  ///< 7: no interrupt line.
    /// What the loader reports. The memory window is as large whatever it says.
    uint16_t memoryParagraphs = MemoryWindow::kSize / pc::kParagraph;
    Defects defects;
    std::function<void(const Message& command)> onCommand;

private:
    enum class Stage { PoweredOn, Held, Loader, Loaded, Running };

    uint8_t Read(uint16_t offset);
    void Write(uint16_t offset, uint8_t value);
    void NoteFault(const ProtocolFault& fault);

    bool IsWorking() const { return pc_.clock.now() < workingUntil_; }
    bool TakesCommand() const { return stage_ >= Stage::Loader && !IsWorking() && !defects.dead; }
    bool HasMessage() const { return !mailbox_.empty() && !IsWorking(); }
    uint8_t InterruptStatus() const;
    void Control(uint8_t value);
    void EndTransfer();
    void RingDoorbell(uint8_t value);
    void StartSoftware(const Message& command);
    void Respond(const Message& command, formats::Bytes parameters);

    pc::Pc& pc_;
    uint16_t ioBase_;
    Mailbox mailbox_;
    MemoryWindow window_;
    Modem modem_;
    Software software_{modem_, window_};

    Stage stage_ = Stage::PoweredOn;
    bool loaderWritten_ = false;
    pc::Time workingUntil_{};
    formats::Bytes command_;
    uint8_t control_ = 0;
    uint8_t idCounter_ = 0xAC;
    uint8_t interruptMask_ = 0;
    uint8_t interruptForce_ = 0;
    bool runMode_ = false;
    std::vector<std::string> faults_;
};

}  // namespace boards::satisfaxtion
